// Internal: sprite and texture geometry used by Image and RawImage (kept apart so the sprite maths
// sits beside the renderer's Sprite type).
#pragma once

#include "engine/math/Math.h"
#include "engine/ui/UiMesh.h"

namespace engine {

class Sprite;
class Texture;
namespace UI {
class Image;
}

namespace ui_sprites {
// A sprite's size in canvas units (one sprite pixel per unit at the default pixels per unit).
Vector2 PixelSize(const Sprite& sprite);
Vector2 TextureSize(const Texture& texture);
// Simple, sliced or filled quads of the sprite over `rect`.
void AddSpriteQuads(UiMeshBuilder& builder, const Sprite& sprite, Rect rect, Color color,
                    const UI::Image& image);
}  // namespace ui_sprites

}  // namespace engine
