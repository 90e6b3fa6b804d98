// RewardSprite: shows one sprite of a loaded atlas (by the atlas's and the sprite's names) on its
// object's UI image or sprite renderer, for reward pictures set up in documents.
#pragma once

#include <string>

#include "engine/core/Behaviour.h"

class RewardSprite : public engine::Behaviour {
public:
    std::string atlasName;
    std::string spriteName;
    // A UI image takes the sprite's size.
    bool useNativeSize = false;

    void Fields(engine::FieldVisitor& v) override;
    // Runs when the object first becomes active; an atlas or sprite that is not loaded leaves the
    // picture as it was (logged).
    void Awake() override;
    void Show(const std::string& atlas, const std::string& sprite);
};
