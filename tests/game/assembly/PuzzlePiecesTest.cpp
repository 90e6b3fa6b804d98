// Assembly puzzle pieces on their own: tray cell sizes against the tray width, the fly-in's growing
// speed and landing, and the fader check that holds presses back.
#include <cmath>

#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/render/LineRenderer.h"
#include "game/assembly/CharacterCheck.h"
#include "game/assembly/CharacterLineDrawBehaviour.h"
#include "game/assembly/CharacterPuzzleManager.h"
#include "game/assembly/PartIMGConverter.h"
#include "support/TestEngine.h"

namespace {

using engine::Vector2;

TEST(TrayCellSizes, PicturesAndBackgroundsFollowTheTrayWidth) {
    struct Case {
        Vector2 native;
        Vector2 background, picture;
    } cases[] = {
        {{400, 200}, {300, 150}, {300, 150}},  // 0.75 x 400 = 300 is not above 300
        {{420, 200}, {315, 150}, {210, 100}},  // 315 is above 300: the picture at half size
        {{300, 120}, {225, 90}, {225, 90}},    // as wide as the tray counts as too wide
        {{200, 80}, {200, 80}, {200, 80}},     // fits: kept
        {{111, 50}, {111, 50}, {111, 50}},
        {{110, 90}, {165, 135}, {165, 135}},   // small: one and a half times
        {{100, 80}, {150, 120}, {150, 120}},
    };
    for (const Case& c : cases) {
        PartIMGConverter::Sizes s = PartIMGConverter::SizesFor(c.native, 300.0f);
        EXPECT_EQ(s.image, c.background) << c.native.x << " x " << c.native.y;
        EXPECT_EQ(s.partsImage, c.picture) << c.native.x << " x " << c.native.y;
    }
}

class FlyIn : public test::EngineTest {
protected:
    // A check, a slot at (4, 2, 0) and a copy at the origin.
    void Make() {
        check = engine::GameObject::Create("Builder")->AddComponent<CharacterCheck>();
        slot = engine::GameObject::Create("Slot")->AddComponent<CharacterPiece>();
        slot->transform()->SetPosition({4, 2, 0});
        copy = engine::GameObject::Create("Slot(Clone)");
        // One more part is missing, so the end of the fly-in opens nothing.
        check->SetNumber(2);
        check->checkNumber = 1;
    }
    CharacterCheck* check = nullptr;
    CharacterPiece* slot = nullptr;
    engine::GameObject* copy = nullptr;
};

TEST_F(FlyIn, SpeedGrowsFromSixAndTheCopyLandsExactlyWhenTheTimeReachesTwo) {
    for (float dt : {0.125f, 1.0f / 12.0f, 0.02f, 0.3f}) {
        frameTime = dt;
        EngineTest::SetUp();
        Make();
        // The rule, step by step: speed + 1 while the time is at most 0.5, + 5 after; the copy moves
        // the share min(time / 2, 1) of what is left of its way.
        float speed = 5, time = 0;
        engine::Vector3 expected(0.0f);
        Step();  // the release that starts a fly-in comes inside a frame
        check->StartCoroutine(check->PuzzleCorrect(slot, copy, 0));
        int frames = 0;
        while (time < 2.0f) {
            speed += time > 0.5f ? 5.0f : 1.0f;
            time += dt * speed;
            if (frames == 0) {
                EXPECT_FLOAT_EQ(speed, 6.0f);
            }
            expected += (slot->transform()->position() - expected) * std::min(time * 0.5f, 1.0f);
            EXPECT_NEAR(glm::distance(copy->transform()->position(), expected), 0.0f, 1e-4f)
                << "dt " << dt << " frame " << frames;
            bool landed = glm::distance(copy->transform()->position(), slot->transform()->position()) < 1e-5f;
            EXPECT_EQ(landed, time >= 2.0f) << "dt " << dt << " frame " << frames;
            Step();
            ++frames;
        }
        EXPECT_EQ(check->checkNumber, 1) << "a fly-in does not count a part again";
        EngineTest::TearDown();
    }
    EngineTest::SetUp();
}

TEST_F(FlyIn, CounterTextIsPlacedSlashNeeded) {
    Make();
    struct Case {
        int placed, needed;
        const char* text;
    } cases[] = {{0, 4, "0/4"}, {1, 4, "1/4"}, {4, 4, "4/4"}, {0, 5, "0/5"}};
    for (const Case& c : cases) {
        check->checkNumber = c.placed;
        check->SetNumber(c.needed);
        EXPECT_EQ(check->CounterText(), c.text);
    }
}

TEST_F(FlyIn, FadeEndsOnlyWhenEveryFaderGroupIsAtZero) {
    auto* manager = engine::GameObject::Create("Puzzle")->AddComponent<CharacterPuzzleManager>();
    EXPECT_TRUE(manager->CheckFadeEnd()) << "no fader at all";
    auto* a = engine::GameObject::Create("Black")->AddComponent<engine::CanvasGroup>();
    auto* b = engine::GameObject::Create("Loading")->AddComponent<engine::CanvasGroup>();
    manager->canvasGroups = {a, b};
    struct Case {
        float a, b;
        bool ended;
    } cases[] = {{0, 0, true}, {0.01f, 0, false}, {0, 1, false}, {1e-6f, 0, false}};
    for (const Case& c : cases) {
        a->alpha = c.a;
        b->alpha = c.b;
        EXPECT_EQ(manager->CheckFadeEnd(), c.ended) << c.a << ", " << c.b;
    }
}

}  // namespace

namespace {

class LineDraw : public test::EngineTest {};

TEST_F(LineDraw, RedrawsOnlyOnceTheTargetLeftWhereItWasWhenEnabled) {
    auto* from = engine::GameObject::Create("Arm");
    from->transform()->SetPosition({1, 2, 3});
    auto* line = from->AddComponent<engine::LineRenderer>();
    line->SetPositions({{9, 9, 9}, {9, 9, 9}});
    auto* target = engine::GameObject::Create("Hand");
    target->transform()->SetLocalPosition({4, 0, 0});
    auto* drawer = from->AddComponent<CharacterLineDrawBehaviour>();
    drawer->targetTransform = target->transform();
    from->SetActive(false);
    from->SetActive(true);  // enabled with the target in place
    EXPECT_FLOAT_EQ(line->widthMultiplier, 0.02f);
    Step(2);
    EXPECT_EQ(line->positions[0], engine::Vector3(9, 9, 9)) << "the target has not moved: the line stays";
    target->transform()->SetLocalPosition({4, 1, 0});
    Step();
    EXPECT_EQ(line->positions[0], engine::Vector3(1, 2, 3));
    EXPECT_EQ(line->positions[1], engine::Vector3(4, 1, 0));
}

}  // namespace
