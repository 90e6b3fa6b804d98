// The studio's offscreen renders and the generated 2D art.
#include "Pictures.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "Canvas.h"
#include "engine/core/Object.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"
#include "engine/render/gl/GLBackend.h"

namespace robots {

using engine::Color;
using engine::Image;
using engine::Vector3;

// Renders object trees to images through a hidden GL window, and paints 2D art in code on a
// Canvas. Open must succeed before Render, since it hooks the render system into the current
// engine and sets up the lighting. Render takes one Shot for a solid backdrop, or two for a
// transparent picture, and averages the double-size result down. Each Shot steps the engine, so
// engine time moves on while pictures are taken. The painting functions share nothing with the
// studio: they fill signed-distance shapes, negative inside, with y pointing up, and later fills
// cover earlier ones.
Studio::~Studio() {
    // The engine was given a raw pointer in Open, so it has to let go of the render system before
    // that is deleted.
    if (renderer_ && engine_) engine_->RemoveSystem(renderer_.get());
    // The renderer owns the GL backend and goes first, while the window that came with it still
    // exists.
    renderer_.reset();
    window_.reset();
}

bool Studio::Open(int maxSize, std::string& error) {
    engine_ = engine::Engine::Current();
    if (!engine_) {
        error = "no engine";
        return false;
    }
    // On failure the reason is written straight into error, so the next line only has to return.
    engine::OffscreenGL gl = engine::OpenOffscreenGL(maxSize, maxSize, 1, &error);
    if (!gl.backend) return false;
    window_ = std::move(gl.window);
    renderer_ = std::make_unique<engine::RenderSystem>(std::move(gl.backend));
    engine_->AddSystem(renderer_.get());
    // These settings are static, so they apply to whatever this render system draws, not just to
    // one picture.
    engine::RenderSettings::ambientMode = engine::AmbientMode::Trilight;
    engine::RenderSettings::ambientSkyColor = Color(0.62f, 0.64f, 0.72f, 1);
    engine::RenderSettings::ambientEquatorColor = Color(0.55f, 0.52f, 0.5f, 1);
    engine::RenderSettings::ambientGroundColor = Color(0.42f, 0.4f, 0.4f, 1);
    engine::RenderSettings::lodPixelsPerTriangle = 0;
    auto* sun = engine::GameObject::Create("Studio Sun");
    sun->transform()->SetEulerAngles({42, -35, 0});
    auto* light = sun->AddComponent<engine::Light>();
    light->intensity = 0.72f;
    light->color = Color(1, 0.97f, 0.92f, 1);
    // Soft shadows at less than half strength, on top of the three-colour ambient light, keep
    // shaded sides readable.
    light->shadows = engine::LightShadows::Soft;
    light->shadowStrength = 0.45f;
    return true;
}

// Takes one picture at 2w x 2h, which Render later averages down. A temporary camera is placed so
// that the sphere around the model's bounds fits the view, and is destroyed again before
// returning.
Image Studio::Shot(engine::GameObject* root, int w, int h, const View& view, Color background) {
    // Frame the model's bounds.
    bool any = false;
    engine::Bounds bounds;
    for (auto* r : root->GetComponentsInChildren<engine::MeshRenderer>()) {
        // The ground disc is much wider than a model may be; counting it would push the camera
        // back and shrink the model in the picture.
        if (r->gameObject()->name == "Studio Ground") continue;
        engine::Bounds b = r->bounds();
        // The first box is copied rather than merged, otherwise the default-constructed bounds
        // would be included in the result.
        if (!any) bounds = b;
        else bounds.Encapsulate(b);
        any = true;
    }
    auto* camGo = engine::GameObject::Create("Studio Camera");
    auto* cam = camGo->AddComponent<engine::Camera>();
    cam->fieldOfView = view.fov;
    cam->clearFlags = engine::CameraClearFlags::SolidColor;
    cam->backgroundColor = background;
    cam->targetTexture = engine::RenderTexture::Create(w * 2, h * 2);
    // Half the box's diagonal is the radius of a sphere that holds the model from every angle, so
    // turning the view doesn't change the framing distance. A tree without renderers is framed as
    // a unit sphere at the origin.
    float radius = any ? glm::length(bounds.extents) : 1.0f;
    float half = view.fov * 0.5f * engine::Mathf::Deg2Rad;
    float aspect = static_cast<float>(w) / h;
    // The narrower direction decides. With fov 30 a square picture gives tan(15°) = 0.268, while
    // one half as wide as it is high gives 0.134 and needs about twice the distance.
    float fit = std::min(std::tan(half), std::tan(half) * aspect);
    // With radius 1, fov 30, fill 0.92 and a square picture this is 1 / (0.268 * 0.92) + 0.2,
    // about 4.26. The extra fifth of the radius allows for perspective, which makes the near side
    // of the model look bigger.
    float distance = radius / (fit * view.fill) + radius * 0.2f;
    // Yaw 0 and pitch 0 give the direction (0, 0, 1), straight in front of the model; yaw 90 moves
    // the camera to the +x side, and a positive pitch lifts it.
    float yaw = view.yaw * engine::Mathf::Deg2Rad, pitch = view.pitch * engine::Mathf::Deg2Rad;
    // The models face +z: "in front" is on the +z side looking back along -z.
    Vector3 dir(std::sin(yaw) * std::cos(pitch), std::sin(pitch), std::cos(yaw) * std::cos(pitch));
    Vector3 centre = any ? bounds.center : Vector3(0.0f);
    camGo->transform()->SetPosition(centre + dir * distance);
    camGo->transform()->LookAt(centre);
    // The near plane stays as far out as the model allows, for depth precision. A wide fov brings
    // the camera close: at fov 60 and radius 1 the distance is about 2.1, the difference turns
    // negative and 0.05 takes over.
    cam->nearClipPlane = std::max(0.05f, distance - radius * 3);
    cam->farClipPlane = distance + radius * 3 + 50;
    // The step draws the frame into the target texture, so it has to come after the camera is
    // fully set up and before the pixels are read.
    engine_->Step(0.016f);
    auto pixels = renderer_->ReadPixels(*cam->targetTexture);
    engine::Object::Destroy(camGo);
    // Another step lets the engine finish removing the camera, so that it doesn't take part in the
    // next shot.
    engine_->Step(0.016f);
    // If reading back fails, the caller still gets an image of the expected double size and can go
    // on with its arithmetic.
    return pixels ? *pixels : Image(w * 2, h * 2);
}

Image Studio::Render(engine::GameObject* root, int w, int h, const View& view, std::optional<Color> backdrop,
                     bool ground) {
    engine::GameObject* floor = nullptr;
    if (ground) {
        floor = engine::GameObject::Create("Studio Ground", root->transform());
        // Detached from the model, the disc is no longer among the root's children and its
        // position below is in world space, whatever the model's own transform is.
        floor->transform()->SetParent(nullptr, true);
        floor->transform()->SetPosition({0, -0.01f, 0});
        floor->AddComponent<engine::MeshFilter>()->sharedMesh = engine::Primitives::Cylinder(3.2f, 0.02f, 48);
        floor->AddComponent<engine::MeshRenderer>()->sharedMaterials = {
            engine::Material::Create("Diffuse", Color(0.78f, 0.9f, 0.7f, 1))};
    }
    Image out;
    if (backdrop) {
        out = Downsample(Shot(root, w, h, view, *backdrop));
    } else {
        // Rendered over black and over white: the difference gives each pixel's coverage.
        Image black = Shot(root, w, h, view, Color(0, 0, 0, 1));
        // Both shots must show the same pose from the same camera, because the merge compares them
        // pixel by pixel.
        Image white = Shot(root, w, h, view, Color(1, 1, 1, 1));
        Image merged(black.width, black.height);
        for (int y = 0; y < black.height; ++y)
            for (int x = 0; x < black.width; ++x) {
                Color b = black.GetPixel(x, y), wh = white.GetPixel(x, y);
                // A pixel with coverage a and colour c reads a*c over black and a*c + (1 - a) over
                // white, so the difference is 1 - a. Averaging the three channels evens out
                // rounding.
                float a = 1.0f - ((wh.r - b.r) + (wh.g - b.g) + (wh.b - b.b)) / 3.0f;
                a = std::clamp(a, 0.0f, 1.0f);
                // Over black the colour is already multiplied by its coverage, so it is divided
                // back out. Example: 0.4 over black and 0.9 over white give a = 0.5 and colour 0.4
                // / 0.5 = 0.8. Nearly empty pixels become fully clear instead of dividing by
                // almost zero.
                Color c = a > 1e-3f ? Color(b.r / a, b.g / a, b.b / a, a) : Color(0);
                // With a small coverage, rounding in the 8-bit range can push the quotient above
                // 1.
                c = glm::clamp(c, Color(0), Color(1));
                merged.SetPixel(x, y, c);
            }
        out = Downsample(merged);
    }
    // The ground has to outlive both the black and the white shot, so it is removed only here.
    if (floor) engine::Object::Destroy(floor);
    return out;
}

// ---------------------------------------------------------------------------------------------
// Eyes
// ---------------------------------------------------------------------------------------------
Image EyeTexture(Color iris, const std::string& expression) {
    // 256 x 128 covers the whole eyeball; the front (u = v = 0.5) is the middle of the picture.
    const int W = 256, H = 128;
    Canvas c(W, H);
    // A distance of -1 everywhere counts as inside, which paints the whole picture white.
    c.Fill([](Vec2) { return -1.0f; }, Color(1, 1, 1, 1));
    const Vec2 centre(W * 0.5f, H * 0.5f);
    const Color dark(0.1f, 0.1f, 0.18f, 1), lid(0.1f, 0.1f, 0.18f, 1);
    // Draws iris, pupil and two highlights around a point moved by (lookU, lookV) pixels; the
    // order matters as each covers the one before. Horizontal offsets count half (0.25 under the
    // root), so the iris reaches 52 pixels sideways but 26 up and down.
    auto openEye = [&](float lookU, float lookV) {
        Vec2 p = centre + Vec2(lookU, lookV);
        c.Fill([p](Vec2 q) { return std::sqrt((q.x - p.x) * (q.x - p.x) * 0.25f + (q.y - p.y) * (q.y - p.y)) - 26; },
               iris);
        c.Fill([p](Vec2 q) { return std::sqrt((q.x - p.x) * (q.x - p.x) * 0.25f + (q.y - p.y) * (q.y - p.y)) - 16; },
               dark);
        Vec2 shine = p + Vec2(10, 9);
        c.Fill([shine](Vec2 q) { return std::sqrt((q.x - shine.x) * (q.x - shine.x) * 0.25f + (q.y - shine.y) * (q.y - shine.y)) - 6; },
               Color(1, 1, 1, 1));
        Vec2 shine2 = p + Vec2(-8, -8);
        c.Fill([shine2](Vec2 q) { return std::sqrt((q.x - shine2.x) * (q.x - shine2.x) * 0.25f + (q.y - shine2.y) * (q.y - shine2.y)) - 3; },
               Color(1, 1, 1, 0.9f));
    };
    // A closed, happy eye: an arch (∩) drawn across the front.
    auto happyArc = [&](float thickness) {
        c.Fill([=](Vec2 q) {
            // The circle's centre lies 14 pixels below the middle, so with radius 22 the arch
            // peaks 8 above it. Halving dx stretches it to 44 pixels on either side.
            float dx = (q.x - centre.x) * 0.5f, dy = q.y - (centre.y - 14);
            // Adding 100 below the circle's centre moves the lower half far outside the shape, so
            // only the upper arch is left of the ring.
            return std::fabs(std::sqrt(dx * dx + dy * dy) - 22) - thickness * 0.5f + (dy < 0 ? 100.0f : 0.0f);
        }, lid);
    };
    // An expression not named in this chain falls through to the last branch and gets the plain
    // open eye.
    if (expression == "Normal") openEye(0, 0);
    else if (expression == "RightSide") openEye(34, 0);
    else if (expression == "LeftSide") openEye(-34, 0);
    else if (expression == "Smile") happyArc(9);
    else if (expression == "Wink") happyArc(9);
    else if (expression == "Blink") {
        c.Fill(Segment(centre + Vec2(-46, 0), centre + Vec2(46, 0), 8), lid);
    } else if (expression == "Shy") {
        // The eye looks down by 10 pixels, which puts the top of the iris at 16 above the middle,
        // just under the lid. The lid spans 18 to 62, and the dark line at 18 traces its lower
        // edge.
        openEye(0, -10);
        c.Fill(RoundRect(centre + Vec2(0, 40), Vec2(70, 22), 10), Color(1, 0.75f, 0.8f, 1));  // a pink lid
        c.Fill(Segment(centre + Vec2(-50, 18), centre + Vec2(50, 18), 5), lid);
    } else {
        openEye(0, 0);
    }
    return c.image();
}

// ---------------------------------------------------------------------------------------------
// Buttons
// ---------------------------------------------------------------------------------------------
namespace {

using Painter = std::function<void(Canvas&, Vec2 centre, float s, Color ink)>;

// Pictograms in a box of half-size s around the centre, drawn in `ink`.
const std::map<std::string, Painter>& Pictograms() {
    // Built once on the first call and shared afterwards. Coordinates are multiples of s, so a
    // pictogram scales with its button. Details with a fixed colour ignore `ink`.
    static const std::map<std::string, Painter> p = {
        {"water", [](Canvas& c, Vec2 o, float s, Color ink) {
             // The triangle's base corners, 0.39 s out, lie just inside the circle, which is about
             // 0.40 s wide at that height, so the drop's sides join without a step. The union
             // fills both parts in one go, so translucent ink isn't laid twice.
             c.Fill(Union(Circle(o + Vec2(0, -0.2f * s), 0.45f * s),
                          Polygon({o + Vec2(-0.39f * s, 0.0f), o + Vec2(0.39f * s, 0.0f), o + Vec2(0, 0.8f * s)})), ink);
         }},
        {"jet", [](Canvas& c, Vec2 o, float s, Color ink) {
             for (int i = 0; i < 3; ++i) {
                 float y = (i - 1) * 0.38f * s;
                 c.Fill(Segment(o + Vec2(-0.7f * s, y), o + Vec2(0.35f * s, y), 0.16f * s), ink);
                 c.Fill(Circle(o + Vec2(0.55f * s, y), 0.14f * s), ink);
             }
         }},
        {"eyes", [](Canvas& c, Vec2 o, float s, Color ink) {
             for (float side : {-1.0f, 1.0f}) {
                 c.Fill(Circle(o + Vec2(side * 0.36f * s, 0), 0.32f * s), ink);
                 // The shift of 0.12 s isn't multiplied by side, so both pupils look the same way
                 // instead of crossing.
                 c.Fill(Circle(o + Vec2(side * 0.36f * s + 0.12f * s, 0), 0.14f * s), Color(0.15f, 0.15f, 0.25f, 1));
             }
         }},
        {"roar", [](Canvas& c, Vec2 o, float s, Color ink) {
             c.Fill(Circle(o + Vec2(-0.45f * s, 0), 0.22f * s), ink);
             // Counting starts at 1 because i scales the radius: the sound waves lie at 0.3, 0.6
             // and 0.9 s around the mouth.
             for (int i = 1; i <= 3; ++i)
                 c.Fill(Arc(o + Vec2(-0.45f * s, 0), 0.3f * s * i, -45, 45, 0.12f * s), ink);
         }},
        {"stomp", [](Canvas& c, Vec2 o, float s, Color ink) {
             c.Fill(RoundRect(o + Vec2(0, 0.15f * s), Vec2(0.38f * s, 0.45f * s), 0.2f * s), ink);
             for (int i = -1; i <= 1; ++i) c.Fill(Circle(o + Vec2(i * 0.26f * s, 0.68f * s), 0.12f * s), ink);
             c.Fill(Segment(o + Vec2(-0.8f * s, -0.6f * s), o + Vec2(0.8f * s, -0.6f * s), 0.12f * s), ink);
             c.Fill(Segment(o + Vec2(-0.7f * s, -0.35f * s), o + Vec2(-0.5f * s, -0.15f * s), 0.1f * s), ink);
             c.Fill(Segment(o + Vec2(0.7f * s, -0.35f * s), o + Vec2(0.5f * s, -0.15f * s), 0.1f * s), ink);
         }},
        {"nose", [](Canvas& c, Vec2 o, float s, Color ink) {
             c.Fill(RoundRect(o + Vec2(-0.25f * s, 0), Vec2(0.45f * s, 0.3f * s), 0.25f * s), ink);
             c.Fill(Circle(o + Vec2(0.35f * s, 0.1f * s), 0.08f * s), Color(0.15f, 0.15f, 0.25f, 1));
             c.Fill(Circle(o + Vec2(0.6f * s, 0.45f * s), 0.12f * s), ink);
             c.Fill(Circle(o + Vec2(0.75f * s, 0.1f * s), 0.1f * s), ink);
         }},
        {"tackle", [](Canvas& c, Vec2 o, float s, Color ink) {
             c.Fill(Star(o + Vec2(0.35f * s, 0), 0.5f * s, 0.25f * s, 6), ink);
             for (int i = -1; i <= 1; ++i)
                 c.Fill(Segment(o + Vec2(-0.85f * s, i * 0.3f * s), o + Vec2(-0.3f * s, i * 0.3f * s), 0.12f * s), ink);
         }},
        {"check", [](Canvas& c, Vec2 o, float s, Color ink) {
             // A magnifying glass, not a tick. The handle starts at (0.2, -0.2) s, right where the
             // ring's lower right edge crosses the diagonal.
             c.Fill(Ring(o + Vec2(-0.12f * s, 0.12f * s), 0.42f * s, 0.16f * s), ink);
             c.Fill(Segment(o + Vec2(0.2f * s, -0.2f * s), o + Vec2(0.68f * s, -0.68f * s), 0.22f * s), ink);
         }},
        {"jump", [](Canvas& c, Vec2 o, float s, Color ink) {
             c.Fill(Polygon({o + Vec2(0, 0.85f * s), o + Vec2(-0.55f * s, 0.2f * s), o + Vec2(0.55f * s, 0.2f * s)}), ink);
             c.Fill(Segment(o + Vec2(0, 0.3f * s), o + Vec2(0, -0.35f * s), 0.3f * s), ink);
             c.Fill(Segment(o + Vec2(-0.6f * s, -0.7f * s), o + Vec2(0.6f * s, -0.7f * s), 0.12f * s), ink);
         }},
        {"pill", [](Canvas& c, Vec2 o, float s, Color ink) {
             c.Fill(RoundRect(o, Vec2(0.75f * s, 0.32f * s), 0.32f * s, 35), ink);
             // (0.82, 0.57) is the cosine and sine of the pill's 35 degree tilt, so the half-plane
             // cuts straight across its middle and only the lower left half is coloured. Change
             // the tilt and these two numbers must follow.
             c.Fill(Intersect(RoundRect(o, Vec2(0.75f * s, 0.32f * s), 0.32f * s, 35),
                              [o](Vec2 q) { return (q.x - o.x) * 0.82f + (q.y - o.y) * 0.57f; }),
                    Color(1, 0.45f, 0.5f, 1));
         }},
        {"kick", [](Canvas& c, Vec2 o, float s, Color ink) {
             c.Fill(Segment(o + Vec2(-0.5f * s, 0.6f * s), o + Vec2(0.0f, -0.1f * s), 0.34f * s), ink);
             c.Fill(RoundRect(o + Vec2(0.25f * s, -0.25f * s), Vec2(0.4f * s, 0.2f * s), 0.18f * s, 20), ink);
             c.Fill(Star(o + Vec2(0.65f * s, 0.35f * s), 0.28f * s, 0.13f * s, 5), ink);
         }},
        {"heart", [](Canvas& c, Vec2 o, float s, Color ink) { c.Fill(Heart(o, 1.35f * s), ink); }},
        {"bandage", [](Canvas& c, Vec2 o, float s, Color ink) {
             c.Fill(RoundRect(o, Vec2(0.8f * s, 0.3f * s), 0.28f * s, 40), ink);
             c.Fill(RoundRect(o, Vec2(0.28f * s, 0.24f * s), 0.06f * s, 40), Color(1, 0.85f, 0.7f, 1));
             // The cross has no angle of its own and stays upright on the tilted strip.
             c.Fill(Union(RoundRect(o, Vec2(0.16f * s, 0.05f * s), 0.02f * s), RoundRect(o, Vec2(0.05f * s, 0.16f * s), 0.02f * s)),
                    Color(0.95f, 0.3f, 0.35f, 1));
         }},
        {"tail", [](Canvas& c, Vec2 o, float s, Color ink) {
             // Running on to 470 rather than stopping at 360 gives a sweep of 270 degrees through
             // the right-hand side, ending at 110.
             c.Fill(Arc(o, 0.55f * s, 200, 470, 0.22f * s), ink);
             c.Fill(Polygon({o + Vec2(0.55f * s, 0.5f * s), o + Vec2(0.25f * s, 0.85f * s), o + Vec2(0.85f * s, 0.95f * s)}), ink);
         }},
        {"headbutt", [](Canvas& c, Vec2 o, float s, Color ink) {
             c.Fill(Circle(o + Vec2(-0.3f * s, -0.1f * s), 0.4f * s), ink);
             c.Fill(Star(o + Vec2(0.45f * s, 0.35f * s), 0.35f * s, 0.16f * s, 5), ink);
         }},
        {"note", [](Canvas& c, Vec2 o, float s, Color ink) {
             c.Fill(Circle(o + Vec2(-0.35f * s, -0.5f * s), 0.24f * s), ink);
             c.Fill(Circle(o + Vec2(0.45f * s, -0.35f * s), 0.24f * s), ink);
             c.Fill(Segment(o + Vec2(-0.14f * s, -0.5f * s), o + Vec2(-0.14f * s, 0.6f * s), 0.12f * s), ink);
             c.Fill(Segment(o + Vec2(0.66f * s, -0.35f * s), o + Vec2(0.66f * s, 0.75f * s), 0.12f * s), ink);
             c.Fill(Polygon({o + Vec2(-0.2f * s, 0.45f * s), o + Vec2(0.72f * s, 0.6f * s), o + Vec2(0.72f * s, 0.85f * s),
                             o + Vec2(-0.2f * s, 0.7f * s)}), ink);
         }},
        {"crash", [](Canvas& c, Vec2 o, float s, Color ink) {
             c.Fill(Star(o, 0.85f * s, 0.42f * s, 8, 22), ink);
         }},
        {"propeller", [](Canvas& c, Vec2 o, float s, Color ink) {
             // 2.094 radians is a third of a turn, and 0.5 tilts the whole propeller. Each blade's
             // centre lies its own half-length from the hub, so it starts at the middle. RoundRect
             // takes degrees, hence the conversion.
             for (int i = 0; i < 3; ++i)
                 c.Fill(RoundRect(o + Vec2(std::cos(i * 2.094f + 0.5f), std::sin(i * 2.094f + 0.5f)) * 0.42f * s,
                                  Vec2(0.42f * s, 0.13f * s), 0.12f * s, (i * 2.094f + 0.5f) * engine::Mathf::Rad2Deg),
                        ink);
             c.Fill(Circle(o, 0.16f * s), ink);
         }},
        {"airshow", [](Canvas& c, Vec2 o, float s, Color ink) {
             c.Fill(Arc(o + Vec2(0, -0.1f * s), 0.5f * s, 30, 330, 0.14f * s), ink);
             c.Fill(Star(o + Vec2(0.45f * s, 0.35f * s), 0.32f * s, 0.14f * s, 5), ink);
         }},
        {"hook", [](Canvas& c, Vec2 o, float s, Color ink) {
             c.Fill(Segment(o + Vec2(0, 0.85f * s), o + Vec2(0, -0.1f * s), 0.12f * s), ink);
             // The arc's 360 degree end is (0, -0.1) s, exactly where the shank stops, so the bend
             // continues it without a gap.
             c.Fill(Arc(o + Vec2(-0.25f * s, -0.1f * s), 0.25f * s, 180, 360, 0.18f * s), ink);
             c.Fill(Circle(o + Vec2(0, 0.85f * s), 0.12f * s), ink);
         }},
        {"run", [](Canvas& c, Vec2 o, float s, Color ink) {
             c.Fill(Polygon({o + Vec2(-0.1f * s, 0.6f * s), o + Vec2(0.75f * s, 0), o + Vec2(-0.1f * s, -0.6f * s)}), ink);
             for (int i = -1; i <= 1; ++i)
                 c.Fill(Segment(o + Vec2(-0.85f * s, i * 0.3f * s), o + Vec2(-0.35f * s, i * 0.3f * s), 0.12f * s), ink);
         }},
        {"horn", [](Canvas& c, Vec2 o, float s, Color ink) {
             c.Fill(Polygon({o + Vec2(-0.6f * s, -0.5f * s), o + Vec2(0.7f * s, 0.1f * s), o + Vec2(-0.6f * s, 0.45f * s)}), ink);
             c.Fill(Star(o + Vec2(0.6f * s, 0.55f * s), 0.25f * s, 0.11f * s, 5), ink);
         }},
        {"hose", [](Canvas& c, Vec2 o, float s, Color ink) {
             c.Fill(Segment(o + Vec2(-0.7f * s, -0.5f * s), o + Vec2(0.05f * s, 0.15f * s), 0.28f * s), ink);
             for (int i = -1; i <= 1; ++i)
                 c.Fill(Circle(o + Vec2(0.45f * s + 0.1f * i * s, 0.45f * s - 0.2f * i * s), 0.12f * s), ink);
             c.Fill(Circle(o + Vec2(0.75f * s, 0.75f * s), 0.1f * s), ink);
         }},
    };
    return p;
}

// Alpha is left alone, so darkening doesn't change how translucent a colour is.
Color Darker(Color c, float f) { return Color(c.r * f, c.g * f, c.b * f, c.a); }

// The round button body: shadow, rim, gradient face and a shine.
void ButtonBase(Canvas& c, Color accent, bool pressed, Vec2& centre, float& radius) {
    float size = static_cast<float>(c.width());
    radius = size * 0.42f;
    // For size 100 the centre is at 52 when released and at 48 when pressed. The callers place
    // their picture around this centre, so it moves with the button.
    centre = Vec2(size * 0.5f, size * 0.5f + (pressed ? -size * 0.02f : size * 0.02f));
    // The shadow is centred at 0.52 - 0.04 = 0.48 of the size, the very place where the pressed
    // body sits; a pressed button therefore covers it and needs none.
    if (!pressed) c.Fill(Circle(centre + Vec2(0, -size * 0.04f), radius), Color(0.05f, 0.08f, 0.2f, 0.3f));
    c.Fill(Circle(centre, radius), Color(1, 1, 1, 1));
    Color face = pressed ? Darker(accent, 0.78f) : accent;
    // At 0.88 of the radius the face leaves the white disc visible as a rim. The darker colour
    // belongs to the lower end of the gradient.
    c.FillGradient(Circle(centre, radius * 0.88f), Darker(face, 0.82f), Lighter(face, 0.25f), centre.y - radius,
                   centre.y + radius);
    if (!pressed)
        c.Fill(Intersect(Circle(centre, radius * 0.8f), Circle(centre + Vec2(-radius * 0.15f, radius * 0.55f), radius * 0.5f)),
               Color(1, 1, 1, 0.22f));
}

}  // namespace

// Lets a caller check a name beforehand, because SkillButton draws an unknown one as a plain
// button without reporting it.
bool IsKnownPictogram(const std::string& name) { return Pictograms().count(name) != 0; }

Image SkillButton(const std::string& pictogram, Color accent, bool pressed, int size) {
    Canvas c(size, size);
    Vec2 centre;
    float radius;
    ButtonBase(c, accent, pressed, centre, radius);
    auto it = Pictograms().find(pictogram);
    if (it != Pictograms().end()) {
        // Pictograms reach somewhat beyond s at their corners; half the radius keeps them well
        // within the coloured face.
        float s = radius * 0.5f;
        // A soft dark copy under the white pictogram keeps it readable on light colours.
        Canvas shade(size, size);
        // The same painter runs twice, first on a clear canvas with dark translucent ink and a
        // little lower, then in white on the button itself.
        it->second(shade, centre + Vec2(0, -size * 0.015f), s, Color(0.1f, 0.1f, 0.3f, 0.35f));
        c.Draw(shade.image(), 0, 0);
        it->second(c, centre, s, Color(1, 1, 1, 1));
    }
    return c.image();
}

Image TransformButton(const Image& otherMode, Color accent, bool pressed, int size) {
    Canvas c(size, size);
    Vec2 centre;
    float radius;
    ButtonBase(c, accent, pressed, centre, radius);
    float r = radius * 0.7f;
    Color ink(1, 1, 1, 1);
    c.Fill(Arc(centre, r, 20, 150, radius * 0.1f), ink);
    c.Fill(Arc(centre, r, 200, 330, radius * 0.1f), ink);
    // Adds an arrowhead at an angle on the ring. The tangent points counter-clockwise for dir 1;
    // the tip lies k ahead along it, and the two back corners lie 0.2 k behind, k to either side
    // of the ring.
    auto head = [&](float degrees, float dir) {
        float a = degrees * engine::Mathf::Deg2Rad;
        Vec2 tip = centre + Vec2(std::cos(a), std::sin(a)) * r;
        Vec2 tangent = Vec2(-std::sin(a), std::cos(a)) * dir;
        Vec2 normal(std::cos(a), std::sin(a));
        float k = radius * 0.2f;
        c.Fill(Polygon({tip + tangent * k, tip - tangent * k * 0.2f + normal * k, tip - tangent * k * 0.2f - normal * k}), ink);
    };
    // 150 and 330 are the ends of the two arcs, so both arrows turn counter-clockwise.
    head(150, 1);
    head(330, 1);
    // The box is 1.25 radii wide, so its sides lie 0.625 radii from the centre, inside the arrows
    // at 0.7.
    Image small = FitInto(otherMode, static_cast<int>(radius * 1.25f), static_cast<int>(radius * 1.25f), 0);
    c.Draw(small, static_cast<int>(centre.x - small.width * 0.5f), static_cast<int>(centre.y - small.height * 0.5f));
    return c.image();
}

Image LockPicture(int size) {
    Canvas c(size, size);
    float s = static_cast<float>(size);
    // The body sits below the middle to leave room for the shackle above it.
    Vec2 o(s * 0.5f, s * 0.42f);
    Color gold(1.0f, 0.78f, 0.2f, 1), dark(0.55f, 0.38f, 0.1f, 1);
    c.Fill(Offset(RoundRect(o, Vec2(s * 0.33f, s * 0.26f), s * 0.08f), Vec2(0, -s * 0.03f)), Color(0.1f, 0.1f, 0.25f, 0.3f));
    // The shackle's half circle starts 0.2 s above the body's centre while the body reaches up to
    // 0.26 s. The body is painted afterwards and hides the lower ends, so the shackle seems to go
    // into it.
    c.Fill(Arc(o + Vec2(0, s * 0.2f), s * 0.2f, 0, 180, s * 0.1f), Color(0.85f, 0.88f, 0.92f, 1));
    c.Fill(Segment(o + Vec2(-s * 0.2f, s * 0.2f), o + Vec2(-s * 0.2f, s * 0.05f), s * 0.1f), Color(0.85f, 0.88f, 0.92f, 1));
    c.Fill(Segment(o + Vec2(s * 0.2f, s * 0.2f), o + Vec2(s * 0.2f, s * 0.05f), s * 0.1f), Color(0.85f, 0.88f, 0.92f, 1));
    c.Fill(RoundRect(o, Vec2(s * 0.33f, s * 0.26f), s * 0.08f), Color(1, 1, 1, 1));
    // The gold face is 0.03 s smaller on each side than the white shape beneath, which leaves an
    // even rim.
    c.FillGradient(RoundRect(o, Vec2(s * 0.3f, s * 0.23f), s * 0.06f), Darker(gold, 0.85f), Lighter(gold, 0.3f),
                   o.y - s * 0.23f, o.y + s * 0.23f);
    c.Fill(Circle(o + Vec2(0, s * 0.04f), s * 0.065f), dark);
    c.Fill(Segment(o + Vec2(0, s * 0.03f), o + Vec2(0, -s * 0.1f), s * 0.06f), dark);
    return c.image();
}

}  // namespace robots
