// Contact reports: trigger and collision enter/stay/exit for the combinations the game uses, the layer
// matrix, and colliders that leave the world (deactivated, destroyed) or change body (re-parented).
#include "PhysicsFixture.h"

using namespace engine;

namespace test {
namespace {

class ContactTest : public PhysicsTest {};

TEST_F(ContactTest, TriggersReportEnterAndExitToBothObjectsForEachGameCombination) {
    // Without gravity the movers travel in a straight line at the height they start from; TearDown
    // restores gravity.
    Physics::SetGravity({0, 0, 0});
    enum Mover { Dynamic, Kinematic, ChildTriggerOfBody };
    struct Case {
        const char* name;
        Mover mover;
        bool moverIsTrigger;
        bool sceneryIsTrigger;
    } cases[] = {
        {"projectile trigger hits scenery", Dynamic, true, false},
        {"kinematic trigger hits scenery", Kinematic, true, false},
        {"robot enters fall volume", Dynamic, false, true},
        {"foot trigger touches stage", ChildTriggerOfBody, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BoxCollider* scenery = Box("Scenery", {0, 0, 0}, {1, 1, 1});
        scenery->isTrigger = c.sceneryIsTrigger;
        ContactLog* sceneryLog = Log(scenery);

        BoxCollider* mover = Box("Mover", {-3, 0, 0}, {0.5f, 0.5f, 0.5f});
        Rigidbody* rb = Body(mover);
        rb->isKinematic = c.mover == Kinematic;
        ContactLog* bodyLog = Log(rb);
        Collider* sensor = mover;
        if (c.mover == ChildTriggerOfBody) {
            mover->size = Vector3(0.1f);  // the body itself passes above the scenery
            // The order matters: the body is raised first and the foot is placed afterwards, in
            // world space at y = 0. If the body were raised later, it would carry the foot up over
            // the scenery, whose top is at 0.5.
            mover->transform()->SetPosition({-3, 1.5f, 0});
            sensor = Box("Foot", {-3, 0, 0}, {0.5f, 0.5f, 0.5f}, mover->transform());
        }
        sensor->isTrigger = c.moverIsTrigger;
        ContactLog* sensorLog = sensor == mover ? bodyLog : Log(sensor);

        // Pass through the scenery at 5 m/s (kinematic: moved by MovePosition).
        for (int i = 0; i < 60; ++i) {
            // A move of 0.1 m per 0.02 s step is 5 m/s. The boxes overlap while x is between -0.75
            // and 0.75, so the path from -3 to about 3 covers entry, stay and exit.
            Vector3 at = {-3 + 0.1f * i, mover->transform()->position().y, 0};
            if (c.mover == Kinematic) rb->MovePosition(at);
            else rb->SetVelocity({5, 0, 0});
            Step();
        }
        const std::string sensorName = sensor->gameObject()->name;
        // The collider's object and the body's object both hear the contact, so in the foot case
        // the parent's log is checked as well.
        for (ContactLog* log : {sensorLog, bodyLog}) {
            EXPECT_EQ(log->Count("TriggerEnter:Scenery"), 1);
            EXPECT_GT(log->Count("TriggerStay:Scenery"), 0);
            EXPECT_EQ(log->Count("TriggerExit:Scenery"), 1);
            EXPECT_EQ(log->Count("CollisionEnter:Scenery"), 0);
        }
        // The scenery is told the collider that touched it, so in the foot case the name is Foot
        // and not Mover.
        EXPECT_EQ(sceneryLog->Count("TriggerEnter:" + sensorName), 1);
        EXPECT_EQ(sceneryLog->Count("TriggerExit:" + sensorName), 1);
        EXPECT_GT(mover->transform()->position().x, 2.0f) << "a trigger does not stop anything";

        Object::Destroy(scenery->gameObject());
        Object::Destroy(mover->gameObject());
        // Lets the destruction take effect, so the old boxes do not meet the next case's boxes at
        // the same places.
        Step();
    }
}

TEST_F(ContactTest, TwoStaticCollidersReportNothing) {
    BoxCollider* volume = Box("Volume", {0, 0, 0}, {2, 2, 2});
    volume->isTrigger = true;
    ContactLog* log = Log(volume);
    // The rock reaches into the volume from the start, but neither has a body, and such a pair
    // gives no reports.
    Box("Rock", {0.5f, 0, 0}, {1, 1, 1});
    Step(5);
    EXPECT_TRUE(log->events.empty());
}

TEST_F(ContactTest, LandingReportsCollisionWithContactsOnBothSides) {
    BoxCollider* floor = Box("Floor", {0, -0.5f, 0}, {10, 1, 10});
    ContactLog* floorLog = Log(floor);
    BoxCollider* crate = Box("Crate", {0, 1, 0}, {1, 1, 1});
    Rigidbody* rb = Body(crate);
    ContactLog* crateLog = Log(crate);
    // The crate's underside starts 0.5 m above the floor's top at y = 0, a fall of about 0.32 s or
    // 16 steps. The rest of the 60 steps let it settle, so a single enter also rules out leaving
    // and landing again.
    Step(60);

    EXPECT_EQ(crateLog->Count("CollisionEnter:Floor"), 1);
    EXPECT_GT(crateLog->Count("CollisionStay:Floor"), 0);
    EXPECT_EQ(floorLog->Count("CollisionEnter:Crate"), 1);
    // ContactLog stores the collision on enter alone, so this is the landing and not a later stay.
    const Collision& hit = crateLog->lastCollision;
    EXPECT_EQ(hit.collider, floor);
    EXPECT_EQ(hit.rigidbody, nullptr);
    ASSERT_GT(hit.contactCount(), 0);
    EXPECT_GT(hit.GetContact(0).normal.y, 0.99f) << "normal points from the floor toward the crate";
    EXPECT_NEAR(hit.GetContact(0).point.y, 0.0f, 0.05f);
    EXPECT_LT(hit.relativeVelocity.y, 0.0f) << "the floor approached the falling crate from below";
    EXPECT_LT(floorLog->lastCollision.GetContact(0).normal.y, -0.99f) << "seen from the floor it points down";
    EXPECT_EQ(floorLog->lastCollision.rigidbody, rb);

    // Lifted away: both hear the exit.
    rb->isKinematic = true;
    // The body was made kinematic first so that gravity does not bring the crate back down to the
    // floor.
    crate->transform()->SetPosition({0, 5, 0});
    Step(2);
    EXPECT_EQ(crateLog->Count("CollisionExit:Floor"), 1);
    EXPECT_EQ(floorLog->Count("CollisionExit:Crate"), 1);
}

TEST_F(ContactTest, IgnoredLayerPairsPassThroughAndStaySilent) {
    const int debris = 12, stage = LayerMask::NameToLayer("Stage");
    Physics::IgnoreLayerCollision(debris, stage);
    BoxCollider* floor = Box("Floor", {0, -0.5f, 0}, {10, 1, 10});
    floor->gameObject()->layer = stage;
    ContactLog* floorLog = Log(floor);
    BoxCollider* piece = Box("Piece", {0, 1, 0}, {0.5f, 0.5f, 0.5f});
    piece->gameObject()->layer = debris;
    Body(piece);
    // One second of free fall is about 4.9 m, from y = 1 to about -3.9, far below the floor.
    Step(50);
    EXPECT_LT(piece->transform()->position().y, -2.0f);
    EXPECT_TRUE(floorLog->events.empty());

    // Turning the pair back on makes the floor solid for the next piece.
    Physics::IgnoreLayerCollision(debris, stage, false);
    BoxCollider* next = Box("Next", {0, 1, 0}, {0.5f, 0.5f, 0.5f});
    next->gameObject()->layer = debris;
    Body(next);
    Step(60);
    EXPECT_NEAR(next->transform()->position().y, 0.25f, 0.03f);
    EXPECT_EQ(floorLog->Count("CollisionEnter:Next"), 1);
}

TEST_F(ContactTest, DeactivatedOrDestroyedCollidersLeaveTheWorld) {
    BoxCollider* floor = Box("Floor", {0, -0.5f, 0}, {10, 1, 10});
    BoxCollider* volume = Box("Volume", {0, 0.5f, 0}, {4, 1, 4});
    volume->isTrigger = true;
    ContactLog* volumeLog = Log(volume);
    BoxCollider* crate = Box("Crate", {0, 0.5f, 0}, {1, 1, 1});
    Body(crate);
    ContactLog* crateLog = Log(crate);
    Step(20);
    ASSERT_EQ(crateLog->Count("TriggerEnter:Volume"), 1);
    ASSERT_NEAR(crate->transform()->position().y, 0.5f, 0.03f);

    // The trigger's object goes inactive: its pair ends and the crate hears the exit.
    volume->gameObject()->SetActive(false);
    Step();
    EXPECT_EQ(crateLog->Count("TriggerExit:Volume"), 1);
    EXPECT_EQ(volumeLog->Count("TriggerExit:Crate"), 0) << "an inactive object hears nothing";

    // The floor disappears (destroyed at the end of the frame): the crate falls.
    Object::Destroy(floor->gameObject());
    Step(30);
    EXPECT_LT(crate->transform()->position().y, -0.5f);
    // The volume is inactive and the floor destroyed, so just the crate's collider remains.
    EXPECT_EQ(world->colliderCount(), 1);

    // Reactivated, the volume is back: the crate now falls through it again from above.
    volume->gameObject()->SetActive(true);
    crate->transform()->SetPosition({0, 3, 0});
    // Clears the speed gained in the earlier fall. From rest the underside needs 1.5 m, about 28
    // of the 30 steps, to reach the volume's top at y = 1, so a noticeably shorter run would miss
    // the second enter.
    crate->attachedRigidbody()->SetVelocity({0, 0, 0});
    Step(30);
    EXPECT_EQ(crateLog->Count("TriggerEnter:Volume"), 2);
}

TEST_F(ContactTest, ReparentedColliderMovesWithItsNewBody) {
    Physics::SetGravity({0, 0, 0});
    BoxCollider* hull = Box("Hull", {0, 0, 0}, {1, 1, 1});
    Rigidbody* rb = Body(hull);
    BoxCollider* part = Box("Part", {0, 2, 0}, {1, 1, 1});  // scenery for now
    // The target sits at the part's height, y = 2, well above the hull's top at 0.5, so the hull
    // itself cannot set it off.
    BoxCollider* target = Box("Target", {3, 2, 0}, {0.5f, 0.5f, 0.5f});
    target->isTrigger = true;
    ContactLog* targetLog = Log(target);
    Step();
    EXPECT_EQ(part->attachedRigidbody(), nullptr);

    part->transform()->SetParent(hull->transform());
    rb->SetVelocity({5, 0, 0});
    // The new body is found at once, before a step has run.
    EXPECT_EQ(part->attachedRigidbody(), rb);
    // At 5 m/s, 30 steps cover 3 m, which brings the part onto the target at x = 3.
    Step(30);
    EXPECT_NEAR(part->transform()->position().x, hull->transform()->position().x, 1e-4f);
    EXPECT_GT(part->transform()->position().x, 2.5f);
    EXPECT_EQ(targetLog->Count("TriggerEnter:Part"), 1) << "the part's own collider touched the trigger";

    part->transform()->SetParent(nullptr);
    Step();
    EXPECT_EQ(part->attachedRigidbody(), nullptr);
}

}  // namespace
}  // namespace test
