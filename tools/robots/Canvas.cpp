// The 2D painter of the generated pictures.
#include "Canvas.h"

#include <algorithm>
#include <cmath>

namespace robots {

using engine::Color;
using engine::Image;

namespace {
float Len(Vec2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }
// Turns counter-clockwise for positive degrees, with y up: (1, 0) by 90 becomes (0, 1).
Vec2 Rotate(Vec2 v, float degrees) {
    float a = degrees * engine::Mathf::Deg2Rad, c = std::cos(a), s = std::sin(a);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}
}  // namespace

// The shape is captured by value, so the returned function can outlive the arguments it was made
// from. The other shape makers do the same.
Sdf Circle(Vec2 c, float r) {
    return [=](Vec2 p) { return Len(p - c) - r; };
}
Sdf Ring(Vec2 c, float r, float t) {
    // The thickness is split evenly around the radius: r = 10 and t = 4 cover the distances 8 to
    // 12.
    return [=](Vec2 p) { return std::fabs(Len(p - c) - r) - t * 0.5f; };
}
Sdf RoundRect(Vec2 c, Vec2 half, float r, float angle) {
    return [=](Vec2 p) {
        // Turning the point back by the angle lets the rest treat the box as upright.
        Vec2 q = Rotate(p - c, -angle);
        // `half` includes the rounded corners: the box is shrunk by r here and grown by r in the
        // result. With half (10, 5) and r = 2, the point (10, 0) gives d = (2, -3), then 2 + 0 - 2
        // = 0, which is on the edge.
        Vec2 d = Vec2(std::fabs(q.x), std::fabs(q.y)) - half + Vec2(r, r);
        Vec2 outside(std::max(d.x, 0.0f), std::max(d.y, 0.0f));
        return Len(outside) + std::min(std::max(d.x, d.y), 0.0f) - r;
    };
}
Sdf Segment(Vec2 a, Vec2 b, float t) {
    return [=](Vec2 p) {
        Vec2 pa = p - a, ba = b - a;
        // h is the share of the way from a to b nearest to p. Clamping it to 0..1 gives the round
        // ends, and the lower bound on the divisor turns a segment with a == b into a dot instead
        // of dividing by zero.
        float h = std::clamp((pa.x * ba.x + pa.y * ba.y) / std::max(1e-6f, ba.x * ba.x + ba.y * ba.y), 0.0f, 1.0f);
        return Len(pa - ba * h) - t * 0.5f;
    };
}
Sdf Arc(Vec2 c, float r, float from, float to, float t) {
    return [=](Vec2 p) {
        Vec2 d = p - c;
        float a = std::atan2(d.y, d.x) * engine::Mathf::Rad2Deg;
        float span = to - from;
        // Measures the angle onwards from `from`, wrapped into 0..360; the added 720 keeps fmod's
        // input positive. For an arc from 200 to 340, straight down is -90 by atan2, so -90 - 200
        // + 720 = 430 wraps to 70, which is within the span of 140.
        float rel = std::fmod(a - from + 720.0f, 360.0f);
        if (rel <= span) return std::fabs(Len(d) - r) - t * 0.5f;
        // Outside the span the nearest part of the arc is one of its two end points, which makes
        // the round ends.
        Vec2 e0 = c + Vec2(std::cos(from * engine::Mathf::Deg2Rad), std::sin(from * engine::Mathf::Deg2Rad)) * r;
        Vec2 e1 = c + Vec2(std::cos(to * engine::Mathf::Deg2Rad), std::sin(to * engine::Mathf::Deg2Rad)) * r;
        return std::min(Len(p - e0), Len(p - e1)) - t * 0.5f;
    };
}
Sdf Polygon(std::vector<Vec2> v) {
    return [v](Vec2 p) {
        float d = 1e9f;
        bool inside = false;
        // j trails i by one and starts at the last point, so the closing edge is covered without
        // repeating the first point.
        for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
            Vec2 e = v[j] - v[i], w = p - v[i];
            float h = std::clamp((w.x * e.x + w.y * e.y) / std::max(1e-6f, e.x * e.x + e.y * e.y), 0.0f, 1.0f);
            d = std::min(d, Len(w - e * h));
            // Flips once for each edge crossed by a ray going to +x, so an odd count means inside
            // and the winding order does not matter. The first test is false for a level edge,
            // which keeps the division by the y difference away from zero.
            if (((v[i].y > p.y) != (v[j].y > p.y)) && (p.x < (v[j].x - v[i].x) * (p.y - v[i].y) / (v[j].y - v[i].y) + v[i].x))
                inside = !inside;
        }
        return inside ? -d : d;
    };
}
Sdf Heart(Vec2 c, float s) {
    // With s = 100 around the origin, the lobes are circles of radius 30 at (-25, 10) and (25,
    // 10), and the triangle runs from y = 2 down to its tip at (0, -55).
    Sdf left = Circle(c + Vec2(-0.25f * s, 0.1f * s), 0.3f * s);
    Sdf right = Circle(c + Vec2(0.25f * s, 0.1f * s), 0.3f * s);
    Sdf tip = Polygon({c + Vec2(-0.53f * s, 0.02f * s), c + Vec2(0.53f * s, 0.02f * s), c + Vec2(0, -0.55f * s)});
    return Union(Union(left, right), tip);
}
Sdf Star(Vec2 c, float outer, float inner, int n, float angle) {
    std::vector<Vec2> pts;
    for (int i = 0; i < n * 2; ++i) {
        float r = i % 2 == 0 ? outer : inner;
        // Steps half a point at a time, tips on even i and notches on odd i. Five points make ten
        // corners 36 degrees apart, the first tip at `angle`.
        float a = (angle + 180.0f * i / n) * engine::Mathf::Deg2Rad;
        pts.push_back(c + Vec2(std::cos(a), std::sin(a)) * r);
    }
    return Polygon(pts);
}
Sdf Union(Sdf a, Sdf b) {
    return [=](Vec2 p) { return std::min(a(p), b(p)); };
}
Sdf Subtract(Sdf a, Sdf b) {
    // Negating a distance swaps inside and outside, so this keeps what lies in a and not in b.
    return [=](Vec2 p) { return std::max(a(p), -b(p)); };
}
Sdf Intersect(Sdf a, Sdf b) {
    return [=](Vec2 p) { return std::max(a(p), b(p)); };
}
Sdf Offset(Sdf a, Vec2 by) {
    // Moving the shape by `by` means asking the unmoved shape about the point moved back.
    return [=](Vec2 p) { return a(p - by); };
}

Color Lighter(Color c, float t) { return Color(c.r + (1 - c.r) * t, c.g + (1 - c.g) * t, c.b + (1 - c.b) * t, c.a); }

Color Over(Color top, Color bottom) {
    float a = top.a + bottom.a * (1 - top.a);
    // Two clear colours would otherwise divide zero by zero.
    if (a <= 1e-6f) return Color(0);
    Color c = (top * top.a + bottom * bottom.a * (1 - top.a)) / a;
    // The sum above only settles the colour; alpha is set from `a` afterwards. Half-clear white
    // over solid black gives grey 0.5 with alpha 1.
    c.a = a;
    return c;
}

Canvas::Canvas(int w, int h) : image_(w, h, engine::Colors::clear) {}
Canvas::Canvas(Image image) : image_(std::move(image)) {}

void Canvas::Blend(int x, int y, Color c) { image_.SetPixel(x, y, Over(c, image_.GetPixel(x, y))); }

void Canvas::Fill(const Sdf& shape, Color color) {
    for (int y = 0; y < height(); ++y)
        for (int x = 0; x < width(); ++x) {
            float d = shape(Vec2(x + 0.5f, y + 0.5f));
            // Distance is taken at the pixel's centre and turned into coverage over one pixel:
            // -0.5 is fully covered, 0 is half and 0.5 is none.
            float cover = std::clamp(0.5f - d, 0.0f, 1.0f);
            if (cover <= 0) continue;
            Color c = color;
            c.a *= cover;
            Blend(x, y, c);
        }
}

void Canvas::FillGradient(const Sdf& shape, Color bottom, Color top, float y0, float y1) {
    for (int y = 0; y < height(); ++y) {
        // t belongs to the row's centre: with y0 = 10 and y1 = 20, row 10 gets 0.05 and row 19
        // gets 0.95. The divisor is held at 1 or more, so y0 == y1 does not divide by zero.
        float t = std::clamp((y + 0.5f - y0) / std::max(1.0f, y1 - y0), 0.0f, 1.0f);
        Color colour = bottom + (top - bottom) * t;
        for (int x = 0; x < width(); ++x) {
            float cover = std::clamp(0.5f - shape(Vec2(x + 0.5f, y + 0.5f)), 0.0f, 1.0f);
            if (cover <= 0) continue;
            Color c = colour;
            c.a *= cover;
            Blend(x, y, c);
        }
    }
}

void Canvas::Draw(const Image& img, int ox, int oy, float opacity) {
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            Color c = img.GetPixel(x, y);
            c.a *= opacity;
            if (c.a > 0) Blend(ox + x, oy + y, c);
        }
}

Image Sticker(const Image& picture, float rim, float shadow) {
    int w = picture.width, h = picture.height;
    // The rim and shadow fade out by rim + shadow, so a wider search would change nothing. A rim
    // of 4 and a shadow of 6 search 11 pixels each way; the work per pixel grows with the square
    // of this.
    int reach = static_cast<int>(std::ceil(rim + shadow)) + 1;
    // Distance from each pixel to the nearest opaque pixel (within `reach`).
    std::vector<float> dist(static_cast<size_t>(w) * h, 1e9f);
    std::vector<Vec2> solid;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (picture.GetPixel(x, y).a > 0.5f) solid.push_back(Vec2(x, y));
    std::vector<uint8_t> isSolid(static_cast<size_t>(w) * h, 0);
    for (Vec2 s : solid) isSolid[static_cast<size_t>(s.y) * w + static_cast<size_t>(s.x)] = 1;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Kept squared until the search ends, so one square root per pixel is enough. With
            // nothing solid in reach it stays huge, and both rim and shadow come out as zero.
            float best = 1e9f;
            for (int dy = -reach; dy <= reach; ++dy) {
                int yy = y + dy;
                if (yy < 0 || yy >= h) continue;
                for (int dx = -reach; dx <= reach; ++dx) {
                    int xx = x + dx;
                    if (xx < 0 || xx >= w || !isSolid[static_cast<size_t>(yy) * w + xx]) continue;
                    best = std::min(best, static_cast<float>(dx * dx + dy * dy));
                }
            }
            dist[static_cast<size_t>(y) * w + x] = std::sqrt(best);
        }
    Image out(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float d = dist[static_cast<size_t>(y) * w + x];
            Color base(0);
            // Soft shadow beyond the rim, offset a little downwards.
            float ds = y + 2 < h ? dist[static_cast<size_t>(y + 2) * w + x] : d;
            float sh = std::clamp(1.0f - (ds - rim) / shadow, 0.0f, 1.0f);
            base = Color(0.1f, 0.12f, 0.25f, 0.35f * sh * sh);
            // With a rim of 4, a distance of 3.5 is fully white, 4 is half and 4.5 is clear. It is
            // also white under the picture, so its soft edges blend into the rim and not into the
            // shadow.
            float rimCover = std::clamp(rim + 0.5f - d, 0.0f, 1.0f);
            base = Over(Color(1, 1, 1, rimCover), base);
            out.SetPixel(x, y, Over(picture.GetPixel(x, y), base));
        }
    return out;
}

Image Downsample(const Image& img) {
    Image out(img.width / 2, img.height / 2);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) {
            Color sum(0);
            for (int k = 0; k < 4; ++k) {
                Color c = img.GetPixel(x * 2 + (k & 1), y * 2 + (k >> 1));
                // Weighting by alpha keeps clear pixels from darkening the colour: one solid red
                // and three clear pixels give pure red with alpha 0.25.
                sum += Color(c.r * c.a, c.g * c.a, c.b * c.a, c.a);
            }
            sum /= 4.0f;
            Color c = sum.a > 1e-6f ? Color(sum.r / sum.a, sum.g / sum.a, sum.b / sum.a, sum.a) : Color(0);
            out.SetPixel(x, y, c);
        }
    return out;
}

bool OpaqueBox(const Image& img, int& x0, int& y0, int& x1, int& y1) {
    // Starts as an inside-out box, so the first pixel found sets all four sides. The far sides are
    // inclusive: the width is x1 - x0 + 1.
    x0 = img.width;
    y0 = img.height;
    x1 = -1;
    y1 = -1;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x)
            if (img.GetPixel(x, y).a > 0.02f) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
    return x1 >= x0;
}

Image Crop(const Image& img, int ox, int oy, int w, int h) {
    Image out(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) out.SetPixel(x, y, img.GetPixel(ox + x, oy + y));
    return out;
}

Image FitInto(const Image& img, int w, int h, int margin) {
    Image out(w, h);
    // The smaller ratio makes both sides fit. A 200 x 100 picture into 100 x 100 with margin 10
    // takes 0.4, is 80 x 40 large and starts at (10, 30).
    float scale = std::min((w - 2.0f * margin) / img.width, (h - 2.0f * margin) / img.height);
    float sw = img.width * scale, sh = img.height * scale;
    float ox = (w - sw) * 0.5f, oy = (h - sh) * 0.5f;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Works backwards from the target pixel's centre to a place in the source, where whole
            // numbers are pixel centres.
            float u = (x + 0.5f - ox) / scale - 0.5f, v = (y + 0.5f - oy) / scale - 0.5f;
            if (u < -0.5f || v < -0.5f || u > img.width - 0.5f || v > img.height - 0.5f) continue;
            int x0 = static_cast<int>(std::floor(u)), y0 = static_cast<int>(std::floor(v));
            float fx = u - x0, fy = v - y0;
            Color acc(0);
            for (int k = 0; k < 4; ++k) {
                int xx = x0 + (k & 1), yy = y0 + (k >> 1);
                float wgt = ((k & 1) ? fx : 1 - fx) * ((k >> 1) ? fy : 1 - fy);
                // Near the border one neighbour falls just outside the source; clamping repeats
                // the edge pixel there.
                Color c = img.GetPixel(std::clamp(xx, 0, img.width - 1), std::clamp(yy, 0, img.height - 1));
                acc += Color(c.r * c.a, c.g * c.a, c.b * c.a, c.a) * wgt;
            }
            out.SetPixel(x, y, acc.a > 1e-6f ? Color(acc.r / acc.a, acc.g / acc.a, acc.b / acc.a, acc.a) : Color(0));
        }
    return out;
}

}  // namespace robots
