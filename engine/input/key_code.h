#pragma once
// Key codes: keyboard keys and mouse buttons. Printable keys carry their ASCII code (letters the
// lower-case one, so KeyCode::Space is 32 and KeyCode::R is 'r'); the others have codes of their own.
// Data names a key by its enumerator name ("Space", "R", "Alpha1", "LeftShift", "Mouse0") or by its
// code.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/reflection.h"

namespace engine {

enum class KeyCode : int32_t {
    None = 0,
    Backspace = 8,
    Tab = 9,
    Return = 13,
    Escape = 27,
    Space = 32,
    Alpha0 = '0', Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    A = 'a', B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Delete = 127,
    UpArrow = 256, DownArrow, LeftArrow, RightArrow,
    LeftShift = 264, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
    F1 = 280, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    // Mouse buttons as keys: Mouse0 is the left button, Mouse1 the right, Mouse2 the middle.
    Mouse0 = 400, Mouse1, Mouse2, Mouse3, Mouse4, Mouse5, Mouse6,
};

// The number of mouse buttons (Mouse0 to Mouse6).
inline constexpr int kMouseButtonCount = 7;

// The key of a name; nothing for an unknown name. A single letter or digit also names its key
// ("r" and "R" are KeyCode::R, "1" is Alpha1).
std::optional<KeyCode> keyCodeFromName(std::string_view name);
// The enumerator name; the number as text for a code without a name.
std::string keyCodeName(KeyCode key);
// True for the codes listed above (other numbers never read as held).
bool isKnownKeyCode(int32_t code);

// Key code fields load from a name or a number.
template <>
struct TypeOf<KeyCode> {
    static const TypeDesc& get();
};

}  // namespace engine
