// UIVirtualButton: icons and lock, clicks, and the skill and transform unlock offers.
#include "game/playmode/UIVirtualButton.h"

#include "engine/core/Debug.h"
#include "engine/core/Document.h"
#include "engine/core/GameObject.h"
#include "engine/loc/Localization.h"
#include "game/data/DataManager.h"
#include "game/data/Statics.h"
#include "game/data/UserManager.h"
#include "game/flow/AddressableManager.h"
#include "game/playmode/UICanvasPlayerInputs.h"
#include "game/services/ads/AdsManager.h"
#include "game/sound/SoundManager.h"
#include "game/ui/PopupManager.h"
#include "game/ui/UIPopupAd.h"

namespace {

// Runs a control button from its icon to its ad reward. Init picks the skill or transform row for
// the robot and mode in Statics, records ownership and dresses the images. A click then either
// sends a key through the canvas or opens an ad offer: CheckBuySkill shows the popup, its yes
// event calls GetSkill, and a successful ad adds the skill to UserManager. The transform takes the
// same route through its own methods. When UserManager announces a change that concerns this
// button, Init runs again and redraws icon and lock.
void PlaySfx(SfxType type) {
    if (SoundManager* sound = SoundManager::Instance.get()) sound->SFXPlay(type);
}

// The button's skill: the played mode's row of that action number, else the robot's first row of
// that action number in either mode.
CharacterSkillData SkillOfButton(int actionId) {
    DataManager* data = DataManager::Instance.get();
    if (!data) return {};
    for (const CharacterSkillData& skill : data->GetSkillNameById(Statics::CharacterId, Statics::CharacterModeId))
        if (skill.actionId == actionId) return skill;
    return data->GetSkillDataByActionId(Statics::CharacterId, actionId);
}

}  // namespace

void UIVirtualButton::Fields(engine::FieldVisitor& v) {
    Behaviour::Fields(v);
    MARVASK_FIELD(v, actionId);
    MARVASK_FIELD(v, lockImage);
    MARVASK_FIELD(v, uiCanvasPlayerInputs);
    MARVASK_FIELD(v, characterSkillData);
    MARVASK_FIELD(v, image);
    MARVASK_FIELD(v, button);
}

void UIVirtualButton::Methods(engine::MethodTable& t) {
    t.Add("Init", &UIVirtualButton::Init);
    t.Add("ClickSkill", &UIVirtualButton::ClickSkill);
    t.Add("ClickTransform", &UIVirtualButton::ClickTransform);
    t.Add("CheckBuySkill", &UIVirtualButton::CheckBuySkill);
    t.Add("GetSkill", &UIVirtualButton::GetSkill);
    t.Add("CheckBuyTransform", &UIVirtualButton::CheckBuyTransform);
    t.Add("GetTransform", &UIVirtualButton::GetTransform);
    t.Add("OutputButtonClickEvent", &UIVirtualButton::OutputButtonClickEvent);
}

// References set in the document win. The canvas is searched for up the parents, the image and
// button on this object.
void UIVirtualButton::Awake() {
    if (!uiCanvasPlayerInputs) uiCanvasPlayerInputs = GetComponentInParent<UICanvasPlayerInputs>();
    if (!image) image = GetComponent<engine::UI::Image>();
    if (!button) button = GetComponent<engine::UI::Button>();
}

// A disabled button hears no changes, so an unlock made meanwhile shows after the next Init.
void UIVirtualButton::OnEnable() {
    UserManager::OnUserSkillChanged.Add(this, &UIVirtualButton::HandlerUserSkillChanged);
    UserManager::OnUserCharacterTransformChanged.Add(this, &UIVirtualButton::HandlerUserCharacterTransformChanged);
}

void UIVirtualButton::OnDisable() {
    UserManager::OnUserSkillChanged.Remove(this, &UIVirtualButton::HandlerUserSkillChanged);
    UserManager::OnUserCharacterTransformChanged.Remove(this, &UIVirtualButton::HandlerUserCharacterTransformChanged);
}

// Compares with the id Init stored, so unlocks of other skills are ignored.
void UIVirtualButton::HandlerUserSkillChanged(int skillId) {
    if (skillId == characterSkillData.id) Init();
}

// The id is a robot's, not an action number, so the skill buttons rebuild along with the transform
// button.
void UIVirtualButton::HandlerUserCharacterTransformChanged(int transformId) {
    if (transformId == Statics::CharacterId) Init();
}

void UIVirtualButton::Init() {
    // Refreshed before anything else, because a skill button's ownership, icons, key and ad unit
    // are all read from this record.
    characterSkillData = SkillOfButton(actionId);
    // Fetched once and kept. If the manager is absent or gives nothing, the next Init tries again.
    if (!spriteAtlas)
        if (AddressableManager* assets = AddressableManager::Instance.get())
            spriteAtlas = assets->GetAssetByKey<engine::SpriteAtlas>(buttonAtlasName);
    UserManager* user = UserManager::Instance.get();
    std::string normal, pressed;
    if (actionId == transformActionId) {
        // A missing user manager counts as not owned, so the button shows as locked.
        owned = user && user->IsHaveCharacterTransform(Statics::CharacterId);
        if (DataManager* data = DataManager::Instance.get())
            for (const CharacterData& row : data->GetPlaymodeCharacterDataById(Statics::Type))
                if (row.modeNum == Statics::CharacterModeId) {
                    normal = row.transformSpriteN;
                    pressed = row.transformSpriteP;
                    break;
                }
    } else {
        owned = user && user->IsHaveSkill(characterSkillData.id);
        normal = characterSkillData.skillSpriteN;
        pressed = characterSkillData.skillSpriteP;
    }
    if (image) {
        if (spriteAtlas && !normal.empty()) image->sprite = spriteAtlas->GetSprite(normal);
        // Written in both cases, because the same button can go from locked to owned and, with
        // another robot, back again.
        image->color = owned ? engine::Color(1, 1, 1, 1) : engine::Color(0.5f, 0.5f, 0.5f, 1);
    }
    if (button) {
        // Emptied first, so a pressed sprite of the previous skill cannot remain when the new row
        // names none.
        button->spriteState = {};
        if (spriteAtlas && !pressed.empty()) button->spriteState.pressedSprite = spriteAtlas->GetSprite(pressed);
    }
    if (lockImage) {
        lockImage->gameObject()->SetActive(!owned);
        if (!owned && spriteAtlas) lockImage->sprite = spriteAtlas->GetSprite(lockMiddle);
    }
}

// No canvas or no input record also counts as busy, which is what lets the click methods use
// uiCanvasPlayerInputs without testing it again. The states that pass are Idle, Move and
// Exception, the same three that KeyInputable accepts; keep the two in step, or a click could get
// through here and have its key refused.
bool UIVirtualButton::RobotBusy() const {
    PlayerInputs* inputs = uiCanvasPlayerInputs ? uiCanvasPlayerInputs->playerInputs.get() : nullptr;
    if (!inputs) return true;
    States s = inputs->states;
    return s == States::Transform || s == States::Action || s == States::AutoMove;
}

// The sound comes before the checks, so a click is heard even while the robot is busy. Ownership
// is asked of UserManager again rather than read from owned, which is as old as the last Init.
void UIVirtualButton::ClickSkill() {
    PlaySfx(SfxType::ClickButton);
    if (RobotBusy()) return;
    UserManager* user = UserManager::Instance.get();
    if (user && user->IsHaveSkill(characterSkillData.id)) {
        uiCanvasPlayerInputs->VirtualKeyInput(characterSkillData.actionKey);
    } else {
        CheckBuySkill();
    }
}

// Same order as ClickSkill, but ownership goes by robot id and the key name is fixed instead of
// coming from the skill row.
void UIVirtualButton::ClickTransform() {
    PlaySfx(SfxType::RobotTransform);
    if (RobotBusy()) return;
    UserManager* user = UserManager::Instance.get();
    if (user && user->IsHaveCharacterTransform(Statics::CharacterId)) {
        uiCanvasPlayerInputs->VirtualKeyInput("Transform");
    } else {
        CheckBuyTransform();
    }
}

// Opens the offer and returns; nothing is granted here. The yes event can fire much later, so it
// holds a reference and tests it before calling GetSkill.
void UIVirtualButton::CheckBuySkill() {
    PopupManager* popups = PopupManager::Instance.get();
    if (!popups) return;
    engine::Ref<UIVirtualButton> self = this;
    PopupAdSetting setting;
    setting.message = engine::Localization::GetTranslation("GetSkill");
    setting.yesEvent = [self] {
        if (self) self->GetSkill();
    };
    popups->ShowAd(std::move(setting));
}

void UIVirtualButton::GetSkill() {
    Pellix::Ad::AdsManager* ads = Pellix::Ad::AdsManager::Instance.get();
    if (!ads) {
        engine::Debug::LogError("UIVirtualButton: no ads manager to unlock skill " + std::to_string(characterSkillData.id));
        return;
    }
    // The skill is kept by value: the button may show another skill by the time the ad closes.
    CharacterSkillData skill = characterSkillData;
    ads->Show(skill.adUnitId, [skill](Pellix::Ad::AdCallbackState state) {
        // Any state other than Success ends here, with nothing unlocked and no popup.
        if (state != Pellix::Ad::AdCallbackState::Success) return;
        // The managers are looked up when the ad reports back, not captured beforehand, as they
        // may have gone by then. The skill is added before the unlock popup opens, so the popup
        // appears over an already updated user.
        if (UserManager* user = UserManager::Instance.get()) user->AddSkill(skill.id);
        if (PopupManager* popups = PopupManager::Instance.get()) popups->ShowUnlockCharacterSkill(skill);
    });
}

// The transform's counterpart of CheckBuySkill, with its own message and yes event.
void UIVirtualButton::CheckBuyTransform() {
    PopupManager* popups = PopupManager::Instance.get();
    if (!popups) return;
    engine::Ref<UIVirtualButton> self = this;
    PopupAdSetting setting;
    setting.message = engine::Localization::GetTranslation("GetTransform");
    setting.yesEvent = [self] {
        if (self) self->GetTransform();
    };
    popups->ShowAd(std::move(setting));
}

void UIVirtualButton::GetTransform() {
    Pellix::Ad::AdsManager* ads = Pellix::Ad::AdsManager::Instance.get();
    DataManager* data = DataManager::Instance.get();
    if (!ads || !data) {
        engine::Debug::LogError("UIVirtualButton: no ads manager to unlock the transform");
        return;
    }
    // Copied before the ad starts, since Statics::CharacterId may name another robot when it
    // closes. The callback uses this copy and no member of the button, so it still works if the
    // button has been destroyed.
    int characterId = Statics::CharacterId;
    // The ad unit comes from the robot's own data row, whereas a skill carries its ad unit in its
    // record.
    ads->Show(data->GetCharacterDataById(characterId).adUnitId, [characterId](Pellix::Ad::AdCallbackState state) {
        if (state != Pellix::Ad::AdCallbackState::Success) return;
        if (UserManager* user = UserManager::Instance.get()) user->AddCharacterTransform(characterId);
        if (PopupManager* popups = PopupManager::Instance.get()) popups->ShowUnlockCharacterTransform(characterId);
    });
}

// These outputs just notify listeners. The pointer handlers below raise them and do not call
// ClickSkill or ClickTransform themselves.
void UIVirtualButton::OutputButtonStateValue(bool buttonState) { buttonStateOutputEvent.Invoke(buttonState); }
void UIVirtualButton::OutputButtonClickEvent() { buttonClickOutputEvent.Invoke(); }

void UIVirtualButton::OnPointerDown(engine::PointerEventData&) { OutputButtonStateValue(true); }
void UIVirtualButton::OnPointerUp(engine::PointerEventData&) { OutputButtonStateValue(false); }
void UIVirtualButton::OnPointerClick(engine::PointerEventData&) { OutputButtonClickEvent(); }
