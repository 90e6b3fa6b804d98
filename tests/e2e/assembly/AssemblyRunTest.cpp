// Every robot mode assembled by pointer on the shipped content: a wrong drop that sends the part
// back to the tray, a locked part unlocked through the simulated rewarded ad, every part dropped on
// its slot, then the clear popup and the saved skip and collection entry. Also the skip button, and
// presses during the fade-in.
#include <gtest/gtest.h>

#include "tests/e2e/assembly/AssemblyRunSupport.h"

namespace assemblyrun {
namespace {

using engine::GameObject;
using engine::Ref;

// Drives the whole puzzle through the scripted finger and checks what the player would see: tray
// cells, slot meshes, the counter text, popups and the saved record. The parameterised test plays
// each robot stage by stage, relying on cell, slot and dragged copy sharing one index. The plain
// AssemblyRun tests cover the skip button, presses during the fade and the mode change. Each test
// must reach the select scene before it opens the assembly scene, and must let the camera rig
// settle before aiming at a slot.
class EveryRobot : public AssemblyRun, public ::testing::WithParamInterface<int> {
protected:
    // The opacity of a slot's first mesh.
    static float Alpha(GameObject* slot) {
        // Gives -1 when there is no CharacterMats or its material list is empty. That value fails
        // both the 0.2 and the 0.5 check in the drag step, so a missing mesh cannot pass as a
        // faint one.
        auto* mats = slot->GetComponentInChildren<CharacterMats>();
        return mats && !mats->material.empty() ? mats->material[0]->color().a : -1.0f;
    }
    // A press on a locked cell moves nothing; its button offers the ad; a watched ad unlocks it.
    void UnlockByAd(GameObject* cell, const CharacterPieceData& part, GameObject* slot) {
        GameObject* copy = nullptr;
        // Kept as text because the locked part can turn up at any place in the stage: with three
        // of seven placed it must read "3/7" both before and after the refused drag.
        const std::string before = Counter();
        DragCell(cell, DropPointOf(slot));
        EXPECT_TRUE(cell->activeSelf()) << "a locked part stays in the tray";
        EXPECT_EQ(Counter(), before);
        // Here copy is still null, so this asks that no part is left selected after the refused
        // drag.
        EXPECT_EQ(Puzzle()->characterDragDrop->SelectedObject(), copy);
        EXPECT_TRUE(cell->GetComponent<PartIMGConverter>()->lockImage->gameObject()->activeSelf());

        // The cell is found by its own name under the scroll content. An ASSERT that fails from
        // here on returns from this helper alone, not from the test that called it.
        ASSERT_TRUE(TapUi("PuzzleCanvas/Panel/ScrollView/Viewport/Content/" + cell->name));
        ASSERT_NE(OpenPopup("P_PopupAd"), nullptr) << "the offer opens";
        ASSERT_TRUE(TapUi("PopupCanvas/PopupRoot/P_PopupAd/Root/Window/Watch"));
        StepSeconds(16);
        // PressClose has to succeed at the first try, unlike in CloseInterstitial, which keeps
        // trying; the 16 seconds stepped before it must therefore cover the ad's waiting time.
        ASSERT_TRUE(network().PressClose()) << "a rewarded ad shows";
        Step(3);
        EXPECT_TRUE(UserManager::Instance->IsHavePiece(part.id));
        ASSERT_NE(OpenPopup("P_PopupUnlockAssemblyPart"), nullptr) << "the part notice opens";
        EXPECT_FALSE(cell->GetComponent<PartIMGConverter>()->lockImage->gameObject()->activeSelf());
        EXPECT_EQ(cell->GetComponent<PartIMGConverter>()->partsImage->color, engine::Color(1, 1, 1, 1));
        // The notice is closed before returning, so that it does not lie over the tray when the
        // caller drags the same cell.
        ASSERT_TRUE(TapUi("PopupCanvas/PopupRoot/P_PopupUnlockAssemblyPart/Root/Window/Ok"));
        EXPECT_EQ(OpenPopup("P_PopupUnlockAssemblyPart"), nullptr);
    }
};

TEST_P(EveryRobot, IsAssembledByPointerWithAWrongDropAndAnAdUnlock) {
    const int id = GetParam();
    ASSERT_TRUE(ReachSelectScene()) << ::testing::PrintToString(log);
    ASSERT_TRUE(EnterAssembly(id)) << ::testing::PrintToString(log);
    const CharacterData row = Puzzle()->GetCharacterData();
    ASSERT_EQ(row.id, id);
    // The robot's parts over all stages, compared at the end with the number placed, so a stage
    // that skipped some of them would show.
    const int total = static_cast<int>(Puzzle()->CharacterPieceDatas().size());
    ASSERT_GT(total, 0);
    bool wrongDropped = false;
    int unlocked = 0, placed = 0;
    // The puzzle itself ends the loop by completing. The limit below allows stages 0 to 5 and
    // stops a puzzle that never completes.
    for (int stage = 0; !Check()->IsCompleting(); ++stage) {
        ASSERT_LT(stage, 6) << "more stages than any robot has";
        ASSERT_EQ(Puzzle()->CurrentStage(), stage);
        // Both lists are copied, and read again in each round, because every stage brings its own
        // cells and slots.
        std::vector<Ref<GameObject>> cells = Spawner()->CharacterPieceIMGChildObjects();
        std::vector<Ref<GameObject>> slots = Spawner()->CharacterClonePartChildObjects();
        const int n = static_cast<int>(cells.size());
        ASSERT_EQ(static_cast<int>(slots.size()), n);
        ASSERT_EQ(static_cast<int>(Spawner()->CharacterPieceObjects().size()), n);
        EXPECT_EQ(Counter(), "0/" + std::to_string(n));
        for (int k = 0; k < n; ++k) {
            GameObject* cell = cells[k].get();
            GameObject* slot = slots[k].get();
            GameObject* copy = Spawner()->CharacterPieceObjects()[k].get();
            CharacterPieceData part = cell->GetComponent<PartIMGConverter>()->GetCharacterPieceData();
            EXPECT_EQ(slot->name, part.spriteName) << "cell, copy and slot " << k << " are one part";
            // Ownership is settled before any other drag of this part, since a locked cell does
            // not leave the tray and both drops below would fail.
            if (!PartIMGConverter::IsOwned(part)) {
                UnlockByAd(cell, part, slot);
                ++unlocked;
            }
            // Runs once per robot, with the very first part. No part is placed yet, so in a stage
            // of five the counter must still read "0/5" after the drop.
            if (!wrongDropped) {
                // Far left, where the robot is not: back to the tray, nothing counted.
                DragCell(cell, {150.0f, 420.0f});
                EXPECT_TRUE(cell->activeSelf()) << "the wrongly dropped part is back in the tray";
                EXPECT_FALSE(copy->activeSelf());
                EXPECT_EQ(Counter(), std::to_string(k) + "/" + std::to_string(n));
                wrongDropped = true;
            }
            // The second part is the earliest that can show both effects, as slot 0 must already
            // be filled to appear faint. A first stage with a single part never enters this
            // branch.
            if (stage == 0 && k == 1) {
                // Mid-drag: the placed part shows faint, the target slot pulses above the others.
                ui->ForceUpdateCanvases();
                Press(engine::Vector2(engine::RectTransform::Of(cell)->worldBounds().center));
                MoveTo(DropPointOf(slot));
                EXPECT_FALSE(cell->activeSelf()) << "the picture left the tray";
                EXPECT_TRUE(copy->activeSelf());
                EXPECT_NEAR(Alpha(slots[0].get()), 0.2f, 1e-4f);
                // The pulse may be caught at any point of its swing, so only its lower bound of
                // 0.5 is checked, with a small allowance for float rounding.
                EXPECT_GE(Alpha(slot), 0.5f - 1e-4f);
                // Read while the finger is still down: the slot's first child is on the OverUI
                // layer only for the drag, and the same read after the release must give Default.
                EXPECT_EQ(slot->transform()->GetChild(0)->gameObject()->layer, engine::LayerMask::NameToLayer("OverUI"));
                Release();
                EXPECT_EQ(slot->transform()->GetChild(0)->gameObject()->layer, engine::LayerMask::NameToLayer("Default"));
            } else {
                DragCell(cell, DropPointOf(slot));
            }
            // Checked before the half second below, so the count may not wait for the fly-in. For
            // k = 1 in a stage of four it reads "2/4".
            EXPECT_EQ(Counter(), std::to_string(k + 1) + "/" + std::to_string(n)) << "counted at the release";
            EXPECT_FALSE(cell->activeSelf()) << slot->name;
            ++placed;
            StepSeconds(0.5f);  // the fly-in and its pause
            EXPECT_FALSE(copy->activeSelf()) << "the slot itself shows the placed part";
        }
        // Completing leaves no next stage to build, so the checks on the stage number and the
        // reset counter are passed over.
        if (Check()->IsCompleting()) break;
        EXPECT_EQ(Puzzle()->CurrentStage(), stage + 1);
        EXPECT_EQ(Counter(), "0/" + std::to_string(Check()->setNumber)) << "the next stage starts at 0";
        // Drop points are projected through the assembly camera, so the next round must not aim
        // until the rig has come to rest.
        ASSERT_TRUE(WaitForStage());
    }
    EXPECT_EQ(placed, total);
    EXPECT_TRUE(wrongDropped);
    EXPECT_GE(unlocked, 1) << "every robot has a part behind an ad";
    ASSERT_TRUE(StepUntil([] { return OpenPopup("P_PopupClearAssembly") != nullptr; }, 200))
        << "the clear popup opens after the robot's clear animation";
    EXPECT_TRUE(SavedSkipAndCollection(row));
    EXPECT_NE(Check()->ClearRobot(), nullptr);
    ASSERT_NE(Check()->panel.get(), nullptr);
    EXPECT_FALSE(Check()->panel->activeSelf()) << "the tray is gone";
}

// The end of a Range is excluded, so the ids run from 1 to 8.
INSTANTIATE_TEST_SUITE_P(RobotModes, EveryRobot, ::testing::Range(1, 9));

TEST_F(AssemblyRun, SkipButtonCompletesAtOnceAndSavesTheCollectionEntry) {
    ASSERT_TRUE(ReachSelectScene());
    // Robot 3 was assembled before, so its skip button shows.
    UserManager::Instance->AddSkip(3);
    ASSERT_TRUE(EnterAssembly(3));
    const CharacterData row = Puzzle()->GetCharacterData();
    // The skip was added by hand but the collection entry was not, so the entry found in the saved
    // record later must come from this run.
    EXPECT_FALSE(UserManager::Instance->IsHaveCharacterCollection(row.itemId));
    GameObject* cell = Spawner()->CharacterPieceIMGChildObjects()[0].get();
    GameObject* slot = Spawner()->CharacterClonePartChildObjects()[0].get();
    // One part is placed and the others stay in the tray, so the skip is tried on a puzzle that is
    // begun but unfinished.
    DragCell(cell, DropPointOf(slot));
    StepSeconds(0.5f);
    ASSERT_TRUE(TapUi("MainCanvas/SkipButton"));
    ASSERT_TRUE(TapUi("PopupCanvas/PopupRoot/P_PopupAlert/Root/Window/Yes"));
    EXPECT_TRUE(Check()->IsCompleting());
    Step();
    EXPECT_TRUE(CameraController::Instance->IsClear()) << "with parts missing there is no half-second wait";
    ASSERT_TRUE(StepUntil([] { return OpenPopup("P_PopupClearAssembly") != nullptr; }, 200));
    EXPECT_TRUE(SavedSkipAndCollection(row));

    // After completion presses do nothing: the old cell's place starts no drag.
    ui->ForceUpdateCanvases();
    Press({1700, 540});
    MoveTo({640, 360});
    EXPECT_EQ(Puzzle()->characterDragDrop->SelectedObject(), nullptr);
    Release();
}

// Repeats the steps of EnterAssembly by hand, because that helper returns only after the fade is
// over, and this test needs to press before then.
TEST_F(AssemblyRun, PressesDuringTheFadeInStartNoDrag) {
    ASSERT_TRUE(ReachSelectScene());
    CharacterData row = DataManager::Instance->GetCharacterDataById(1);
    Statics::CharacterId = 1;
    Statics::CharacterModeId = row.modeNum;
    AddressablesSelectLoadData* loader = AddressablesSelectLoadData::Instance.get();
    bool loaded = false;
    // Subscribed before loading starts, so the completion cannot be missed. The handler holds a
    // reference to the local flag and is removed once the wait succeeds.
    auto token = AddressablesSelectLoadData::AssetLoadCompletedEvent.Add([&loaded] { loaded = true; });
    loader->SelectLabeling(row);
    loader->LoadAssets();
    ASSERT_TRUE(StepUntil([&] { return loaded; }, 400));
    AddressablesSelectLoadData::AssetLoadCompletedEvent.Remove(token);
    Pellix::Manager::ScreenFaderManager::DirectFadeOut(Pellix::Manager::FadeType::Loading, 1.0f);
    engine::SceneManager::LoadScene("CharacterAssemblyScene");
    // Two frames are enough to open the scene but far shorter than the fade; the two asserts below
    // confirm both halves of that.
    Step(2);
    ASSERT_NE(Spawner(), nullptr);
    ASSERT_FALSE(Puzzle()->CheckFadeEnd()) << "the loading screen is still fading";
    GameObject* cell = Spawner()->CharacterPieceIMGChildObjects()[0].get();
    ui->ForceUpdateCanvases();
    Press(engine::Vector2(engine::RectTransform::Of(cell)->worldBounds().center));
    MoveTo({640, 300}, 2);
    EXPECT_EQ(Puzzle()->characterDragDrop->SelectedObject(), nullptr);
    EXPECT_TRUE(cell->activeSelf());
    Release();
    EXPECT_EQ(Counter(), "0/" + std::to_string(Check()->setNumber));
}

}  // namespace
}  // namespace assemblyrun

namespace assemblyrun {
namespace {

TEST_F(AssemblyRun, ModeChangeButtonRestartsThePuzzleWithTheOtherModesModel) {
    ASSERT_TRUE(ReachSelectScene());
    ASSERT_TRUE(EnterAssembly(1));
    // The reference turns null when the old manager is destroyed. The wait below needs this, since
    // a non-null Puzzle() alone could still be the manager from before the tap.
    engine::Ref<CharacterPuzzleManager> before(Puzzle());
    ASSERT_TRUE(TapUi("MainCanvas/ModeChangeButton"));
    ASSERT_TRUE(StepUntil([&] { return before == nullptr && Puzzle() != nullptr && Spawner() != nullptr; }, 400))
        << ActiveScene() << ::testing::PrintToString(log);
    ASSERT_TRUE(WaitForStage());
    const CharacterData row = Puzzle()->GetCharacterData();
    EXPECT_EQ(row.modeNum, 1);
    EXPECT_EQ(row.devName, "Max");
    EXPECT_EQ(Statics::CharacterId, row.id);
    ASSERT_NE(Spawner()->CharacterCloneObject(), nullptr) << "the car's assembly model stands";
    EXPECT_EQ(Spawner()->CharacterCloneObject()->name, row.prefabName + "(Clone)");
    const auto& cells = Spawner()->CharacterPieceIMGChildObjects();
    ASSERT_FALSE(cells.empty());
    EXPECT_EQ(cells.size(), Spawner()->CharacterClonePartChildObjects().size());
    EXPECT_EQ(Counter(), "0/" + std::to_string(cells.size()));
}

}  // namespace
}  // namespace assemblyrun
