#pragma once
// Particle physics without drawing: what a particle system emits and how each particle moves,
// fades and shrinks. Deterministic for a given seed and sequence of time steps.
#include <cstdint>
#include <vector>
#include "engine/Geometry.h"
#include "engine/Random.h"

namespace eng {

struct ColorF {
    float r = 1, g = 1, b = 1, a = 1;
};

/// Every option of an emitter; angles in degrees counter-clockwise from +x (y up), sizes in
/// design units, times in seconds. Variances are "plus or minus".
struct ParticleDef {
    int totalParticles = 100;
    float emissionRate = -1;  // particles per second; negative: totalParticles / life
    float duration = -1;      // emission time; -1 emits for ever
    float life = 1, lifeVar = 0;
    float speed = 100, speedVar = 0;
    float angle = 90, angleVar = 0;
    Vec2 gravity;
    float radialAccel = 0, radialAccelVar = 0;          // away from the emitter's origin
    float tangentialAccel = 0, tangentialAccelVar = 0;  // counter-clockwise around it
    float startSize = 16, startSizeVar = 0;
    float endSize = -1, endSizeVar = 0;  // negative: keep the start size
    float startSpin = 0, startSpinVar = 0, endSpin = 0, endSpinVar = 0;  // degrees, clockwise
    ColorF startColor, startColorVar{0, 0, 0, 0};
    ColorF endColor{1, 1, 1, 0}, endColorVar{0, 0, 0, 0};
    Vec2 posVar;  // spawn position spread around the origin
};

struct Particle {
    Vec2 pos;
    Vec2 dir;  // velocity
    float radialAccel = 0, tangentialAccel = 0;
    ColorF color, deltaColor;
    float size = 0, deltaSize = 0;
    float rotation = 0, deltaRotation = 0;
    float timeToLive = 0;
};

class ParticleEmitter {
public:
    explicit ParticleEmitter(const ParticleDef& def, uint64_t seed = 1);

    /// Advances by dt: ages and moves particles, then emits new ones while active.
    void update(float dt);
    /// Stops emitting; live particles finish their lives.
    void stop() { active_ = false; }
    /// Restarts emission from time 0 (live particles are kept).
    void reset();

    bool isActive() const { return active_; }
    /// Emission is over and every particle has died.
    bool isFinished() const { return !active_ && particles_.empty(); }
    const std::vector<Particle>& particles() const { return particles_; }
    const ParticleDef& def() const { return def_; }
    ParticleDef& mutableDef() { return def_; }
    float elapsed() const { return elapsed_; }
    /// Particles emitted since creation.
    uint64_t emittedCount() const { return emitted_; }

private:
    void emitOne();
    float vary(float base, float var) { return base + var * random_.randomFloat(-1, 1); }
    float emissionRate() const;

    ParticleDef def_;
    Random random_;
    std::vector<Particle> particles_;
    float elapsed_ = 0;
    float emitCounter_ = 0;
    uint64_t emitted_ = 0;
    bool active_ = true;
};

namespace particle_presets {
/// A flower-shaped burst: petals thrown out in every direction, pulled back and spun round.
ParticleDef flower();
/// A short, dense blast of hot sparks.
ParticleDef explosion();
}  // namespace particle_presets

}  // namespace eng
