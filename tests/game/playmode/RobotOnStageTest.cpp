// The robots on their real stages (the shipped play scene, reached through the assembly's play
// button): each obstacle sent to is the one the robot's skill reaches, and a robot that leaves the
// stage comes back to its start point by the stage's own fall volume.
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Time.h"
#include "game/data/DataManager.h"
#include "game/data/Statics.h"
#include "game/data/UserManager.h"
#include "game/playmode/PlayModeManager.h"
#include "game/playmode/PlayerInputs.h"
#include "game/playmode/Robot.h"
#include "game/world/MapManager.h"
#include "game/world/ObstacleController.h"
#include "support/PlaySceneFixture.h"

namespace {

class RobotOnStageTest : public playscene::PlaySceneFixture {
protected:
    static void OwnEverything() {
        for (int id : DataManager::Instance->GetSkillIdsByCharacterId(Statics::CharacterId)) UserManager::Instance->AddSkill(id);
        UserManager::Instance->AddCharacterTransform(Statics::CharacterId);
    }
    static std::vector<engine::Ref<ObstacleController>> Obstacles() {
        std::vector<engine::Ref<ObstacleController>> all;
        for (const MarkableRef& m : MapManager::Instance->markables)
            if (auto* o = dynamic_cast<ObstacleController*>(m.component())) all.emplace_back(o);
        return all;
    }
};

TEST_F(RobotOnStageTest, EveryObstacleSentToIsTheOneItsSkillReachesAndTheRobotComesBackToIdle) {
    for (int id = 1; id <= 8; ++id) {
        SCOPED_TRACE("robot " + std::to_string(id));
        ASSERT_TRUE(OpenPlayScene(id)) << Log();
        OwnEverything();
        std::vector<engine::Ref<ObstacleController>> obstacles = Obstacles();
        ASSERT_FALSE(obstacles.empty());
        size_t acted = 0;
        for (const auto& target : obstacles) {
            if (!target || target->isArrived) continue;
            SCOPED_TRACE("obstacle " + std::to_string(target->obstacleData.id));
            std::set<ObstacleController*> reachedBefore;
            for (const auto& o : obstacles)
                if (o && o->isArrived) reachedBefore.insert(o.get());
            Manager()->PlayAction(target.get());
            ASSERT_TRUE(WaitFor([&] { return Inputs()->states == States::Action && Inputs()->isAction; }, 40))
                << "the robot gets there and acts";
            ASSERT_TRUE(WaitFor([&] { return Inputs()->states == States::Idle; }, 15));
            EXPECT_TRUE(target->isArrived) << "its skill reached it";
            ++acted;
            for (const auto& o : obstacles)
                if (o && o != target && o->isArrived && !reachedBefore.count(o.get()))
                    ADD_FAILURE() << "obstacle " << o->obstacleData.id << " was reached instead";
            StepSeconds(2.0f);
        }
        EXPECT_GE(acted, obstacles.size() - 1) << "nearly every obstacle needed its own visit";
    }
}

TEST_F(RobotOnStageTest, ARobotThatLeavesTheStageIsPutBackAtItsStartPoint) {
    ASSERT_TRUE(OpenPlayScene(1)) << Log();
    Robot* robot = PlayedRobot();
    ASSERT_NE(robot, nullptr);
    const MapWayPointData& start = Manager()->mapWayPointData;
    engine::Vector3 home(start.x, start.y, start.z);
    robot->transform()->SetPosition({30, 2, home.z});  // beside the stage's ground, over its fall volume
    ASSERT_TRUE(WaitFor([&] { return engine::Vec3::Distance(robot->transform()->position(), home) < 1.0f; }, 20))
        << "caught by the fall volume";
    StepSeconds(1.0f);
    EXPECT_LT(engine::Vec3::Distance(robot->transform()->position(), home), 1.0f) << "it stands at the start";
    EXPECT_EQ(Inputs()->states, States::Idle);
}

}  // namespace
