// RewardSprite: the sprite look-up in the loaded assets.
#include "game/rewards/RewardSprite.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "game/flow/AddressableManager.h"

// Looks up a sprite by atlas and sprite name and puts it on the UI image or sprite renderer of the
// same object. The names come from the stored fields, which Awake passes on, or from a caller of
// Show. A failed look-up is logged and not tried again, so the atlas has to be available when Show
// runs.
void RewardSprite::Fields(engine::FieldVisitor& v) {
    Behaviour::Fields(v);
    MARVASK_FIELD(v, atlasName);
    MARVASK_FIELD(v, spriteName);
    MARVASK_FIELD(v, useNativeSize);
}

void RewardSprite::Awake() {
    if (!atlasName.empty() && !spriteName.empty()) Show(atlasName, spriteName);
}

void RewardSprite::Show(const std::string& atlas, const std::string& sprite) {
    // Stored before the look-up, so the fields hold the last request even if it fails.
    atlasName = atlas;
    spriteName = sprite;
    AddressableManager* assets = AddressableManager::Instance.get();
    std::shared_ptr<engine::SpriteAtlas> loaded = assets ? assets->GetAssetByKey<engine::SpriteAtlas>(atlas) : nullptr;
    std::shared_ptr<engine::Sprite> picture = loaded ? loaded->GetSprite(sprite) : nullptr;
    if (!picture) {
        engine::Debug::Log("RewardSprite: no sprite \"" + sprite + "\" in a loaded atlas \"" + atlas + "\"");
        return;
    }
    if (auto* image = GetComponent<engine::UI::Image>()) {
        image->sprite = picture;
        // Must follow the assignment, as the size comes from the image's sprite.
        if (useNativeSize) image->SetNativeSize();
    }
    if (auto* renderer = GetComponent<engine::SpriteRenderer>()) renderer->sprite = picture;
}
