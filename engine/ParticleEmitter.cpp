/*
 * Simulates particles in coordinates relative to the emitter's origin. A step with positive dt
 * ages and moves the live ones, erases the dead, then turns elapsed time into new particles
 * through emitOne. totalParticles caps how many live at once, not how many are ever emitted.
 * Spread comes from vary, which draws on the emitter's own generator, so results depend on the
 * seed, the order of the draws and the time steps.
 */
#include "engine/ParticleEmitter.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {

constexpr float kDegToRad = 3.14159265358979f / 180.0f;

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

}  // namespace

ParticleEmitter::ParticleEmitter(const ParticleDef& def, uint64_t seed) : def_(def), random_(seed) {
    // A negative count would turn into a huge size_t, hence the floor at 0.
    particles_.reserve(size_t(std::max(0, def_.totalParticles)));
}

// Neither random_ nor emitted_ is rewound, so a restart continues the random sequence instead of
// replaying it.
void ParticleEmitter::reset() {
    active_ = true;
    elapsed_ = 0;
    emitCounter_ = 0;
}

float ParticleEmitter::emissionRate() const {
    if (def_.emissionRate >= 0) return def_.emissionRate;
    // Spreads the budget over one lifetime: 100 particles with life 2 give 50 per second. A life
    // of 0 or less skips the division.
    return def_.life > 0 ? float(def_.totalParticles) / def_.life : float(def_.totalParticles);
}

// The order of the vary calls is part of the result for a given seed, and a zero variance still
// consumes a draw. Adding, removing or swapping calls changes the later particles.
void ParticleEmitter::emitOne() {
    Particle p;
    p.timeToLive = std::max(0.0f, vary(def_.life, def_.lifeVar));
    p.pos = {vary(0, def_.posVar.x), vary(0, def_.posVar.y)};
    float a = vary(def_.angle, def_.angleVar) * kDegToRad;
    float speed = vary(def_.speed, def_.speedVar);
    p.dir = {std::cos(a) * speed, std::sin(a) * speed};
    p.radialAccel = vary(def_.radialAccel, def_.radialAccelVar);
    p.tangentialAccel = vary(def_.tangentialAccel, def_.tangentialAccelVar);

    ColorF start{clamp01(vary(def_.startColor.r, def_.startColorVar.r)),
                 clamp01(vary(def_.startColor.g, def_.startColorVar.g)),
                 clamp01(vary(def_.startColor.b, def_.startColorVar.b)),
                 clamp01(vary(def_.startColor.a, def_.startColorVar.a))};
    ColorF end{clamp01(vary(def_.endColor.r, def_.endColorVar.r)),
               clamp01(vary(def_.endColor.g, def_.endColorVar.g)),
               clamp01(vary(def_.endColor.b, def_.endColorVar.b)),
               clamp01(vary(def_.endColor.a, def_.endColorVar.a))};
    // Divisor for the per-second rates below. A particle born with no time to live would divide by
    // zero; it gets 1 instead and is erased on the next step.
    float ttl = p.timeToLive > 0 ? p.timeToLive : 1;
    p.color = start;
    p.deltaColor = {(end.r - start.r) / ttl, (end.g - start.g) / ttl, (end.b - start.b) / ttl,
                    (end.a - start.a) / ttl};

    float startSize = std::max(0.0f, vary(def_.startSize, def_.startSizeVar));
    p.size = startSize;
    // A negative endSize leaves deltaSize at 0 and also skips one random draw.
    if (def_.endSize >= 0) {
        float endSize = std::max(0.0f, vary(def_.endSize, def_.endSizeVar));
        p.deltaSize = (endSize - startSize) / ttl;
    }
    float startSpin = vary(def_.startSpin, def_.startSpinVar);
    float endSpin = vary(def_.endSpin, def_.endSpinVar);
    p.rotation = startSpin;
    p.deltaRotation = (endSpin - startSpin) / ttl;

    particles_.push_back(p);
    ++emitted_;
}

void ParticleEmitter::update(float dt) {
    // Written as a negation so that NaN is rejected along with zero and negative steps.
    if (!(dt > 0)) return;
    // Age and move first, so a particle born this step starts exactly at its spawn point.
    for (Particle& p : particles_) {
        p.timeToLive -= dt;
        Vec2 radial;
        float len = std::hypot(p.pos.x, p.pos.y);
        // Close to the origin the direction is undefined, so the division is skipped.
        if (len > 1e-6f) radial = p.pos * (1 / len);
        // The radial direction turned a quarter counter-clockwise: (1, 0) becomes (0, 1).
        Vec2 tangential(-radial.y, radial.x);
        Vec2 accel = radial * p.radialAccel + tangential * p.tangentialAccel + def_.gravity;
        // Velocity changes before position, so this step's acceleration already affects the move.
        p.dir += accel * dt;
        p.pos += p.dir * dt;
        p.color.r = clamp01(p.color.r + p.deltaColor.r * dt);
        p.color.g = clamp01(p.color.g + p.deltaColor.g * dt);
        p.color.b = clamp01(p.color.b + p.deltaColor.b * dt);
        p.color.a = clamp01(p.color.a + p.deltaColor.a * dt);
        p.size = std::max(0.0f, p.size + p.deltaSize * dt);
        p.rotation += p.deltaRotation * dt;
    }
    // Must precede emission: the dead would otherwise still count against totalParticles.
    std::erase_if(particles_, [](const Particle& p) { return p.timeToLive <= 0; });

    if (!active_) return;
    float rate = emissionRate();
    if (rate > 0) {
        float step = 1 / rate;
        // Time left over carries to the next step: with a step of 0.01 and dt of 0.025, two
        // particles leave and about 0.005 remains.
        emitCounter_ += dt;
        while (emitCounter_ >= step && int(particles_.size()) < def_.totalParticles) {
            emitOne();
            emitCounter_ -= step;
        }
        // While full, keeps at most one step of backlog; otherwise the waiting time would come out
        // as a burst once slots free up.
        if (int(particles_.size()) >= def_.totalParticles) emitCounter_ = std::min(emitCounter_, step);
    }
    elapsed_ += dt;
    // Tested after emission, so the step that crosses the duration still emits for its whole dt.
    if (def_.duration >= 0 && elapsed_ >= def_.duration) active_ = false;
}

namespace particle_presets {

ParticleDef flower() {
    ParticleDef d;
    // A quick burst: the whole budget leaves within a third of a second, so the petals travel
    // outwards together instead of piling up at the centre.
    d.totalParticles = 180;
    d.emissionRate = 600;
    // Emission has no end: once 180 are alive, deaths make room for new ones until stop() is
    // called.
    d.duration = -1;
    d.life = 1.5f, d.lifeVar = 0.5f;
    d.speed = 90, d.speedVar = 15;
    d.angle = 90, d.angleVar = 180;  // every direction
    d.radialAccel = 380;             // petals keep speeding outwards...
    d.tangentialAccel = 90, d.tangentialAccelVar = 40;  // ...on curved, turning paths
    d.startSize = 30, d.startSizeVar = 10;
    d.endSize = 58, d.endSizeVar = 14;  // they open up as they fade
    d.startSpin = 0, d.startSpinVar = 180;
    d.endSpin = 240, d.endSpinVar = 120;
    // Warm pinks, oranges, yellows and violets that stay vivid while they fade.
    d.startColor = {0.9f, 0.5f, 0.55f, 1}, d.startColorVar = {0.15f, 0.5f, 0.5f, 0};
    d.endColor = {0.95f, 0.7f, 0.55f, 0}, d.endColorVar = {0.05f, 0.3f, 0.45f, 0};
    return d;
}

ParticleDef explosion() {
    ParticleDef d;
    d.totalParticles = 300;
    d.duration = 0.1f;
    d.emissionRate = 3000;  // the whole budget within the short duration
    d.life = 1, d.lifeVar = 0.4f;
    d.speed = 180, d.speedVar = 60;
    d.angle = 90, d.angleVar = 180;
    d.gravity = {0, -150};
    d.startSize = 20, d.startSizeVar = 8;
    d.endSize = 4, d.endSizeVar = 2;
    d.startColor = {1, 0.9f, 0.3f, 1}, d.startColorVar = {0, 0.1f, 0.2f, 0};
    d.endColor = {0.9f, 0.2f, 0.1f, 0};
    return d;
}

}  // namespace particle_presets
}  // namespace eng
