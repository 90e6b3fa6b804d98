// UIButton: the game's button. It plays its own pressed sound when clicked and its rollover sound
// when a hovering mouse enters it; lifting a finger never sounds a rollover.
#pragma once

#include "engine/ui/Selectable.h"
#include "game/sound/ButtonSounds.h"

class UIButton : public engine::UI::Button {
public:
    // Taken from its own object at creation.
    engine::Ref<ButtonSounds> buttonSounds;
    bool pointerWasUp = false;

    void Awake() override;
    void Fields(engine::FieldVisitor& v) override;

    void OnPointerClick(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;
    void OnPointerEnter(engine::PointerEventData& eventData) override;
    void OnPointerExit(engine::PointerEventData& eventData) override;
};
