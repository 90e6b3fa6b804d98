// The controls canvas laid out on a desktop window, a tablet and a phone with a notch: a joystick
// at least 220 and buttons at least 110 canvas units across as drawn (pixels on the 1280 x 720
// reference; the round pictures fill 92 % and 84 % of their images), none nearer than 24 to a screen
// edge or to each other, all inside the safe area.
#include <algorithm>

#include "RobotSceneFixture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace {

using robottest::RobotSceneTest;

class ControlsLayoutTest : public RobotSceneTest {
protected:
    void TearDown() override {
        engine::Screen::SetSafeAreaOverride(std::nullopt);
        engine::Screen::SetSize(1280, 720);
        RobotSceneTest::TearDown();
    }
};

TEST_F(ControlsLayoutTest, ControlsAreBigApartAndInsideTheSafeAreaOnEveryScreen) {
    struct Screen {
        int width, height;
        std::optional<engine::Rect> safe;
    } screens[] = {{1280, 720, std::nullopt}, {1024, 768, std::nullopt}, {2340, 1080, engine::Rect{132, 63, 2076, 1017}}};
    Robot* robot = OpenStage(1);
    ASSERT_NE(robot, nullptr);
    const char* pad = "InputsCanvas/SafeArea/Pad/";
    for (const Screen& s : screens) {
        SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height));
        engine::Screen::SetSize(s.width, s.height);
        engine::Screen::SetSafeAreaOverride(s.safe);
        Step(2);
        engine::Rect safe = s.safe ? *s.safe : engine::Rect{0, 0, static_cast<float>(s.width), static_cast<float>(s.height)};
        float scale = engine::GameObject::Find("InputsCanvas")->GetComponent<engine::Canvas>()->scaleFactor();
        std::vector<std::pair<std::string, engine::Rect>> rects;
        for (const char* name : {"Joystick", "Skill1", "Skill2", "Skill3", "Skill4", "Skill5", "Transform"}) {
            engine::RectTransform* rt = engine::RectTransform::Of(engine::GameObject::Find(std::string(pad) + name));
            ASSERT_NE(rt, nullptr) << name;
            engine::Rect r = rt->WorldRect();
            bool joystick = std::string(name) == "Joystick";
            float drawn = joystick ? 0.92f : 0.84f;  // the disc's share of the picture
            float minimum = joystick ? 220.0f : 110.0f;
            EXPECT_GE(r.width * drawn / scale, minimum) << name;
            EXPECT_GE(r.height * drawn / scale, minimum) << name;
            // Inside the safe area, and clear of every screen edge.
            EXPECT_GE(r.xMin(), safe.xMin()) << name;
            EXPECT_GE(r.yMin(), safe.yMin()) << name;
            EXPECT_LE(r.xMax(), safe.xMax()) << name;
            EXPECT_LE(r.yMax(), safe.yMax()) << name;
            EXPECT_GE(std::min({r.xMin(), r.yMin(), s.width - r.xMax(), s.height - r.yMax()}) / scale, 24.0f) << name;
            rects.emplace_back(name, r);
        }
        for (size_t i = 0; i < rects.size(); ++i)
            for (size_t j = i + 1; j < rects.size(); ++j) {
                const engine::Rect& a = rects[i].second;
                const engine::Rect& b = rects[j].second;
                float gapX = std::max(b.xMin() - a.xMax(), a.xMin() - b.xMax());
                float gapY = std::max(b.yMin() - a.yMax(), a.yMin() - b.yMax());
                EXPECT_GE(std::max(gapX, gapY) / scale, 24.0f) << rects[i].first << " and " << rects[j].first;
            }
    }
}

}  // namespace
