// A table of button actions: at creation each listed button's code listeners are replaced by one
// that runs the entry's own event (bound in the scene).
#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

struct UICanvasButtonEvent {
    engine::Ref<engine::UI::Button> button;
    engine::UiEvent<> onClick;

    void Fields(engine::FieldVisitor& v) {
        MARVASK_FIELD(v, button);
        MARVASK_FIELD(v, onClick);
    }
};

class UICanvasButtonBehaviour : public engine::Behaviour {
public:
    std::vector<UICanvasButtonEvent> buttonEvents;

    void Fields(engine::FieldVisitor& v) override;
    static void Methods(engine::MethodTable& t);
    void Awake() override;

    // Runs the entry's event when it has calls or listeners.
    void Click(const UICanvasButtonEvent& buttonEvent);
    // An authoring aid: one entry per button among the children, in hierarchy order, each with an
    // empty event.
    void CreateButton();
};
