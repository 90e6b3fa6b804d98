// A robot cell of the collections view: the robot's picture, bright when its collection item is
// owned and faint when not, its name, and a tap that opens the move-to-robot popup.
#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/data/DataRecords.h"

class CharacterCollectionConverter : public engine::Behaviour {
public:
    static constexpr float kOwnedAlpha = 1.0f;
    static constexpr float kMissingAlpha = 0.2f;

    engine::Ref<engine::UI::Text> nameText;
    // Taken from its own object at creation.
    engine::Ref<engine::RectTransform> rectTransform;
    engine::Ref<engine::UI::Image> image;
    engine::Ref<engine::UI::Button> button;
    CharacterData characterData;

    void Fields(engine::FieldVisitor& v) override;
    void Awake() override;
    // Follows its robot's collection item while shown.
    void OnEnable() override;
    void OnDisable() override;

    void Init(std::shared_ptr<engine::Sprite> sprite, const CharacterData& row);
    void ClickEvent();

    engine::UI::Image* picture() const { return picture_.get(); }

private:
    void ApplyOwnership();
    void HandlerCollectionChanged(int itemId);

    engine::Ref<engine::UI::Image> picture_;
};
