// UIAtlasSprite: shows a named sprite of a content atlas ("Controls/Joystick_Knob") on the image of
// its object, for images whose picture is fixed by their document (the joystick, notice icons).
#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/ui/Image.h"

class UIAtlasSprite : public engine::Behaviour {
public:
    // "<atlas key>/<sprite name>" of an atlas document in a content set's sprites folder
    // (content/controls/sprites/Controls.json, content/playmode/sprites/…).
    std::string spriteName;
    // Taken from the same object when not set.
    engine::Ref<engine::UI::Image> image;

    void Fields(engine::FieldVisitor& v) override;
    // Before the first frame draws, the image shows the sprite (one log line when it is missing).
    void Awake() override;
};
