// PuzzleScroll: the tray toggle: shows the tray, or hides it behind a small object that reopens it.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Toggle.h"

class PuzzleScroll : public engine::Behaviour {
public:
    engine::Ref<engine::UI::Toggle> toggle;
    engine::Ref<engine::GameObject> scrollView;
    // The small object that reopens the tray.
    engine::Ref<engine::GameObject> openObject;

    void Fields(engine::FieldVisitor& v) override;
    static void Methods(engine::MethodTable& t);

    void MapStart();
    void ToggleScroll();
};
