// The "go home?" popup: its confirm button returns to the select scene from the select, assembly
// and play scenes, and does nothing elsewhere.
#pragma once

#include "engine/core/Behaviour.h"
#include "game/flow/UiWidgets.h"
#include "game/ui/PopupContracts.h"

class UIHomeCheckPopup : public engine::Behaviour, public IPopupInit<PopupType::GoHome> {
public:
    engine::Ref<widgets::Text> infoText;
    engine::Ref<widgets::Button> conformButton;

    void Init() override;
    void SetButton();

    void Fields(engine::FieldVisitor& v) override;
    static void Methods(engine::MethodTable& t);
};
