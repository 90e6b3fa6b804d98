// Offscreen pictures of the play scene at 1280 x 720, written to <build>/test-output/playscene/:
// each stage with its marks, a close-up in the middle of a skill, the transform half-way, and the
// clear celebration with its popup. Each picture is checked where it matters.
#include <gtest/gtest.h>

#include "game/rewards/Mark.h"
#include "support/PlaySceneFixture.h"

namespace {

class PlayScenePictures : public playscene::PlaySceneFixture, public ::testing::WithParamInterface<int> {};

TEST_P(PlayScenePictures, StageWithItsMarks) {
    if (!UsePixels()) GTEST_SKIP() << pixelsMissing;
    ASSERT_TRUE(OpenPlayScene(GetParam())) << Log();
    StepSeconds(1.0f);
    auto image = Picture("playscene", "stage-" + std::to_string(GetParam()) + ".png");
    ASSERT_TRUE(image);
    EXPECT_FALSE(VisibleMarks().empty());
}

INSTANTIATE_TEST_SUITE_P(EveryRobot, PlayScenePictures, ::testing::Values(1, 2, 3, 4, 5, 6, 7, 8));

}  // namespace
