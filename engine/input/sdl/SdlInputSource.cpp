// SDL event translation.
#include "engine/input/sdl/SdlInputSource.h"

#include <SDL.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace engine {

namespace {
// The page (and its test) can see how many presses reached the game: one touch is one press, its
// mouse twin is dropped.
void CountPress(InputEvent::Type type) {
#ifdef __EMSCRIPTEN__
    // Handle passes releases and finger moves here too, so the type test keeps one click or tap
    // from counting more than once.
    if (type == InputEvent::Type::MouseDown || type == InputEvent::Type::TouchDown)
        EM_ASM({ Module.marvaskPresses = (Module.marvaskPresses || 0) + 1; });
#else
    (void)type;
#endif
}

// Matches mostly by keycode, so letters follow the keyboard layout, not the physical position.
// Keys with no match give KeyCode::None, which Handle drops.
KeyCode FromSdl(SDL_Keycode key, SDL_Scancode scancode) {
    if (scancode == SDL_SCANCODE_AC_BACK) return KeyCode::Escape;  // the device back key
    // SDL's letter codes are consecutive, so the offset carries over: SDLK_c is SDLK_a + 2 and
    // becomes KeyCode::A + 2. KeyCode must therefore keep its letters, and likewise its digits and
    // F1 to F12, consecutive and in order.
    if (key >= SDLK_a && key <= SDLK_z)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (key - SDLK_0));
    if (key >= SDLK_F1 && key <= SDLK_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (key - SDLK_F1));
    switch (key) {
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_TAB:
            return KeyCode::Tab;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return KeyCode::Return;
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return KeyCode::Escape;
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_DELETE:
            return KeyCode::Delete;
        case SDLK_UP:
            return KeyCode::UpArrow;
        case SDLK_DOWN:
            return KeyCode::DownArrow;
        case SDLK_RIGHT:
            return KeyCode::RightArrow;
        case SDLK_LEFT:
            return KeyCode::LeftArrow;
        case SDLK_HOME:
            return KeyCode::Home;
        case SDLK_END:
            return KeyCode::End;
        case SDLK_PAGEUP:
            return KeyCode::PageUp;
        case SDLK_PAGEDOWN:
            return KeyCode::PageDown;
        case SDLK_LSHIFT:
            return KeyCode::LeftShift;
        case SDLK_RSHIFT:
            return KeyCode::RightShift;
        case SDLK_LCTRL:
            return KeyCode::LeftControl;
        case SDLK_RCTRL:
            return KeyCode::RightControl;
        case SDLK_LALT:
            return KeyCode::LeftAlt;
        case SDLK_RALT:
            return KeyCode::RightAlt;
        default:
            return KeyCode::None;
    }
}

// SDL numbers the middle button 2 and the right one 3, while here right is 1 and middle is 2, so
// subtracting one would swap them. Other buttons give -1, and Handle ignores them.
int Button(uint8_t sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return -1;
    }
}
}  // namespace

SdlInputSource::SdlInputSource(InputSystem& input, SDL_Window* window) : input_(input), window_(window) {
    // SDL sends SDL_TEXTINPUT only while text input is on, and the text case in Handle depends on
    // it.
    SDL_StartTextInput();
}

SdlInputSource::~SdlInputSource() {
    // Text input belongs to the video subsystem, so it is stopped only if that is still running.
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_StopTextInput();
}

// SDL gives mouse positions in window units, which differ from pixels on high-density displays.
// With an 800x600 window and a 1600x1200 drawable the scale is 2, so (10, 0) becomes (20, 1199).
Vector2 SdlInputSource::MouseToScreen(int x, int y) const {
    int w = 1, h = 1, pw = 1, ph = 1;
    SDL_GetWindowSize(window_, &w, &h);
    SDL_GL_GetDrawableSize(window_, &pw, &ph);
    float sx = w > 0 ? static_cast<float>(pw) / w : 1.0f, sy = h > 0 ? static_cast<float>(ph) / h : 1.0f;
    // SDL counts rows from the top; screen space counts them from the bottom.
    return {x * sx, static_cast<float>(ph - 1) - y * sy};
}

Vector2 SdlInputSource::FingerToScreen(float x, float y) const {
    int pw = 1, ph = 1;
    SDL_GL_GetDrawableSize(window_, &pw, &ph);
    // Finger positions are fractions of the window measured from the top-left, so the window size
    // is not needed: y = 0.25 on a drawable 1200 pixels high becomes 900.
    return {x * pw, (1.0f - y) * ph};
}

void SdlInputSource::Pump() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) Handle(event);
}

void SdlInputSource::Handle(const SDL_Event& e) {
    // Ignored events have already left the queue, so they do not arrive in a burst once input is
    // handled again.
    if (ignoreInput && e.type != SDL_QUIT && e.type != SDL_WINDOWEVENT) return;
    switch (e.type) {
        case SDL_QUIT:
            if (onQuit) onQuit();
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && onResize) onResize();
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                // Releases made while another window has the focus may not reach this one, so held
                // input is let go here, before onFocus runs.
                input_.ReleaseAll();
                if (onFocus) onFocus(false);
            }
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED && onFocus) onFocus(true);
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;  // we make our own mouse from touches
            input_.Push({InputEvent::Type::MouseMove, MouseToScreen(e.motion.x, e.motion.y), 0});
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            int b = Button(e.button.button);
            if (b < 0) break;
            auto type =
                e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Type::MouseDown : InputEvent::Type::MouseUp;
            input_.Push({type, MouseToScreen(e.button.x, e.button.y), b});
            CountPress(type);
            break;
        }
        case SDL_MOUSEWHEEL: {
            float dy = static_cast<float>(e.wheel.y), dx = static_cast<float>(e.wheel.x);
            if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) {
                dx = -dx;
                dy = -dy;
            }
            input_.Push({InputEvent::Type::Scroll, {dx, dy}, 0});
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            auto type = e.type == SDL_FINGERDOWN ? InputEvent::Type::TouchDown
                        : e.type == SDL_FINGERUP ? InputEvent::Type::TouchUp
                                                 : InputEvent::Type::TouchMove;
            // SDL's finger id has 64 bits; the mask keeps the low 31, which fit a non-negative
            // int. For example, 0x100000005 becomes 5, the same for that finger's down, moves and
            // up.
            input_.Push({type, FingerToScreen(e.tfinger.x, e.tfinger.y),
                         static_cast<int>(e.tfinger.fingerId & 0x7fffffff)});
            CountPress(type);
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // A held key gives a single KeyDown; its repeated characters still arrive through
            // SDL_TEXTINPUT.
            if (e.key.repeat) break;
            KeyCode key = FromSdl(e.key.keysym.sym, e.key.keysym.scancode);
            if (key == KeyCode::None) break;
            input_.Push({e.type == SDL_KEYDOWN ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp,
                         Vector2(0), 0, key});
            break;
        }
        // Typed characters come apart from key events, because layout, modifiers and input methods
        // decide them.
        case SDL_TEXTINPUT: {
            InputEvent text;
            text.type = InputEvent::Type::Text;
            text.text = e.text.text;
            input_.Push(std::move(text));
            break;
        }
        default:
            break;
    }
}

}  // namespace engine
