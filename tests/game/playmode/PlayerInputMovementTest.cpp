// The joystick mover at the physics step: the eased speed rounded half to even, full speed from a
// half-way stick unless the movement is analog, and the wall just ahead that stops the advance but
// not the turn.
#include "game/playmode/PlayerInputMovement.h"

#include "RobotSceneFixture.h"

namespace {

using robottest::RobotSceneTest;

TEST(PlayerInputMovementRounding, ThousandthsRoundHalvesToTheEvenNeighbour) {
    struct Case {
        float value, rounded;
    } cases[] = {{0.0625f, 0.062f}, {0.1875f, 0.188f}, {2.0625f, 2.062f}, {-0.0625f, -0.062f}, {0.1234f, 0.123f}, {4.0f, 4.0f}};
    for (const Case& c : cases) EXPECT_FLOAT_EQ(PlayerInputMovement::RoundToThousandths(c.value), c.rounded) << c.value;
}

class PlayerInputMovementTest : public RobotSceneTest {};

TEST_F(PlayerInputMovementTest, AHalfWayStickDrivesAtFullSpeedUnlessTheMovementIsAnalog) {
    struct Case {
        engine::Vector2 stick;
        bool analog;
        float share;  // of the full-stick speed
    } cases[] = {{{1, 0}, false, 1.0f}, {{0.5f, 0}, false, 1.0f}, {{0.5f, 0}, true, 0.5f}, {{0, -0.25f}, true, 0.25f}};
    Robot* robot = OpenStage(1);
    ASSERT_NE(robot, nullptr);
    Step(5);
    PlayerInputMovement* mover = robot->playerInputMovement.get();
    float full = 0;
    for (const Case& c : cases) {
        robot->playerInputs->analogMovement = c.analog;
        robot->playerInputs->move = c.stick;
        Step(3);
        if (full == 0) full = mover->speed;
        EXPECT_NEAR(mover->speed, full * c.share, 1e-3f) << c.stick.x << "," << c.stick.y << (c.analog ? " analog" : "");
        EXPECT_EQ(robot->playerInputs->states, States::Move);
    }
    EXPECT_GT(full, 0.0f);
    // The speed eases from the body's speed toward the target, in thousandths.
    EXPECT_FLOAT_EQ(full, PlayerInputMovement::RoundToThousandths(full));
    robot->playerInputs->move = {0, 0};
    Step(2);
    EXPECT_EQ(robot->playerInputs->states, States::Idle);
}

TEST_F(PlayerInputMovementTest, AWallJustAheadStopsTheAdvanceButNotTheTurn) {
    // The wall's face is at z = 11.5; the ray reaches moveSpeed x 0.1 = 2 ahead.
    Robot* robot = OpenStage(1, {0, 0, 10}, 0);
    ASSERT_NE(robot, nullptr);
    Step(5);
    engine::Vector3 start = robot->transform()->position();
    robot->playerInputs->move = {0, 1};  // straight at the wall
    StepSeconds(1.0f);
    EXPECT_NEAR(robot->transform()->position().z, start.z, 0.02f);
    EXPECT_EQ(robot->playerInputs->states, States::Move);
    robot->playerInputs->move = {1, 0};  // along the wall
    StepSeconds(0.15f);
    float turned = robot->transform()->eulerAngles().y;
    EXPECT_GT(turned, 5.0f) << "it turns while the wall is still ahead";
    StepSeconds(1.0f);
    EXPECT_NEAR(robot->transform()->eulerAngles().y, 90.0f, 1.0f);
    EXPECT_GT(robot->transform()->position().x, start.x + 1.0f) << "facing away it walks again";
}

}  // namespace
