// Pictures of the robots on their stages, offscreen: a contact sheet per robot mode with each of its
// five skills mid-play, and the controls over the stage on a 1280 x 720 window and on a 2340 x 1080
// phone with a notch (its unsafe margins shaded in the picture). Written to
// <build>/test-output/robot-skills/ and robot-controls/; each picture is checked for the robot
// being drawn (not one flat colour). Only the pictured frames are drawn: the game steps headless
// between them, so the test costs little CPU on the software rasteriser.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/platform/Screen.h"
#include "engine/render/gl/GLBackend.h"
#include "game/data/DataManager.h"
#include "game/data/Statics.h"
#include "game/data/UserManager.h"
#include "game/playmode/PlayerInputs.h"
#include "game/playmode/Robot.h"
#include "game/playmode/UICanvasPlayerInputs.h"
#include "support/PlaySceneFixture.h"

namespace {

// Halves a picture by averaging 2 x 2 blocks.
engine::Image Half(const engine::Image& image) {
    engine::Image half(image.width / 2, image.height / 2);
    for (int y = 0; y < half.height; ++y)
        for (int x = 0; x < half.width; ++x) {
            engine::Color c = image.GetPixel(2 * x, 2 * y) + image.GetPixel(2 * x + 1, 2 * y) +
                              image.GetPixel(2 * x, 2 * y + 1) + image.GetPixel(2 * x + 1, 2 * y + 1);
            half.SetPixel(x, y, c * 0.25f);
        }
    return half;
}

void Paste(engine::Image& sheet, const engine::Image& picture, int x0, int y0) {
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) sheet.SetPixel(x0 + x, y0 + y, picture.GetPixel(x, y));
}

// How many distinct colours a coarse grid of samples finds (a blank frame has one or two).
int Variety(const engine::Image& image) {
    std::vector<uint32_t> seen;
    for (int y = 0; y < image.height; y += image.height / 24)
        for (int x = 0; x < image.width; x += image.width / 32) {
            engine::Color c = image.GetPixel(x, y);
            uint32_t key = (static_cast<uint32_t>(c.r * 15) << 8) | (static_cast<uint32_t>(c.g * 15) << 4) | static_cast<uint32_t>(c.b * 15);
            if (std::find(seen.begin(), seen.end(), key) == seen.end()) seen.push_back(key);
        }
    return static_cast<int>(seen.size());
}

std::filesystem::path Output(const std::string& folder) {
    std::filesystem::path dir = std::filesystem::path(MARVASK_BINARY_DIR) / "test-output" / folder;
    std::filesystem::create_directories(dir);
    return dir;
}

// Draws only the frames that are pictured.
class PicturesOnStage : public playscene::PlaySceneFixture {
protected:
    bool UsePixelsForShots() {
        if (!UsePixels()) return false;
        engine().RemoveSystem(renderer.get());
        return true;
    }
    std::optional<engine::Image> Shot(const std::string& folder, const std::string& name) {
        engine().AddSystem(renderer.get());
        std::optional<engine::Image> image = Picture(folder, name);
        engine().RemoveSystem(renderer.get());
        return image;
    }
};

class RobotPicturesOnStage : public PicturesOnStage, public ::testing::WithParamInterface<int> {
protected:
    static void OwnEverything() {
        for (int id : DataManager::Instance->GetSkillIdsByCharacterId(Statics::CharacterId)) UserManager::Instance->AddSkill(id);
        UserManager::Instance->AddCharacterTransform(Statics::CharacterId);
    }
};

TEST_P(RobotPicturesOnStage, EachOfTheFiveSkillsMidPlayOnOneSheet) {
    if (!UsePixelsForShots()) GTEST_SKIP() << pixelsMissing;
    int id = GetParam();
    ASSERT_TRUE(OpenPlayScene(id)) << Log();
    OwnEverything();
    if (auto* canvas = engine::GameObject::Find("InputsCanvas")->GetComponent<UICanvasPlayerInputs>()) canvas->Init();
    Robot* robot = PlayedRobot();
    ASSERT_NE(robot, nullptr);
    std::string key = DataManager::Instance->GetCharacterDataById(id).playModePrefabName;
    key = key.substr(0, key.find("_Play"));
    engine::Image sheet(1920, 720, engine::Color(1, 1, 1, 1));
    for (int k = 1; k <= 5; ++k) {
        SCOPED_TRACE(k);
        ASSERT_TRUE(WaitFor([&] { return Inputs()->states == States::Idle; }, 10));
        auto* canvas = engine::GameObject::Find("InputsCanvas")->GetComponent<UICanvasPlayerInputs>();
        canvas->VirtualKeyInput(robot->CharacterSkillDatas()[k - 1].actionKey);
        ASSERT_TRUE(WaitFor([&] { return Inputs()->states == States::Action; }, 2));
        // Mid-play: the clip half done (the effects out by then).
        ASSERT_TRUE(WaitFor([&] { return robot->animator->GetCurrentAnimatorStateInfo(0).normalizedTime >= 0.5f; }, 5));
        std::optional<engine::Image> shot = Shot("robot-skills", key + "_" + std::to_string(k) + ".png");
        ASSERT_TRUE(shot.has_value());
        EXPECT_GT(Variety(*shot), 12) << "the stage and robot are drawn";
        Paste(sheet, Half(*shot), ((k - 1) % 3) * 640, k <= 3 ? 360 : 0);
    }
    EXPECT_TRUE(sheet.WritePNG((Output("robot-skills") / (key + "_skills.png")).string()));
}

INSTANTIATE_TEST_SUITE_P(EveryMode, RobotPicturesOnStage, ::testing::Range(1, 9));

class ControlsPicturesOnStage : public PicturesOnStage {
protected:
    void TearDown() override {
        engine::Screen::SetSafeAreaOverride(std::nullopt);
        PlaySceneFixture::TearDown();
    }
    // Offscreen drawing at a size of our own (the fixture's is 1280 x 720).
    bool UsePixelsAt(int width, int height) {
        std::string error;
        engine::OffscreenGL gl = engine::OpenOffscreenGL(width, height, engine::GLBackendOptions{}.samples, &error);
        if (!gl.backend) {
            pixelsMissing = error;
            return false;
        }
        window = std::move(gl.window);
        renderer = std::make_unique<engine::RenderSystem>(std::move(gl.backend));
        uiRenderer = std::make_unique<engine::UiRenderer>(*ui, *renderer);
        engine::Screen::SetSize(width, height);
        return true;
    }

    // The play scene of Perry (two skills and the transform still locked) drawn at that size.
    void Shoot(int width, int height, std::optional<engine::Rect> safe, const std::string& name) {
        if (!UsePixelsAt(width, height)) GTEST_SKIP() << pixelsMissing;
        engine::Screen::SetSafeAreaOverride(safe);
        ASSERT_TRUE(OpenPlayScene(2)) << Log();
        engine::Screen::SetSize(width, height);
        StepSeconds(1.0f);
        std::optional<engine::Image> shot = Shot("robot-controls", name);
        ASSERT_TRUE(shot.has_value());
        EXPECT_EQ(shot->width, width);
        EXPECT_GT(Variety(*shot), 12);
        if (!safe) return;
        // The notch and the home bar: what lies outside the safe area is shaded, to see the margins.
        engine::Image marked = *shot;
        for (int y = 0; y < marked.height; ++y)
            for (int x = 0; x < marked.width; ++x)
                if (!safe->Contains({x + 0.5f, y + 0.5f}))
                    marked.SetPixel(x, y, marked.GetPixel(x, y) * 0.35f + engine::Color(0, 0, 0, 0.65f));
        EXPECT_TRUE(marked.WritePNG((Output("robot-controls") / name).string()));
    }
};

TEST_F(ControlsPicturesOnStage, OnADesktopWindow) { Shoot(1280, 720, std::nullopt, "controls_1280x720.png"); }

TEST_F(ControlsPicturesOnStage, OnAPhoneWithANotch) {
    Shoot(2340, 1080, engine::Rect{132, 63, 2076, 1017}, "controls_2340x1080_notch.png");
}

}  // namespace
