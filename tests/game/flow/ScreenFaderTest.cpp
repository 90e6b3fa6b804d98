// The screen fader: what each fade shows, when handlers hear it, and how long the alpha fade takes.
#include "game/flow/FlowTestSupport.h"

using Pellix::Manager::FadeType;
using Pellix::Manager::ScreenFaderManager;

namespace {

// Drives the screen fader through its static calls and checks the panels, the percent text, the
// bar and what the registered handler hears. The fixture builds the manager on an inactive object,
// gives it two panels and the progress widgets, and then activates it, so each test starts with a
// wired manager and a registered recorder. Time moves in fixed frames through Step, which lets the
// tests measure delays and fades by counting frames. What is checked without a Step in between has
// to happen inside the call itself.
class ScreenFaderTest : public test::EngineTest {
protected:
    void SetUp() override {
        // An eighth of a second is exact in binary, so eight frames add up to 1 s without rounding
        // drift and fades can be checked by whole frame counts.
        frameTime = 0.125f;
        EngineTest::SetUp();
        auto* managers = engine::GameObject::Create("Managers");
        // The object stays inactive until the panels and widgets below are assigned, so the
        // manager does not come alive with null references.
        managers->SetActive(false);
        fader = managers->AddComponent<ScreenFaderManager>();
        auto panel = [&](const char* name) {
            auto* g =
                engine::GameObject::Create(name, managers->transform())->AddComponent<engine::CanvasGroup>();
            return g;
        };
        fader->blackCanvasGroup = panel("Black");
        fader->loadingCanvasGroup = panel("Loading");
        fader->loadingProgressText =
            engine::GameObject::Create("Percent", fader->loadingCanvasGroup->transform())
                ->AddComponent<widgets::Text>();
        fader->loadingProgressSlider =
            engine::GameObject::Create("Bar", fader->loadingCanvasGroup->transform())
                ->AddComponent<widgets::Slider>();
        managers->SetActive(true);
        ScreenFaderManager::RegisterHandler(&recorder);
    }
    bool Shown(engine::CanvasGroup* g) const { return g->gameObject()->activeSelf(); }
    std::string Percent() const { return fader->loadingProgressText->text; }
    float Bar() const { return fader->loadingProgressSlider->value(); }

    ScreenFaderManager* fader = nullptr;
    flowtest::FadeRecorder recorder;
};

TEST_F(ScreenFaderTest, BothPanelsStartHidden) {
    // SetUp does not hide the panels, so it is the manager that must have done it, and without any
    // Step in this test.
    EXPECT_FALSE(Shown(fader->blackCanvasGroup));
    EXPECT_FALSE(Shown(fader->loadingCanvasGroup));
}

TEST_F(ScreenFaderTest, FadeInAfterStartingFadesTheLoadingPanelAndTellsHandlersAfterOneSecond) {
    Step();
    ScreenFaderManager::DirectFadeOut(FadeType::Starting, 1);
    // Count(false) counts fade-out notices and Count(true) fade-in notices. No frame runs after
    // the call, so the notice must come from inside DirectFadeOut.
    ASSERT_EQ(recorder.Count(false), 1);
    EXPECT_EQ(recorder.heard[0].type, FadeType::Starting);
    EXPECT_TRUE(Shown(fader->loadingCanvasGroup));
    EXPECT_FALSE(Shown(fader->blackCanvasGroup));
    EXPECT_EQ(fader->loadingCanvasGroup->alpha, 1.0f);
    EXPECT_EQ(Percent(), "0%");
    EXPECT_EQ(Bar(), 0.0f);

    float calledAt = engine::Time::time();
    ScreenFaderManager::FadeIn();
    EXPECT_EQ(Percent(), "100%");
    EXPECT_EQ(Bar(), 1.0f);
    int frames = 0;
    // The cap of 100 frames turns a missing notice into a failed assertion below instead of an
    // endless loop.
    while (recorder.Count(true) == 0 && frames < 100) {
        Step();
        ++frames;
    }
    ASSERT_EQ(recorder.Count(true), 1);
    const auto& ended = recorder.heard.back();
    EXPECT_EQ(ended.type, FadeType::Starting);
    EXPECT_FLOAT_EQ(ended.time - calledAt, 1.0f);
    EXPECT_EQ(ended.loadingAlpha, 1.0f) << "handlers hear the end before the panel starts to fade";

    // A full fade lasts fadeDuration (1 s = 8 frames of 0.125 s), then the panel is put away.
    int fadeFrames = 0;
    while (Shown(fader->loadingCanvasGroup) && fadeFrames < 100) {
        Step();
        ++fadeFrames;
    }
    EXPECT_EQ(fadeFrames, 8);
    EXPECT_EQ(fader->loadingCanvasGroup->alpha, 0.0f);
}

TEST_F(ScreenFaderTest, DirectFadeOutNotifiesHandlersButFadeOutOnlyAnimates) {
    // Starting from alpha 0 gives the animation its full range: 4 frames of 0.125 s are 0.5 s,
    // half of the 1 s fade, hence 0.5.
    fader->blackCanvasGroup->alpha = 0;
    ScreenFaderManager::FadeOut(FadeType::Black, 1);
    EXPECT_TRUE(Shown(fader->blackCanvasGroup));
    Step(4);
    EXPECT_FLOAT_EQ(fader->blackCanvasGroup->alpha, 0.5f) << "half way after half the duration";
    // Four of these frames finish the fade. The other four check that alpha stays at 1 and that no
    // late notice arrives.
    Step(8);
    EXPECT_EQ(fader->blackCanvasGroup->alpha, 1.0f);
    EXPECT_EQ(fader->fadeType, FadeType::Black);
    EXPECT_TRUE(recorder.heard.empty());

    ScreenFaderManager::DirectFadeOut(FadeType::Loading, 0.5f);
    EXPECT_EQ(recorder.Count(false), 1);
    // The second argument of DirectFadeOut is the alpha, applied at once without a Step.
    EXPECT_EQ(fader->loadingCanvasGroup->alpha, 0.5f);
}

TEST_F(ScreenFaderTest, DirectFadeInUncoversAtOnceAndTellsHandlers) {
    ScreenFaderManager::DirectFadeOut(FadeType::Loading, 1);
    ScreenFaderManager::DirectFadeIn();
    EXPECT_FALSE(Shown(fader->loadingCanvasGroup));
    EXPECT_EQ(fader->loadingCanvasGroup->alpha, 0.0f);
    ASSERT_EQ(recorder.Count(true), 1);
    // DirectFadeIn takes no type, so the reported one has to be remembered from the fade-out
    // before it.
    EXPECT_EQ(recorder.heard.back().type, FadeType::Loading);
    EXPECT_EQ(Percent(), "100%");
}

// A handler object destroyed without unregistering is skipped, not called.
struct HandlerComponent : engine::Behaviour, Pellix::Manager::IScreenFaderHandler {
    int calls = 0;
    void FadeStarted(FadeType) override { ++calls; }
    void FadeEnded(FadeType) override { ++calls; }
};

TEST_F(ScreenFaderTest, HandlersAreASetAndDestroyedOnesAreSkipped) {
    // SetUp already registered the recorder. This repeat must not add an entry, which leaves the
    // recorder and the new handler: 2.
    ScreenFaderManager::RegisterHandler(&recorder);
    auto* handler = engine::GameObject::Create("Handler")->AddComponent<HandlerComponent>();
    ScreenFaderManager::RegisterHandler(handler);
    EXPECT_EQ(fader->handlers().size(), 2u) << "no duplicates";
    engine::Object::Destroy(handler->gameObject());
    // The Step lets the destruction take effect before the next notice goes out, while the handler
    // has still not unregistered.
    Step();
    ScreenFaderManager::DirectFadeOut(FadeType::Black, 1);
    EXPECT_EQ(recorder.Count(false), 1);
    ScreenFaderManager::UnregisterHandler(&recorder);
    ScreenFaderManager::DirectFadeOut(FadeType::Black, 1);
    EXPECT_EQ(recorder.Count(false), 1);
}

}  // namespace
