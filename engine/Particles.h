#pragma once
// A particle system node: an emitter at the node's position whose particles are drawn as
// textured quads in the node's space.
#include <memory>
#include <optional>
#include <string>
#include "engine/Node.h"
#include "engine/ParticleEmitter.h"
#include "engine/SpriteFrame.h"

namespace eng {

class ParticleSystem : public Node {
public:
    /// `seed` 0 draws one from the shared random source, so a seeded run repeats.
    static std::unique_ptr<ParticleSystem> create(const ParticleDef& def, uint64_t seed = 0);
    /// "flower" or "explosion"; null (logged) for any other name.
    static std::unique_ptr<ParticleSystem> createPreset(const std::string& name, uint64_t seed = 0);
    ParticleSystem(const ParticleDef& def, uint64_t seed);

    /// Options may be changed before (or while) it runs.
    ParticleDef& definition() { return emitter_.mutableDef(); }
    const ParticleDef& definition() const { return emitter_.def(); }
    void setSpeed(float v) { definition().speed = v; }
    void setSpeedVar(float v) { definition().speedVar = v; }
    void setLife(float v) { definition().life = v; }
    void setLifeVar(float v) { definition().lifeVar = v; }
    void setDuration(float v) { definition().duration = v; }
    void setEmissionRate(float v) { definition().emissionRate = v; }
    void setTotalParticles(int v) { definition().totalParticles = v; }
    void setGravity(Vec2 g) { definition().gravity = g; }
    void setPosVar(Vec2 v) { definition().posVar = v; }

    /// Particles show this image; false (logged) when it cannot be loaded.
    bool setTexture(const std::string& file);
    /// Particles show this frame (a region of a packed texture).
    void setSpriteFrame(const SpriteFrame& frame) { frame_ = frame; }
    const std::optional<SpriteFrame>& getSpriteFrame() const { return frame_; }
    /// Remove the node from its parent once emission has ended and the last particle died.
    void setAutoRemoveOnFinish(bool on) { autoRemove_ = on; }
    bool isAutoRemoveOnFinish() const { return autoRemove_; }

    void stopSystem() { emitter_.stop(); }
    void resetSystem() { emitter_.reset(); }
    bool isActive() const { return emitter_.isActive(); }
    size_t getParticleCount() const { return emitter_.particles().size(); }
    const ParticleEmitter& emitter() const { return emitter_; }

    void onEnter() override { scheduleUpdate(); }
    void update(float dt) override;
    void draw(DrawList& out, const Transform& toWindow) const override;

private:
    ParticleEmitter emitter_;
    std::optional<SpriteFrame> frame_;
    bool autoRemove_ = false;
    bool removing_ = false;
};

}  // namespace eng
