// robotgen: makes the robot content from content/robots/defs/: prefab documents, animator
// controllers, tables, catalog, name terms, eye textures, part atlases, icons and button sprites;
// with --shots <dir> also pictures of every robot (assembled, stage by stage) and its atlas sheet.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <set>

#include "Canvas.h"
#include "Generate.h"
#include "Motions.h"
#include "Pictures.h"
#include "engine/platform/Window.h"
#include "engine/render/RenderSystem.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Document.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/Physics.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "game/playmode/RobotContent.h"
#include "game/select/SelectCharacterConverter.h"
#include "game/sound/Sound.h"

namespace fs = std::filesystem;
using engine::Color;
using engine::Image;
using engine::Json;
using namespace robots;

namespace {

// Generates the robot content in one pass. Definitions are read and checked first, and a problem
// there ends the run before anything is written. Documents and eye textures follow, then the
// pictures that need a renderer: part atlases, icons, and buttons that reuse the robot stickers
// made for the icons. Models are built from the same prefab functions that produce the written
// documents, rendered, and destroyed again. Problems add to one shared counter, which lets the run
// go on to report more of them and decides the exit code at the end.
int failures = 0;
// Only prints and counts. A caller that cannot go on has to return by itself, as main does when
// there are no definitions or no OpenGL.
void Fail(const std::string& message) {
    std::cerr << "robotgen: " << message << "\n";
    ++failures;
}

void Write(const fs::path& file, const Json& value) {
    std::string error;
    if (!WriteJson(file, value, error)) Fail(error);
}

void WritePng(const fs::path& file, const Image& image) {
    std::error_code ec;
    // The result in ec is not looked at, since a folder that could not be made shows up as a
    // failed WritePNG just below.
    fs::create_directories(file.parent_path(), ec);
    std::string error;
    if (!image.WritePNG(file.string(), &error)) Fail(file.string() + ": " + error);
}

// Errors are counted, but a root that was still made is returned and used. Returns null when there
// is no root. main passes each model it gets from here to its destroy helper after rendering.
engine::GameObject* Build(const Json& object, const std::string& name) {
    engine::DocumentResult result = engine::Documents::BuildObject(object, nullptr, name);
    for (const auto& e : result.errors) Fail(name + ": " + e);
    return result.roots.empty() ? nullptr : result.roots.front();
}


// Packs named pictures into an atlas document and its sheet.
void WriteAtlas(const fs::path& folder, const std::string& name, std::vector<engine::SpriteAtlas::Source> sources) {
    auto atlas = engine::SpriteAtlas::Pack(name, std::move(sources), 2);
    Json sprites = Json::array();
    for (const auto& s : atlas->GetSprites()) {
        // The rectangle is cast to whole pixels for the document, while the pivot keeps its
        // fractions.
        engine::Rect r = s->rect();
        sprites.push_back({{"name", s->name},
                           {"rect", {static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.width),
                                     static_cast<int>(r.height)}},
                           {"pivot", {s->pivot().x, s->pivot().y}}});
    }
    // Sheet and document share folder and base name, so the document can refer to its texture by
    // bare file name.
    WritePng(folder / (name + ".png"), atlas->texture()->image());
    Write(folder / (name + ".json"), {{"name", name}, {"texture", name + ".png"}, {"pixelsPerUnit", 100}, {"sprites", sprites}});
}

Color Accent(const RobotDef& d) {
    // find() is used because an accent may be empty or missing from the palette; such a robot gets
    // the fixed blue.
    auto it = d.palette.find(d.accent);
    return it == d.palette.end() ? Color(0.3f, 0.6f, 1.0f, 1) : it->second;
}

// A picture of the image over a light checker (for looking at transparent sheets).
Image OnChecker(const Image& image) {
    Canvas c(image.width, image.height);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            // Squares are 16 pixels wide: at (20, 0) the sum is 1 + 0, which is odd, so the pixel
            // is light; (0, 0) is dark.
            bool dark = ((x / 16) + (y / 16)) % 2 == 0;
            c.image().SetPixel(x, y, dark ? Color(0.82f, 0.84f, 0.88f, 1) : Color(0.95f, 0.96f, 0.98f, 1));
        }
    c.Draw(image, 0, 0);
    return c.image();
}

}  // namespace

int main(int argc, char** argv) {
    fs::path content = "content";
    fs::path shots;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // An option needs a value after it. As the last argument it falls through to the usage
        // text and exit code 2.
        if (a == "--content" && i + 1 < argc) content = argv[++i];
        else if (a == "--shots" && i + 1 < argc) shots = argv[++i];
        else {
            std::cerr << "usage: robotgen [--content <dir>] [--shots <dir>]\n";
            return 2;
        }
    }
    // The final 0 keeps a value that is already in the environment, so a real video driver can
    // still be chosen from outside. Both must be set before SDL starts up, hence ahead of the
    // engine and the studio.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);

    std::vector<std::string> errors;
    std::vector<RobotDef> defs = ReadRobotDefs(content / "robots" / "defs", errors);
    // One unreadable definition is enough to stop the run below, even if the others are fine.
    for (const auto& e : errors) Fail(e);
    if (defs.empty()) {
        Fail("no robot definitions in " + (content / "robots" / "defs").string());
        return 1;
    }
    for (const RobotDef& d : defs)
        for (const Action& a : d.actions) {
            if (!IsKnownMotion(a.motion)) Fail(d.key + ": action " + a.name + " uses an unknown motion " + a.motion);
            if (!IsKnownPictogram(a.pictogram)) Fail(d.key + ": action " + a.name + " uses an unknown pictogram " + a.pictogram);
        }
    // Every action has been checked by now, so a single run lists all unknown motions and
    // pictograms. Nothing has been written up to this point.
    if (failures) return 1;

    engine::EngineConfig config;
    config.contentDir = content;
    config.fixedFrameTime = 0.016f;
    engine::Engine engine(config);
    // The component types are registered before the first Build call, because the prefab documents
    // name their components by type.
    engine::RegisterRenderComponents();
    engine::RegisterPhysicsComponents();
    engine::RegisterNavComponents();
    engine::RegisterAudioComponents();
    engine::RegisterAnimComponents();
    RegisterSoundComponents();
    RegisterRobotContentComponents();
    engine::ComponentRegistry::Register<SelectCharacterConverter>();

    const fs::path robots = content / "robots";
    // Documents, animators, tables, catalog and names.
    for (const RobotDef& d : defs) {
        Write(content / "animators" / (d.key + ".json"), AnimatorDocument(d));
        Write(robots / "prefabs" / (AssemblyKey(d) + ".json"), AssemblyPrefab(d));
        Write(robots / "prefabs" / (PlayKey(d) + ".json"), PlayPrefab(d));
    }
    // Tables, catalog and terms take all definitions at once, in the id order that ReadRobotDefs
    // gave them.
    Tables tables = MakeTables(defs);
    Write(robots / "tables" / "Data_Character.json", tables.character);
    Write(robots / "tables" / "Data_CharacterPiece.json", tables.piece);
    Write(robots / "tables" / "Data_CharacterSkill.json", tables.skill);
    Write(robots / "tables" / "Data_SelectScenePosition.json", tables.selectScenePosition);
    Write(robots / "tables" / "Data_AdUnit.json", tables.adUnit);
    Write(robots / "catalog.json", MakeCatalog(defs));
    Write(robots / "loc" / "Terms.json", MakeTerms(defs));

    // Eye textures (shared by both modes of a robot).
    std::set<std::string> eyesDone;
    for (const RobotDef& d : defs) {
        // The first definition with a devName draws the textures for all that share it, so the
        // iris colour comes from the one with the lowest id.
        if (!eyesDone.insert(d.devName).second) continue;
        std::set<std::string> expressions = {"Normal"};
        for (const RobotDef& other : defs)
            if (other.devName == d.devName) expressions.insert(other.expressions.begin(), other.expressions.end());
        // The set joins the expressions of all modes without repeats and always holds "Normal",
        // the picture that the "eyes" shorthand in the definitions points to.
        for (const std::string& e : expressions)
            WritePng(robots / "textures" / (d.devName + "Eye_" + e + ".png"), EyeTexture(d.iris, e));
    }

    Studio studio;
    std::string error;
    // Opened only after the documents and eye textures, so those are already written when there is
    // no OpenGL and the run ends here.
    if (!studio.Open(512, error)) {
        Fail("no offscreen OpenGL: " + error);
        return 1;
    }
    // Removes a rendered model and steps the engine once with the same 0.016 s as the configured
    // frame time. It is called before the next model is built, so that models do not pile up in
    // each other's pictures.
    auto destroy = [&](engine::GameObject* root) {
        if (root) engine::Object::Destroy(root);
        engine.Step(0.016f);
    };

    // Part pictures: one atlas per robot mode.
    const int partSize = 192;
    View partView;
    partView.fill = 0.86f;
    for (const RobotDef& d : defs) {
        std::vector<engine::SpriteAtlas::Source> sources;
        for (const Part& p : d.parts) {
            engine::GameObject* part = Build(PartObject(d, p), PartSprite(d, p));
            // Build has already counted the failure. The part is left out of the atlas and the
            // others still get their pictures.
            if (!part) continue;
            // Parts on the left side show their outer face; the rest the default three-quarter view.
            View v = partView;
            Image picture = studio.Render(part, partSize, partSize, v);
            destroy(part);
            sources.push_back({PartSprite(d, p), Sticker(picture, 4.5f, 5.0f), {0.5f, 0.5f}});
        }
        WriteAtlas(robots / "sprites", AtlasKey(d), std::move(sources));
    }

    // Icons (the assembled robot on a round badge) and the robot stickers the transform buttons use.
    std::map<std::string, Image> stickers;
    std::vector<engine::SpriteAtlas::Source> icons;
    for (const RobotDef& d : defs) {
        engine::GameObject* model = Build(PlayPrefab(d), PlayKey(d));
        if (!model) continue;
        View v;
        v.fill = 0.9f;
        Image picture = studio.Render(model, 256, 256, v);
        destroy(model);
        Image sticker = Sticker(picture, 5, 5);
        // Kept by definition key for later: the transform buttons show the sticker of the other
        // mode, so this loop must finish before the button loop starts.
        stickers[d.key] = sticker;
        Canvas badge(256, 256);
        Color accent = Accent(d);
        // Painted from back to front. The faint disc is shifted by 4 against the white one of
        // equal radius, so only a thin crescent of it shows, and the gradient disc of radius 110
        // leaves a white ring 10 wide.
        badge.Fill(Circle({128, 124}, 120), Color(0.1f, 0.1f, 0.3f, 0.25f));
        badge.Fill(Circle({128, 128}, 120), Color(1, 1, 1, 1));
        // Mixes the accent halfway to white: a channel of 0.2 becomes 0.6, and 1 stays 1.
        badge.FillGradient(Circle({128, 128}, 110), Color(accent.r * 0.5f + 0.5f, accent.g * 0.5f + 0.5f, accent.b * 0.5f + 0.5f, 1),
                           Color(1, 1, 1, 1), 18, 238);
        // A 230 pixel picture at offset 13 is centred, as 13 + 230 + 13 = 256.
        badge.Draw(FitInto(sticker, 230, 230, 4), 13, 13);
        icons.push_back({IconSprite(d), badge.image(), {0.5f, 0.5f}});
    }
    WriteAtlas(robots / "sprites", kIconAtlas, std::move(icons));

    // Buttons: a pictogram per skill, the transform button of each mode, the lock.
    std::vector<engine::SpriteAtlas::Source> buttons;
    const int buttonSize = 160;
    for (const RobotDef& d : defs) {
        Color accent = Accent(d);
        for (const Action& a : d.actions)
            for (bool pressed : {false, true})
                buttons.push_back({SkillSprite(d, a, pressed), SkillButton(a.pictogram, accent, pressed, buttonSize), {0.5f, 0.5f}});
        // The partner is a definition of the same type with another modeNum. If several match, the
        // last one in id order is taken.
        const RobotDef* other = nullptr;
        for (const RobotDef& o : defs)
            if (o.type == d.type && o.modeNum != d.modeNum) other = &o;
        // count() is asked first so that the lookup does not add an empty entry to the map.
        // Without a partner, or when its model could not be built, an 8 by 8 image takes the
        // sticker's place.
        Image otherPicture = other && stickers.count(other->key) ? stickers[other->key] : Image(8, 8);
        for (bool pressed : {false, true})
            buttons.push_back({TransformSprite(d, pressed),
                               TransformButton(otherPicture, Color(1.0f, 0.72f, 0.15f, 1), pressed, buttonSize), {0.5f, 0.5f}});
    }
    buttons.push_back({kLockSprite, LockPicture(128), {0.5f, 0.5f}});
    WriteAtlas(robots / "sprites", kButtonAtlas, std::move(buttons));

    // The play controls' own pictures.
    WriteAtlas(content / "controls" / "sprites", kControlsAtlas,
               {{"Joystick_Base", JoystickBase(256), {0.5f, 0.5f}},
                {"Joystick_Knob", JoystickKnob(160), {0.5f, 0.5f}},
                {"Icon_Check", CheckIcon(128), {0.5f, 0.5f}},
                {"Icon_Close", CrossIcon(128), {0.5f, 0.5f}}});

    // Pictures to look at: assembled, stage by stage, atlas sheets.
    if (!shots.empty()) {
        std::vector<Image> lineup;
        for (const RobotDef& d : defs) {
            // The models from the icon pass are gone by now, so the robot is built afresh for
            // these larger pictures.
            engine::GameObject* model = Build(PlayPrefab(d), PlayKey(d));
            if (!model) continue;
            View v;
            v.yaw = 30;
            v.pitch = 14;
            v.fill = 0.8f;
            Image assembled = studio.Render(model, 640, 480, v, Color(0.62f, 0.82f, 0.98f, 1), true);
            WritePng(shots / (d.key + "_assembled.png"), assembled);
            View back = v;
            // 30 + 180 degrees: the same view from the opposite side.
            back.yaw = 210;
            WritePng(shots / (d.key + "_back.png"), studio.Render(model, 480, 360, back, Color(0.62f, 0.82f, 0.98f, 1), true));
            destroy(model);
            lineup.push_back(stickers[d.key]);

            // Stage by stage: the assembly model with stages 1..s shown.
            int n = d.stageCount();
            Canvas strip(360 * n, 360);
            for (int s = 1; s <= n; ++s) {
                // A new model for every panel, because the loop below switches its children on and
                // off.
                engine::GameObject* assembly = Build(AssemblyPrefab(d), AssemblyKey(d));
                if (!assembly) break;
                // Relies on the assembly root having one child per stage, in stage order. Child k
                // belongs to stage k + 1, so s = 2 shows children 0 and 1.
                for (int k = 0; k < assembly->transform()->childCount(); ++k)
                    assembly->transform()->GetChild(k)->gameObject()->SetActive(k < s);
                View sv;
                sv.yaw = 30;
                sv.pitch = 14;
                sv.fill = 0.8f;
                // Frame the whole robot so the panels line up: every stage shown for the bounds.
                Image panel = studio.Render(assembly, 360, 360, sv, Color(0.93f, 0.95f, 1.0f, 1), true);
                destroy(assembly);
                // Panels sit side by side: stage 3 starts at x = 720.
                strip.Draw(panel, 360 * (s - 1), 0);
            }
            WritePng(shots / (d.key + "_stages.png"), strip.image());
            // Loaded back from disk, so the picture shows the sheet as it was written. If it
            // cannot be loaded, this picture is skipped.
            auto sheet = Image::Load((robots / "sprites" / (AtlasKey(d) + ".png")).string());
            if (sheet) WritePng(shots / (d.key + "_atlas.png"), OnChecker(*sheet));
        }
        Canvas all(200 * static_cast<int>(lineup.size()), 200);
        // Each robot gets a cell 200 pixels wide, in the order in which the models were built.
        for (size_t i = 0; i < lineup.size(); ++i) all.Draw(FitInto(lineup[i], 200, 200, 4), static_cast<int>(200 * i), 0);
        WritePng(shots / "lineup.png", OnChecker(all.image()));
        if (auto sheet = Image::Load((content / "controls" / "sprites" / (std::string(kControlsAtlas) + ".png")).string()))
            WritePng(shots / (std::string(kControlsAtlas) + ".png"), OnChecker(*sheet));
        for (const char* atlas : {kIconAtlas, kButtonAtlas}) {
            auto sheet = Image::Load((robots / "sprites" / (std::string(atlas) + ".png")).string());
            if (sheet) WritePng(shots / (std::string(atlas) + ".png"), OnChecker(*sheet));
        }
    }
    // Failures that did not stop the run still make it end with exit code 1, so a calling script
    // can tell that the content may be incomplete.
    if (failures) {
        std::cerr << "robotgen: " << failures << " problem(s)\n";
        return 1;
    }
    std::cout << "robotgen: " << defs.size() << " robot modes written to " << robots.string() << "\n";
    return 0;
}
