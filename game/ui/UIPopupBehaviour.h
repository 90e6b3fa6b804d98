// The base component of every popup asset: shows and hides the popup's root, runs its init event
// (on the first show, or on every show with useAlwaysInit), runs a one-shot action when hidden, and
// hides with the global close-all while enabled. The Init… forwarders hand a typed argument to the
// popup's own component.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/ui/UiEvent.h"
#include "game/data/DataRecords.h"
#include "game/flow/UiWidgets.h"
#include "game/ui/PopupContracts.h"
#include "game/ui/UIArchitecture.h"

class UIPopupBehaviour : public UIArchitecture {
public:
    engine::Ref<engine::GameObject> root;
    bool useAlwaysInit = false;
    engine::UiEvent<> initEvent;
    // Runs once, on the next hide, whichever control or event hides the popup.
    std::function<void()> action;

    bool InPool() const { return inPool; }
    bool IsInit() const { return isInit; }

    void Show();
    void Hide();
    // Raised by every Show() once the popup is shown and its init event has run (a "show, then
    // initialise" popup gets its data right after, in the same call).
    static inline engine::Event<void(UIPopupBehaviour*)> OnPopupShown;

    // --- show, then initialise: forwarded to the popup's own component ---
    void InitBuyCharacterPopup(int characterId);
    void InitSelectAssembly(const CharacterData& data);
    void InitAssemblySkip();
    void InitGoHome();
    void InitPickUpParts(const ItemData& data);
    void InitBuySelectCharacter(int characterId);
    void InitWarning(const std::vector<CharacterPartsCollectionData>& list);
    void InitWarning(const std::vector<CharacterPieceData>& list);
    void InitBuyMarkPopUp(const ObstacleData& data);
    void InitBuySkillPopUp(const CharacterSkillData& data);
    void InitBuyPartPopUp(const CharacterPieceData& data);
    void InitBuyTransformPopUp(int transformId);
    void InitUnlockTransformPopup(int characterId);
    void InitUnlockMarkPopUp(const ObstacleData& data);
    // Stores the record in the skill unlock popup and runs its Init().
    void InitUnlockSkillPopUp(const CharacterSkillData& data);

    // The first component of this popup (itself or below, shown or not) that offers T.
    template <class T>
    T* FindPopupPart() const {
        for (engine::Component* c : GetComponentsInChildren<engine::Component>(true))
            if (auto* part = dynamic_cast<T*>(c)) return part;
        return nullptr;
    }

    void Fields(engine::FieldVisitor& v) override;
    // A popup needs its root: without it nothing shows, and a child has no way on.
    void CheckSettings(std::vector<std::string>& problems) const override;
    static void Methods(engine::MethodTable& t);
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PopupManager;
    template <PopupType Type, class... Args>
    void Forward(const char* operation, const Args&... args);

    bool inPool = false;
    bool isInit = false;
};
