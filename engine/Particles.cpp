/*
 * Puts a ParticleEmitter on a scene node. update passes time to the emitter and can detach the
 * node once everything has died; draw turns the live particles into quads, tinted by the node's
 * displayed colour and opacity. The simulation stays in node space, and only draw applies the
 * window transform.
 */
#include "engine/Particles.h"

#include <algorithm>
#include <cmath>

#include "engine/ColorMath.h"
#include "engine/FrameQuad.h"
#include "engine/Log.h"
#include "engine/Random.h"

namespace eng {
namespace {

// Only the factories come through here; the public constructor takes 0 as an ordinary seed.
uint64_t pickSeed(uint64_t seed) { return seed ? seed : sharedRandom().engine()(); }

// Rounds instead of truncating: 0.5 becomes 128, not 127.
uint8_t toByte(float v) { return uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }

}  // namespace

std::unique_ptr<ParticleSystem> ParticleSystem::create(const ParticleDef& def, uint64_t seed) {
    return std::make_unique<ParticleSystem>(def, pickSeed(seed));
}

std::unique_ptr<ParticleSystem> ParticleSystem::createPreset(const std::string& name, uint64_t seed) {
    if (name == "flower") return create(particle_presets::flower(), seed);
    if (name == "explosion") return create(particle_presets::explosion(), seed);
    log("particles: unknown preset '%s'", name.c_str());
    return nullptr;
}

ParticleSystem::ParticleSystem(const ParticleDef& def, uint64_t seed) : emitter_(def, seed) {}

bool ParticleSystem::setTexture(const std::string& file) {
    auto frame = SpriteFrame::fromTexture(file);
    if (!frame) {
        log("particles: missing texture '%s'", file.c_str());
        return false;
    }
    // Reached only on success, so a failed load keeps the previous frame.
    frame_ = *frame;
    return true;
}

void ParticleSystem::update(float dt) {
    if (removing_) return;
    emitter_.update(dt);
    if (autoRemove_ && emitter_.isFinished()) {
        // Raised before detaching so that further updates return at once. Removal comes last, and
        // no member is touched after it.
        removing_ = true;
        removeFromParent();
    }
}

void ParticleSystem::draw(DrawList& out, const Transform& toWindow) const {
    static const SpriteFrame kPlain;  // no texture: plain coloured squares
    const SpriteFrame& frame = frame_ ? *frame_ : kPlain;
    Color3B tint = getDisplayedColor();
    uint8_t opacity = getDisplayedOpacity();
    FrameQuadStyle style;
    for (const Particle& p : emitter_.particles()) {
        if (p.size <= 0) continue;
        style.color = modulate({toByte(p.color.r), toByte(p.color.g), toByte(p.color.b), toByte(p.color.a)},
                               tint, opacity);
        // The rotation is applied first, then the move, so the quad turns about its own centre.
        // That needs the rectangle centred on zero: size 20 gives (-10, -10, 20, 20).
        Transform at = toWindow * Transform::translation(p.pos.x, p.pos.y);
        if (p.rotation != 0) at = at * Transform::rotation(p.rotation);
        float h = p.size * 0.5f;
        appendFrameQuad(out, at, frame, Rect(-h, -h, p.size, p.size), style);
    }
}

}  // namespace eng
