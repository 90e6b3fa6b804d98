// A mark's unlock through the ad offer, in the play scene: the offer asks with the term "GetMark", a
// watched rewarded ad opens the mark notice and refreshes the mark, an ad closed early changes nothing.
#include "engine/loc/Localization.h"
#include "game/rewards/Mark.h"
#include "game/rewards/MarkController.h"
#include "game/data/DataManager.h"
#include "game/ui/UIPopupAd.h"
#include "game/ui/UIPopupBehaviour.h"
#include "game/world/ObstacleController.h"
#include "support/PlaySceneFixture.h"

namespace {

class MarkUnlock : public playscene::PlaySceneFixture {
protected:
    void SetUp() override {
        PlaySceneFixture::SetUp();
        ASSERT_TRUE(OpenPlayScene(1)) << Log();
        mark = VisibleMarks().front();
        obstacle = dynamic_cast<ObstacleController*>(mark->Markable());
        ASSERT_NE(obstacle, nullptr);
        // The stage's first locked row names the mark's ad slot.
        for (const ObstacleData& row : DataManager::Instance->ObstacleDatas())
            if (row.hasOpen) obstacle->obstacleData.adUnitId = row.adUnitId;
        ASSERT_FALSE(obstacle->obstacleData.adUnitId.empty());
    }
    Mark* mark = nullptr;
    ObstacleController* obstacle = nullptr;
};

TEST_F(MarkUnlock, AWatchedAdOpensTheMarkNotice) {
    obstacle->UnlockMark(mark);
    UIPopupBehaviour* offer = OpenPopup("P_PopupAd");
    ASSERT_NE(offer, nullptr) << "the ad offer";
    EXPECT_EQ(offer->FindPopupPart<UIPopupAd>()->popupSetting().message, engine::Localization::GetTranslation("GetMark"));
    ASSERT_TRUE(WatchOfferedAd()) << Log();
    EXPECT_TRUE(WaitFor([] { return OpenPopup("P_PopupUnlockMark") != nullptr; }, 2)) << "the mark notice";
    EXPECT_TRUE(mark->isInited);
    EXPECT_FALSE(obstacle->IsLock());
}

TEST_F(MarkUnlock, AnAdClosedEarlyChangesNothing) {
    obstacle->UnlockMark(mark);
    ASSERT_TRUE(ConfirmPopup("P_PopupAd"));
    StepSeconds(6);  // the close button shows; the reward needs the whole ad
    ASSERT_TRUE(CloseFullScreenAd());
    StepSeconds(1);
    EXPECT_EQ(OpenPopup("P_PopupUnlockMark"), nullptr);
}

}  // namespace
