// The assembly scene on the shipped content, reached by the real road (intro start tap, select
// scene, the robot's assembly group, the assembly scene), driven by a scripted finger: presses on
// tray cells, drags, releases over a slot's screen point, taps on popup buttons.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Json.h"
#include "engine/core/Document.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/RectTransform.h"
#include "game/assembly/AssemblyPartSpawner.h"
#include "game/assembly/AssemblyRay.h"
#include "game/assembly/CharacterCheck.h"
#include "game/assembly/CharacterDragDrop.h"
#include "game/assembly/CharacterPuzzleManager.h"
#include "game/assembly/PartIMGConverter.h"
#include "game/data/DataManager.h"
#include "game/data/Statics.h"
#include "game/data/UserManager.h"
#include "game/flow/AddressablesSelectLoadData.h"
#include "game/flow/IntroTestSupport.h"
#include "game/select/CameraController.h"
#include "game/ui/PopupManager.h"

namespace assemblyrun {

class AssemblyRun : public introtest::ServicesGameTest {
protected:
    // The shipped ad slots, with the part reward.
    void ChangeContent() override {}
    void SetUp() override {
        ServicesGameTest::SetUp();
        physics = std::make_unique<engine::PhysicsWorld>(engine());
        nav = std::make_unique<engine::NavMeshSystem>(engine());
        ui->UseInputPointers();
        engine().pollInput = [this] { input.BeginFrame(frameTime); };
    }
    void TearDown() override {
        engine_->Shutdown();
        nav.reset();
        physics.reset();
        ServicesGameTest::TearDown();
    }

    // --- the finger ---
    void Press(engine::Vector2 at) {
        finger.Press(at);
        Step();
    }
    void MoveTo(engine::Vector2 to, int steps = 6) {
        engine::Vector2 from = finger.position();
        for (int i = 1; i <= steps; ++i) {
            finger.Move(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
            Step();
        }
    }
    void Release() {
        finger.Release();
        Step();
    }
    void TapAt(engine::Vector2 at) {
        Press(at);
        Release();
    }
    // The centre of a UI element on screen; nullopt when it is missing or hidden.
    static std::optional<engine::Vector2> UiPoint(const std::string& path) {
        engine::GameObject* g = engine::GameObject::Find(path);
        engine::RectTransform* rt = g && g->activeInHierarchy() ? engine::RectTransform::Of(g) : nullptr;
        if (!rt) return std::nullopt;
        return engine::Vector2(rt->worldBounds().center);
    }
    bool TapUi(const std::string& path) {
        ui->ForceUpdateCanvases();
        auto at = UiPoint(path);
        if (!at) return false;
        TapAt(*at);
        return true;
    }
    void StepSeconds(float seconds) { Step(static_cast<int>(seconds / frameTime + 0.5f)); }

    // --- the road ---
    bool ReachSelectScene() {
        LoadScene("IntroScene");
        if (!TapUi("IntroCanvas/StartButton")) return false;
        return StepUntil([&] { return ActiveScene() == "SelectScene" && !LoadingShown(); }, 800);
    }
    // Chooses robot `id` as the hub does, loads its assembly group and opens the assembly scene; true
    // once the puzzle stands with the fade over and the rig at rest.
    bool EnterAssembly(int id) {
        CharacterData row = DataManager::Instance->GetCharacterDataById(id);
        if (row.id != id) {
            ADD_FAILURE() << "no robot " << id;
            return false;
        }
        Statics::Select(row);
        AddressablesSelectLoadData* loader = AddressablesSelectLoadData::Instance.get();
        if (!loader) return false;
        bool loaded = false;
        auto token = AddressablesSelectLoadData::AssetLoadCompletedEvent.Add([&loaded] { loaded = true; });
        loader->SelectLabeling(row);
        loader->LoadAssets();
        bool ok = StepUntil([&] { return loaded; }, 400);
        AddressablesSelectLoadData::AssetLoadCompletedEvent.Remove(token);
        if (!ok) {
            ADD_FAILURE() << "the assembly group of robot " << id << " did not load";
            return false;
        }
        Pellix::Manager::ScreenFaderManager::DirectFadeOut(Pellix::Manager::FadeType::Loading, 1.0f);
        engine::SceneManager::LoadScene("CharacterAssemblyScene");
        Step(2);
        if (ActiveScene() != "CharacterAssemblyScene") {
            ADD_FAILURE() << "the assembly scene did not open";
            return false;
        }
        return WaitForStage();
    }
    CharacterPuzzleManager* Puzzle() const { return CharacterPuzzleManager::Instance.get(); }
    AssemblyPartSpawner* Spawner() const { return Puzzle() ? Puzzle()->assemblyPartSpawner.get() : nullptr; }
    CharacterCheck* Check() const { return Puzzle() ? Puzzle()->characterCheck.get() : nullptr; }
    // After a stage is built the rig glides and turns for about two seconds.
    bool WaitForStage() {
        bool ready = StepUntil([&] { return Puzzle() && Puzzle()->CheckFadeEnd() && Spawner(); }, 200);
        if (!ready)
            ADD_FAILURE() << "puzzle " << (Puzzle() != nullptr) << " fade over " << (Puzzle() && Puzzle()->CheckFadeEnd())
                          << " spawner " << (Spawner() != nullptr) << Groups();
        StepSeconds(2.5f);
        CloseInterstitial();
        return ready;
    }
    // The scene-change interstitial covers the screen for the UI: closed as a child would close it.
    void CloseInterstitial() {
        for (int i = 0; i < 30 && network().isShowingFullScreenAd(); ++i) {
            if (network().PressClose()) Step(2);
            else StepSeconds(0.5f);
        }
    }
    std::string Groups() const {
        std::string out;
        if (Puzzle())
            for (auto& g : Puzzle()->canvasGroups)
                if (g) out += " " + g->gameObject()->name + "=" + std::to_string(g->alpha) + (g->gameObject()->activeInHierarchy() ? "" : "(off)");
        return out;
    }
    std::string Counter() const {
        engine::GameObject* g = engine::GameObject::Find("PuzzleCanvas/Panel/Counter/Text");
        auto* text = g ? g->GetComponent<engine::UI::Text>() : nullptr;
        return text ? text->text : std::string("<no counter>");
    }

    // Where to let go so that the part, drawn 100 px above the finger, lies over the slot.
    static engine::Vector2 DropPointOf(engine::GameObject* slot) {
        engine::Vector3 world = slot->transform()->position();
        if (auto* box = slot->GetComponent<engine::BoxCollider>()) world = slot->transform()->TransformPoint(box->center);
        engine::Vector3 s = AssemblyCamera()->WorldToScreenPoint(world);
        return {s.x, s.y - 100.0f};
    }
    void DragCell(engine::GameObject* cell, engine::Vector2 to) {
        ui->ForceUpdateCanvases();
        Press(engine::Vector2(engine::RectTransform::Of(cell)->worldBounds().center));
        MoveTo(to);
        Release();
    }
    // The popup of that asset when it shows.
    static UIPopupBehaviour* OpenPopup(const std::string& prefab) {
        if (!PopupManager::Instance) return nullptr;
        for (auto& p : PopupManager::Instance->allPools)
            if (p != nullptr && p->gameObject()->name == prefab && p->root && p->root->activeInHierarchy()) return p.get();
        return nullptr;
    }
    // The saved record "sl" holds the robot's skip and its collection entry.
    static ::testing::AssertionResult SavedSkipAndCollection(const CharacterData& row) {
        engine::Json sl = engine::Json::parse(engine::PlayerPrefs::GetString("sl"), nullptr, false);
        if (!sl.is_object()) return ::testing::AssertionFailure() << "no saved record \"sl\"";
        auto holds = [&](const char* list, int id) {
            for (const auto& e : sl.value(list, engine::Json::array()))
                if (e.value("id", 0) == id) return true;
            return false;
        };
        if (!holds("assemblySkips", row.id)) return ::testing::AssertionFailure() << "no skip for " << row.id;
        if (!holds("characterCollections", row.itemId))
            return ::testing::AssertionFailure() << "no collection entry " << row.itemId;
        return ::testing::AssertionSuccess();
    }

    std::unique_ptr<engine::PhysicsWorld> physics;
    std::unique_ptr<engine::NavMeshSystem> nav;
    engine::InputSystem input;
    engine::ScriptedInput finger{input};
};

}  // namespace assemblyrun
