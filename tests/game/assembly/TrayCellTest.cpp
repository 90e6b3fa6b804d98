// Tray cells, the part unlock confirmation and the part notice on the shipped content: sizes and
// touch area for a 300-wide tray, the lock of parts behind an ad, a pooled cell reused for an owned
// part, unlocking by rewarded ad (the notice opens before the part is recorded), a failed ad.
#include "engine/core/Document.h"
#include "engine/loc/Localization.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/assembly/PartIMGConverter.h"
#include "game/assembly/UIBuyAssemblyPartCheckPopUp.h"
#include "game/collections/UIPopupUnlockAssemblyPart.h"
#include "game/data/DataManager.h"
#include "game/data/UserManager.h"
#include "game/flow/AddressableManager.h"
#include "game/flow/ContentSetup.h"
#include "game/flow/IntroTestSupport.h"
#include "game/services/AppAdsManager.h"
#include "game/services/ads/AdsManager.h"
#include "game/ui/PopupManager.h"
#include "game/ui/UIPopupAd.h"

namespace {

using engine::Vector2;

// Builds real tray cells from the shipped prefab under a panel 300 units wide and judges them from
// outside, by lock image, button and tint. SetUp has to bring up the assets, the tables and the ad
// requests first, because a cell takes its row and picture from the content and unlocking plays a
// rewarded ad. Popups are looked up in the shared pool.
class TrayCell : public introtest::ServicesGameTest {
protected:
    // The shipped ad slots, with the part reward.
    void ChangeContent() override {}
    // The order matters: the managers are reached through their Instance once IntroScene is
    // loaded, and the tables are read after the asset list has filled. A failed ASSERT here makes
    // the test framework skip the test body.
    void SetUp() override {
        ServicesGameTest::SetUp();
        LoadScene("IntroScene");
        AddressableManager::Instance->LoadAssets();
        ASSERT_TRUE(StepUntil([] { return !AddressableManager::Instance->loadAssets.empty(); }));
        Step(10);
        ASSERT_TRUE(InitDataTables());
        AppAdsManager::Instance->Init();
        Pellix::Ad::AdsManager::Instance->RequestAll();
        StepSeconds(2);
        auto* canvas = engine::GameObject::Create("Canvas")->AddComponent<engine::Canvas>();
        panel = engine::GameObject::Create("Content", canvas->transform());
        // The tests pass the same 300 to SizesFor and expect it as the collider's width, so these
        // numbers have to change together.
        panel->AddComponent<engine::RectTransform>()->sizeDelta = {300, 960};
    }
    // Returns the first root's converter, or null when nothing was built. A build error is
    // recorded without ending the test.
    PartIMGConverter* MakeCell() {
        engine::Json request = {{"prefab", "P_PieceIMG"}, {"name", "P_PieceIMG"}};
        engine::DocumentResult made = engine::Documents::BuildObject(request, panel->transform(), "cell");
        EXPECT_TRUE(made.ok()) << (made.errors.empty() ? "" : made.errors.front());
        return made.roots.empty() ? nullptr : made.roots.front()->GetComponent<PartIMGConverter>();
    }
    static CharacterPieceData Part(int id) { return DataManager::Instance->GetPieceDataByPartId(id); }
    static bool Grey(const PartIMGConverter* cell) { return cell->partsImage->color == engine::Color(0.5f, 0.5f, 0.5f, 1); }
    // All three signs must agree. Open asks for the opposite of each rather than for the negation
    // of this, so a cell updated halfway is neither locked nor open and fails both checks.
    static bool Locked(const PartIMGConverter* cell) {
        return cell->lockImage->gameObject()->activeSelf() && cell->button->enabled() && Grey(cell);
    }
    static bool Open(const PartIMGConverter* cell) {
        return !cell->lockImage->gameObject()->activeSelf() && !cell->button->enabled() && !Grey(cell);
    }
    // Closed popups can stay listed in the pool, so the name alone proves nothing and the root
    // must be active too. Null means that no popup of that prefab is open.
    static UIPopupBehaviour* OpenPopup(const std::string& prefab) {
        for (auto& p : PopupManager::Instance->allPools)
            if (p != nullptr && p->gameObject()->name == prefab && p->root && p->root->activeSelf()) return p.get();
        return nullptr;
    }
    // Watches the rewarded ad to its end and closes it.
    void WatchAd() {
        // Sixteen seconds are enough for the reward, while the six seconds in
        // AnAdClosedEarlyChangesNothing are not.
        StepSeconds(16);
        ASSERT_TRUE(network().PressClose());
        Step(3);
    }
    engine::GameObject* panel = nullptr;
};

TEST_F(TrayCell, ShowsThePictureSizedToTheTrayWithATouchAreaAsWideAsTheTray) {
    const CharacterPieceData leg = Part(101);
    ASSERT_EQ(leg.useAd, 0);
    PartIMGConverter* cell = MakeCell();
    ASSERT_NE(cell, nullptr);
    cell->Init(leg, panel);
    ASSERT_NE(cell->partsImage->sprite, nullptr) << "the picture comes from the robot's part atlas";
    Vector2 native = cell->partsImage->sprite->rect().size();
    // The expectation follows the sprite's own size instead of fixed numbers. A 400 x 200 picture
    // would give 300 x 150 for both images and a collider of 300 x 250 x 0, the height being 150 +
    // 100.
    PartIMGConverter::Sizes expected = PartIMGConverter::SizesFor(native, 300);
    EXPECT_EQ(engine::RectTransform::Of(cell->gameObject())->sizeDelta, expected.image);
    EXPECT_EQ(engine::RectTransform::Of(cell->partsImage->gameObject())->sizeDelta, expected.partsImage);
    EXPECT_EQ(cell->GetComponent<engine::BoxCollider>()->size, engine::Vector3(300, expected.partsImage.y + 100, 0));
    EXPECT_EQ(cell->partId, 101);
    EXPECT_TRUE(Open(cell));
}

TEST_F(TrayCell, LocksOnlyPartsBehindAnAdAndAReusedCellForgetsTheGrey) {
    const CharacterPieceData locked = Part(109), free = Part(101);
    ASSERT_NE(locked.useAd, 0);
    PartIMGConverter* cell = MakeCell();
    cell->Init(locked, panel);
    EXPECT_TRUE(Locked(cell));
    EXPECT_EQ(engine::RectTransform::Of(cell->lockImage->gameObject())->sizeDelta, Vector2(200, 200));
    // The same pooled cell on the next stage shows a free part: no lock, no grey.
    cell->Init(free, panel);
    EXPECT_TRUE(Open(cell));
    // An owned part behind an ad is open too; a free part stays open whatever the state says.
    UserManager::Instance->AddPiece(locked.id);
    // This is the same row that locked the cell above; the difference is the ownership recorded by
    // AddPiece, which Init has to take into account.
    cell->Init(locked, panel);
    EXPECT_TRUE(Open(cell));
}

TEST_F(TrayCell, WatchedAdOpensTheNoticeFirstThenUnlocksTheCellAtOnce) {
    const CharacterPieceData part = Part(109);
    PartIMGConverter* cell = MakeCell();
    cell->Init(part, panel);
    ASSERT_TRUE(Locked(cell));
    // Sampled inside the event, because afterwards the notice and the record both exist and their
    // order could not be told. The handler holds this local by reference, so it is removed before
    // the test ends.
    bool noticeOpenWhenRecorded = false;
    auto token = UserManager::OnUserAssemblyPartChanged.Add(
        [&](int id) { noticeOpenWhenRecorded = id == part.id && OpenPopup("P_PopupUnlockAssemblyPart") != nullptr; });
    cell->button->Press();
    ASSERT_NE(OpenPopup("P_PopupAd"), nullptr) << "the offer";
    OpenPopup("P_PopupAd")->FindPopupPart<UIPopupAd>()->ClickYes();
    WatchAd();
    UserManager::OnUserAssemblyPartChanged.Remove(token);
    EXPECT_TRUE(UserManager::Instance->IsHavePiece(part.id));
    EXPECT_TRUE(noticeOpenWhenRecorded) << "the notice is open before the part is recorded";
    // Init is not called again after the press, so the cell itself must have reacted to the
    // unlock.
    EXPECT_TRUE(Open(cell)) << "ungreyed without rebuilding the tray";

    // The notice: "Congratulate" and the picture filling its 380-unit frame, proportions kept.
    UIPopupBehaviour* notice = OpenPopup("P_PopupUnlockAssemblyPart");
    ASSERT_NE(notice, nullptr);
    auto* view = notice->FindPopupPart<UIPopupUnlockAssemblyPart>();
    EXPECT_EQ(view->congratulateText->term, "Congratulate");
    ASSERT_NE(view->partsImage->sprite, nullptr);
    engine::Vector2 shown = engine::RectTransform::Of(view->partsImage->gameObject())->sizeDelta;
    engine::Vector2 native = view->partsImage->sprite->rect().size();
    // The longer side takes the full 380 and the ratio check ties the other side to it: a 400 x
    // 200 sprite would show as 380 x 190.
    EXPECT_NEAR(std::max(shown.x, shown.y), 380.0f, 0.01f) << "it fills the frame";
    EXPECT_NEAR(shown.x / shown.y, native.x / native.y, 1e-3f);
}

TEST_F(TrayCell, AnAdClosedEarlyChangesNothing) {
    const CharacterPieceData part = Part(208);
    PartIMGConverter* cell = MakeCell();
    cell->Init(part, panel);
    cell->GetPart(part);
    StepSeconds(6);  // the close button shows; the reward needs the whole ad
    ASSERT_TRUE(network().PressClose()) << "closed before its end";
    Step(3);
    EXPECT_FALSE(UserManager::Instance->IsHavePiece(part.id));
    EXPECT_TRUE(Locked(cell)) << "still locked, and can be pressed again";
    EXPECT_EQ(OpenPopup("P_PopupUnlockAssemblyPart"), nullptr);
}

TEST_F(TrayCell, ConfirmationPopupUnlocksThroughTheAdAndCloses) {
    const CharacterPieceData part = Part(212);
    // No tray cell takes part here: the manager opens the popup with the part's row, and the
    // confirm button leads to the ad without a further offer to answer.
    UIPopupBehaviour* popup = PopupManager::Instance->ShowCheckBuyAssemblyPart(part);
    ASSERT_NE(popup, nullptr);
    auto* confirm = popup->FindPopupPart<UIBuyAssemblyPartCheckPopUp>();
    EXPECT_EQ(confirm->infoText->text, engine::Localization::GetTranslation("GetAssemblyPart"));
    confirm->conformButton->Press();
    WatchAd();
    EXPECT_TRUE(UserManager::Instance->IsHavePiece(part.id));
    EXPECT_NE(OpenPopup("P_PopupUnlockAssemblyPart"), nullptr);
    EXPECT_EQ(OpenPopup("P_PopupBuyAssemblyPart"), nullptr) << "the confirmation closed itself";
}

}  // namespace
