// The robot cell: init, showcase visibility, selection with its scale routine, taps and the unlock.
#include "game/select/SelectCharacerImageConverter.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/loc/Localization.h"
#include "game/data/Statics.h"
#include "game/data/UserManager.h"
#include "game/select/CameraConverter.h"
#include "game/select/SelectCharacterController.h"
#include "game/select/SelectCharacterConverter.h"
#include "game/select/SelectController.h"
#include "game/select/SubCameraController.h"
#include "game/services/ads/AdsManager.h"
#include "game/sound/SoundManager.h"
#include "game/ui/PopupManager.h"
#include "game/ui/UIPopupAd.h"
#include "game/world/SelectMapConverter.h"

namespace {
const engine::Color kOwnedTint{1.0f, 1.0f, 1.0f, 1.0f};
// Half of each colour channel at full alpha: a locked robot's picture darkens but does not turn
// see-through.
const engine::Color kLockedTint{0.5f, 0.5f, 0.5f, 1.0f};
}  // namespace

// The camera, model and stage links are left out on purpose of the list: Init finds them at run
// time by the robot's id.
void SelectCharacerImageConverter::Fields(engine::FieldVisitor& v) {
    Behaviour::Fields(v);
    MARVASK_FIELD(v, root);
    MARVASK_FIELD(v, cellItem);
    MARVASK_FIELD(v, characterImage);
    MARVASK_FIELD(v, infoCanvasGroup);
    MARVASK_FIELD(v, characterName);
    MARVASK_FIELD(v, pricePanel);
    MARVASK_FIELD(v, priceText);
    MARVASK_FIELD(v, lockImage);
    MARVASK_FIELD(v, animator);
    MARVASK_FIELD(v, cellSize);
    MARVASK_FIELD(v, testclip);
    MARVASK_FIELD(v, preScale);
    MARVASK_FIELD(v, selectScale);
}

void SelectCharacerImageConverter::Methods(engine::MethodTable& t) {
    t.Add("ClickItem", &SelectCharacerImageConverter::ClickItem);
    t.Add("CheckPopup", &SelectCharacerImageConverter::CheckPopup);
    t.Add("AddCharacter", &SelectCharacerImageConverter::AddCharacter);
    t.Add("ShowInformation", &SelectCharacerImageConverter::ShowInformation);
    t.Add("HideInformation", &SelectCharacerImageConverter::HideInformation);
    t.Add("SelectChild", &SelectCharacerImageConverter::SelectChild);
}

// The event is static and outlives the cell, so this subscription must be paired with the removal
// in OnDestroy.
void SelectCharacerImageConverter::Start() {
    UserManager::OnUserCharacterAdded.Add(this, &SelectCharacerImageConverter::HandlerUserCharacterAdded);
}

void SelectCharacerImageConverter::OnDestroy() {
    UserManager::OnUserCharacterAdded.Remove(this, &SelectCharacerImageConverter::HandlerUserCharacterAdded);
}

// Runs when the cell is set up and again when its robot is added to the player's collection, so
// each step must be repeatable. Nothing here resets the selection or the first-frame flag, and a
// repeat leaves both as they were.
void SelectCharacerImageConverter::Init(CharacterData row) {
    characterData = std::move(row);
    // This scales the cell's own transform; the grow and shrink of IScale works on root instead.
    transform()->SetLocalScale(cellSize);
    if (characterName) characterName->SetTerm(characterData.devName);

    // With no UserManager the robot counts as locked.
    bool owned = UserManager::Instance && UserManager::Instance->IsHaveCharacter(characterData.id);
    if (characterImage) characterImage->color = owned ? kOwnedTint : kLockedTint;
    if (lockImage) lockImage->SetActive(!owned);

    SubCameraController* cameras = SubCameraController::Instance;
    SelectCharacterController* lineUp = SelectCharacterController::Instance;
    if (cameras && lineUp) {
        // The camera is recognised by its id, but the model, stage and texture are then taken from
        // the same list position. If the match is at position 2, the cell uses model 2, stage 2
        // and texture 2, so the lists must keep one common order. The search runs to the end, so
        // the last match would win.
        for (size_t i = 0; i < cameras->cameras.size(); ++i) {
            engine::Camera* camera = cameras->cameras[i].get();
            CameraConverter* converter = camera ? camera->GetComponent<CameraConverter>() : nullptr;
            if (!converter || converter->cameraId != characterData.id) continue;
            cam = camera;
            // A line-up list shorter than the camera list gives a null link here, which later code
            // checks before use.
            selectCharacterConverter =
                i < lineUp->selectCharacterConverters.size() ? lineUp->selectCharacterConverters[i] : nullptr;
            selectMapConverter = i < lineUp->selectMapConverters.size() ? lineUp->selectMapConverters[i] : nullptr;
            if (characterImage && i < cameras->renderTextures.size()) characterImage->texture = cameras->renderTextures[i];
        }
    }
    // Has to follow the search, which sets the link; after an unlock the repeated Init turns the
    // animator on through this line.
    if (selectCharacterConverter) selectCharacterConverter->SetAnimator(owned);
    // Set last, because Update leaves the showcase alone until the links are in place.
    isInited = true;
}

void SelectCharacerImageConverter::Update() {
    if (!isInited) return;
    // On the first update after Init the flag is still false, so active is true even for an
    // unselected cell, and the flag is then set. From the second update on, active equals
    // isSelected. The flag is not cleared again, so a later Init does not repeat the first-frame
    // showing.
    bool active = !isFirstCheckCamera || isSelected;
    if (active) isFirstCheckCamera = true;
    SetShowcaseActive(active);
}

// Update calls this every frame, so each object's current state is compared first and SetActive
// runs only on a change. Any of the three links may be null.
void SelectCharacerImageConverter::SetShowcaseActive(bool active) {
    if (cam && cam->gameObject()->activeSelf() != active) cam->gameObject()->SetActive(active);
    if (selectCharacterConverter && selectCharacterConverter->gameObject()->activeSelf() != active)
        selectCharacterConverter->gameObject()->SetActive(active);
    if (selectMapConverter && selectMapConverter->gameObject()->activeSelf() != active)
        selectMapConverter->gameObject()->SetActive(active);
}

// Every cell can be given the same id: the one whose scrollId matches grows and is selected, and
// the others shrink and are deselected.
void SelectCharacerImageConverter::SelectChild(int id) {
    // Stops the scale routine still under way; otherwise two routines would pull root towards
    // different sizes in the same frames.
    StopAllCoroutines();
    bool selected = id == scrollId;
    // At speed 2 the routine's counter passes 1 after about half a second.
    StartCoroutine(IScale(selected ? selectScale : preScale, 2.0f));
    SetSelect(selected);
}

// Each frame blends from the current scale, not from the starting one, so the movement closes in
// on the target faster than a straight line. From 0.5 to 1.0 with frames of 0.125 s at speed 2, t
// is 0.25 and the scale 0.625, then t is 0.5 and the scale 0.8125.
engine::Coroutine SelectCharacerImageConverter::IScale(engine::Vector3 target, float speed) {
    float t = 0;
    while (t <= 1) {
        t += engine::Time::deltaTime() * speed;
        if (engine::Transform* node = root.get()) {
            float step = std::clamp(t, 0.0f, 1.0f);
            // The loop ends only once t has passed 1, so its last pass has a step of 1 and sets
            // the target exactly, with no rounding left over.
            node->SetLocalScale(step >= 1 ? target : glm::mix(node->localScale(), target, step));
        }
        co_await engine::NextFrame{};
    }
}

void SelectCharacerImageConverter::SetSelect(bool select) {
    // A repeated call with the same state stops here, so the sound and the animation do not start
    // over.
    if (select == isSelected) return;
    isSelected = select;
    if (select) {
        if (SoundManager::Instance) SoundManager::Instance->SFXPlay(SfxType::ScrolledList);
        if (animator) animator->Play("Show", -1, 0);
    } else if (animator) {
        animator->Play("Hide", -1, 0);
    }
}

// The checks run in order: the first tap after play mode, then selection, then ownership. A locked
// cell that is not selected therefore scrolls into place first, and only a further tap offers the
// unlock.
void SelectCharacerImageConverter::ClickItem() {
    bool owned = UserManager::Instance && UserManager::Instance->IsHaveCharacter(characterData.id);
    // When the player comes from play mode, each cell uses up its first tap on setting this flag
    // and does nothing else; its second tap goes through.
    if (Statics::PrevSceneName == Statics::SCENENAME_PLAYMODE && !isFirstCheckBack) {
        isFirstCheckBack = true;
        return;
    }
    if (!isSelected) {
        if (SelectCharacterTriggerDownEvent.HasListeners()) SelectCharacterTriggerDownEvent.Invoke(scrollId);
        return;
    }
    if (SoundManager::Instance) SoundManager::Instance->SFXPlay(SfxType::ClickButton);
    if (!owned) {
        CheckPopup();
        return;
    }
    Statics::Select(characterData);
    if (SelectController* controller = SelectController::Instance) controller->ClickStart(characterData);
}

void SelectCharacerImageConverter::CheckPopup() {
    PopupManager* popups = PopupManager::Instance;
    if (!popups) return;
    // The popup holds the callback for as long as it is open, so it keeps a Ref and looks the cell
    // up again when yes is pressed.
    engine::Ref<SelectCharacerImageConverter> self = this;
    PopupAdSetting setting;
    setting.message = engine::Localization::GetTranslation("BuyMessage");
    setting.yesEvent = [self] {
        if (SelectCharacerImageConverter* cell = self.get()) cell->AddCharacter();
    };
    popups->ShowAd(std::move(setting));
}

void SelectCharacerImageConverter::AddCharacter() {
    Pellix::Ad::AdsManager* ads = Pellix::Ad::AdsManager::Instance;
    if (!ads) {
        engine::Debug::LogError("SelectCharacerImageConverter: no AdsManager to show \"" + characterData.adUnitId + "\"");
        return;
    }
    // The reward belongs to the player even if the hub has gone by the time the ad reports back.
    CharacterData row = characterData;
    // The callback captures only the row and never the cell. The cell's look is refreshed
    // separately, when OnUserCharacterAdded reaches HandlerUserCharacterAdded.
    ads->Show(row.adUnitId, [row](Pellix::Ad::AdCallbackState state) {
        if (state != Pellix::Ad::AdCallbackState::Success) return;
        if (UserManager* user = UserManager::Instance) user->AddCharacter(row.id);
        if (PopupManager* popups = PopupManager::Instance) popups->ShowUnlockCharacter(row);
    });
}

// Every cell hears of every added robot and answers only to its own id. Init takes its row by
// value, so it works on a copy and can move that into characterData without moving the member onto
// itself.
void SelectCharacerImageConverter::HandlerUserCharacterAdded(int characterId) {
    if (characterId == characterData.id) Init(characterData);
}
