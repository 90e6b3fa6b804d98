// marvask_guidepictures: draws the pictures of the spoken prompts and hints into one atlas, "Guide":
// the pointing hand of the idle hints (finger up; its pivot is the fingertip) and the speaker
// button of the popups.
#include <cstdio>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "Canvas.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

using engine::Color;
using engine::Image;
using robots::Canvas;
using robots::Sdf;
using robots::Vec2;

namespace {

// Draws two pictures from distance shapes, packs them into one atlas and writes it as a PNG with a
// JSON description. Hand and SpeakerButton fill a Canvas from back to front, so the order of the
// Fill calls decides what covers what. Grow widens a shape by lowering its distance: with 5, a
// point 3 outside the edge ends up 2 inside. The main function adds the pivots, which must match
// the drawn coordinates.
Sdf Grow(Sdf shape, float by) {
    return [shape, by](Vec2 p) { return shape(p) - by; };
}

constexpr int kHandWidth = 128, kHandHeight = 168;
// The finger ends at 118 + 34 = 152 and its outline at 157, so this point lies just inside the
// ink. If the finger moves, this value and the 58 in the pivot have to move with it.
constexpr float kFingerTop = 156;  // the fingertip's outline, where the hand points from

Image Hand() {
    Canvas c(kHandWidth, kHandHeight);
    Sdf finger = robots::RoundRect(Vec2(58, 118), Vec2(14, 34), 14);
    Sdf fist = robots::RoundRect(Vec2(66, 60), Vec2(40, 36), 22);
    Sdf thumb = robots::RoundRect(Vec2(30, 74), Vec2(12, 24), 12, -30);
    // Joining the parts before they are outlined gives one silhouette, with no ink line where
    // finger, fist and thumb overlap.
    Sdf hand = robots::Union(robots::Union(finger, fist), thumb);
    Sdf cuff = robots::RoundRect(Vec2(66, 18), Vec2(36, 12), 8);
    Color ink(0.32f, 0.2f, 0.14f, 1);
    c.Fill(robots::Offset(Grow(robots::Union(hand, cuff), 5), Vec2(3, -4)), Color(0, 0, 0, 0.25f));
    // The ink fills the whole grown shape. The skin and cuff colours then cover all but the outer
    // 5 units, which remain as the outline.
    c.Fill(Grow(robots::Union(hand, cuff), 5), ink);
    c.Fill(hand, Color(1.0f, 0.86f, 0.72f, 1));
    // The cuff overlaps the bottom of the fist, so it has to be filled after the hand to lie on
    // top.
    c.Fill(cuff, Color(0.25f, 0.55f, 0.95f, 1));
    // The folded fingers' creases and the nail.
    for (float y : {48.0f, 68.0f}) c.Fill(robots::Segment(Vec2(84, y), Vec2(104, y), 3), ink);
    c.Fill(robots::RoundRect(Vec2(58, 140), Vec2(8, 7), 5), Color(1, 0.95f, 0.9f, 1));
    return c.image();
}

Image SpeakerButton(int size) {
    Canvas c(size, size);
    float s = static_cast<float>(size);
    Vec2 o(s * 0.5f, s * 0.5f);
    // Radius 0.48 plus the shift of 0.02 makes exactly half the size, so the shadow just touches
    // the picture's edge without being cut off.
    c.Fill(robots::Circle(o + Vec2(0, -s * 0.02f), s * 0.48f), Color(0.1f, 0.1f, 0.3f, 0.3f));
    c.Fill(robots::Circle(o, s * 0.47f), Color(1, 1, 1, 1));
    // Smaller than the white disc by 0.06 of the size, which leaves a white ring: 9.6 pixels at
    // size 160.
    c.Fill(robots::Circle(o, s * 0.41f), Color(1.0f, 0.55f, 0.15f, 1));
    Color ink(1, 1, 1, 1);
    // The symbol is laid out on a 128-unit grid. At size 160 one unit is 1.25 pixels, so an offset
    // of 30 becomes 37.5.
    float u = s / 128.0f;
    c.Fill(robots::RoundRect(o + Vec2(-30 * u, 0), Vec2(10 * u, 14 * u), 3 * u), ink);
    // The cone starts at -22 while the box reaches to -20, so the two overlap and show no gap.
    c.Fill(robots::Polygon({o + Vec2(-22 * u, -14 * u), o + Vec2(2 * u, -34 * u), o + Vec2(2 * u, 34 * u),
                            o + Vec2(-22 * u, 14 * u)}),
           ink);
    for (float r : {18.0f, 34.0f}) c.Fill(robots::Arc(o + Vec2(4 * u, 0), r * u, -45, 45, 8 * u), ink);
    return c.image();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::printf("usage: marvask_guidepictures SPRITES_FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    std::vector<engine::SpriteAtlas::Source> sources;
    // Pivots are fractions of the picture, here 58/128 and 156/168, or about 0.45 and 0.93.
    sources.push_back({"Hand", Hand(), {58.0f / kHandWidth, kFingerTop / kHandHeight}});
    sources.push_back({"Speaker", SpeakerButton(160), {0.5f, 0.5f}});
    auto atlas = engine::SpriteAtlas::Pack("Guide", std::move(sources), 2);
    nlohmann::json sprites = nlohmann::json::array();
    // The rectangles are read back from the atlas because the packing decides where each picture
    // lies.
    for (const auto& sprite : atlas->GetSprites()) {
        engine::Rect r = sprite->rect();
        sprites.push_back({{"name", sprite->name},
                           {"rect", {static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.width),
                                     static_cast<int>(r.height)}},
                           {"pivot", {sprite->pivot().x, sprite->pivot().y}}});
    }
    std::string error;
    // The picture is written first, so a failure here leaves the JSON that refers to it unwritten.
    if (!atlas->texture()->image().WritePNG(folder + "/Guide.png", &error)) {
        std::fprintf(stderr, "marvask_guidepictures: %s\n", error.c_str());
        return 1;
    }
    std::ofstream out(folder + "/Guide.json");
    out << nlohmann::json{{"name", "Guide"}, {"texture", "Guide.png"}, {"pixelsPerUnit", 100}, {"sprites", sprites}}
               .dump(2)
        << "\n";
    // A file that could not be opened leaves the stream in a failed state, which becomes exit code
    // 1.
    return out ? 0 : 1;
}
