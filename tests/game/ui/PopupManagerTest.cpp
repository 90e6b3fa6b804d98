// The popup manager on the shipped popup assets: reuse of idle popups, close-all with one-shot
// actions, the alert's defaults and release, the ad offer, the home check, and the scene hand-over.
#include "game/flow/AddressablesSelectLoadData.h"
#include "game/flow/FlowTestSupport.h"
#include "game/ui/PopupManager.h"
#include "game/ui/UIHomeCheckPopup.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIPopupAd.h"
#include "game/ui/UIPopupAlert.h"

namespace {

// Drives the popup manager in loaded scenes and checks which popup object a request hands back,
// what its buttons run and what remains after a scene change. Each test starts in IntroScene,
// opens popups through the Show calls, then presses their buttons or hides them and reads the
// popup's own state. A hidden popup goes back to the pool and can be handed out again, so a
// pointer from an earlier request may be the very popup that a later request shows.
class PopupManagerTest : public flowtest::GameTest {
protected:
    // The instance is read only once the scene is loaded. A failed assert here makes gtest skip
    // the test body, so the tests can use `popups` without a null check.
    void SetUp() override {
        GameTest::SetUp();
        LoadScene("IntroScene");
        popups = PopupManager::Instance;
        ASSERT_NE(popups, nullptr);
    }
    // The path is relative to the popup's own transform and must match the hierarchy of its asset.
    // The result is null both when the path leads nowhere and when the object there has no Button.
    static widgets::Button* ButtonAt(UIPopupBehaviour* popup, const char* path) {
        engine::Transform* t = popup->transform()->Find(path);
        return t ? t->gameObject()->GetComponent<widgets::Button>() : nullptr;
    }
    static bool Open(UIPopupBehaviour* popup) { return popup->root->activeSelf(); }
    PopupManager* popups = nullptr;
};

TEST_F(PopupManagerTest, ASecondRequestWhileOpenMakesAnotherAndIdleOnesAreReusedInOrder) {
    UIPopupBehaviour* first = popups->ShowAlert({.message = "one"});
    UIPopupBehaviour* second = popups->ShowAlert({.message = "two"});
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(first->gameObject()->name, "P_PopupAlert");
    EXPECT_EQ(first->transform()->parent(), popups->popupRoot.get());
    EXPECT_EQ(second->transform()->GetSiblingIndex(), 1) << "the newest is drawn on top";
    // Hidden in the reverse order of making: the second popup has been idle longer, yet the first
    // one made must be handed back.
    second->Hide();
    first->Hide();
    UIPopupBehaviour* third = popups->ShowAlert({.message = "three"});
    EXPECT_EQ(third, first);
    // The second popup held index 1 until now, so the reused one has to be moved past it to be
    // drawn on top; keeping its old place would leave it underneath.
    EXPECT_EQ(first->transform()->GetSiblingIndex(), 1) << "moved above the others";
    EXPECT_EQ(popups->allPools.size(), 2u);
}

TEST_F(PopupManagerTest, AlertCaptionsDefaultToTheTermsAndDisabledButtonsAreHidden) {
    struct Case {
        PopupAlertSetting setting;
        std::string no, yes;
        bool noShown;
    };
    // The order matters. Each case hides its popup, so the next case gets the same one back, and
    // the third must show the No panel again after the second turned it off.
    std::vector<Case> cases = {
        {{.message = "Go?"}, "Cancel", "OK", true},
        {{.message = "Go?", .disableNo = true}, "Cancel", "OK", false},
        {{.message = "Go?", .no = "Later", .yes = "Now"}, "Later", "Now", true},
    };
    for (auto& c : cases) {
        UIPopupBehaviour* popup = popups->ShowAlert(c.setting);
        auto* alert = popup->FindPopupPart<UIPopupAlert>();
        EXPECT_EQ(alert->messageText->text, "Go?");
        EXPECT_EQ(alert->noText->text, c.no);
        EXPECT_EQ(alert->yesText->text, c.yes);
        EXPECT_EQ(alert->noPanel->activeSelf(), c.noShown);
        EXPECT_TRUE(alert->yesPanel->activeSelf());
        popup->Hide();
    }
}

TEST_F(PopupManagerTest, YesWithReleaseDropsTheRobotGroupBeforeItsEventAndHides) {
    auto* loader = AddressablesSelectLoadData::Instance.get();
    // One empty entry is enough: the list is then not empty, so the event can see it empty only if
    // the release ran before it.
    loader->loadAssets.push_back({});
    bool groupGoneFirst = false;
    PopupAlertSetting setting;
    setting.isRelease = true;
    setting.yesEvent = [&] { groupGoneFirst = loader->loadAssets.empty(); };
    UIPopupBehaviour* popup = popups->ShowAlert(setting);
    ButtonAt(popup, "Root/Window/Yes")->Press();
    EXPECT_TRUE(groupGoneFirst);
    EXPECT_TRUE(popup->InPool());
    EXPECT_FALSE(Open(popup));
}

TEST_F(PopupManagerTest, CloseAllHidesEveryOpenPopupAndRunsEachPendingActionOnce) {
    std::vector<int> runs(3, 0);
    std::vector<UIPopupBehaviour*> open = {popups->ShowAlert({.message = "a"}),
                                           popups->ShowAd({.message = "b"}), popups->ShowGoHome()};
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(open[i], nullptr);
        // `i` is captured by value so that each action keeps its own slot; by reference, all three
        // would share the loop variable, which is gone by the time they run.
        open[i]->action = [&runs, i] { ++runs[i]; };
    }
    UIManager::CloseAllPopup();
    for (auto* p : open) EXPECT_FALSE(Open(p));
    EXPECT_EQ(runs, (std::vector<int>{1, 1, 1}));
    // Nothing is open any more, so each count has to stay at 1.
    UIManager::CloseAllPopup();
    EXPECT_EQ(runs, (std::vector<int>{1, 1, 1})) << "a second close-all runs no action";
}

TEST_F(PopupManagerTest, TheAdOfferRunsItsCallbacksFromItsButtons) {
    int yes = 0;
    UIPopupBehaviour* popup = popups->ShowAd({.message = "Watch?", .yesEvent = [&] { ++yes; }});
    EXPECT_EQ(popup->FindPopupPart<UIPopupAd>()->messageText->text, "Watch?");
    ButtonAt(popup, "Root/Window/Watch")->Press();
    EXPECT_EQ(yes, 1);
    EXPECT_TRUE(popup->InPool());
    popup = popups->ShowAd({.message = "Again?"});
    ButtonAt(popup, "Root/Window/Close")->Press();  // no callback set: only closes
    EXPECT_TRUE(popup->InPool());
}

TEST_F(PopupManagerTest, ATypeWithoutAPopupAssetLogsOneLineAndOpensNothing) {
    // Taken before the requests, so popups made earlier would not disturb the comparison at the
    // end.
    size_t made = popups->allPools.size();
    // The reserved values have no popup asset.
    EXPECT_EQ(popups->Show(static_cast<PopupType>(2)), nullptr);
    EXPECT_EQ(popups->Show(static_cast<PopupType>(23)), nullptr);
    // The text "reserved 2 (2)" is no part of "reserved 23 (23)", so the two counts cannot mix up
    // the two types.
    EXPECT_EQ(LogCount("no popup asset is set for the popup type reserved 2 (2)"), 1);
    EXPECT_EQ(LogCount("reserved 23 (23)"), 1);
    EXPECT_EQ(popups->allPools.size(), made);
}

TEST_F(PopupManagerTest, HomeCheckConfirmGoesHomeOnlyFromTheGameScenes) {
    UIPopupBehaviour* popup = popups->ShowGoHome();
    auto* home = popup->FindPopupPart<UIHomeCheckPopup>();
    EXPECT_EQ(home->infoText->text, "Back to the main screen.");
    // The language changes while the popup is open, so the text has to update in place, without
    // another Show.
    engine::Localization::SetCurrentLanguage("Korean");
    EXPECT_EQ(home->infoText->text, "메인 화면으로 돌아갑니다.") << "it follows the language";
    EXPECT_EQ(home->conformButton->onClick.listenerCount(), 0) << "no listener in the intro scene";
    popup->Hide();

    LoadScene("PlayModeScene");
    Step(20);
    // Requested anew after the load, because popups of the previous scene are not carried over.
    popup = popups->ShowGoHome();
    ButtonAt(popup, "Root/Window/Confirm")->Press();
    EXPECT_TRUE(LoadingShown());
    // The press brings up the loading screen at once, but the new scene is checked only after a
    // further step.
    Step();
    EXPECT_EQ(ActiveScene(), "SelectScene");
}

TEST_F(PopupManagerTest, AfterASceneChangePopupsAreMadeUnderTheNewSceneRoot) {
    UIPopupBehaviour* introAlert = popups->ShowAlert({.message = "intro"});
    introAlert->Hide();
    // Kept only to compare addresses; it is not followed after the scene change.
    engine::Transform* introRoot = popups->popupRoot.get();
    LoadScene("SelectScene");
    UIPopupBehaviour* selectAlert = popups->ShowAlert({.message = "select"});
    ASSERT_NE(selectAlert, nullptr);
    EXPECT_NE(popups->popupRoot.get(), introRoot);
    EXPECT_EQ(selectAlert->transform()->parent(), popups->popupRoot.get());
    // Only the new alert is counted. Had the idle intro alert stayed in the list, there would be
    // 2, and the request could have been given a popup from the old scene.
    EXPECT_EQ(popups->allPools.size(), 1u);
}

}  // namespace
