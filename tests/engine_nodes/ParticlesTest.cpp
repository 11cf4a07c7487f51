// Particle systems: emission over their duration, removal when done, repeatable runs.
#include "tests/engine_nodes/NodesFixture.h"

#include "engine/Particles.h"
#include "engine/Scene.h"

using namespace eng;
using namespace nodes_test;

namespace {

// Runs particle systems in fixed steps and checks how many particles they emit, when they stop and
// whether a seed gives the same result again. The first test goes the whole way through a scene:
// the system emits, falls inactive, outlives its last particles and leaves the tree. The other two
// call update directly on systems or bare emitters, so no scene or drawing affects their counts.
TEST_F(NodesTest, FlowerEmitsForItsDurationThenRemovesItself) {
    writePng("particles/Petal.png", 16, 16);
    auto scene = Scene::create();
    auto flower = ParticleSystem::createPreset("flower", 42);
    ASSERT_TRUE(flower);
    // The splash's settings.
    flower->setSpeed(200);
    flower->setSpeedVar(20);
    flower->setLife(1.0f);
    flower->setLifeVar(0.2f);
    flower->setDuration(1.0f);
    flower->setAutoRemoveOnFinish(true);
    ASSERT_TRUE(flower->setTexture("particles/Petal.png"));
    flower->setName("flower");
    flower->setPosition(683, 384);
    scene->addChild(std::move(flower));
    runner().runScene(std::move(scene));

    runner().advance(0.5);
    // The scene owns the system by now, so it is looked up by name.
    auto* ps = static_cast<ParticleSystem*>(runner().findByName("flower"));
    ASSERT_TRUE(ps);
    EXPECT_TRUE(ps->isActive());
    EXPECT_GT(ps->getParticleCount(), 20u);
    // Every particle is one textured quad.
    size_t quads = 0;
    // Only quads with the system's own texture are counted, so anything else drawn would not upset
    // the comparison.
    for (const DrawCommand& c : runner().drawList().commands)
        quads += c.kind == DrawCommand::Kind::Quad && c.texture == ps->getSpriteFrame()->texture ? 1 : 0;
    EXPECT_EQ(quads, ps->getParticleCount());

    // The clock reaches 1.1 s, past the 1 s of emission. Particles born near the end live at least
    // 1.0 - 0.2 = 0.8 s, so the system can't have removed itself yet.
    runner().advance(0.6);  // emission over, the last particles still alive
    ps = static_cast<ParticleSystem*>(runner().findByName("flower"));
    ASSERT_TRUE(ps);
    EXPECT_FALSE(ps->isActive());
    // Read while the node still exists; after the next advance the pointer must not be used.
    uint64_t emitted = ps->emitter().emittedCount();

    // This brings the clock to 2.4 s, while the last particle is gone by about 1.0 + 1.2 = 2.2 s.
    runner().advance(1.3);  // longer than the longest life (1.2 s)
    EXPECT_EQ(runner().findByName("flower"), nullptr);
    EXPECT_GT(emitted, 100u);
}

TEST_F(NodesTest, SameSeedSameParticles) {
    for (const char* preset : {"flower", "explosion"}) {
        auto a = ParticleSystem::createPreset(preset, 7);
        auto b = ParticleSystem::createPreset(preset, 7);
        auto c = ParticleSystem::createPreset(preset, 8);
        // Half a second in equal steps. All three systems get the same steps, so the seed is the
        // only difference between them.
        for (int i = 0; i < 30; ++i) {
            a->update(1 / 60.0f);
            b->update(1 / 60.0f);
            c->update(1 / 60.0f);
        }
        ASSERT_GT(a->getParticleCount(), 0u) << preset;
        // Must hold before the loop, which uses a's indices to read b's particles.
        ASSERT_EQ(a->getParticleCount(), b->getParticleCount()) << preset;
        bool sameAsOtherSeed = true;
        for (size_t i = 0; i < a->getParticleCount(); ++i) {
            EXPECT_EQ(a->emitter().particles()[i].pos, b->emitter().particles()[i].pos) << preset << " " << i;
            // The other seed may have fewer particles, so the index is checked first. One
            // differing position is enough to tell the two runs apart.
            if (i < c->getParticleCount() && !(a->emitter().particles()[i].pos == c->emitter().particles()[i].pos))
                sameAsOtherSeed = false;
        }
        EXPECT_FALSE(sameAsOtherSeed) << preset;
    }
    EXPECT_FALSE(ParticleSystem::createPreset("fireworks"));
    EXPECT_EQ(logsContaining("unknown preset 'fireworks'"), 1u);
}

TEST_F(NodesTest, EmitterHonoursItsBudgetAndRate) {
    ParticleDef def;
    def.totalParticles = 10;
    def.emissionRate = 100;
    // With a life of 10 s no particle dies during the one second tested. The rate asks for 100 in
    // that time, so the budget of 10 is what stops the count.
    def.life = 10;
    ParticleEmitter e(def, 1);
    for (int i = 0; i < 60; ++i) e.update(1 / 60.0f);
    EXPECT_EQ(e.particles().size(), 10u);  // never more alive than the budget

    // Now the budget is far above what the rate can reach, so the rate alone sets the count. The
    // tolerance of one allows for rounding over sixty steps.
    def.totalParticles = 1000;
    def.emissionRate = 30;
    ParticleEmitter steady(def, 1);
    for (int i = 0; i < 60; ++i) steady.update(1 / 60.0f);
    EXPECT_NEAR(double(steady.emittedCount()), 30.0, 1.0);  // one second at 30 a second
}

}  // namespace
