// Image: draws a sprite (whole, nine-sliced or filled) tinted by its colour, or a plain colour
// without a sprite. RawImage draws a texture, e.g. a camera's render texture.
#pragma once

#include <memory>

#include "engine/ui/Graphic.h"

namespace engine {
class Sprite;
class Texture;
}  // namespace engine

namespace engine::UI {

class Image : public Graphic {
public:
    enum class Type { Simple = 0, Sliced = 1, Filled = 3 };
    enum class FillMethod { Horizontal = 0, Vertical = 1 };

    std::shared_ptr<Sprite> sprite;
    // Drawn instead of `sprite` while set (a button's pressed sprite).
    std::shared_ptr<Sprite> overrideSprite;
    const std::shared_ptr<Sprite>& activeSprite() const { return overrideSprite ? overrideSprite : sprite; }
    Type type = Type::Simple;
    // Simple: keep the sprite's aspect inside the rectangle.
    bool preserveAspect = false;
    // Sliced: draw the middle part.
    bool fillCenter = true;
    // Filled: the drawn share (0..1) from the origin side.
    FillMethod fillMethod = FillMethod::Horizontal;
    float fillAmount = 1.0f;
    int fillOrigin = 0;  // 0 left / bottom, 1 right / top
    // Canvas units per sprite pixel are referencePixelsPerUnit / sprite pixels per unit; with the
    // default 100 / 100 a sprite pixel is a canvas unit.
    float pixelsPerUnitMultiplier = 1.0f;

    void Fields(FieldVisitor& v) override;
    // Sizes the rectangle to the sprite's pixel size.
    void SetNativeSize();
    void PopulateMesh(UiMeshBuilder& builder) override;
    Vector2 PreferredSize() override;
};

class RawImage : public Graphic {
public:
    std::shared_ptr<Texture> texture;
    // The part of the texture shown, in normalised coordinates (x, y, width, height).
    Rect uvRect{0, 0, 1, 1};

    void Fields(FieldVisitor& v) override;
    void SetNativeSize();
    void PopulateMesh(UiMeshBuilder& builder) override;
};

}  // namespace engine::UI
