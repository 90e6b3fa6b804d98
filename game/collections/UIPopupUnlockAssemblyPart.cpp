// The part notice's heading and picture.
#include "game/collections/UIPopupUnlockAssemblyPart.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "game/data/DataManager.h"

// Shows an unlocked part's picture, scaled to fit a fixed frame. The piece record must be stored
// before SetUI runs, because SetUI uses its characterId to find the robot's atlas and its
// spriteName to pick the picture.
void UIPopupUnlockAssemblyPart::Fields(engine::FieldVisitor& v) {
    MARVASK_FIELD(v, assemblyPartSettings);
    MARVASK_FIELD(v, congratulateText);
    MARVASK_FIELD(v, partsImage);
    MARVASK_FIELD(v, bgImage);
}

void UIPopupUnlockAssemblyPart::CheckSettings(std::vector<std::string>& problems) const {
    Behaviour::CheckSettings(problems);
    engine::RequireReference(problems, "partsImage", partsImage);
}

void UIPopupUnlockAssemblyPart::Methods(engine::MethodTable& t) {
    t.Add("Init", &UIPopupUnlockAssemblyPart::SetUI);
    t.Add("SetUI", &UIPopupUnlockAssemblyPart::SetUI);
}

void UIPopupUnlockAssemblyPart::SetUI() {
    if (congratulateText) congratulateText->SetTerm("Congratulate");
    CharacterData robot;
    if (DataManager* data = DataManager::Instance.get()) robot = data->GetCharacterDataById(characterPieceData.characterId);
    std::shared_ptr<engine::SpriteAtlas> atlas = assemblyPartSettings.GetAtlas(robot.pieceAtlasName);
    if (!partsImage) return;
    auto* rt = engine::RectTransform::Of(partsImage->gameObject());
    if (!rt) return;
    // The frame is the picture's size in the notice, taken once, before any sprite resizes it.
    if (frame_.x <= 0 || frame_.y <= 0) frame_ = rt->sizeDelta;
    partsImage->sprite = atlas ? atlas->GetSprite(characterPieceData.spriteName) : nullptr;
    partsImage->SetNativeSize();
    engine::Vector2 native = rt->sizeDelta;
    // The smaller ratio fits both sides: a 400x300 picture in a 200x200 frame scales by 0.5 to
    // 200x150. A 50x100 one scales by 2 to 100x200, so small pictures grow. The check above avoids
    // dividing by zero.
    if (native.x > 0 && native.y > 0) rt->sizeDelta = native * std::min(frame_.x / native.x, frame_.y / native.y);
}
