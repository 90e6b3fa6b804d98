// Image and RawImage geometry.
#include "engine/ui/Image.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSprites.h"

namespace engine::UI {

void Image::Fields(FieldVisitor& v) {
    Graphic::Fields(v);
    MARVASK_FIELD(v, type);
    MARVASK_FIELD(v, preserveAspect);
    MARVASK_FIELD(v, fillCenter);
    MARVASK_FIELD(v, fillMethod);
    MARVASK_FIELD(v, fillAmount);
    MARVASK_FIELD(v, fillOrigin);
    MARVASK_FIELD(v, pixelsPerUnitMultiplier);
}

Vector2 Image::PreferredSize() {
    const auto& s = activeSprite();
    // Negative values make PreferredSizeOf keep the rectangle's own size when there is no sprite.
    if (!s) return {-1, -1};
    return ui_sprites::PixelSize(*s);
}

void Image::SetNativeSize() {
    RectTransform* rt = rectTransform();
    const auto& s = activeSprite();
    if (!rt || !s) return;
    Vector2 size = ui_sprites::PixelSize(*s);
    // With both anchors at one point, sizeDelta is the size itself rather than an addition to the
    // stretched span.
    rt->anchorMax = rt->anchorMin;
    rt->sizeDelta = size;
}

void Image::PopulateMesh(UiMeshBuilder& builder) {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    Rect r = rt->rect();
    Color c = color * tint;
    const auto& s = activeSprite();
    if (!s) {
        builder.SetPlainColor();
        if (type == Type::Filled) {
            // Without a sprite, filling shrinks the quad itself. For a rectangle at x 0 with width
            // 200 and fillAmount 0.25, the quad is 50 wide and starts at 0, or at 150 when
            // fillOrigin is 1.
            float t = Mathf::Clamp01(fillAmount);
            if (fillMethod == FillMethod::Horizontal) {
                float w = r.width * t;
                r = fillOrigin == 1 ? Rect{r.xMax() - w, r.y, w, r.height} : Rect{r.x, r.y, w, r.height};
            } else {
                float h = r.height * t;
                r = fillOrigin == 1 ? Rect{r.x, r.yMax() - h, r.width, h} : Rect{r.x, r.y, r.width, h};
            }
        }
        builder.AddQuad(r, {0, 0, 1, 1}, c);
        return;
    }
    ui_sprites::AddSpriteQuads(builder, *s, r, c, *this);
}

void RawImage::Fields(FieldVisitor& v) {
    Graphic::Fields(v);
    MARVASK_FIELD(v, uvRect);
}

void RawImage::SetNativeSize() {
    RectTransform* rt = rectTransform();
    if (!rt || !texture) return;
    rt->anchorMax = rt->anchorMin;
    // Only the shown part counts: a 512 x 256 texture with a uvRect 0.5 wide and 1 high gives 256
    // x 256.
    rt->sizeDelta = ui_sprites::TextureSize(*texture) * uvRect.size();
}

void RawImage::PopulateMesh(UiMeshBuilder& builder) {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    builder.SetTexture(texture);
    // uvRect holds a corner and a size while the quad takes two corners, so (0.5, 0, 0.5, 1) is
    // passed as (0.5, 0, 1, 1).
    builder.AddQuad(rt->rect(), {uvRect.xMin(), uvRect.yMin(), uvRect.xMax(), uvRect.yMax()}, color * tint);
}

}  // namespace engine::UI
