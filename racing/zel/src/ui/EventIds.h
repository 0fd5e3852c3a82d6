/*
 * Names the events that UI elements exchange and gives one test that tells notifications from the
 * rest. A command asks for a change and its notification reports it: uiBase acts on
 * kApplyStringTable and then posts kStringTableChanged. The two share their low 16 bits, so both
 * values of a pair must be changed together.
 */
#pragma once
// The UI library's event ids. The top four bits give the kind (0xC notification posted by the
// element whose state changed, 0xA command delivered to an element that should change, 0x8 a
// pseudo id used only when registering handlers); the low 16 bits the event number that a
// command and its notification share.

#include <cstdint>

namespace uiEvent {
// Set in a leading 0xC (binary 1100) but clear in 0xA (1010) and 0x8 (1000), so this one bit
// separates notifications from commands and pseudo ids.
constexpr std::uint32_t kNotificationBit = 0x40000000;

constexpr std::uint32_t kWildcard          = 0x80000001;
constexpr std::uint32_t kAnyEnableState    = 0x8000000A;
constexpr std::uint32_t kEnableNotices     = 0x8000000B;
constexpr std::uint32_t kEnableCommands    = 0x8000000C;
constexpr std::uint32_t kAllKeys           = 0x80000C1C;

constexpr std::uint32_t kEnabled           = 0xC0000064;
constexpr std::uint32_t kEnable            = 0xA0000064;
// Its number, 0x65, has no notification of its own here, unlike kEnable, which pairs with kEnabled
// through 0x64.
constexpr std::uint32_t kEnableNextUpdate  = 0xA0000065;
constexpr std::uint32_t kDisabled          = 0xC0000069;
constexpr std::uint32_t kDisable           = 0xA0000069;

constexpr std::uint32_t kPositionChanged   = 0xC00003E8;
constexpr std::uint32_t kSetPosition       = 0xA00003E8;
constexpr std::uint32_t kShown             = 0xC00003FC;
constexpr std::uint32_t kShow              = 0xA00003FC;
constexpr std::uint32_t kHidden            = 0xC00003FD;
constexpr std::uint32_t kHide              = 0xA00003FD;
constexpr std::uint32_t kBlendColorChanged = 0xC00005DC;
constexpr std::uint32_t kSetBlendColor     = 0xA00005DC;
constexpr std::uint32_t kAnimationStarted  = 0xC00007D0;
// Pairs with kAnimationStarted through 0x07D0; finishing and wrapping are only reported and have
// no command.
constexpr std::uint32_t kRestartAnimation  = 0xA00007D0;
constexpr std::uint32_t kAnimationFinished = 0xC00007DA;
constexpr std::uint32_t kAnimationWrapped  = 0xC00007E4;

// The key events are all notifications, with no matching commands.
constexpr std::uint32_t kKeyAccept         = 0xC0000BB8;
constexpr std::uint32_t kKeyBack           = 0xC0000BB9;
constexpr std::uint32_t kKeyUp             = 0xC0000BBA;
constexpr std::uint32_t kKeyDown           = 0xC0000BBB;
constexpr std::uint32_t kKeyLeft           = 0xC0000BBC;
constexpr std::uint32_t kKeyRight          = 0xC0000BBD;
constexpr std::uint32_t kKeySpace          = 0xC0000BCC;
constexpr std::uint32_t kKeyF1             = 0xC0000BEA;
constexpr std::uint32_t kKeyF2             = 0xC0000BEB;
constexpr std::uint32_t kKeyF3             = 0xC0000BEC;
constexpr std::uint32_t kKeyF4             = 0xC0000BED;

constexpr std::uint32_t kTimerStarted      = 0xC0000FA0;
constexpr std::uint32_t kStartTimer        = 0xA0000FA0;
// Only reported: starting a timer and setting its duration have commands, expiring has none.
constexpr std::uint32_t kTimerExpired      = 0xC0000FAA;
constexpr std::uint32_t kDurationChanged   = 0xC0000FB4;
constexpr std::uint32_t kSetDuration       = 0xA0000FB4;

constexpr std::uint32_t kTextChanged       = 0xC0001392;
constexpr std::uint32_t kSetText           = 0xA0001392;
constexpr std::uint32_t kTextKeyChanged    = 0xC000139C;
constexpr std::uint32_t kSetTextKey        = 0xA000139C;
constexpr std::uint32_t kShadowColorChanged = 0xC00013BA;

constexpr std::uint32_t kStringTableChanged = 0xC0001770;
constexpr std::uint32_t kApplyStringTable   = 0xA0001770;

// Reads like a command, but the leading 0xC makes it a notification, and IsNotification returns
// true for it.
constexpr std::uint32_t kSelectCell        = 0xC0001B58;

// Both group events are commands without a notification of the same number.
constexpr std::uint32_t kActivateGroup     = 0xA0001F4A;
constexpr std::uint32_t kActivateGroupNext = 0xA0001F54;

constexpr std::uint32_t kIntChanged        = 0xC0002328;
constexpr std::uint32_t kSetInt            = 0xA0002328;
constexpr std::uint32_t kStringChanged     = 0xC0002332;
constexpr std::uint32_t kSetString         = 0xA0002332;
constexpr std::uint32_t kVariableCleared   = 0xC00023F0;
constexpr std::uint32_t kClearVariable     = 0xA00023F0;

constexpr std::uint32_t kTableLaidOut      = 0xC0002AF8;
constexpr std::uint32_t kCellOutsideView   = 0xC0002B02;
constexpr std::uint32_t kCellInsideView    = 0xC0002B0C;

// For kEnabled, 0xC0000064 & 0x40000000 leaves 0x40000000, so the result is true; for kEnable,
// 0xA0000064 leaves 0 and gives false.
inline bool IsNotification(std::uint32_t id) { return (id & kNotificationBit) != 0; }
}  // namespace uiEvent
