// A parts cell of the collections view: the picture of one piece of the current robot's parts
// collection, bright when owned.
#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/data/DataRecords.h"

class PartIMGCollectionConverter : public engine::Behaviour {
public:
    // Taken from its own object at creation.
    engine::Ref<engine::RectTransform> rectTransform;
    engine::Ref<engine::UI::Image> image;
    engine::Ref<engine::UI::Image> partsImage;  // made by Init
    CharacterPartsCollectionData characterPartsCollectionData;

    void Awake() override;
    // Follows its piece while shown, besides the view's own refresh (Check).
    void OnEnable() override;
    void OnDisable() override;

    void Init(std::shared_ptr<engine::Sprite> sprite, const CharacterPartsCollectionData& row);
    // Bright (alpha 1) when the piece is owned, faint (0.2) when not.
    void Check();

private:
    void HandlerPartsCollectionChanged(int partsId);
};
