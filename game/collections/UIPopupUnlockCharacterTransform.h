// UIPopupUnlockCharacterTransform: the notice of a newly unlocked dino/car transform; closing it
// transforms the robot at once.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/ui/Text.h"
#include "game/flow/UiWidgets.h"
#include "game/ui/PopupContracts.h"
#include "game/ui/UIIcon.h"

class UIPopupBehaviour;

class UIPopupUnlockCharacterTransform : public engine::Behaviour,
                                        public IPopupInit<PopupType::UnlockCharacterTransform, int> {
public:
    engine::Ref<engine::UI::LocalizedText> congratulateText;
    engine::Ref<UIIcon> icon;
    engine::Ref<engine::UI::Button> conformButton;
    engine::Ref<UIPopupBehaviour> uipopupBehaviour;

    void Fields(engine::FieldVisitor& v) override;
    void Init(int characterId) override;
    void SetUI(int characterId);
    void SetAction();
    // The hide action: the played robot receives the key "Transform".
    void AddAction();
};
