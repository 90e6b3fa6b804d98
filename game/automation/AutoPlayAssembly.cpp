// The automated player in the assembly scene: every stage by dragging each tray picture to its slot
// (one deliberate wrong drop first), or with the assist mode by a tap on each picture, locked parts
// through the ad offer, then the clear popup's play.
#include "game/automation/AutoPlayer.h"
#include "game/automation/AutoPlayTools.h"
#include "game/automation/ScenarioSteps.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "game/assembly/AssemblyPartSpawner.h"
#include "game/assembly/AssemblyRay.h"
#include "game/assembly/CharacterCheck.h"
#include "game/assembly/CharacterPuzzleManager.h"
#include "game/assembly/PartIMGConverter.h"
#include "game/assembly/UIClearAssemblyPopup.h"
#include "game/collections/UIPopupUnlockAssemblyPart.h"
#include "game/data/DataManager.h"
#include "game/data/Statics.h"
#include "game/data/UserManager.h"
#include "game/ui/UIPopupBehaviour.h"

using autoplay::OpenPopupWith;
using autoplay::RobotName;

namespace {

// The check's ray goes through the point where the dragged part is drawn: 100 px above the finger.
constexpr float kLift = 100.0f;


AssemblyPartSpawner* Spawner() {
    CharacterPuzzleManager* puzzle = CharacterPuzzleManager::Instance.get();
    return puzzle ? puzzle->assemblyPartSpawner.get() : nullptr;
}

CharacterCheck* Check() {
    CharacterPuzzleManager* puzzle = CharacterPuzzleManager::Instance.get();
    return puzzle ? puzzle->characterCheck.get() : nullptr;
}

bool Placed(const engine::GameObject* slot) {
    CharacterCheck* check = Check();
    if (!check) return false;
    const auto& set = check->SetPieces();
    return std::any_of(set.begin(), set.end(), [slot](const auto& s) { return s.get() == slot; });
}

// Where the ray of the puzzle meets `slot`: its collider's centre on screen, or the first of a few
// points of its box that the ray really reaches when the centre misses (a thin or hollow part).
std::optional<engine::Vector2> SlotScreenPoint(engine::GameObject* slot) {
    engine::Camera* camera = AssemblyCamera();
    auto* collider = slot->GetComponent<engine::Collider>();
    if (!camera || !collider) return std::nullopt;
    engine::Bounds b = collider->bounds();
    const engine::Vector3 offsets[] = {{0, 0, 0},       {0.3f, 0, 0},  {-0.3f, 0, 0}, {0, 0.3f, 0},
                                       {0, -0.3f, 0}, {0, 0, 0.3f}, {0, 0, -0.3f}};
    for (const engine::Vector3& o : offsets) {
        engine::Vector3 s = camera->WorldToScreenPoint(b.center + o * b.extents * 2.0f);
        if (s.z <= 0) continue;
        engine::Vector2 point(s.x, s.y);
        for (const engine::RaycastHit& hit : AssemblyCastRay(point))
            if (hit.gameObject() && hit.gameObject()->name == slot->name) return point;
    }
    return std::nullopt;
}

}  // namespace

engine::Coroutine AutoPlayer::IAssembly(int characterId) {
    const std::string name = RobotName(characterId);
    std::string scene = "CharacterAssemblyScene";
    co_await IWaitScene(scene);
    std::function<bool()> ready = [] {
        CharacterPuzzleManager* puzzle = CharacterPuzzleManager::Instance.get();
        return puzzle && puzzle->CheckFadeEnd() && Spawner() && !Spawner()->CharacterPieceIMGChildObjects().empty();
    };
    std::string readyWhat = "the puzzle of " + name;
    co_await IWaitFor(readyWhat, ready);
    int stages = 0;
    for (const CharacterPieceData& row : DataManager::Instance->GetAllPieceDataById(characterId, Statics::CharacterModeId))
        stages = std::max(stages, row.puzzleStageNumber);
    Milestone("assembly: " + name + " on the stand, " + std::to_string(stages) + " stages");

    bool wrongDropDone = false;
    int lastStage = 0;
    int tapped = 0;  // parts placed by a tap (the assist mode)
    while (!finished_) {
        CharacterCheck* check = Check();
        if (check && check->IsCompleting()) break;
        CharacterPuzzleManager* puzzle = CharacterPuzzleManager::Instance.get();
        if (puzzle->CurrentStage() != lastStage) {
            Milestone("assembly: " + name + " stage " + std::to_string(lastStage + 1) + " built");
            lastStage = puzzle->CurrentStage();
        }
        // The first part of this stage still in the tray, with its slot.
        const auto& cells = Spawner()->CharacterPieceIMGChildObjects();
        const auto& slots = Spawner()->CharacterClonePartChildObjects();
        int k = -1;
        for (size_t i = 0; i < cells.size() && i < slots.size(); ++i) {
            if (cells[i] && cells[i]->activeInHierarchy() && slots[i] && !Placed(slots[i].get())) {
                k = static_cast<int>(i);
                break;
            }
        }
        if (k < 0) {
            // Every part of the stage is on its way in; the next stage (or the end) follows.
            Expect("the fly-ins of stage " + std::to_string(lastStage + 1) + " of " + name);
            co_await engine::NextFrame{};
            continue;
        }
        engine::Ref<engine::GameObject> cell = cells[static_cast<size_t>(k)];
        engine::Ref<engine::GameObject> slot = slots[static_cast<size_t>(k)];
        PartIMGConverter* view = cell->GetComponent<PartIMGConverter>();
        CharacterPieceData row = view ? view->GetCharacterPieceData() : CharacterPieceData{};
        std::string part = "part " + std::to_string(row.id) + " (" + row.spriteName + ")";

        if (!PartIMGConverter::IsOwned(row)) {
            Expect("the unlock offer of " + part);
            co_await ITapObject(cell);
            co_await IAcceptAdOffer(part);
            const int pieceId = row.id;
            std::function<bool()> owned = [pieceId] { return UserManager::Instance->IsHavePiece(pieceId); };
            std::string ownedWhat = part + " to be unlocked";
            co_await IWaitFor(ownedWhat, owned);
            Milestone("assembly: " + part + " unlocked through the ad");
            std::function<UIPopupBehaviour*()> notice = [] { return OpenPopupWith<UIPopupUnlockAssemblyPart>(); };
            std::string noticeWhat = "the unlock notice of " + part;
            co_await ICloseNotice(noticeWhat, notice, 0.5f);
            continue;
        }

        // An ad after the scene change covers the stand: it is closed first.
        if (ShowingAd()) {
            co_await IWaitNoAd();
            continue;
        }
        // The stand turns and glides to each new stage: wait until the slot stands still on screen.
        Expect("the slot of " + part + " to stand still on screen");
        std::optional<engine::Vector2> before = SlotScreenPoint(slot.get());
        co_await engine::NextFrame{};
        std::optional<engine::Vector2> target = SlotScreenPoint(slot.get());
        if (!target || !before || glm::distance(*before, *target) > 0.5f) {
            co_await engine::NextFrame{};
            continue;
        }
        std::optional<engine::Vector2> from = ScreenPointOf(cell.get());
        if (!from) {
            co_await engine::NextFrame{};
            continue;
        }
        if (!wrongDropDone) {
            // A drop far from every slot: the part must come back to the tray.
            engine::Vector2 size = autoplay::ScreenSize();
            engine::Vector2 miss(size.x * 0.06f, size.y * 0.06f);
            co_await IDrag(*from, miss, 0.4f, cell);
            if (!dragLifted_) continue;  // the press did not take the part (yet): try again
            std::function<bool()> back = [cell] { return cell && cell->activeInHierarchy(); };
            std::string backWhat = "the wrongly dropped " + part + " to return to the tray";
            co_await IWaitFor(backWhat, back);
            if (Placed(slot.get())) {
                Stop(kStuckExitCode, "a drop far from its slot placed " + part);
                co_return;
            }
            Milestone("assembly: wrong drop of " + part + " went back to the tray");
            wrongDropDone = true;
            continue;
        }
        if (options_.assist) {
            co_await ITap(*from);
            if (!Placed(slot.get())) {
                Stop(kStuckExitCode, "a tap on the tray picture of " + part + " did not place it");
                co_return;
            }
            ++tapped;
        } else {
            engine::Vector2 release(target->x, target->y - kLift);
            co_await IDrag(*from, release, 0.4f, cell);
        }
        if (Placed(slot.get())) Progress();
    }
    if (finished_) co_return;
    Milestone("assembly: " + name + " complete" +
              (options_.assist ? " (" + std::to_string(tapped) + " parts placed by taps)" : std::string()));
    std::function<bool()> clearOpen = [] { return OpenPopupWith<UIClearAssemblyPopup>() != nullptr; };
    std::string clearWhat = "the clear popup of " + name;
    co_await IWaitFor(clearWhat, clearOpen);
    Milestone("assembly: clear popup open");
    co_await engine::WaitForSeconds(1.0f);
    UIClearAssemblyPopup* popup = OpenPopupWith<UIClearAssemblyPopup>()->gameObject()->GetComponent<UIClearAssemblyPopup>();
    engine::Ref<engine::GameObject> play = popup->playModeButton ? popup->playModeButton->gameObject() : nullptr;
    co_await ITapObject(play);
    Milestone("assembly: play tapped");
}
