// The select hub in the real game: reached from the intro's start tap, driven by taps on its cells,
// with the simulated ad network for unlocks.
#include <gtest/gtest.h>

#include <set>

#include "engine/anim/Animator.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/HorizontalScrollSnap.h"
#include "engine/ui/Layout.h"
#include "game/data/Statics.h"
#include "game/data/UserManager.h"
#include "game/flow/AddressablesSelectLoadData.h"
#include "game/flow/IntroTestSupport.h"
#include "game/select/CameraConverter.h"
#include "game/select/SelectCharacerImageConverter.h"
#include "game/select/SelectCharacterController.h"
#include "game/select/SelectCharacterConverter.h"
#include "game/select/SelectController.h"
#include "game/select/SubCameraController.h"
#include "game/select/UIMoveCharacterPopUp.h"
#include "game/world/SelectMapConverter.h"

namespace {

// Drives the select hub through its scene objects: a test enters by way of the intro or reloads
// the hub, taps cells by object path, steps the game and then reads the resulting state. The
// fixture's helpers turn robot ids into cells and wait for the hub, while static values such as
// the last played robot carry data across scene loads and must be written before the load that
// reads them. Derived fixtures change the ad outcome or the content before the hub opens.
const std::string kContent = "SelectCanvas/LineUp/Viewport/Content/";
const std::string kAdPopup = "PopupCanvas/PopupRoot/P_PopupAd/Root";
const std::string kUnlockPopup = "PopupCanvas/PopupRoot/P_PopupUnlockCharacter/Root";

class SelectHubTest : public introtest::ServicesGameTest {
protected:
    // Static values outlive a single test in the same process, so both are set before the base
    // fixture starts the game, and TearDown clears them again for whichever test follows.
    void SetUp() override {
        Statics::CharacterId = startCharacterId;
        Statics::PrevSceneName.clear();
        ServicesGameTest::SetUp();
    }
    void TearDown() override {
        ServicesGameTest::TearDown();
        Statics::CharacterId = 0;
        Statics::PrevSceneName.clear();
    }
    // The shipped ad slots, robots' rewards included.
    void ChangeContent() override {}

    // The real road: intro, start tap, hub standing and uncovered.
    void EnterHub() {
        LoadScene("IntroScene");
        ASSERT_TRUE(TapObject("IntroCanvas/StartButton"));
        ASSERT_TRUE(WaitForHub()) << ::testing::PrintToString(log);
    }
    // Skips the intro and loads the hub directly, so statics written just before the call decide
    // how it opens.
    void ReenterHub() {
        engine::SceneManager::LoadScene(Statics::SCENENAME_MAIN);
        ASSERT_TRUE(WaitForHub());
        StepSeconds(1.5f);  // the scene's fade-in
    }
    // The scene name alone is not enough: the cells must exist, and the loading panel must be gone
    // before a test taps anything. Returns false if that does not happen within the limit of 600.
    bool WaitForHub() {
        return StepUntil([&] { return ActiveScene() == "SelectScene" && Cell(1) && !LoadingShown(); }, 600);
    }
    // Ids count from 1, as in the object names. Gives null when the object or its component is
    // missing, which WaitForHub uses as its sign that the line-up is not built yet.
    static SelectCharacerImageConverter* Cell(int id) {
        engine::GameObject* g = engine::GameObject::Find(kContent + "Cell_" + std::to_string(id));
        return g ? g->GetComponent<SelectCharacerImageConverter>() : nullptr;
    }
    static engine::UI::HorizontalScrollSnap* Snap() {
        engine::GameObject* g = engine::GameObject::Find("SelectCanvas/LineUp");
        return g ? g->GetComponent<engine::UI::HorizontalScrollSnap>() : nullptr;
    }
    // A missing object counts as not shown, and so does one that is active itself but has an
    // inactive parent.
    static bool Shown(const std::string& path) {
        engine::GameObject* g = engine::GameObject::Find(path);
        return g && g->activeInHierarchy();
    }
    bool TapCell(int id) { return TapObject(kContent + "Cell_" + std::to_string(id) + "/Button"); }
    // The page of each cell that reports itself selected.
    static std::vector<int> SelectedPages() {
        // Null entries are skipped. Comparing the whole result with a one-element vector proves
        // two things at once: the expected page is selected and no other cell is.
        std::vector<int> pages;
        for (const auto& cell : SelectCharacterController::Instance->selectCharacerImageConverters)
            if (cell && cell->isSelected) pages.push_back(cell->scrollId);
        return pages;
    }
    // The cell shows its robot locked: grey picture, lock, frozen model.
    static void ExpectLocked(SelectCharacerImageConverter* cell, bool locked) {
        engine::Color tint = cell->characterImage->color;
        // Locked halves the colour but leaves alpha at 1, so the picture is darkened and not
        // see-through.
        EXPECT_FLOAT_EQ(tint.r, locked ? 0.5f : 1.0f);
        EXPECT_FLOAT_EQ(tint.a, 1.0f);
        EXPECT_EQ(cell->lockImage->activeSelf(), locked);
        // A failed ASSERT leaves only this helper, not the test that called it; it is here to keep
        // the next lines from following a null pointer.
        ASSERT_NE(cell->selectCharacterConverter, nullptr);
        ASSERT_NE(cell->selectCharacterConverter->animator, nullptr);
        EXPECT_EQ(cell->selectCharacterConverter->animator->enabled(), !locked);
    }
    // Selects the cell of robot `id` by tapping it (it must be on screen) and lets it settle.
    void SelectByTap(int id) {
        ASSERT_TRUE(TapCell(id));
        Step(8);
        ASSERT_TRUE(Cell(id)->isSelected);
    }

    int startCharacterId = 0;
};

TEST_F(SelectHubTest, OpensOnThePageOfTheRobotPlayedLast) {
    EnterHub();
    struct Case {
        int characterId;
        int page;
    };
    // Pages count from 0 and ids from 1, so robot 7 opens page 6. Id 0, meaning no robot has been
    // stored, falls back to page 0 just as robot 1 does.
    for (Case c : {Case{0, 0}, Case{1, 0}, Case{7, 6}, Case{8, 7}}) {
        Statics::CharacterId = c.characterId;
        ReenterHub();
        Step(4);
        EXPECT_EQ(Snap()->CurrentPage(), c.page) << "CharacterId " << c.characterId;
        EXPECT_EQ(SelectedPages(), std::vector<int>{c.page}) << "CharacterId " << c.characterId;
        EXPECT_EQ(Cell(c.page + 1)->scrollId, c.page);
    }
}

TEST_F(SelectHubTest, TheArrowsHideAtTheEndsOfTheLineUp) {
    EnterHub();
    auto arrows = [] { return std::make_pair(Shown("SelectCanvas/PreviousButton"), Shown("SelectCanvas/NextButton")); };
    EXPECT_EQ(arrows(), std::make_pair(false, true)) << "first robot";
    // Robot 8 sits on page 7, the last one, so there is nothing left to scroll to on the right.
    // One tap back leads to page 6, where both arrows are needed.
    Statics::CharacterId = 8;
    ReenterHub();
    EXPECT_EQ(arrows(), std::make_pair(true, false)) << "last robot";
    ASSERT_TRUE(TapObject("SelectCanvas/PreviousButton"));
    Step(8);
    EXPECT_EQ(arrows(), std::make_pair(true, true)) << "in between";
}

// The collection's move popup writes the robot's own id, so the hub opens on that robot.
TEST_F(SelectHubTest, TheMovePopupOpensTheHubOnTheChosenRobot) {
    EnterHub();
    auto* popup = engine::GameObject::Create("MovePopup")->AddComponent<UIMoveCharacterPopUp>();
    // The id has to be given before ShowBuyCharacter, which opens the hub for it. The popup is
    // made bare and called directly, without its own buttons.
    popup->Init(7);
    popup->ShowBuyCharacter();
    ASSERT_TRUE(WaitForHub());
    Step(4);
    EXPECT_TRUE(Cell(7)->isSelected);
    EXPECT_EQ(Snap()->CurrentPage(), Cell(7)->scrollId);
}

TEST_F(SelectHubTest, AfterTheFirstFrameOnlyTheSelectedShowcaseRunsAndEachCellHasItsOwnPicture) {
    startCharacterId = 3;
    // Must be in place before EnterHub, because the hub chooses its opening page from it.
    Statics::CharacterId = 3;
    EnterHub();
    Step(2);
    auto& cameras = SubCameraController::Instance->cameras;
    auto& textures = SubCameraController::Instance->renderTextures;
    auto& lineUp = *SelectCharacterController::Instance;
    // These are ASSERTs because the loop below indexes all the lists with the same i; a shorter
    // list would otherwise be read past its end.
    ASSERT_EQ(cameras.size(), 8u);
    ASSERT_EQ(lineUp.selectCharacterConverters.size(), 8u);
    ASSERT_EQ(lineUp.selectMapConverters.size(), 8u);
    std::set<const engine::Texture*> pictures;
    for (size_t i = 0; i < 8; ++i) {
        int id = static_cast<int>(i) + 1;
        bool selected = id == 3;
        EXPECT_EQ(cameras[i]->gameObject()->activeSelf(), selected) << "camera " << id;
        EXPECT_EQ(lineUp.selectCharacterConverters[i]->gameObject()->activeSelf(), selected) << "model " << id;
        EXPECT_EQ(lineUp.selectMapConverters[i]->gameObject()->activeSelf(), selected) << "stage " << id;
        // Camera i films showcase i into texture i, which cell i shows.
        EXPECT_EQ(cameras[i]->GetComponent<CameraConverter>()->cameraId, id);
        // The showcases lie 400 units apart along x: camera 1 stands at 400, camera 3 at 1200.
        EXPECT_EQ(cameras[i]->transform()->position(), engine::Vector3(400.0f * id, 7.25f, -20.0f));
        EXPECT_EQ(cameras[i]->targetTexture, textures[i]);
        EXPECT_EQ(Cell(id)->characterImage->texture, textures[i]);
        EXPECT_EQ(Cell(id)->cam, cameras[i]);
        // A set drops duplicates, so a texture used by two cells would leave fewer than 8 entries
        // at the end.
        pictures.insert(textures[i].get());
        // The model's feet and its stage's middle stand in the middle of the camera's view.
        for (engine::Transform* t : {lineUp.selectCharacterConverters[i]->transform(),
                                     lineUp.selectMapConverters[i]->transform()}) {
            // Viewport coordinates run from 0 to 1 across the picture, and z is the depth in front
            // of the camera. The check on z is needed because a point behind the camera can still
            // give x and y within range. The seven inactive showcases are measured too.
            engine::Vector3 v = cameras[i]->WorldToViewportPoint(t->position());
            EXPECT_GT(v.z, 0.0f) << t->gameObject()->name;
            EXPECT_TRUE(v.x > 0.3f && v.x < 0.7f && v.y > 0.2f && v.y < 0.6f) << t->gameObject()->name << " at " << v.x
                                                                                 << ", " << v.y;
        }
    }
    EXPECT_EQ(pictures.size(), 8u) << "no two cells share a picture";
}

TEST_F(SelectHubTest, ATapOnAnUnselectedCellOnlyScrollsToItAndSelectsIt) {
    EnterHub();
    ASSERT_TRUE(Cell(1)->isSelected);
    int loads = 0;
    // Counts the starts of robot loads. The event is static and the handler refers to a local
    // variable, so it is removed again before the test ends.
    auto token = AddressablesSelectLoadData::AssetLoadStartEvent.Add([&] { ++loads; });
    ASSERT_TRUE(TapCell(2));
    Step(8);
    AddressablesSelectLoadData::AssetLoadStartEvent.Remove(token);
    EXPECT_EQ(Snap()->CurrentPage(), 1);
    EXPECT_EQ(SelectedPages(), std::vector<int>{1});
    EXPECT_EQ(Cell(2)->root->localScale(), Cell(2)->selectScale);
    EXPECT_EQ(Cell(1)->root->localScale(), Cell(1)->preScale);
    // The list is padded so that the first and the last cell can stand in the middle.
    auto* content = engine::GameObject::Find(kContent.substr(0, kContent.size() - 1));
    // Half the view less half a cell: 960 - 280 = 680. A first cell 560 wide then has its middle
    // at 680 + 280 = 960, the centre of the view.
    EXPECT_EQ(content->GetComponent<engine::UI::HorizontalLayoutGroup>()->padding.left, 1920 / 2 - 560 / 2);
    EXPECT_EQ(loads, 0);
    EXPECT_FALSE(SelectController::Instance->isLoading);
    EXPECT_FALSE(Shown(kAdPopup)) << "a locked robot's offer needs a second tap";
    EXPECT_EQ(ActiveScene(), "SelectScene");
}

TEST_F(SelectHubTest, ALockedRobotsRewardedAdUnlocksItsCellAndOpensTheNotice) {
    EnterHub();
    SelectByTap(2);
    ExpectLocked(Cell(2), true);
    // SelectByTap has used up the first tap on selecting the cell; this second one brings up the
    // offer.
    ASSERT_TRUE(TapCell(2));
    ASSERT_TRUE(Shown(kAdPopup));
    ASSERT_TRUE(TapObject(kAdPopup + "/Window/Watch"));
    ASSERT_TRUE(network().isShowingFullScreenAd());
    // Long enough for the ad to count as watched; FailedAdTest closes it after 6 seconds and gets
    // nothing. Ownership is checked only after the ad has been closed.
    StepSeconds(16);
    ASSERT_TRUE(network().PressClose());
    Step(3);
    EXPECT_TRUE(UserManager::Instance->IsHaveCharacter(2));
    ExpectLocked(Cell(2), false);
    ASSERT_TRUE(Shown(kUnlockPopup));
    auto* name = engine::GameObject::Find(kUnlockPopup + "/Window/NamePlate/Name")->GetComponent<engine::UI::LocalizedText>();
    // Compares the localization term and not the displayed text, so the result does not depend on
    // the language.
    EXPECT_EQ(name->term, "Perry");
    ASSERT_TRUE(TapObject(kUnlockPopup + "/Window/OkButton"));
    EXPECT_FALSE(Shown(kUnlockPopup));
}

// Offers that do not end in a completed ad: the robot stays locked and nothing opens.
class FailedAdTest : public SelectHubTest, public ::testing::WithParamInterface<engine::AdsOutcome> {
protected:
    void SetUp() override {
        // Set ahead of the base SetUp, so that the services start with the outcome under test.
        servicesConfig.adsOutcome = GetParam();
        SelectHubTest::SetUp();
    }
};

TEST_P(FailedAdTest, ChangesNothing) {
    EnterHub();
    SelectByTap(2);
    ASSERT_TRUE(TapCell(2));
    ASSERT_TRUE(TapObject(kAdPopup + "/Window/Watch"));
    // With no ad filled there is nothing on screen to close, so this part is only for the outcome
    // that does show one.
    if (network().isShowingFullScreenAd()) {
        StepSeconds(6);  // closed before the end: no reward
        ASSERT_TRUE(network().PressClose());
    }
    // Leaves time for a late reward or popup to turn up before the checks that nothing changed.
    StepSeconds(2);
    EXPECT_FALSE(UserManager::Instance->IsHaveCharacter(2));
    ExpectLocked(Cell(2), true);
    EXPECT_FALSE(Shown(kUnlockPopup));
    EXPECT_EQ(ActiveScene(), "SelectScene");
}

INSTANTIATE_TEST_SUITE_P(Ads, FailedAdTest,
                         ::testing::Values(engine::AdsOutcome::Fill, engine::AdsOutcome::NoFill),
                         [](const auto& info) {
                             // The returned text ends the test's name, as in
                             // Ads/FailedAdTest.ChangesNothing/NoFill.
                             return info.param == engine::AdsOutcome::Fill ? "ClosedEarly" : "NoFill";
                         });

TEST_F(SelectHubTest, TwoQuickTapsOnTheSelectedOwnedRobotStartOneLoadIntoTheAssemblyScene) {
    EnterHub();
    int loads = 0;
    auto token = AddressablesSelectLoadData::AssetLoadStartEvent.Add([&] { ++loads; });
    std::string button = kContent + "Cell_1/Button";
    ASSERT_TRUE(TapObject(button));
    // The second tap still reaches the button, so the single load counted below comes from the hub
    // ignoring it and not from a missed tap.
    ASSERT_TRUE(TapObject(button));
    EXPECT_TRUE(LoadingShown());
    EXPECT_EQ(Statics::PrevSceneName, "SelectScene");
    EXPECT_TRUE(StepUntil([&] { return ActiveScene() == "CharacterAssemblyScene"; }, 200));
    AddressablesSelectLoadData::AssetLoadStartEvent.Remove(token);
    EXPECT_EQ(loads, 1);
    // The static began at 0 in SetUp, which merely opens page 0; choosing the robot has to store
    // its real id.
    EXPECT_EQ(Statics::CharacterId, 1);
    EXPECT_EQ(Statics::CharacterModeId, 0);
    EXPECT_EQ(Statics::PlayThemeId, 1);
}

TEST_F(SelectHubTest, BackFromAStageTheFirstTapOnTheSelectedRobotIsSwallowed) {
    EnterHub();
    // No stage is played here. The hub is only told that it was the previous scene, and this must
    // be written before the reload.
    Statics::PrevSceneName = Statics::SCENENAME_PLAYMODE;
    ReenterHub();
    ASSERT_TRUE(TapCell(1));
    Step(2);
    EXPECT_FALSE(SelectController::Instance->isLoading);
    // The swallowed tap leaves its mark in this flag, and with the flag set the next tap starts
    // the load.
    EXPECT_TRUE(Cell(1)->isFirstCheckBack);
    ASSERT_TRUE(TapCell(1));
    EXPECT_TRUE(SelectController::Instance->isLoading) << ::testing::PrintToString(log);
}

TEST_F(SelectHubTest, TheLoadingPanelShowsTheWholePercentOfTheRobotsLoad) {
    EnterHub();
    struct Case {
        float progress;
        const char* text;
    };
    // The value 0.995 tells cutting off from rounding: 99.5 is shown as 99%, where rounding would
    // already claim 100%. The slider keeps the exact fraction.
    for (Case c : {Case{0.0f, "0%"}, Case{0.25f, "25%"}, Case{0.995f, "99%"}, Case{1.0f, "100%"}}) {
        AddressablesSelectLoadData::AssetLoadProgressEvent.Invoke(c.progress);
        EXPECT_EQ(Fader()->loadingProgressText->text, c.text) << c.progress;
        EXPECT_FLOAT_EQ(Fader()->loadingProgressSlider->value(), c.progress);
    }
}

}  // namespace

namespace {

// Content with a theme whose stage asset does not exist and a robot without placements.
class BrokenShowcaseTest : public SelectHubTest {
protected:
    // Rewrites the content tables on disk before the hub reads them. The second theme gets a stage
    // name that matches no asset, and robot 3 loses its position rows.
    void ChangeContent() override {
        std::filesystem::path themes = content / "tables" / "Data_Theme.json";
        engine::Json table = engine::Json::parse(flowtest::ReadText(themes));
        table[1]["selectPrefabName"] = "Select_Missing";
        flowtest::WriteText(themes, table.dump());
        std::filesystem::path positions = content / "robots" / "tables" / "Data_SelectScenePosition.json";
        // Rows to keep are copied into a new array, so nothing is erased while looping. A row
        // without a characterId reads as 0 and stays.
        engine::Json rows = engine::Json::parse(flowtest::ReadText(positions)), kept = engine::Json::array();
        for (const auto& row : rows)
            if (row.value("characterId", 0) != 3) kept.push_back(row);
        flowtest::WriteText(positions, kept.dump());
    }
};

TEST_F(BrokenShowcaseTest, TheHubStillOpensAndNamesTheMissingStage) {
    EnterHub();
    // At least one, not exactly one, since two robots share the theme and each may report it.
    EXPECT_GE(LogCount("no stage \"Select_Missing\" is loaded"), 1);
    auto& lineUp = *SelectCharacterController::Instance;
    ASSERT_EQ(lineUp.selectCharacerImageConverters.size(), 8u) << "every robot keeps its cell";
    ASSERT_EQ(lineUp.selectMapConverters.size(), 8u) << "the lists still pair by position";
    // A missing stage leaves a null in its slot instead of shortening the list, so index 1 still
    // belongs to robot 2 and index 5 to robot 6. Code that walks this list has to expect nulls.
    EXPECT_EQ(lineUp.selectMapConverters[1], nullptr);
    EXPECT_EQ(lineUp.selectMapConverters[5], nullptr) << "both robots of the theme";
    EXPECT_NE(lineUp.selectMapConverters[0], nullptr);
    // Without placements the model stands at scale 0: there but invisible.
    EXPECT_EQ(lineUp.selectCharacterConverters[2]->transform()->localScale(), engine::Vector3(0.0f));
    // The robot with the missing stage can still be chosen.
    SelectByTap(2);
    EXPECT_TRUE(Cell(2)->isSelected);
}

}  // namespace
