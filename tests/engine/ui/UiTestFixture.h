// A headless engine with a UI system, a 1280 x 720 screen at 160 dpi and scripted pointers, plus small
// builders for canvases and elements. Shared by the UI tests and the game's touch tests.
#pragma once

#include <memory>

#include "engine/input/ScriptedInput.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiScreen.h"
#include "engine/ui/UiSystem.h"
#include "support/TestEngine.h"

namespace test {

class UiTest : public EngineTest {
protected:
    void SetUp() override {
        SetScreen(1280, 720);
        engine::Screen::SetDpi(160.0f);
        EngineTest::SetUp();
        ui = std::make_unique<engine::UiSystem>(engine());
        ui->SetPointerSource(&pointers);
    }
    void TearDown() override {
        engine_->Shutdown();
        ui.reset();
        EngineTest::TearDown();
        SetScreen(1280, 720);
        engine::Screen::SetDpi(96.0f);
    }

    // The UI and game code read the engine Input, driven by `finger` (a scripted touch).
    void UseInput() {
        ui->UseInputPointers();
        engine().pollInput = [this] { input.BeginFrame(frameTime); };
    }
    void TapFinger(engine::Vector2 at) {
        finger.Press(at);
        Step();
        finger.Release();
        Step();
    }

    // The screen size and its safe area (the whole screen when none is given).
    static void SetScreen(int width, int height, std::optional<engine::Rect> safeArea = std::nullopt) {
        engine::Screen::SetSize(width, height);
        engine::Screen::SetSafeAreaOverride(safeArea);
    }

    engine::Canvas* MakeCanvas(const std::string& name = "Canvas", int sortingOrder = 0) {
        auto* go = engine::GameObject::Create(name);
        auto* canvas = go->AddComponent<engine::Canvas>();
        canvas->sortingOrder = sortingOrder;
        return canvas;
    }

    // An element of `size` centred `position` from the parent's centre (anchors in the middle).
    template <class T = engine::RectTransform>
    T* MakeElement(const std::string& name, engine::Transform* parent, engine::Vector2 size,
                   engine::Vector2 position = {0, 0}) {
        auto* go = engine::GameObject::Create(name, parent);
        auto* rt = go->AddComponent<engine::RectTransform>();
        rt->sizeDelta = size;
        rt->anchoredPosition = position;
        if constexpr (std::is_same_v<T, engine::RectTransform>)
            return rt;
        else
            return go->AddComponent<T>();
    }

    // A press, a frame, a release and a frame at one screen point (a touch by default).
    void Tap(engine::Vector2 at, int pointerId = 0) {
        pointers.Press(pointerId, at);
        Step();
        pointers.Release(pointerId);
        Step();
    }

    // Press at `from`, move in `steps` frames to `to`, release there.
    void Drag(engine::Vector2 from, engine::Vector2 to, int steps = 5, int pointerId = 0) {
        pointers.Press(pointerId, from);
        Step();
        for (int i = 1; i <= steps; ++i) {
            pointers.MoveTo(pointerId, from + (to - from) * (static_cast<float>(i) / steps));
            Step();
        }
        pointers.Release(pointerId);
        Step();
    }

    engine::ScriptedPointers pointers;
    engine::InputSystem input;
    engine::ScriptedInput finger{input};
    std::unique_ptr<engine::UiSystem> ui;
};

}  // namespace test
