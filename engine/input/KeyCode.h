#pragma once
// engine::KeyCode: the engine's key codes. Letters A to Z are 97 to 122 (the lower-case ASCII
// codes), the digit keys Alpha0 to Alpha9 are 48 to 57, None is 0.

#include <string_view>

namespace engine {

enum class KeyCode {
    None = 0,
    Backspace = 8,
    Tab = 9,
    Return = 13,
    Escape = 27,
    Space = 32,
    Alpha0 = 48,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    A = 97,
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
    Delete = 127,
};

/// Parses a member name, case-sensitively ("A" gives A; "a" is no member). Text made of decimal
/// digits is read as the numeric value of a key code ("0" gives None, "7" the code 7). Anything
/// else throws std::invalid_argument naming the text.
KeyCode ParseKeyCode(std::string_view text);

}  // namespace engine
