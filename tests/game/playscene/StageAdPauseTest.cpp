// A full-screen ad holds the stage still and it goes on where it was when the ad closes; a banner
// does not stop it.
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "game/playmode/PlayerInputs.h"
#include "game/playmode/Robot.h"
#include "game/playmode/playCameraController.h"
#include "game/rewards/Mark.h"
#include "game/services/ads/AdsManager.h"
#include "support/PlaySceneFixture.h"

namespace {

class StageAdPauseRun : public playscene::PlaySceneFixture {};

TEST_F(StageAdPauseRun, AnAdMidApproachLeavesTheRobotWhereItWasUntilItCloses) {
    ASSERT_TRUE(OpenPlayScene(1)) << Log();
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f) << "the banner at the top does not stop the stage";
    // The mark farthest from the robot gives the longest walk.
    Mark* far = nullptr;
    float farthest = -1.0f;
    for (Mark* m : VisibleMarks()) {
        float d = glm::distance(m->Markable()->Transform()->position(), Character()->transform()->position());
        if (d > farthest) {
            farthest = d;
            far = m;
        }
    }
    ASSERT_NE(far, nullptr);
    engine::Vector3 start = Character()->transform()->position();
    ASSERT_TRUE(TapMark(far));
    ASSERT_TRUE(WaitFor([&] { return glm::distance(Character()->transform()->position(), start) > 1.0f; }, 10))
        << "the robot sets off";

    bool rewarded = false;
    Pellix::Ad::AdsManager::Instance->Show("Reward_Skill", [&](Pellix::Ad::AdCallbackState state) {
        rewarded = rewarded || state == Pellix::Ad::AdCallbackState::Success;
    });
    ASSERT_TRUE(WaitFor([&] { return network().isShowingFullScreenAd(); }, 2));
    Step(2);
    engine::Vector3 held = Character()->transform()->position();
    float gameTime = engine::Time::time();
    StepSeconds(4.0f);
    EXPECT_NEAR(glm::distance(Character()->transform()->position(), held), 0.0f, 1e-4f) << "the robot holds still";
    EXPECT_FLOAT_EQ(engine::Time::time(), gameTime) << "game time stands";
    EXPECT_EQ(Inputs()->states, States::AutoMove) << "still on its way";

    // The ad runs on real time: watched to its reward, then closed.
    ASSERT_TRUE(WaitFor([&] {
        std::optional<engine::AdScreenView> view = network().ActiveScreenView();
        return view && view->rewardEarned && view->closeVisible;
    }, 30));
    ASSERT_TRUE(CloseFullScreenAd());
    EXPECT_TRUE(rewarded);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    playCameraController* cameras = playCameraController::Instance.get();
    EXPECT_TRUE(WaitFor([&] { return cameras->vCam->priority == playCameraController::kCloseUpPriority; }, 25))
        << "and arrives after the ad";
}

}  // namespace
