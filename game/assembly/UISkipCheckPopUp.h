// The assembly skip popup: its confirm button raises CharacterCheckTriggerDownEvent (the placement
// check completes the robot) and closes the popup.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "game/flow/UiWidgets.h"
#include "game/ui/PopupContracts.h"

class UISkipCheckPopUp : public engine::Behaviour, public IPopupInit<PopupType::AssemblySkip> {
public:
    // Raised by a confirmed skip; the placement check subscribes while it is enabled.
    static inline engine::Event<void()> CharacterCheckTriggerDownEvent;

    engine::Ref<widgets::Text> infotext;
    engine::Ref<widgets::Button> conformButton;

    void Init() override;
    void AssemblySkip();

    void Fields(engine::FieldVisitor& v) override;
    static void Methods(engine::MethodTable& t);
};
