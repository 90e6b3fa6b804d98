// Offscreen pictures of the play stages at 1280 x 720, written to <build>/test-output/world/: every
// stage in both modes from the start camera, and one reaction per obstacle kind mid-play. Each
// stage picture must show its obstacles on screen in front of the scenery.
#include <algorithm>
#include <filesystem>

#include "engine/core/Json.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Shader.h"
#include "engine/render/gl/GLBackend.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Screen.h"
#include "game/world/ObstacleDestruction.h"
#include "game/world/StageFixture.h"

namespace stagetest {
namespace {

// Draws laid-out stages through a real renderer on an offscreen OpenGL surface, and checks them by
// projecting world points to screen pixels as well as by saving PNGs for a person to look at. The
// fixture joins a RenderSystem to the otherwise headless engine; without a GL context the renderer
// stays null and each test skips itself. A test lays out the stage for a character id first,
// because StartView reads the tables and the selected Statics::Type, then poses the camera, steps
// time and takes a Picture.
constexpr int kWidth = 1280;
constexpr int kHeight = 720;

class StagePictures : public StageTest {
protected:
    void SetUp() override {
        StageTest::SetUp();
        engine::Screen::SetSize(kWidth, kHeight);
        std::string error;
        engine::OffscreenGL gl = engine::OpenOffscreenGL(kWidth, kHeight, engine::GLBackendOptions{}.samples, &error);
        // A missing context is not a failure here: the reason is kept, and the test body turns the
        // null renderer into a skip.
        if (!gl.backend) {
            skipReason = "no offscreen OpenGL 3.3 context: " + error;
            return;
        }
        // The window moves into the fixture because the local result dies at the end of SetUp,
        // while the renderer goes on drawing with its context.
        window = std::move(gl.window);
        renderer = std::make_unique<engine::RenderSystem>(std::move(gl.backend));
        // The engine gets a bare pointer and the fixture stays the owner, so TearDown must take
        // the system out before destroying it.
        engine().AddSystem(renderer.get());
    }
    void TearDown() override {
        // Must come before the base TearDown, which destroys the engine this call needs. The
        // renderer is null when SetUp found no context.
        if (renderer) engine().RemoveSystem(renderer.get());
        // The scene (and its meshes), the rig and the engine go before the GL context.
        StageTest::TearDown();
        renderer.reset();
        window.reset();
    }

    // The play scene's light and sky, and a camera where the orbit camera starts: behind the robot's
    // start point at the theme's ring height, looking at the robot.
    engine::Camera* StartView(const ThemeData& theme) {
        engine::GameObject* light = engine::GameObject::Create("Directional Light");
        light->transform()->SetEulerAngles({50, -30, 0});
        light->AddComponent<engine::Light>();
        auto sky = engine::Material::Create("Sky Blend");
        sky->SetFloat("_CubemapTransition", theme.skyboxTransition);
        engine::RenderSettings::skybox = sky;
        engine::RenderSettings::UpdateEnvironment();
        MapWayPointData start;
        // The first waypoint row whose id equals Statics::Type wins; without a match, start keeps
        // its default values.
        for (const auto& w : data->MapWayPointDatas())
            if (w.id == Statics::Type) {
                start = w;
                break;
            }
        engine::Vector3 robot(start.x, start.y, start.z);
        // Between the middle ring (4 up, 10 out) and the top ring (9 up, 6 out) at cameraY.
        float t = std::clamp((theme.cameraY - 0.5f) / 0.5f, 0.0f, 1.0f);
        // cameraY 0.5 or less gives height 4 and radius 10, 0.75 gives 6.5 and 8, and 1 or more
        // gives 9 and 6.
        float height = 4 + 5 * t, radius = 10 - 4 * t;
        float heading = glm::radians(theme.cameraX);
        // Heading 0 puts the camera on the -Z side of the robot, heading 90 on the -X side.
        engine::Vector3 at = robot + engine::Vector3(-std::sin(heading) * radius, height, -std::cos(heading) * radius);
        engine::GameObject* go = engine::GameObject::Create("Main Camera");
        go->tag = "MainCamera";
        go->transform()->SetPosition(at);
        go->transform()->SetRotation(engine::Quat::LookRotation(robot + engine::Vector3(0, 1.5f, 0) - at));
        return go->AddComponent<engine::Camera>();
    }

    // Steps one frame before capturing, so that poses set just before the call are in the picture;
    // each call therefore also advances game time by one frame. A failed capture comes back empty
    // and unsaved, for the caller to assert on.
    std::optional<engine::Image> Picture(const std::string& name) {
        Step();
        auto image = renderer->CaptureScreen();
        if (!image) return image;
        std::filesystem::path dir = std::filesystem::path(MARVASK_BINARY_DIR) / "test-output" / "world";
        std::filesystem::create_directories(dir);
        EXPECT_TRUE(image->WritePNG((dir / name).string())) << name;
        return image;
    }

    std::string skipReason;
    // Declared before the renderer, so that default member destruction also drops the renderer
    // first.
    std::unique_ptr<engine::Window> window;
    std::unique_ptr<engine::RenderSystem> renderer;
};

class EveryStagePicture : public StagePictures, public ::testing::WithParamInterface<int> {};

TEST_P(EveryStagePicture, ShowsEveryObstacleFromTheStartCamera) {
    if (!renderer) GTEST_SKIP() << skipReason;
    MapManager* map = LayOut(GetParam());
    ASSERT_NE(map, nullptr);
    engine::Camera* camera = StartView(map->themeData);
    // 20 frames of 0.02 s let the stage run for 0.4 s before the picture.
    Step(20);
    std::string name = "stage_" + map->themeData.prefabName.substr(4) + (Statics::CharacterModeId ? "_car" : "_dino") + ".png";
    auto image = Picture(name);
    ASSERT_TRUE(image);
    for (ObstacleController* o : Obstacles()) {
        engine::Vector3 screen = camera->WorldToScreenPoint(o->SetTarget()->position());
        // A point behind the camera can still project to x and y inside the picture, so depth is
        // checked separately.
        EXPECT_GT(screen.z, 0) << o->gameObject()->name;
        EXPECT_TRUE(screen.x > 40 && screen.x < kWidth - 40 && screen.y > 40 && screen.y < kHeight - 40)
            << o->gameObject()->name << " is off screen at (" << screen.x << ", " << screen.y << ") in " << name;
    }
}

// Range leaves out its end, so the character ids are 1 to 8.
INSTANTIATE_TEST_SUITE_P(Robots, EveryStagePicture, ::testing::Range(1, 9));

// Every close-up stand of a stage: the close-up camera at its place and the robot model at its stand,
// both obstacle and robot inside the picture, six stands side by side.
TEST_P(EveryStagePicture, CloseUpStandsFrameTheRobotAndTheObstacle) {
    if (!renderer) GTEST_SKIP() << skipReason;
    MapManager* map = LayOut(GetParam());
    ASSERT_NE(map, nullptr);
    // Called for its light and sky; the camera pose is replaced at each stand below.
    engine::Camera* camera = StartView(map->themeData);
    CharacterData row = data->GetCharacterDataById(GetParam());
    auto models = rig->Load({"Character"});
    std::shared_ptr<engine::Json> prefab = FindLoadedAsset<engine::Json>(models->assets(), row.playModePrefabName);
    ASSERT_NE(prefab, nullptr);
    engine::DocumentResult built = engine::Documents::BuildObject(*prefab, nullptr, row.playModePrefabName);
    ASSERT_FALSE(built.roots.empty());
    // Only the model: its controls, body and animator stay still.
    engine::GameObject* robot = built.roots.front();
    for (const auto& component : robot->components())
        if (auto* behaviour = dynamic_cast<engine::Behaviour*>(component.get())) behaviour->SetEnabled(false);
    // A kinematic body ignores gravity and contacts, so the robot keeps its stand while Picture
    // steps a frame.
    if (auto* body = robot->GetComponent<engine::Rigidbody>()) body->isKinematic = true;
    std::vector<VcamOffsetData> stands = data->GetOffsetDatasByMapId(Statics::PlayThemeId);
    // A cell takes every third pixel of a picture: 426 * 3 = 1278 and 239 * 3 = 717 are the last
    // ones read, just inside 1280 x 720.
    const int cellW = 427, cellH = 240;
    engine::Image sheet(cellW * 3, cellH * 2, {1, 1, 1, 1});
    int index = 0;
    for (ObstacleController* o : Obstacles()) {
        const VcamOffsetData* stand = nullptr;
        for (const auto& v : stands)
            if (v.obstacleId == o->obstacleData.id) stand = &v;
        ASSERT_NE(stand, nullptr);
        camera->transform()->SetPosition({stand->camPosX, stand->camPosY, stand->camPosZ});
        camera->transform()->SetEulerAngles({stand->camRotationX, stand->camRotationY, 0});
        robot->transform()->SetPosition({stand->characterPosX, stand->characterPosY, stand->characterPosZ});
        robot->transform()->SetEulerAngles({0, stand->characterRotationY, 0});
        auto image = Picture("closeup_" + std::to_string(o->obstacleData.id) + ".png");

        ASSERT_TRUE(image);
        for (engine::Vector3 point : {o->SetTarget()->position(), robot->transform()->position() + engine::Vector3(0, 1.6f, 0)}) {
            engine::Vector3 screen = camera->WorldToScreenPoint(point);
            EXPECT_TRUE(screen.z > 0 && screen.x > 60 && screen.x < kWidth - 60 && screen.y > 60 && screen.y < kHeight - 60)
                << o->gameObject()->name << ": a point of the close-up is off screen at (" << screen.x << ", " << screen.y << ")";
        }
        // Indexes 0 to 2 go to y 240 and 3 to 5 to y 0; index 4, for example, lands at (427, 0).
        int ox = (index % 3) * cellW, oy = (1 - index / 3) * cellH;
        for (int y = 0; y < cellH; ++y)
            for (int x = 0; x < cellW; ++x) sheet.SetPixel(ox + x, oy + y, image->GetPixel(x * 3, y * 3));
        ++index;
    }
    // Picture has already created this folder while taking the stands.
    std::filesystem::path dir = std::filesystem::path(MARVASK_BINARY_DIR) / "test-output" / "world";
    std::string name = "closeups_" + map->themeData.prefabName.substr(4) + (Statics::CharacterModeId ? "_car" : "_dino") + ".png";
    EXPECT_TRUE(sheet.WritePNG((dir / name).string()));
}

// One obstacle of each kind, in the middle of its reaction, side by side in one sheet.
TEST_F(StagePictures, OneReactionPerKindMidPlay) {
    if (!renderer) GTEST_SKIP() << skipReason;
    struct Shot {
        int character;
        ObstacleType kind;
        EffectType effect;
        float seconds;  // into the reaction
        const char* name;
    };
    // Row order decides the cell, and the eight rows fill the 4 x 2 sheet. The fire obstacle comes
    // twice, to show its different reactions to the physically and fire effects.
    const Shot shots[] = {
        {1, ObstacleType::fire, EffectType::physically, 0.6f, "fire_out"},
        {1, ObstacleType::building, EffectType::physically, 0.5f, "building_burst"},
        {1, ObstacleType::normal, EffectType::physically, 0.3f, "normal_burst"},
        {1, ObstacleType::fire, EffectType::fire, 2.8f, "fire_burning"},
        {2, ObstacleType::patient, EffectType::physically, 0.7f, "patient_healed"},
        {2, ObstacleType::plantSeeds, EffectType::physically, 2.0f, "seed_grown"},
        {3, ObstacleType::cloud, EffectType::physically, 0.4f, "cloud_burst"},
        {3, ObstacleType::airborne, EffectType::physically, 0.3f, "airborne_burst"},
    };
    const int cell = 320;
    engine::Image sheet(cell * 4, cell * 2, {1, 1, 1, 1});
    int index = 0;
    for (const Shot& shot : shots) {
        // Rebuilds engine, stage and GL context for each shot, so no earlier reaction shows in a
        // later one. The calls stay paired with the test framework's own SetUp before the body and
        // TearDown after it.
        TearDown();
        SetUp();
        // The context was opened anew, so it has to be checked again.
        if (!renderer) GTEST_SKIP() << skipReason;
        MapManager* map = LayOut(shot.character);
        ASSERT_NE(map, nullptr);
        ObstacleController* target = nullptr;
        for (ObstacleController* o : Obstacles())
            if (!target && o->obstacleType == shot.kind) target = o;
        ASSERT_NE(target, nullptr) << shot.name;
        engine::Camera* camera = StartView(map->themeData);
        engine::Vector3 body = target->SetTarget()->position();
        engine::Vector3 eye = body + engine::Vector3(0, 2.5f, -8.5f);
        camera->transform()->SetPosition(eye);
        camera->transform()->SetRotation(engine::Quat::LookRotation(body + engine::Vector3(0, 0.8f, 0) - eye));
        // A building takes two physically effects beforehand, which makes the one below its third.
        if (shot.kind == ObstacleType::building) {
            target->CheckEffectType(EffectType::physically);
            target->CheckEffectType(EffectType::physically);
        }
        target->CheckEffectType(shot.effect);
        // 0.5 s comes to about 25 frames; the cast drops any fraction, and Picture adds one frame
        // more.
        Step(static_cast<int>(shot.seconds / frameTime));
        auto image = Picture(std::string("reaction_") + shot.name + ".png");
        ASSERT_TRUE(image);
        int ox = (index % 4) * cell, oy = (1 - index / 4) * cell;
        // Copies the central 640 x 640 square at half size: every second pixel, from x 320 to 958
        // and y 40 to 678.
        for (int y = 0; y < cell; ++y)
            for (int x = 0; x < cell; ++x)
                sheet.SetPixel(ox + x, oy + y, image->GetPixel(kWidth / 2 - 2 * cell / 2 + 2 * x, kHeight / 2 - 2 * cell / 2 + 2 * y));
        ++index;
    }
    std::filesystem::path dir = std::filesystem::path(MARVASK_BINARY_DIR) / "test-output" / "world";
    EXPECT_TRUE(sheet.WritePNG((dir / "reactions.png").string()));
}

}  // namespace
}  // namespace stagetest
