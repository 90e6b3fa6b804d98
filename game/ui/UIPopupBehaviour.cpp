// Popup show/hide, init event, one-shot action, close-all subscription and typed forwarders.
#include "game/ui/UIPopupBehaviour.h"

#include "engine/core/Debug.h"
#include "game/ui/UIManager.h"

// Shows and hides a popup through its root and passes typed data to the component that handles it.
// Show() runs the init event when it is due and then raises OnPopupShown; Hide() runs the pending
// action first and switches the root off last. The Init forwarders search the popup's components
// for the matching interface and log an error when there is none.
void UIPopupBehaviour::Fields(engine::FieldVisitor& v) {
    UIArchitecture::Fields(v);
    MARVASK_FIELD(v, root);
    MARVASK_FIELD(v, useAlwaysInit);
    MARVASK_FIELD(v, initEvent);
}

void UIPopupBehaviour::CheckSettings(std::vector<std::string>& problems) const {
    UIArchitecture::CheckSettings(problems);
    if (!root) problems.push_back("\"root\" is not set, so the popup cannot show");
}

void UIPopupBehaviour::Methods(engine::MethodTable& t) {
    t.Add("Show", &UIPopupBehaviour::Show);
    t.Add("Hide", &UIPopupBehaviour::Hide);
    t.Add("CreateArchitecture", &UIPopupBehaviour::CreateArchitecture);
}

void UIPopupBehaviour::OnEnable() {
    // OnDisable removes this same pair, so a disabled component no longer reacts to
    // CloseAllPopup().
    UIManager::OnPopupClosed.Add(this, &UIPopupBehaviour::Hide);
}

void UIPopupBehaviour::OnDisable() {
    UIManager::OnPopupClosed.Remove(this, &UIPopupBehaviour::Hide);
    engine::Debug::Log("PopUpBehaviour is Disabled.");
}

void UIPopupBehaviour::Show() {
    inPool = false;
    if (root) root->SetActive(true);
    if (useAlwaysInit || !isInit) {
        // Set before the event runs, so a Show() called from inside it does not start a second
        // first-time init. With useAlwaysInit false, the first Show() invokes the event and the
        // second only activates the root and raises OnPopupShown.
        isInit = true;
        initEvent.Invoke();
    }
    OnPopupShown.Invoke(this);
}

void UIPopupBehaviour::Hide() {
    // Taken out before it runs: the action may set a new one or hide this popup again.
    std::function<void()> pending = std::move(action);
    // A moved-from std::function has no guaranteed content, so it is emptied explicitly to keep
    // the action to one run.
    action = nullptr;
    if (pending) pending();
    // The action has already run at this point, so it still saw the root active and InPool()
    // false.
    inPool = true;
    if (root) root->SetActive(false);
}

template <PopupType Type, class... Args>
void UIPopupBehaviour::Forward(const char* operation, const Args&... args) {
    // Args is deduced from the call, so the component must implement exactly that signature.
    // InitGoHome() has no arguments and therefore finds IPopupInit<PopupType::GoHome>, which
    // UIHomeCheckPopup implements.
    if (auto* part = FindPopupPart<IPopupInit<Type, Args...>>()) {
        part->Init(args...);
        return;
    }
    engine::Debug::LogError(std::string("UIPopupBehaviour: popup \"") + gameObject()->name +
                            "\" has no component for " + operation);
}

void UIPopupBehaviour::InitBuyCharacterPopup(int characterId) {
    Forward<PopupType::Check>("InitBuyCharacterPopup", characterId);
}
void UIPopupBehaviour::InitSelectAssembly(const CharacterData& data) {
    Forward<PopupType::SelectAssembly>("InitSelectAssembly", data);
}
void UIPopupBehaviour::InitAssemblySkip() {
    Forward<PopupType::AssemblySkip>("InitAssemblySkip");
}
void UIPopupBehaviour::InitGoHome() {
    Forward<PopupType::GoHome>("InitGoHome");
}
void UIPopupBehaviour::InitPickUpParts(const ItemData& data) {
    Forward<PopupType::PickUpParts>("InitPickUpParts", data);
}
void UIPopupBehaviour::InitBuySelectCharacter(int characterId) {
    Forward<PopupType::BuySelectCharacter>("InitBuySelectCharacter", characterId);
}
void UIPopupBehaviour::InitWarning(const std::vector<CharacterPartsCollectionData>& list) {
    Forward<PopupType::Warning>("InitWarning", list);
}
// Shares PopupType::Warning with the overload above; the list's element type alone decides which
// interface is looked up.
void UIPopupBehaviour::InitWarning(const std::vector<CharacterPieceData>& list) {
    Forward<PopupType::Warning>("InitWarning", list);
}
void UIPopupBehaviour::InitBuyMarkPopUp(const ObstacleData& data) {
    Forward<PopupType::BuyMark>("InitBuyMarkPopUp", data);
}
void UIPopupBehaviour::InitBuySkillPopUp(const CharacterSkillData& data) {
    Forward<PopupType::BuySkill>("InitBuySkillPopUp", data);
}
void UIPopupBehaviour::InitBuyPartPopUp(const CharacterPieceData& data) {
    Forward<PopupType::BuyParts>("InitBuyPartPopUp", data);
}
void UIPopupBehaviour::InitBuyTransformPopUp(int transformId) {
    Forward<PopupType::BuyTransform>("InitBuyTransformPopUp", transformId);
}
void UIPopupBehaviour::InitUnlockTransformPopup(int characterId) {
    Forward<PopupType::UnlockCharacterTransform>("InitUnlockTransformPopup", characterId);
}
void UIPopupBehaviour::InitUnlockMarkPopUp(const ObstacleData& data) {
    Forward<PopupType::UnlockMark>("InitUnlockMarkPopUp", data);
}
void UIPopupBehaviour::InitUnlockSkillPopUp(const CharacterSkillData& data) {
    if (auto* part = FindPopupPart<IPopupStore<PopupType::UnlockCharacterSkill, CharacterSkillData>>()) {
        // This Init() takes no argument, so the record has to be stored before it runs.
        part->Store(data);
        part->Init();
        return;
    }
    engine::Debug::LogError("UIPopupBehaviour: popup \"" + gameObject()->name +
                            "\" has no component for InitUnlockSkillPopUp");
}
