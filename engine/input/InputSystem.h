// InputSystem: turns raw events from the sources (SDL, scripts, tests) into the per-frame state
// Input reports. Sources Push events at any time; BeginFrame (called once at the frame's start,
// from Engine::pollInput) applies them. When one frame's events would both press and release the
// same button, key or finger, the rest wait for the next frame, so every press is seen for at
// least one frame.
#pragma once

#include <array>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "engine/input/Input.h"

namespace engine {

struct InputEvent {
    enum class Type {
        MouseDown,
        MouseUp,
        MouseMove,
        Scroll,
        TouchDown,
        TouchMove,
        TouchUp,
        TouchCancel,
        KeyDown,
        KeyUp,
        Text
    };
    Type type = Type::MouseMove;
    Vector2 position{0};  // screen pixels (origin bottom-left); scroll amount for Scroll
    int id = 0;           // mouse button or finger id
    KeyCode key = KeyCode::None;
    std::string text;
};

class InputSystem {
public:
    InputSystem();
    ~InputSystem();
    InputSystem(const InputSystem&) = delete;
    InputSystem& operator=(const InputSystem&) = delete;
    // The input system Input reads, or nullptr (then Input reports nothing pressed).
    static InputSystem* Current();

    void Push(InputEvent event);
    // Applies queued events as this frame's state; `deltaTime` is the frame's length.
    void BeginFrame(float deltaTime = 0);
    // Releases everything (focus lost): buttons, keys and touches end this frame.
    void ReleaseAll();
    // Sees every event as it takes effect, with the input frame it takes effect in (recordings).
    std::function<void(int64_t frame, const InputEvent& event)> onApplied;
    bool simulateMouseWithTouches = true;
    bool simulateTouchesWithMouse = true;

    // --- state read by Input ---
    static constexpr int kButtons = 3;
    Vector2 mousePosition() const { return mousePosition_; }
    bool button(int b) const { return b >= 0 && b < kButtons && buttonHeld_[b]; }
    bool buttonDown(int b) const { return b >= 0 && b < kButtons && buttonDown_[b]; }
    bool buttonUp(int b) const { return b >= 0 && b < kButtons && buttonUp_[b]; }
    Vector2 scrollDelta() const { return scroll_; }
    const std::vector<Touch>& touches() const { return published_; }
    bool key(KeyCode k) const { return keyHeld_[Index(k)]; }
    bool keyDown(KeyCode k) const { return keyDown_[Index(k)]; }
    bool keyUp(KeyCode k) const { return keyUp_[Index(k)]; }
    bool anyKey() const { return anyKeyHeld_; }
    bool anyKeyDown() const { return anyKeyDown_; }
    const std::string& text() const { return text_; }
    ScreenPressAction& screenPress() { return screenPress_; }
    bool realMouseUsed() const { return realMouseUsed_; }
    int64_t frame() const { return frame_; }

private:
    static constexpr size_t kKeys = static_cast<size_t>(KeyCode::Count);
    static size_t Index(KeyCode k) { return static_cast<size_t>(k) < kKeys ? static_cast<size_t>(k) : 0; }
    bool Conflicts(const InputEvent& e) const;
    void Apply(const InputEvent& e);
    void Publish(float deltaTime);

    std::deque<InputEvent> queue_;
    // Real devices.
    Vector2 realMousePosition_{0};
    std::array<bool, kButtons> realHeld_{}, realDown_{}, realUp_{};
    std::vector<Touch> realTouches_;
    // The mouse button 0 seen as a touch.
    bool mouseTouchActive_ = false;
    Vector2 mouseTouchLast_{0};
    Vector2 mouseTouchStart_{0};
    // Published state.
    Vector2 mousePosition_{0};
    std::array<bool, kButtons> buttonHeld_{}, buttonDown_{}, buttonUp_{};
    Vector2 scroll_{0};
    std::vector<Touch> published_;
    std::array<bool, kKeys> keyHeld_{}, keyDown_{}, keyUp_{};
    bool anyKeyHeld_ = false, anyKeyDown_ = false;
    std::string text_;
    ScreenPressAction screenPress_;
    bool realMouseUsed_ = false;
    int touchDrivenMouse_ = -1;  // finger driving the mouse; -1 none, -2 none until all fingers lift
    int64_t frame_ = 0;
    InputSystem* previous_ = nullptr;
};

}  // namespace engine
