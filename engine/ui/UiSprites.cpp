// Sprite geometry for images.
// FIXME: sprites draw as plain rectangles until the renderer's Sprite type is linked in.
#include "engine/ui/UiSprites.h"

#include "engine/ui/Image.h"

namespace engine::ui_sprites {

Vector2 PixelSize(const Sprite&) { return {-1, -1}; }
Vector2 TextureSize(const Texture&) { return {0, 0}; }

void AddSpriteQuads(UiMeshBuilder& builder, const Sprite&, Rect rect, Color color, const Image&) {
    builder.SetTexture(nullptr);
    builder.AddQuad(rect, {0, 0, 1, 1}, color);
}

}  // namespace engine::ui_sprites
