// Particle systems: emission by rate and bursts, stopping with children, the stopped state,
// duration, simulation speed, simulation space and the over-lifetime curves.
#include "engine/core/Document.h"
#include "engine/core/Transform.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/particles/ParticleSystemRenderer.h"
#include "engine/render/Mesh.h"
#include "support/TestEngine.h"

#include <functional>

using namespace engine;

namespace {

// The particle counts below rest on the values Make sets: at 10 particles per second and steps of
// 0.1 s one is born per step, and a lifetime of 0.5 s is five steps.
class ParticleTest : public test::EngineTest {
protected:
    // The object stays inactive while the component is added and set up, so activation, which
    // starts a playOnAwake system, finds these values in place.
    ParticleSystem* Make(const char* name, Transform* parent = nullptr, bool playOnAwake = true) {
        GameObject* go = GameObject::Create(name, parent);
        go->SetActive(false);
        auto* ps = go->AddComponent<ParticleSystem>();
        ps->main.playOnAwake = playOnAwake;
        ps->main.startLifetime = 0.5f;
        ps->emission.rateOverTime = 10;
        go->SetActive(true);
        return ps;
    }
};

TEST_F(ParticleTest, EmitsByRateAndBursts) {
    ParticleSystem* ps = Make("Sparks", nullptr, false);
    ps->main.startLifetime = 5;
    // The burst fields are time, count, cycles and interval. The first step gives 30 + 1 = 31; the
    // second burst fires at 0.5 s and again 0.2 s later. The lifetime of 5 s keeps early particles
    // alive through the 1 s counted.
    ps->emission.bursts = {ParticleBurst{0.0f, 30, 1, 0.01f}, ParticleBurst{0.5f, 5, 2, 0.2f}};
    ps->Play();
    Step();
    EXPECT_EQ(ps->particleCount(), 31);
    Step(9);
    EXPECT_EQ(ps->particleCount(), 30 + 10 + 5 + 5) << "rate 10/s for 1 s, burst at 0, 0.5 and 0.7 s";
}

// Content values that would make one frame's work unbounded: emission stops at the particle limit, a
// burst's due cycles fire at once, and limits beyond the engine's bounds are clamped with one log line.
TEST_F(ParticleTest, HostileSettingsKeepEachFrameBounded) {
    struct Case {
        const char* what;
        std::function<void(ParticleSystem&)> set;
        int particles;
        bool logged;
    };
    const Case cases[] = {
        {"rate 1e10", [](ParticleSystem& ps) { ps.emission.rateOverTime = 1e10f; }, 1000, false},
        {"interval-0 burst of two billion cycles",
         [](ParticleSystem& ps) { ps.emission.bursts = {ParticleBurst{0.0f, 3, 2000000000, 0.0f}}; }, 1000, false},
        {"burst of two billion particles",
         [](ParticleSystem& ps) { ps.emission.bursts = {ParticleBurst{0.0f, 2000000000, 2000000000, 1e-9f}}; }, 1000, false},
        {"two billion particles at most",
         [](ParticleSystem& ps) {
             ps.main.maxParticles = 2000000000;
             ps.emission.rateOverTime = 1e10f;
         },
         ParticleSystem::kMaxParticlesLimit, true},
        {"simulation speed 1e10 over a tiny looping cycle",
         [](ParticleSystem& ps) {
             ps.main.simulationSpeed = 1e10f;
             // With a cycle of no length, even a short step would hold endless cycles if they were
             // played out one by one.
             ps.main.duration = 0;
         },
         1000, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log.clear();
        ParticleSystem* ps = Make("Storm", nullptr, false);
        // The count has to be held down by the limit, not by particles dying: at normal speed none
        // reaches this age in three steps.
        ps->main.startLifetime = 1e6f;
        c.set(*ps);
        ps->Play();
        Step(3);
        EXPECT_LE(ps->particleCount(), c.particles);
        EXPECT_GT(ps->particleCount(), 0);
        // The log was cleared for this case, so an exact count over three steps also shows that a
        // clamp is not reported anew every frame.
        EXPECT_EQ(log.size(), c.logged ? 1u : 0u) << (log.empty() ? "" : log.front());
        if (c.logged) {
            EXPECT_TRUE(Logged("Particle system \"Storm\":"));
        }
        Object::Destroy(ps->gameObject());
        // Destruction takes effect at the end of the frame, so this step removes the old Storm
        // before the next case makes one.
        Step();
    }
}

TEST_F(ParticleTest, StopWithChildrenStopsEmittingAndLetsLiveParticlesFinish) {
    ParticleSystem* parent = Make("Fire");
    ParticleSystem* child = Make("Smoke", parent->transform());
    Step(3);
    ASSERT_GT(parent->particleCount(), 0);
    ASSERT_GT(child->particleCount(), 0);

    parent->Stop();
    for (ParticleSystem* ps : {parent, child}) {
        EXPECT_FALSE(ps->isEmitting());
        EXPECT_TRUE(ps->isPlaying());
        EXPECT_FALSE(ps->isStopped()) << "live particles keep it going";
    }
    // Three particles were born at 0.1, 0.2 and 0.3 s. Two steps later, at 0.5 s, none has used up
    // its 0.5 s; four more steps reach 0.9 s, past the last death at 0.8 s.
    int before = parent->particleCount();
    Step(2);
    EXPECT_LE(parent->particleCount(), before) << "nothing new is emitted";
    EXPECT_TRUE(parent->IsAlive());
    Step(4);
    for (ParticleSystem* ps : {parent, child}) {
        EXPECT_EQ(ps->particleCount(), 0);
        EXPECT_TRUE(ps->isStopped());
        EXPECT_FALSE(ps->isPlaying());
    }
    EXPECT_FALSE(parent->IsAlive());

    // Play without arguments restarts the child too, which the check that the child is still
    // emitting depends on.
    parent->Play();
    Step();
    parent->Stop(false);
    EXPECT_FALSE(parent->isEmitting());
    EXPECT_TRUE(child->isEmitting()) << "without children only the system itself stops";
    child->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    EXPECT_TRUE(child->isStopped());
}

TEST_F(ParticleTest, OneShotSystemStopsByItselfAfterItsDuration) {
    ParticleSystem* ps = Make("Puff", nullptr, false);
    EXPECT_TRUE(ps->isStopped()) << "not played on awake";
    ps->main.looping = false;
    ps->main.duration = 1.0f;
    ps->Play();
    // Ten particles are born from 0.1 to 1.0 s. At 1.0 s those born up to 0.5 s have used up their
    // lifetime, which leaves the five from 0.6 s on; the last of them dies at 1.5 s.
    Step(10);
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_EQ(ps->particleCount(), 5) << "the last half second's particles live on";
    EXPECT_FALSE(ps->isStopped());
    Step(5);
    EXPECT_TRUE(ps->isStopped());
}

TEST_F(ParticleTest, SimulationSpeedScalesTheSystemsTime) {
    ParticleSystem* normal = Make("Normal");
    ParticleSystem* slow = Make("Slow");
    normal->main.startLifetime = slow->main.startLifetime = 10;
    slow->main.simulationSpeed = 0.5f;
    Step(10);
    EXPECT_EQ(normal->particleCount(), 10);
    EXPECT_EQ(slow->particleCount(), 5);
    // 1 s of game time is 0.5 s for the slow system; its first particle came at 0.1 s.
    EXPECT_NEAR(slow->time(), 0.5f, 1e-4f);
    // Age runs on the system's own clock as well: 0.5 - 0.1 = 0.4 s, where game time would give
    // 0.8 s.
    EXPECT_NEAR(slow->particles().front().age, 0.4f, 1e-4f);
}

TEST_F(ParticleTest, WorldSpaceParticlesStayBehindAMovingEmitter) {
    ParticleSystem* local = Make("Local");
    ParticleSystem* world = Make("World");
    for (ParticleSystem* ps : {local, world}) {
        ps->main.startSpeed = 0;
        ps->main.startLifetime = 10;
        // Without shape and speed a particle is born on the emitter and does not drift, so the
        // exact comparisons below hold.
        ps->shape.enabled = false;
        ps->emission.rateOverTime = 0;
        ps->Emit(1);
    }
    world->main.simulationSpace = ParticleSystemSimulationSpace::World;
    // The first particle was emitted in local space. It is removed so that index 0 is one born
    // under the world setting, at the origin before the move.
    world->Clear(false);
    world->Emit(1);
    local->transform()->SetPosition({5, 0, 0});
    world->transform()->SetPosition({5, 0, 0});
    Step();
    EXPECT_EQ(local->WorldPosition(local->particles()[0]), Vector3(5, 0, 0));
    EXPECT_EQ(world->WorldPosition(world->particles()[0]), Vector3(0, 0, 0));
}

TEST_F(ParticleTest, SizeAndColourFollowTheirLifetimeCurvesAndGravityPulls) {
    ParticleSystem* ps = Make("Glow", nullptr, false);
    ps->main.startLifetime = 1;
    ps->main.startSize = 2;
    ps->main.startSpeed = 0;
    ps->main.gravityModifier = 1;
    ps->shape.enabled = false;
    ps->sizeOverLifetime = {true, {FloatKey{0, 1}, FloatKey{1, 0}}};
    ps->colorOverLifetime = {true, {ColorKey{0, Colors::white}, ColorKey{1, Color(1, 1, 1, 0)}}};
    ps->Emit(1);
    Step(5);
    const Particle& p = ps->particles().at(0);
    // After 0.5 s of a 1 s life both curves are halfway: size is 2 * 0.5 = 1 and alpha 0.5. The
    // fall is about 1.2 m by then, so the bound on y leaves room for how the steps are integrated.
    EXPECT_NEAR(p.size, 1.0f, 1e-5f);
    EXPECT_NEAR(p.color.a, 0.5f, 1e-5f);
    EXPECT_LT(p.position.y, -0.5f);
}

TEST_F(ParticleTest, DrawsOneCameraFacingQuadPerParticle) {
    ParticleSystem* ps = Make("Dust", nullptr, false);
    ps->main.startSpeed = 0;
    ps->main.startSize = 0.5f;
    ps->shape.enabled = false;
    ps->transform()->SetPosition({0, 2, 0});
    ps->Emit(3);
    auto* renderer = ps->GetComponent<ParticleSystemRenderer>();
    ASSERT_NE(renderer, nullptr) << "added with the system";

    CameraView view;
    view.position = {0, 2, -10};
    view.forward = {0, 0, 1};
    view.up = {0, 1, 0};
    DrawList list;
    renderer->Collect(list, view);
    ASSERT_EQ(list.items().size(), 1u);
    const Mesh& mesh = *list.items()[0].mesh;
    ASSERT_EQ(mesh.vertexCount(), 12);
    EXPECT_EQ(mesh.triangleCount(), 6);
    // The camera looks along z, so the quad lies in the plane z = 0 and reaches half a size, 0.25,
    // to each side of the emitter at y = 2.
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(mesh.vertices[i].z, 0.0f, 1e-5f) << "the quad faces the camera";
        EXPECT_NEAR(std::abs(mesh.vertices[i].x), 0.25f, 1e-5f);
        EXPECT_NEAR(std::abs(mesh.vertices[i].y - 2.0f), 0.25f, 1e-5f);
    }
    EXPECT_NEAR(renderer->bounds().center.y, 2.0f, 1e-5f);
}

TEST_F(ParticleTest, DocumentsReadEveryModuleAndKeepOneRenderer) {
    RegisterParticleComponents();
    // The prefab lists a renderer although adding the system already brings one, and the build
    // must still end with one. The two-number lifetime becomes a min and a max, and a rate of zero
    // leaves the burst as the one source of particles.
    Json prefab = Json::parse(R"({"name": "Splash", "components": [
        {"type": "ParticleSystem",
         "main": {"looping": false, "startLifetime": [0.5, 1.5], "simulationSpace": 1},
         "emission": {"rateOverTime": 0, "bursts": [{"time": 0, "count": 12}]},
         "shape": {"shapeType": 2, "radius": 0.3}},
        {"type": "ParticleSystemRenderer"}]})");
    DocumentResult built = Documents::BuildObject(prefab, nullptr, "Splash.json");
    ASSERT_TRUE(built.ok()) << built.errors[0];
    GameObject* splash = built.roots[0];
    EXPECT_EQ(splash->GetComponents<ParticleSystemRenderer>().size(), 1u);
    auto* ps = splash->GetComponent<ParticleSystem>();
    EXPECT_EQ(ps->main.startLifetime.min, 0.5f);
    EXPECT_EQ(ps->main.startLifetime.max, 1.5f);
    EXPECT_EQ(ps->main.simulationSpace, ParticleSystemSimulationSpace::World);
    EXPECT_EQ(ps->shape.shapeType, ParticleSystemShapeType::Sphere);
    Step();
    EXPECT_EQ(ps->particleCount(), 12);
    for (const Particle& p : ps->particles()) {
        EXPECT_GE(p.lifetime, 0.5f);
        EXPECT_LE(p.lifetime, 1.5f);
    }
}

}  // namespace
