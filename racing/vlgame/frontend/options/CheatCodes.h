#pragma once
// The cheat codes: typed text checked against the game's 34 codes and the switch or value each
// one changes (vlCheats), with one bit of vlCheats::CheatMask flipped per cheat family.
//
// The program keeps the codes only scrambled: character i of a text becomes character i plus
// (kCheatScramble + i), modulo 256, and typed text is scrambled the same way before it is
// compared. A text matches a code when it begins with it, so characters typed after a whole
// code are ignored and a shorter text never matches. Main thread only.

#include <cstdint>

constexpr std::uint8_t kCheatScramble = 0x5B;

// Scrambles the zero-terminated `source` into `destination`, at most size - 1 characters and
// always terminated.
void ScrambleCheatCode(char* destination, int size, const char* source);
// Applies the first code that `text` matches and returns true, or returns false.
bool CheckCheatCode(const char* text);
// Switches one mask bit's effect on or off without touching CheatMask; the unlock bits only
// ever unlock. Bits without an effect of their own do nothing.
void ApplyCheat(std::uint32_t bit, bool on);
