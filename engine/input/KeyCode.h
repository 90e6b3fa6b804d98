// KeyCode: the keys the game reads. The device back key arrives as Escape.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

enum class KeyCode {
    None = 0,
    Backspace,
    Tab,
    Return,
    Escape,
    Space,
    Delete,
    Alpha0,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    UpArrow,
    DownArrow,
    RightArrow,
    LeftArrow,
    Home,
    End,
    PageUp,
    PageDown,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    LeftShift,
    RightShift,
    LeftControl,
    RightControl,
    LeftAlt,
    RightAlt,
    Count
};

// The key's name as scenario files write it ("Escape", "Space", "A", "Alpha1", "UpArrow" ...).
std::string_view KeyName(KeyCode key);
// Case-insensitive; also accepts "Back" (Escape), "Enter" (Return), single digits and letters.
std::optional<KeyCode> KeyFromName(std::string_view name);

}  // namespace engine
