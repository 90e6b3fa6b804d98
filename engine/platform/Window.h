// Window: the program's SDL2 window with an OpenGL 3.3 core context. Headless runs open a hidden
// window on SDL's offscreen driver (EGL on Mesa), which needs no display server.
#pragma once

#include <memory>
#include <string>

#include "engine/math/Math.h"

struct SDL_Window;

namespace engine {

struct WindowConfig {
    std::string title = "Marvask";
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool resizable = true;
    bool vsync = true;
    // No visible window: SDL's offscreen video driver unless SDL_VIDEODRIVER says otherwise.
    bool headless = false;
};

class Window {
public:
    // Opens the window and makes its GL context current; nullptr and a reason in `error` on failure.
    static std::unique_ptr<Window> Open(const WindowConfig& config, std::string* error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Shows the frame drawn into the default framebuffer.
    void Swap();
    // Size of the drawable surface in pixels (what the renderer draws into).
    Vector2Int drawableSize() const;
    // Re-reads the drawable size after a resize and passes it to Screen; true when it changed.
    bool RefreshSize();
    void SetTitle(const std::string& title);
    bool headless() const { return config_.headless; }
    const WindowConfig& config() const { return config_; }
    SDL_Window* handle() const { return window_; }
    // The SDL video driver in use ("x11", "wayland", "offscreen" ...).
    std::string driverName() const;
    // The GL renderer string ("llvmpipe (LLVM ...)").
    std::string glRenderer() const;

private:
    Window() = default;
    WindowConfig config_;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    Vector2Int size_{0, 0};
};

}  // namespace engine
