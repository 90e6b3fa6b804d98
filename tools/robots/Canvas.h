// A small 2D painter for the generated pictures (buttons, pictograms, lock, eye textures,
// outlines): shapes given as signed distances in pixels, painted with anti-aliased coverage over
// straight-alpha RGBA images (row 0 at the bottom, as engine::Image keeps them).
#pragma once

#include <functional>
#include <vector>

#include "engine/math/Math.h"
#include "engine/render/Image.h"

namespace robots {

using Vec2 = engine::Vector2;
// Signed distance in pixels: negative inside.
using Sdf = std::function<float(Vec2)>;

Sdf Circle(Vec2 centre, float radius);
Sdf Ring(Vec2 centre, float radius, float thickness);
Sdf RoundRect(Vec2 centre, Vec2 half, float radius, float angleDegrees = 0);
Sdf Segment(Vec2 a, Vec2 b, float thickness);
// An arc of a ring from `from` to `to` degrees (counter-clockwise, 0 = +x), with round ends.
Sdf Arc(Vec2 centre, float radius, float fromDegrees, float toDegrees, float thickness);
Sdf Polygon(std::vector<Vec2> points);
Sdf Heart(Vec2 centre, float size);
Sdf Star(Vec2 centre, float outer, float inner, int points, float angleDegrees = 90);
Sdf Union(Sdf a, Sdf b);
Sdf Subtract(Sdf a, Sdf b);
Sdf Intersect(Sdf a, Sdf b);
Sdf Offset(Sdf a, Vec2 by);

class Canvas {
public:
    Canvas(int width, int height);
    explicit Canvas(engine::Image image);
    int width() const { return image_.width; }
    int height() const { return image_.height; }
    // Paints the shape in a colour (its alpha scales the coverage).
    void Fill(const Sdf& shape, engine::Color color);
    // Fill with a vertical gradient from `bottom` to `top` over the shape's rows [y0, y1].
    void FillGradient(const Sdf& shape, engine::Color bottom, engine::Color top, float y0, float y1);
    // Draws another image over this one at (x, y) (its bottom-left corner).
    void Draw(const engine::Image& image, int x, int y, float opacity = 1);
    const engine::Image& image() const { return image_; }
    engine::Image& image() { return image_; }

private:
    void Blend(int x, int y, engine::Color c);
    engine::Image image_;
};

// Straight-alpha "over".
engine::Color Over(engine::Color top, engine::Color bottom);
// `c` moved the share `t` of the way to white (alpha kept).
engine::Color Lighter(engine::Color c, float t);
// A picture with a sticker border: a white rim of `rim` pixels and a soft shadow of `shadow` pixels
// around the opaque parts (the picture must leave that much room at its edges).
engine::Image Sticker(const engine::Image& picture, float rim, float shadow);
// Halves the size, averaging 2x2 blocks (premultiplied, so edges stay clean).
engine::Image Downsample(const engine::Image& image);
// The smallest box around pixels with alpha above a threshold; false when there are none.
bool OpaqueBox(const engine::Image& image, int& x0, int& y0, int& x1, int& y1);
engine::Image Crop(const engine::Image& image, int x, int y, int w, int h);
// Scales (bilinear) to fit inside w x h, centred on a transparent w x h image with `margin` room.
engine::Image FitInto(const engine::Image& image, int w, int h, int margin);

}  // namespace robots
