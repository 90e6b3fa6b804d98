// The start screen shows one of the game's robots on its stage, animated, in the intro's picture.
#include "engine/anim/Animator.h"
#include "game/flow/FlowTestSupport.h"
#include "game/playmode/Robot.h"
#include "game/select/IntroShowcase.h"
#include "game/select/SelectCharacterConverter.h"
#include "game/world/SelectMapConverter.h"

namespace {

// Loads the intro scene, finds its showcase object and follows the pointers from there to the
// stage, the robot's view and the camera. The picture must hold the very texture the camera
// renders into, and the robot's own component must be off while its animator runs.
class IntroShowcaseTest : public flowtest::GameTest {};

TEST_F(IntroShowcaseTest, TheStartScreenFilmsAnAnimatedRobotOnItsStage) {
    LoadScene("IntroScene");
    auto* showcase = engine::GameObject::FindObjectOfType<IntroShowcase>();
    ASSERT_NE(showcase, nullptr);
    ASSERT_NE(showcase->robot(), nullptr);
    ASSERT_NE(showcase->stage(), nullptr);
    EXPECT_NE(showcase->stage()->GetComponent<SelectMapConverter>(), nullptr);
    auto* view = showcase->robot()->GetComponent<SelectCharacterConverter>();
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->animator, nullptr);
    EXPECT_TRUE(view->animator->enabled());
    EXPECT_FALSE(showcase->robot()->GetComponent<Robot>()->enabled()) << "it stands still and takes no input";
    ASSERT_NE(showcase->picture->texture, nullptr);
    EXPECT_EQ(showcase->picture->texture, showcase->showcaseCamera->targetTexture);
    // Layer 0's clip time is kept as a baseline. A frozen animator would give the same value after
    // the four steps, so only strict growth passes.
    float before = view->animator->GetCurrentAnimatorStateInfo(0).normalizedTime;
    Step(4);
    EXPECT_GT(view->animator->GetCurrentAnimatorStateInfo(0).normalizedTime, before) << "it moves";
    EXPECT_FALSE(engine().hasContentError());
}

}  // namespace
