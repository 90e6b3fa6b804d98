// Icons by name from a sprite atlas.
#include "game/ui/UIIcon.h"

#include "engine/core/Debug.h"
#include "game/flow/AddressableManager.h"

// Looks up iconName in the atlas and hands the sprite to the image; SetAtlasFromCommon only
// supplies the atlas, so SetIcon has to run after it before the image changes.
void UIIcon::Fields(engine::FieldVisitor& v) {
    MARVASK_FIELD(v, iconImage);
    MARVASK_FIELD(v, useNativeSize);
    MARVASK_FIELD(v, iconName);
}

void UIIcon::SetIcon() {
    if (!iconImage) return;
    std::shared_ptr<engine::Sprite> sprite = spriteAtlas ? spriteAtlas->GetSprite(iconName) : nullptr;
    // Without an atlas the image loses its sprite and nothing is logged.
    if (!sprite && spriteAtlas)
        engine::Debug::Log("UIIcon: the atlas " + spriteAtlas->name + " has no sprite " + iconName);
    iconImage->sprite = sprite;
    if (useNativeSize) iconImage->SetNativeSize();
}

void UIIcon::SetAtlasFromCommon(const std::string& atlasName) {
    if (spriteAtlas) return;
    if (AddressableManager* assets = AddressableManager::Instance)
        spriteAtlas = assets->GetAssetByKey<engine::SpriteAtlas>(atlasName);
}
