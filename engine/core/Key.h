#pragma once

namespace engine {

// The keys the game and the developer tools tell apart; everything else is Other. Ctrl, Shift, Alt
// and Super stand for either key of their pair.
enum class Key {
    R,
    F1,
    Escape,
    Space,
    Tab,
    Left,
    Right,
    Up,
    Down,
    PageUp,
    PageDown,
    Home,
    End,
    Insert,
    Delete,
    Backspace,
    Enter,
    KeypadEnter,
    A,
    C,
    M,
    V,
    X,
    Y,
    Z,
    Ctrl,
    Shift,
    Alt,
    Super,
    Other
};

}  // namespace engine
