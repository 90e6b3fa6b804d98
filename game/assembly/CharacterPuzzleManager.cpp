// The puzzle's start and the hand-offs between builder, drag, check and camera rig.
#include "game/assembly/CharacterPuzzleManager.h"

#include "engine/core/Debug.h"
#include "game/assembly/AssemblyPartSpawner.h"
#include "game/assembly/CharacterCheck.h"
#include "game/assembly/CharacterDragDrop.h"
#include "game/assembly/CheckSkipEnableBehaviour.h"
#include "game/data/DataManager.h"
#include "game/data/Statics.h"
#include "game/flow/ScreenFaderManager.h"
#include "game/select/CameraController.h"

// Starts the assembly puzzle and relays calls between the part spawner, the drop check, the drag
// and the camera rig. Init loads the chosen robot's records, then starts the parts in dependency
// order. Afterwards the hub mostly forwards: it reads the drag's selection and the spawner's part
// list and hands both to the check. The relays test their references first, so a missing component
// makes a call do nothing or return an empty list. The current stage is kept here and passed to
// the spawner.
void CharacterPuzzleManager::Fields(engine::FieldVisitor& v) {
    MARVASK_FIELD(v, checkSkipEnableBehaviour);
    MARVASK_FIELD(v, assemblyPartSpawner);
    MARVASK_FIELD(v, characterCheck);
    MARVASK_FIELD(v, characterDragDrop);
}

void CharacterPuzzleManager::Methods(engine::MethodTable& t) {
    t.Add("Init", &CharacterPuzzleManager::Init);
    t.Add("SkipPuzzle", &CharacterPuzzleManager::SkipPuzzle);
}

void CharacterPuzzleManager::Init() {
    DataManager* data = DataManager::Instance.get();
    // Without a data manager the puzzle goes on with default records instead of stopping.
    characterData = data ? data->GetCharacterDataById(Statics::CharacterId) : CharacterData{};
    characterPieceDatas = data ? data->GetAllPieceDataById(Statics::CharacterId, Statics::CharacterModeId)
                               : std::vector<CharacterPieceData>{};
    canvasGroups.clear();
    if (auto* fader = Pellix::Manager::ScreenFaderManager::Instance.get()) {
        // Passing false gathers only the groups active at this moment; CheckFadeEnd later polls
        // this stored list and does not search again.
        for (engine::CanvasGroup* group : fader->GetComponentsInChildren<engine::CanvasGroup>(false))
            canvasGroups.emplace_back(group);
    }
    if (CameraController* rig = CameraController::Instance.get()) rig->Init();
    if (checkSkipEnableBehaviour) checkSkipEnableBehaviour->Init(Statics::CharacterId);
    // The rig and the skip button are already set up by this point. The three parts below depend
    // on one another, so none of them starts if one is missing.
    if (!assemblyPartSpawner || !characterCheck || !characterDragDrop) {
        engine::Debug::LogError(
            "CharacterPuzzleManager: the scene lacks the part spawner, the check or the drag");
        return;
    }
    assemblyPartSpawner->Init(characterData, currentStage);
    // The spawner must have been initialised first, because the check is given the model object
    // the spawner holds.
    characterCheck->Init(assemblyPartSpawner->CharacterCloneObject(), characterData);
    characterDragDrop->Init();
}

// The comparison with 0 is exact, so a group at alpha 0.01 still counts as fading. Groups that no
// longer exist are ignored.
bool CharacterPuzzleManager::CheckFadeEnd() const {
    for (const auto& group : canvasGroups)
        if (group && group->alpha != 0.0f) return false;
    return true;
}

void CharacterPuzzleManager::MovetoCamera(engine::GameObject* targetObject) {
    if (CameraController* rig = CameraController::Instance.get()) rig->MovetoCamera(targetObject);
}

void CharacterPuzzleManager::RotateCamera(float targetAngle, float targetAngleX) {
    CameraController* rig = CameraController::Instance.get();
    if (!rig) return;
    rig->Rotate(targetAngle, targetAngleX);
    rig->SetIsInput(true);
}

void CharacterPuzzleManager::OnCheckObject() {
    if (!characterCheck || !characterDragDrop || !assemblyPartSpawner) return;
    characterCheck->OnCheckObject(characterDragDrop->SelectedObject(),
                                  assemblyPartSpawner->CharacterClonePartChildObjects(),
                                  characterDragDrop->Count());
}

// The rows reach the spawner before the tray and the stage are built. The stage number comes from
// currentStage, so a caller opening another stage sets that first; the hub's own
// characterPieceDatas is not touched.
void CharacterPuzzleManager::CreatePuzzle(const std::vector<CharacterPieceData>& rows) {
    if (!assemblyPartSpawner) return;
    assemblyPartSpawner->SetCharacterPieceDatas(rows);
    assemblyPartSpawner->CreateIMGPiece(rows);
    assemblyPartSpawner->CreatePuzzle(currentStage);
}

void CharacterPuzzleManager::SkipPuzzle() {
    if (characterCheck) characterCheck->CharacterCheckTriggerOn();
}

namespace {
// The list getters below return references, so the fallback for a missing component must outlive
// the call; a local empty vector would leave the caller with a dangling reference.
const std::vector<engine::Ref<engine::GameObject>> kNone;
}

const std::vector<engine::Ref<engine::GameObject>>& CharacterPuzzleManager::SetCharacterPieces() const {
    return characterCheck ? characterCheck->SetPieces() : kNone;
}
const std::vector<engine::Ref<engine::GameObject>>& CharacterPuzzleManager::SetCharacterPieceObjects() const {
    return assemblyPartSpawner ? assemblyPartSpawner->CharacterPieceObjects() : kNone;
}
const std::vector<engine::Ref<engine::GameObject>>& CharacterPuzzleManager::SetCharacterPieceIMGChildObjects()
    const {
    return assemblyPartSpawner ? assemblyPartSpawner->CharacterPieceIMGChildObjects() : kNone;
}
const std::vector<engine::Ref<engine::GameObject>>&
CharacterPuzzleManager::SetCharacterClonePartChildObjects() const {
    return assemblyPartSpawner ? assemblyPartSpawner->CharacterClonePartChildObjects() : kNone;
}
