#pragma once
#include <optional>
#include <string_view>

namespace engine {

// Keys the game can ask about: keyboard keys by their label, the device back key, and the game
// pad's buttons (named by position, so any pad maps the same way).
enum class KeyCode {
    None,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    Space, Return, Escape, Backspace, Tab,
    Left, Right, Up, Down,
    Back,  // the phone's back button
    PadSouth, PadEast, PadWest, PadNorth,
    PadLeft, PadRight, PadUp, PadDown,
    PadStart, PadSelect,
    Count
};

inline constexpr int kKeyCodeCount = static_cast<int>(KeyCode::Count);

// "Escape", "Left", "A", "Alpha1", "PadSouth", ... (any letter case; "Enter" is Return, a lone
// digit is its Alpha key). Empty for an unknown name.
std::optional<KeyCode> KeyCodeFromName(std::string_view name);
std::string_view KeyCodeName(KeyCode key);

}  // namespace engine
