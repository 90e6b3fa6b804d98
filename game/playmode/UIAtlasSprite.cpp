// UIAtlasSprite: a document-named atlas sprite on an image.
#include "game/playmode/UIAtlasSprite.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/render/RenderAssets.h"

// Looks a sprite up by name once, on Awake, and puts it on an image, taking the one on its own
// object when none is set. With no image or an empty name it changes nothing.
void UIAtlasSprite::Fields(engine::FieldVisitor& v) {
    Behaviour::Fields(v);
    MARVASK_FIELD(v, spriteName);
    MARVASK_FIELD(v, image);
}

void UIAtlasSprite::Awake() {
    if (!image) image = GetComponent<engine::UI::Image>();
    if (!image || spriteName.empty()) return;
    image->sprite = engine::RenderAssets::FindSprite(spriteName);
    if (!image->sprite) engine::Debug::LogError("UIAtlasSprite: no sprite \"" + spriteName + "\" on " + gameObject()->name);
}
