// Rigidbody behaviour: falling and resting, the kinematic switch, force modes, explosions and moves.
#include "PhysicsFixture.h"

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

using namespace engine;

namespace test {
namespace {

class RigidbodyTest : public PhysicsTest {};

TEST_F(RigidbodyTest, FallsUnderGravityAndRestsOnAStaticFloor) {
    Box("Floor", {0, -0.5f, 0}, {10, 1, 10});
    BoxCollider* crate = Box("Crate", {0, 3, 0}, {1, 1, 1});
    Rigidbody* rb = Body(crate);

    Step(10);  // 0.2 s of free fall: y = 3 - g t^2 / 2
    EXPECT_NEAR(crate->transform()->position().y, 3.0f - 0.5f * 9.81f * 0.2f * 0.2f, 0.05f);
    EXPECT_LT(rb->velocity().y, -1.5f);

    Step(150);
    EXPECT_NEAR(crate->transform()->position().y, 0.5f, 0.03f);
    EXPECT_NEAR(glm::length(rb->velocity()), 0.0f, 0.05f);
}

// A pile of boxes falls the same way whatever addresses its parts were given: addresses follow the
// allocator (and with it the loading threads), so a world that took objects in address order made
// runs, and replays of them, differ.
TEST_F(RigidbodyTest, APileFallsTheSameWhateverTheAddressesOfItsParts) {
    auto pile = [&](bool scatterAddresses) {
        // Blocks of many sizes, half of them freed in a shuffled order, so that the pile's components
        // come from scattered places of the heap.
        std::vector<std::unique_ptr<char[]>> blocks;
        if (scatterAddresses) {
            for (size_t size = 16; size <= 1024; size += 8)
                for (int i = 0; i < 16; ++i) blocks.push_back(std::make_unique<char[]>(size));
            std::shuffle(blocks.begin(), blocks.end(), std::mt19937(7));
            for (size_t i = 0; i < blocks.size(); i += 2) blocks[i].reset();
        }
        world.reset();
        world = std::make_unique<PhysicsWorld>(engine());
        std::vector<GameObject*> made{Box("Floor", {0, -0.5f, 0}, {20, 1, 20})->gameObject()};
        for (int i = 0; i < 24; ++i) {
            Vector3 at{static_cast<float>(i % 4) * 0.6f + static_cast<float>(i / 8) * 0.2f,
                       0.5f + static_cast<float>(i / 4) * 1.05f, static_cast<float>(i % 3) * 0.3f};
            made.push_back(Body(Box("Box" + std::to_string(i), at, {1, 1, 1}))->gameObject());
        }
        Step(120);
        std::vector<float> poses;
        for (GameObject* go : made) {
            Vector3 p = go->transform()->position();
            Quaternion q = go->transform()->rotation();
            poses.insert(poses.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
            Object::Destroy(go);
        }
        Step();
        return poses;
    };
    const std::vector<float> first = pile(false);
    EXPECT_EQ(pile(true), first);
    EXPECT_EQ(pile(true), first);
}

TEST_F(RigidbodyTest, KinematicBodyHoldsStillUntilSwitchedOff) {
    BoxCollider* crate = Box("Crate", {0, 5, 0}, {1, 1, 1});
    Rigidbody* rb = Body(crate);
    rb->isKinematic = true;
    Step(20);
    EXPECT_FLOAT_EQ(crate->transform()->position().y, 5.0f);

    rb->isKinematic = false;
    rb->AddForce({0, 2, 0}, ForceMode::VelocityChange);  // applies to the now dynamic body at once
    EXPECT_NEAR(rb->velocity().y, 2.0f, 1e-4f);
    Step(50);
    EXPECT_LT(crate->transform()->position().y, 3.0f);

    rb->useGravity = false;
    rb->SetVelocity({0, 0, 0});
    float y = crate->transform()->position().y;
    Step(10);
    EXPECT_NEAR(crate->transform()->position().y, y, 1e-4f);
}

TEST_F(RigidbodyTest, ForceModesScaleWithMassOrNot) {
    Physics::SetGravity({0, 0, 0});
    struct Case {
        ForceMode mode;
        float mass;
        float expected;  // velocity along x after the push (and, for forces, one step)
    } cases[] = {
        {ForceMode::VelocityChange, 1, 3},  {ForceMode::VelocityChange, 10, 3},
        {ForceMode::Impulse, 1, 3},         {ForceMode::Impulse, 10, 0.3f},
        {ForceMode::Force, 2, 3 * 0.02f / 2}, {ForceMode::Acceleration, 5, 3 * 0.02f},
    };
    for (const Case& c : cases) {
        Rigidbody* rb = Body(Box("Body", {0, 0, 0}, {1, 1, 1}), c.mass);
        rb->AddForce({3, 0, 0}, c.mode);
        Step();
        EXPECT_NEAR(rb->velocity().x, c.expected, 1e-4f) << "mode " << static_cast<int>(c.mode) << " mass " << c.mass;
        Object::Destroy(rb->gameObject());
        Step();
    }
}

TEST_F(RigidbodyTest, ExplosionPushesAwayWithLinearFalloffAndNothingBeyondRadius) {
    Physics::SetGravity({0, 0, 0});
    struct Case {
        Vector3 at;
        float expectedSpeed;
    } cases[] = {{{1, 0, 0}, 15 * (1 - 1 / 5.0f)}, {{0, 0, -2.5f}, 15 * 0.5f}, {{0, 4, 3}, 0}, {{6, 0, 0}, 0}};
    std::vector<Rigidbody*> bodies;
    for (const Case& c : cases) {
        Rigidbody* rb = Body(Box("Debris", c.at, Vector3(0.2f)), 7.0f);
        rb->AddExplosionForce(15, {0, 0, 0}, 5, 0, ForceMode::VelocityChange);
        bodies.push_back(rb);
    }
    for (size_t i = 0; i < bodies.size(); ++i) {
        Vector3 v = bodies[i]->velocity();
        EXPECT_NEAR(glm::length(v), cases[i].expectedSpeed, 1e-3f) << i;
        if (cases[i].expectedSpeed > 0) {
            EXPECT_GT(glm::dot(glm::normalize(v), glm::normalize(cases[i].at)), 0.999f);
        }
    }

    // An upwards modifier lowers the apparent centre, so a body level with it is lifted too.
    Rigidbody* lifted = Body(Box("Lifted", {2, 0, 0}, Vector3(0.2f)));
    lifted->AddExplosionForce(10, {0, 0, 0}, 0, 2, ForceMode::VelocityChange);
    EXPECT_NEAR(lifted->velocity().x, lifted->velocity().y, 1e-4f);
    EXPECT_NEAR(glm::length(lifted->velocity()), 10.0f, 1e-3f);
}

TEST_F(RigidbodyTest, KinematicMovePositionSweepsAndPushesDynamicBodies) {
    Physics::SetGravity({0, 0, 0});
    BoxCollider* pusher = Box("Pusher", {0, 0, 0}, {1, 1, 1});
    Rigidbody* kinematic = Body(pusher);
    kinematic->isKinematic = true;
    Rigidbody* ball = Body(Box("Ball", {1.2f, 0, 0}, {1, 1, 1}));
    Step();

    for (int i = 1; i <= 10; ++i) {
        kinematic->MovePosition({0.1f * i, 0, 0});
        EXPECT_NEAR(pusher->transform()->position().x, 0.1f * (i - 1), 1e-5f) << "moves at the step, not before";
        Step();
        EXPECT_NEAR(pusher->transform()->position().x, 0.1f * i, 1e-5f);
    }
    EXPECT_GT(ball->velocity().x, 0.5f);
    EXPECT_GT(ball->transform()->position().x, 2.0f);
}

TEST_F(RigidbodyTest, FrozenRotationKeepsABodyUprightOnAnEdge) {
    Box("Floor", {0, -0.5f, 0}, {10, 1, 10});
    BoxCollider* crate = Box("Crate", {0, 0.8f, 0}, {1, 1, 1});
    crate->transform()->SetEulerAngles({0, 0, 30});
    Rigidbody* rb = Body(crate);
    rb->constraints = RigidbodyConstraints::FreezeRotation;
    rb->SetAngularVelocity({0, 0, 5});
    Step(60);
    EXPECT_NEAR(Quat::Angle(crate->transform()->rotation(), Quat::Euler(0, 0, 30)), 0.0f, 0.1f);
}

}  // namespace
}  // namespace test
