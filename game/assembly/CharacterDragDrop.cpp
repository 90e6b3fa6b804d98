// The drag step: press on a tray cell, the copy floating above the finger, the release.
#include "game/assembly/CharacterDragDrop.h"

#include "engine/input/Input.h"
#include "engine/services/Services.h"
#include "engine/physics/Collider.h"
#include "game/assembly/AssemblyPartSpawner.h"
#include "game/assembly/AssemblyRay.h"
#include "game/assembly/CharacterPiece.h"
#include "game/assembly/CharacterPuzzleManager.h"
#include "game/assembly/PartIMGConverter.h"
#include "game/assist/AssistMode.h"
#include "game/data/DataManager.h"
#include "game/data/UserManager.h"
#include "game/select/CameraController.h"

namespace {
// Turns pointer input into the drag of one part, from press through hold to release. The press
// copies the current lists from the puzzle manager and remembers the chosen cell, its copy and
// their shared index; the hold moves that copy and pulses the slot at the same index; the release
// has the manager check the drop and then forgets the copy. An empty selectedObject means nothing
// is being dragged, which is also the case after a press on a locked cell.
void ChildrenToLayer(engine::GameObject* object, int layer) {
    if (!object || layer < 0) return;
    engine::Transform* t = object->transform();
    for (int i = 0; i < t->childCount(); ++i) t->GetChild(i)->gameObject()->layer = layer;
}
}  // namespace

void CharacterDragDrop::Fields(engine::FieldVisitor& v) {
    Behaviour::Fields(v);
    MARVASK_FIELD(v, scrollRect);
}

void CharacterDragDrop::Methods(engine::MethodTable& t) {
    t.Add("Init", &CharacterDragDrop::Init);
    t.Add("SetPopUp", &CharacterDragDrop::SetPopUp);
}

void CharacterDragDrop::Init() {
    if (scrollRect) scrollRect->SetEnabled(false);
}

// Hits without a collider are dropped here, which lets Press use hit.collider unchecked.
std::vector<engine::RaycastHit> CharacterDragDrop::CastRay() const {
    std::vector<engine::RaycastHit> hits;
    for (const engine::RaycastHit& hit : AssemblyCastRay(engine::Input::pointerPosition()))
        if (hit.collider) hits.push_back(hit);
    return hits;
}

// Works on the cell remembered by the last press. A locked cell leaves selectImageObject set
// although no copy is selected, so its offer can still be found here.
void CharacterDragDrop::SetPopUp() {
    engine::GameObject* cell = selectImageObject.get();
    auto* converter = cell ? cell->GetComponent<PartIMGConverter>() : nullptr;
    if (converter) {
        CharacterPieceData row;
        if (DataManager* data = DataManager::Instance.get())
            row = data->GetPieceDataByPartId(converter->partId);
        converter->CheckBuyAssemblyPart(row);
    }
    selectedObject = nullptr;
}

// Press and Release use the manager without a null check and rely on the test made here, so they
// must not be called from elsewhere without one.
void CharacterDragDrop::Update() {
    CharacterPuzzleManager* manager = CharacterPuzzleManager::Instance.get();
    if (!manager || !manager->CheckFadeEnd()) return;
    CameraController* rig = CameraController::Instance.get();
    if (rig && rig->IsClear()) return;
    // A full-screen ad takes the pointer: its close button must not pick up a part below it.
    if (engine::Services* services = engine::Services::Current())
        if (services->adNetwork().isShowingFullScreenAd()) return;
    if (engine::Input::pointerDown())
        Press();
    else if (engine::Input::pointerHeld())
        Held();
    else if (engine::Input::pointerUp())
        Release();
}

void CharacterDragDrop::Press() {
    CharacterPuzzleManager* manager = CharacterPuzzleManager::Instance.get();
    CameraController* rig = CameraController::Instance.get();
    setPieces = manager->SetCharacterPieces();
    characterPieceObjects = manager->SetCharacterPieceObjects();
    characterPieceIMGChildObjects = manager->SetCharacterPieceIMGChildObjects();
    characterClonePartChildObjects = manager->SetCharacterClonePartChildObjects();
    // A copy still in hand blocks a new pick; the lists above are refreshed all the same.
    if (selectedObject) return;
    pressPoint_ = engine::Input::pointerPosition();
    for (const engine::RaycastHit& hit : CastRay()) {
        engine::GameObject* object = hit.collider->gameObject();
        // The ray goes through everything under the finger, so the tray's scroll area can be hit
        // along with a cell. It is noted for the camera and the search goes on.
        if (scrollRect && object == scrollRect->gameObject()) {
            if (rig) rig->SetIsScroll(true);
            continue;
        }
        for (size_t k = 0; k < characterPieceIMGChildObjects.size(); ++k) {
            if (characterPieceIMGChildObjects[k].get() != object) continue;
            auto* converter = object->GetComponent<PartIMGConverter>();
            CharacterPieceData row = converter ? converter->GetCharacterPieceData() : CharacterPieceData{};
            // A part is usable when its useAd is 0 or the user already has it. With useAd 1 and
            // the piece not owned, isOpen is false and no copy is selected.
            isOpen = row.useAd == 0 || (UserManager::Instance && UserManager::Instance->IsHavePiece(row.id));
            if (rig) rig->SetIsHave(isOpen);
            count = static_cast<int>(k);
            selectImageObject = object;
            // A cell whose index has no matching copy also selects nothing, which keeps the list
            // access within range.
            selectedObject = isOpen && k < characterPieceObjects.size() ? characterPieceObjects[k]
                                                                        : engine::Ref<engine::GameObject>();
            if (rig) rig->SetSelectedObject(selectedObject.get());
        }
    }
}

// Runs on each frame of the hold, and once from Release for an assist tap; it does nothing when no
// copy is selected.
void CharacterDragDrop::Held() {
    engine::GameObject* copy = selectedObject.get();
    if (!copy) return;
    engine::Vector2 pointer = engine::Input::pointerPosition();
    engine::Vector3 target = AssemblyScreenToWorld({pointer.x, pointer.y + 100.0f}, AssemblyDragDepth());
    // Filled slots fade to 0.2 while a part is held. CharacterCheck makes them solid again after a
    // wrong drop or at the end of a fly-in.
    for (auto& slot : setPieces) {
        if (CharacterPiece* piece = CharacterPiece::Of(slot)) {
            piece->SetStandardShader();
            piece->SetTransparent();
            piece->SetOpacity(0.2f);
        }
    }
    copy->transform()->SetPosition(target);
    if (count >= 0 && count < static_cast<int>(characterClonePartChildObjects.size())) {
        engine::GameObject* slot = characterClonePartChildObjects[static_cast<size_t>(count)].get();
        if (CharacterPiece* piece = slot ? slot->GetComponent<CharacterPiece>() : nullptr) piece->PulseAsTarget();
    }
    if (auto* converter = selectImageObject ? selectImageObject->GetComponent<PartIMGConverter>() : nullptr)
        converter->Hide();
    // Release takes an inactive copy as a sign that this step has not run yet.
    copy->SetActive(true);
}

void CharacterDragDrop::Release() {
    CharacterPuzzleManager* manager = CharacterPuzzleManager::Instance.get();
    CameraController* rig = CameraController::Instance.get();
    if (rig) rig->SetIsScroll(false);
    isOpen = true;
    engine::GameObject* copy = selectedObject.get();
    // Nothing was picked, as after a press beside the cells or on a locked one. The camera's flags
    // go back to their idle values and no drop is checked.
    if (!copy) {
        if (rig) {
            rig->SetSelectedObject(nullptr);
            rig->SetIsHave(true);
        }
        return;
    }
    // Assist mode: a tap on the picture takes the part out of the tray as a drag's first step
    // would, and the check places it.
    assistTap_ = AssistMode::IsOn() && AssistMode::IsTap(pressPoint_, engine::Input::pointerPosition());
    // A tap may have lasted long enough for a held frame, in which case the copy is already out
    // and this step is not repeated.
    if (assistTap_ && !copy->activeSelf()) Held();
    const int defaultLayer = engine::LayerMask::NameToLayer("Default");
    ChildrenToLayer(copy, defaultLayer);
    if (count >= 0 && count < static_cast<int>(characterClonePartChildObjects.size())) {
        engine::GameObject* slot = characterClonePartChildObjects[static_cast<size_t>(count)].get();
        if (CharacterPiece* piece = slot ? slot->GetComponent<CharacterPiece>() : nullptr) piece->ClearAsTarget();
        else ChildrenToLayer(slot, defaultLayer);
    }
    // The check must run before the lines below: AssistAccepts asks for the tap flag during this
    // call, and clearing it first would turn an assisted tap into an ordinary drop.
    manager->OnCheckObject();
    assistTap_ = false;
    // Frees the selection whatever the result, so that the next press can pick a part again.
    selectedObject = nullptr;
    if (rig) rig->SetSelectedObject(nullptr);
}
