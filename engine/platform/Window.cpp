// SDL2 window and GL context creation, headless (offscreen driver) or visible.
#include "engine/platform/Window.h"

#include <SDL.h>

#include <cstdlib>

#include "engine/core/Debug.h"
#include "engine/platform/Screen.h"

namespace engine {

namespace {
// SDL keeps only its latest error, so call this right after the failure, before another SDL call
// can replace the text.
std::string SdlError(const char* what) {
    return std::string(what) + ": " + SDL_GetError();
}
}  // namespace

std::unique_ptr<Window> Window::Open(const WindowConfig& config, std::string* error) {
    // Callers may pass a null `error` when they do not want the reason.
    auto fail = [&](std::string message) -> std::unique_ptr<Window> {
        if (error) *error = std::move(message);
        return nullptr;
    };
    if (config.headless) {
        const char* requested = std::getenv("SDL_VIDEODRIVER");
        // SDL picks its video driver during initialisation, so the hint has to be set before
        // SDL_InitSubSystem. An empty environment variable counts as unset.
        if (!requested || !*requested) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    }
    // We make touches from the mouse ourselves, and read real touches as touches.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // With either conversion left on, one press could arrive both as a mouse event and as a touch.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return fail(SdlError("SDL video"));

#ifdef __EMSCRIPTEN__
    // In the browser: WebGL2, which SDL asks for as OpenGL ES 3.0.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
#endif
    // GL attributes take effect when the window and context are created, so all of them must be
    // set before SDL_CreateWindow.
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);

    // With high DPI allowed the drawable can be larger than the window: 1280x720 at scale 2 gives
    // 2560x1440 pixels. That is why the size is read back below instead of taken from the config.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (config.headless) flags |= SDL_WINDOW_HIDDEN;
    if (config.resizable && !config.headless) flags |= SDL_WINDOW_RESIZABLE;
    // Desktop fullscreen keeps the current display mode, so the drawable takes the desktop's size
    // and not the configured one.
    if (config.fullscreen && !config.headless) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;

    // The constructor is private, which make_unique could not call.
    std::unique_ptr<Window> window(new Window());
    window->config_ = config;
    window->window_ = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                       config.width, config.height, flags);
    if (!window->window_) {
        std::string message = SdlError("SDL window");
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return fail(message);
    }
    window->context_ = SDL_GL_CreateContext(window->window_);
    if (!window->context_) {
        std::string message = SdlError("OpenGL 3.3 core context");
        return fail(message);  // the destructor closes the window and the subsystem
    }
    SDL_GL_MakeCurrent(window->window_, window->context_);
    if (config.vsync && !config.headless) {
        // Adaptive vsync first, plain vsync as the fallback.
        if (SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
    } else {
        // Interval 0 makes swaps return without waiting for the display, so headless runs are not
        // held to a refresh rate.
        SDL_GL_SetSwapInterval(0);
    }
    // size_ is still zero here, so the headless guard in RefreshSize does not stop this first
    // read.
    window->RefreshSize();
    if (window->size_.x <= 0 || window->size_.y <= 0) window->size_ = {config.width, config.height};
    // Headless surfaces keep the requested size whatever the driver reports.
    if (config.headless) window->size_ = {config.width, config.height};
    // Repeated after RefreshSize because the two corrections above change size_ without telling
    // Screen.
    Screen::SetSize(window->size_.x, window->size_.y);
    Screen::SetFullScreen(config.fullscreen && !config.headless);
    float ddpi = 0;
    // Reads the diagonal DPI of display 0. When it is unknown, Screen keeps the value it has.
    if (SDL_GetDisplayDPI(0, &ddpi, nullptr, nullptr) == 0 && ddpi > 0) Screen::SetDpi(ddpi);
    return window;
}

// The context goes before the window it was created for, and the subsystem last. The context is
// null when Open failed to create it.
Window::~Window() {
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void Window::Swap() {
    SDL_GL_SwapWindow(window_);
}

// Returns the cached size, which changes after Open only through RefreshSize.
Vector2Int Window::drawableSize() const {
    return size_;
}

bool Window::RefreshSize() {
    // Once a headless size is set it stays fixed, whatever the driver reports.
    if (config_.headless && size_.x > 0) return false;
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    // A zero size, as a minimised window may report, is ignored and the last usable size stays.
    if (w <= 0 || h <= 0) return false;
    if (w == size_.x && h == size_.y) return false;
    size_ = {w, h};
    Screen::SetSize(w, h);
    return true;
}

void Window::SetTitle(const std::string& title) {
    SDL_SetWindowTitle(window_, title.c_str());
}

std::string Window::driverName() const {
    // SDL returns null when no video driver is initialised.
    const char* name = SDL_GetCurrentVideoDriver();
    return name ? name : "";
}

std::string Window::glRenderer() const {
    // Looked up through SDL so this module needs no GL loader of its own.
    using GetString = const unsigned char* (*)(unsigned int);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned int kGlRenderer = 0x1F01;
    // Needs the GL context to be current; without one the result may be null, which becomes an
    // empty string.
    const unsigned char* text = getString ? getString(kGlRenderer) : nullptr;
    return text ? reinterpret_cast<const char*>(text) : "";
}

}  // namespace engine
