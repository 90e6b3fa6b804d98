// The play scene's unlock notices on their shipped assets: a transform notice closed by a close-all
// still sends "Transform" to the robot (once), and the skill notice films with an orthographic size
// of 15 for robot type 4 and 6 for every other type.
#include "engine/render/Camera.h"
#include "game/collections/UIPopupUnlockCharacterSkill.h"
#include "game/playmode/PlayerInputs.h"
#include "game/rewards/RewardsFixture.h"
#include "game/ui/UIManager.h"

namespace {

class UnlockNoticesTest : public rewardtest::RewardsTest {
protected:
    void SetUp() override {
        RewardsTest::SetUp();
        popups->popupSetting.datas.push_back({PopupType::UnlockCharacterTransform, "P_PopupUnlockCharacterTransform"});
        popups->popupSetting.datas.push_back({PopupType::UnlockCharacterSkill, "P_PopupUnlockCharacterSkill"});
        inputs = robot->AddComponent<PlayerInputs>();
    }
    void TearDown() override {
        Statics::Type = 0;
        RewardsTest::TearDown();
    }
    PlayerInputs* inputs = nullptr;
};

TEST_F(UnlockNoticesTest, ATransformNoticeClosedByCloseAllStillSendsTransformOnce) {
    UIPopupBehaviour* notice = popups->ShowUnlockCharacterTransform(1);
    ASSERT_NE(notice, nullptr);
    inputs->key.clear();
    UIManager::CloseAllPopup();
    EXPECT_TRUE(notice->InPool());
    EXPECT_EQ(inputs->key, "Transform");
    EXPECT_TRUE(Logged("Transform"));
    inputs->key.clear();
    UIManager::CloseAllPopup();
    EXPECT_TRUE(inputs->key.empty()) << "the hide action runs once";
}

TEST_F(UnlockNoticesTest, TheSkillNoticeFilmsWithOrthographicSizeFifteenForTypeFourAndSixOtherwise) {
    CharacterSkillData skill = data->GetSkillDataById(1);
    for (auto [type, size] : {std::pair{4, 15.0f}, std::pair{3, 6.0f}, std::pair{1, 6.0f}}) {
        SCOPED_TRACE(type);
        Statics::Type = type;
        UIPopupBehaviour* notice = popups->ShowUnlockCharacterSkill(skill);
        ASSERT_NE(notice, nullptr);
        auto* view = notice->FindPopupPart<UIPopupUnlockCharacterSkill>();
        ASSERT_NE(view, nullptr);
        ASSERT_NE(view->cloneCamera, nullptr);
        engine::Camera* camera = view->cloneCamera->GetComponent<engine::Camera>();
        ASSERT_NE(camera, nullptr);
        EXPECT_TRUE(camera->orthographic);
        EXPECT_FLOAT_EQ(camera->orthographicSize, size);
        notice->Hide();
    }
}

}  // namespace
