// The cross-fading background: which sprite comes next, and how the old one fades over it.
#include "engine/render/Sprite.h"
#include "game/ui/AlphaChangeBackground.h"
#include "support/TestEngine.h"

namespace {

class AlphaChangeBackgroundTest : public test::EngineTest {
protected:
    void SetUp() override {
        frameTime = 0.25f;
        EngineTest::SetUp();
        auto* object = engine::GameObject::Create("Background");
        object->SetActive(false);
        auto* newImage = engine::GameObject::Create("New", object->transform())->AddComponent<engine::SpriteRenderer>();
        auto* prevImage = engine::GameObject::Create("Prev", object->transform())->AddComponent<engine::SpriteRenderer>();
        background = object->AddComponent<AlphaChangeBackground>();
        background->newImage = newImage;
        background->prevImage = prevImage;
        for (int i = 0; i < 3; ++i) background->bgs.push_back(std::make_shared<engine::Sprite>());
        object->SetActive(true);
    }
    AlphaChangeBackground* background = nullptr;
};

TEST_F(AlphaChangeBackgroundTest, StartsOnTheFirstPictureAndWrapsTheIndexOfTheNext) {
    EXPECT_EQ(background->newImage->sprite, background->bgs[0]);
    EXPECT_FLOAT_EQ(background->prevImage->color.a, 0.0f);
    background->ChangeBackground(5);
    EXPECT_EQ(background->newImage->sprite, background->bgs[2]);
    EXPECT_EQ(background->prevImage->sprite, background->bgs[0]) << "the old picture lies over the new one";
    EXPECT_FLOAT_EQ(background->prevImage->color.a, 1.0f);
}

TEST_F(AlphaChangeBackgroundTest, TheOldPictureFadesOutOverOneSecondDividedByTheSpeed) {
    background->changeSpeed = 2.0f;  // half a second: two frames of 0.25 s
    background->ChangeBackground(1);  // before the first frame: no frame time yet
    EXPECT_FLOAT_EQ(background->prevImage->color.a, 1.0f);
    Step();
    EXPECT_FLOAT_EQ(background->prevImage->color.a, 0.5f);
    Step();
    EXPECT_FLOAT_EQ(background->prevImage->color.a, 0.0f);
    Step(3);
    EXPECT_FLOAT_EQ(background->prevImage->color.a, 0.0f) << "the fade has ended";
    // In a running frame the fade takes its first step at once, with that frame's time.
    background->ChangeBackground(2);
    EXPECT_EQ(background->prevImage->sprite, background->bgs[1]);
    EXPECT_FLOAT_EQ(background->prevImage->color.a, 0.5f);
    Step();
    EXPECT_FLOAT_EQ(background->prevImage->color.a, 0.0f);
}

}  // namespace
