/*
 * Runs particle systems in a headless world, advancing it in 0.05 s steps and checking their state
 * after each stretch. The fixture builds one system per call with short times, so a whole life
 * cycle fits in about a second and a half. The tests then cover running out, looping, pausing,
 * manual emission and what happens once a system is done.
 */
#include "engine/render/particle_system.hpp"

#include <gtest/gtest.h>

#include "engine/core/world.hpp"
#include "engine/render/render_system.hpp"
#include "engine/testing/headless_world.hpp"

namespace engine {
namespace {

class ParticleTest : public ::testing::Test {
protected:
    testing::HeadlessWorld hw;
    // Bound to the world inside hw, so hw has to be declared first: members are initialised in
    // declaration order.
    World& w = hw.GetWorld();
    ParticleSystem* Make(bool loop, float duration = 1.f, float lifetime = 0.5f, float rate = 10.f) {
        GameObject* go = w.CreateObject("fx");
        go->SetActive(false);  // set up before it plays on waking
        auto* p = go->AddComponent<ParticleSystem>();
        p->loop = loop;
        p->duration = duration;
        p->startLifetime = lifetime;
        p->emissionRate = rate;
        go->SetActive(true);
        return p;
    }
};

TEST_F(ParticleTest, OneShotStopsEmittingAfterItsDurationAndStopsWhenTheLastParticleDies) {
    ParticleSystem* p = Make(false);
    EXPECT_TRUE(p->IsPlaying()) << "plays on awake";
    w.Advance(0.5, 0.05);
    EXPECT_TRUE(p->IsEmitting());
    // 10 per second for 0.5 s gives 5; the tolerance of 1 allows for rounding over the steps.
    EXPECT_NEAR(p->ParticleCount(), 5, 1);
    w.Advance(0.55, 0.05);  // past the 1 s cycle
    EXPECT_FALSE(p->IsEmitting());
    EXPECT_TRUE(p->IsPlaying()) << "particles still alive";
    EXPECT_GT(p->ParticleCount(), 0);
    // Now at 1.55 s: emission ended at about 1 s and the last particles live 0.5 s more.
    w.Advance(0.5, 0.05);  // the last ones outlive their 0.5 s
    EXPECT_EQ(p->ParticleCount(), 0);
    EXPECT_FALSE(p->IsPlaying());
    EXPECT_TRUE(p->IsStopped());
}

TEST_F(ParticleTest, LoopingKeepsEmittingUntilStopped) {
    ParticleSystem* p = Make(true);
    w.Advance(3.0, 0.05);
    EXPECT_TRUE(p->IsEmitting());
    // Steady state: rate x lifetime particles alive.
    EXPECT_NEAR(p->ParticleCount(), 5, 1);
    p->Stop();
    EXPECT_FALSE(p->IsEmitting());
    EXPECT_TRUE(p->IsPlaying());
    // Longer than the 0.5 s lifetime, so even particles emitted just before Stop are gone.
    w.Advance(0.6, 0.05);
    EXPECT_FALSE(p->IsPlaying());

    p->Play();
    p->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    // No Advance is needed: with the particles cleared there is nothing left to wait for.
    EXPECT_FALSE(p->IsPlaying());
    EXPECT_EQ(p->ParticleCount(), 0);
}

TEST_F(ParticleTest, PauseFreezesAndPlayResumes) {
    ParticleSystem* p = Make(true);
    w.Advance(0.3, 0.05);
    p->Pause();
    const int n = p->ParticleCount();
    const float t = p->Time();
    w.Advance(1.0, 0.05);
    EXPECT_FALSE(p->IsPlaying());
    EXPECT_EQ(p->ParticleCount(), n);
    EXPECT_EQ(p->Time(), t);
    p->Play();
    EXPECT_TRUE(p->IsEmitting());
    EXPECT_EQ(p->Time(), t) << "resumes, not restarts";
}

TEST_F(ParticleTest, EmitOnAStoppedSystemLivesOutItsParticles) {
    // A rate of 0 leaves Emit as the only source of particles.
    ParticleSystem* p = Make(false, 1.f, 0.5f, 0.f);
    p->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    p->maxParticles = 8;
    p->Emit(20);
    EXPECT_EQ(p->ParticleCount(), 8) << "capped";
    // Emit makes a stopped system play again without emitting, so its particles age and die.
    EXPECT_TRUE(p->IsPlaying());
    EXPECT_FALSE(p->IsEmitting());
    w.Advance(0.6, 0.05);
    EXPECT_FALSE(p->IsPlaying());
}

TEST_F(ParticleTest, StopActionsRunOnceTheSystemIsDone) {
    ParticleSystem* destroyed = Make(false, 0.2f, 0.1f);
    destroyed->stopAction = ParticleSystemStopAction::Destroy;
    // Taken before the object dies; afterwards the raw pointer must not be used, but the handle
    // can still be asked.
    Handle<GameObject> gone(&destroyed->GetGameObject());
    ParticleSystem* called = Make(false, 0.2f, 0.1f);
    called->stopAction = ParticleSystemStopAction::Callback;
    int calls = 0;
    called->stopped.Add([&] { ++calls; });
    // Each system needs about 0.2 s of emission plus 0.1 s of lifetime, so 0.5 s covers both.
    w.Advance(0.5, 0.05);
    EXPECT_TRUE(gone.IsNone());
    EXPECT_EQ(calls, 1);
    // The destroyed system has left the render system's list; the one with the callback stays in
    // it.
    EXPECT_EQ(RenderSystem::Of(w).particleSystems.Items().size(), 1u);
}

}  // namespace
}  // namespace engine
