// playscenegen: draws the play scene's own pictures (the mark's ring, glow, pointer, arrow and lock
// badge, a round shape for the wipe, a star for the celebration) and packs them into one sprite
// atlas document, content/playmode/sprites/PlayMarks.{png,json}.
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "Canvas.h"
#include "engine/core/Fields.h"

namespace {

using engine::Color;
using engine::Image;
using robots::Canvas;
using robots::Vec2;

constexpr int kCell = 256;  // every picture is drawn in a square cell of this size

struct Picture {
    std::string name;
    Image image;
};

Color Rgb(float r, float g, float b, float a = 1.0f) { return Color(r, g, b, a); }

// A white disc with a golden rim and a soft shadow: the mark's face, behind the skill icon.
Image Ring() {
    Canvas c(kCell, kCell);
    Vec2 mid(kCell / 2.0f, kCell / 2.0f);
    for (int i = 6; i >= 1; --i) c.Fill(robots::Circle(mid - Vec2(0, 6), 112.0f + i * 2.0f), Rgb(0, 0, 0, 0.05f));
    c.FillGradient(robots::Circle(mid, 112.0f), Rgb(1.0f, 0.62f, 0.1f), Rgb(1.0f, 0.86f, 0.25f), 16, 240);
    c.Fill(robots::Circle(mid, 94.0f), Rgb(1, 1, 1));
    c.Fill(robots::Arc(mid, 103.0f, 100.0f, 170.0f, 7.0f), Rgb(1, 1, 1, 0.75f));
    return c.image();
}

// A soft round glow that fades out to its edge.
Image Glow() {
    Image img(kCell, kCell);
    for (int y = 0; y < kCell; ++y)
        for (int x = 0; x < kCell; ++x) {
            float d = std::hypot(x + 0.5f - kCell / 2.0f, y + 0.5f - kCell / 2.0f) / (kCell / 2.0f);
            float a = d >= 1.0f ? 0.0f : std::pow(1.0f - d, 1.6f);
            img.SetPixel(x, y, Rgb(1.0f, 0.95f, 0.55f, a));
        }
    return img;
}

// The tail under the mark, pointing down at the obstacle.
Image Pointer() {
    Canvas c(kCell, kCell);
    std::vector<Vec2> outer{{40, 230}, {216, 230}, {128, 30}};
    std::vector<Vec2> inner{{72, 214}, {184, 214}, {128, 76}};
    c.Fill(robots::Offset(robots::Polygon(outer), Vec2(0, -6)), Rgb(0, 0, 0, 0.18f));
    c.Fill(robots::Polygon(outer), Rgb(1.0f, 0.72f, 0.15f));
    c.Fill(robots::Polygon(inner), Rgb(1.0f, 0.88f, 0.3f));
    return c.image();
}

// A chunky arrow pointing down (turned in the scene to point where an obstacle lies off screen).
Image Arrow() {
    Canvas c(kCell, kCell);
    auto head = robots::Polygon({{28, 140}, {228, 140}, {128, 20}});
    auto shaft = robots::RoundRect(Vec2(128, 180), Vec2(44, 60), 18);
    auto arrow = robots::Union(head, shaft);
    c.Fill(robots::Offset(arrow, Vec2(0, -6)), Rgb(0, 0, 0, 0.2f));
    c.Fill(arrow, Rgb(1, 1, 1));
    c.Fill(robots::Polygon({{60, 150}, {196, 150}, {128, 56}}), Rgb(1.0f, 0.55f, 0.15f));
    c.Fill(robots::RoundRect(Vec2(128, 182), Vec2(26, 48), 12), Rgb(1.0f, 0.55f, 0.15f));
    return c.image();
}

// A small padlock on a round badge.
Image Lock() {
    Canvas c(kCell, kCell);
    Vec2 mid(kCell / 2.0f, kCell / 2.0f);
    c.Fill(robots::Circle(mid - Vec2(0, 5), 118.0f), Rgb(0, 0, 0, 0.2f));
    c.Fill(robots::Circle(mid, 116.0f), Rgb(0.36f, 0.4f, 0.55f));
    c.Fill(robots::Arc(mid + Vec2(0, 30), 46.0f, 0.0f, 180.0f, 22.0f), Rgb(0.9f, 0.92f, 0.96f));
    c.Fill(robots::RoundRect(mid - Vec2(0, 28), Vec2(70, 56), 18), Rgb(1.0f, 0.78f, 0.2f));
    c.Fill(robots::Circle(mid - Vec2(0, 18), 14.0f), Rgb(0.45f, 0.3f, 0.1f));
    c.Fill(robots::RoundRect(mid - Vec2(0, 44), Vec2(7, 20), 6), Rgb(0.45f, 0.3f, 0.1f));
    return c.image();
}

Image Round() {
    Canvas c(kCell, kCell);
    c.Fill(robots::Circle(Vec2(kCell / 2.0f, kCell / 2.0f), kCell / 2.0f - 2.0f), Rgb(1, 1, 1));
    return c.image();
}

Image StarPicture() {
    Canvas c(kCell, kCell);
    Vec2 mid(kCell / 2.0f, kCell / 2.0f);
    c.Fill(robots::Offset(robots::Star(mid, 118.0f, 54.0f, 5), Vec2(0, -6)), Rgb(0, 0, 0, 0.15f));
    c.FillGradient(robots::Star(mid, 118.0f, 54.0f, 5), Rgb(1.0f, 0.7f, 0.1f), Rgb(1.0f, 0.92f, 0.35f), 10, 246);
    return c.image();
}

}  // namespace

int main(int argc, char** argv) {
    std::string content = "content";
    for (int i = 1; i + 1 < argc; ++i)
        if (std::string(argv[i]) == "--content") content = argv[i + 1];
    std::vector<Picture> pictures{{"Mark_Ring", Ring()},   {"Mark_Glow", Glow()}, {"Mark_Pointer", Pointer()},
                                  {"Mark_Arrow", Arrow()}, {"Mark_Lock", Lock()}, {"Round", Round()},
                                  {"Star", StarPicture()}};
    const int columns = 4;
    const int rows = static_cast<int>((pictures.size() + columns - 1) / columns);
    Canvas sheet(columns * kCell, rows * kCell);
    engine::Json sprites = engine::Json::array();
    for (size_t i = 0; i < pictures.size(); ++i) {
        int x = static_cast<int>(i % columns) * kCell;
        int y = static_cast<int>(i / columns) * kCell;
        sheet.Draw(pictures[i].image, x, y);
        sprites.push_back({{"name", pictures[i].name}, {"rect", {x, y, kCell, kCell}}, {"pivot", {0.5, 0.5}}});
    }
    std::string folder = content + "/playmode/sprites/";
    std::string error;
    if (!sheet.image().WritePNG(folder + "PlayMarks.png", &error)) {
        std::fprintf(stderr, "playscenegen: %s\n", error.c_str());
        return 1;
    }
    engine::Json atlas = {{"name", "PlayMarks"}, {"texture", "PlayMarks.png"}, {"pixelsPerUnit", 100},
                          {"sprites", sprites}};
    std::ofstream(folder + "PlayMarks.json") << atlas.dump(1) << "\n";
    std::printf("playscenegen: %zu pictures in %sPlayMarks.png\n", pictures.size(), folder.c_str());
    return 0;
}
