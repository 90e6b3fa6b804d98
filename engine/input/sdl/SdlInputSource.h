// SdlInputSource: reads SDL's event queue once per frame, feeds mouse, touch, key and text events
// into an InputSystem (converted to screen pixels with the origin bottom-left), and reports window
// events (quit, resize, focus) through callbacks. Needs SDL's video subsystem (engine::Window).
#pragma once

#include <functional>

#include "engine/input/InputSystem.h"

struct SDL_Window;
union SDL_Event;

namespace engine {

class SdlInputSource {
public:
    SdlInputSource(InputSystem& input, SDL_Window* window);
    ~SdlInputSource();

    // Drains SDL's event queue.
    void Pump();
    void Handle(const SDL_Event& event);

    std::function<void()> onQuit;
    std::function<void()> onResize;
    std::function<void(bool focused)> onFocus;
    // When set, only window events (quit, resize, focus) are handled: pointer and keys are dropped.
    bool ignoreInput = false;

private:
    Vector2 MouseToScreen(int x, int y) const;
    Vector2 FingerToScreen(float x, float y) const;
    InputSystem& input_;
    SDL_Window* window_;
};

}  // namespace engine
