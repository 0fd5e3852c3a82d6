/*
 * Answers each modifier query by asking the one keyboard state for both key numbers of the pair.
 * Nothing is kept here, so an answer holds only for the moment of the call.
 */
#include "rpg/windows/base/ModifierKeys.h"

#include "rpg/core/shell/input/KeyboardState.h"

#include <cstdint>

namespace {

// Key numbers of the keyboard state, left and right.
constexpr std::uint32_t kLeftAlt = 56, kRightAlt = 312;
constexpr std::uint32_t kLeftShift = 42, kRightShift = 54;
constexpr std::uint32_t kLeftControl = 29, kRightControl = 285;

bool IsDown(std::uint32_t a, std::uint32_t b)
{
    const CKeyboardState& keys = CKeyboardState::GetInstance();
    return keys.IsKeyDown(a) || keys.IsKeyDown(b);
}

} // namespace

bool IsAltDown() { return IsDown(kLeftAlt, kRightAlt); }
bool IsShiftDown() { return IsDown(kLeftShift, kRightShift); }
bool IsControlDown() { return IsDown(kLeftControl, kRightControl); }
