#pragma once
// vlCheats: the switches and values that the cheat codes change (vlFeCheatCodes) and the parts
// of the game read: the car's damage, nitro and per-frame update, the car model's effects, the
// spotlights, the pedestrian models, the opponents' difficulty and the game speed. CheatMask
// keeps one bit per cheat family that a code has switched on, so that the main menu can suspend
// and resume them by game mode without forgetting them. Everything starts off and lives for the
// whole run; nothing saves it. Main thread only.

#include <cstdint>

struct vlCheats {
    static constexpr float kNoDifficultyOverride = -1.0f;

    static inline std::uint32_t CheatMask = 0;
    static inline std::uint8_t  UnlimitedNitroSwitch = 0;   // a car may fire nitro with no charge left
    static inline std::uint8_t  NoDamageSwitch = 0;         // impacts cause no damage and no wipe-out
    static inline std::uint8_t  CarUpdateSwitch = 0;        // the car's update fires its weapons
    static inline std::uint8_t  CarModelSwitch = 0;
    static inline std::uint8_t  SpotlightSwitch = 0;
    static inline std::uint8_t  PedestrianSwitch = 0;
    static inline float         GameSpeedFactor = 0.0f;   // 0: the normal frame timing
    // Above 0: every opponent's difficulty.
    static inline float         AiDifficultyOverride = kNoDifficultyOverride;

    // Puts every switch and value back off, as a new start of the program finds them.
    static void Reset()
    {
        CheatMask = 0;
        UnlimitedNitroSwitch = NoDamageSwitch = CarUpdateSwitch = CarModelSwitch = SpotlightSwitch = PedestrianSwitch = 0;
        GameSpeedFactor = 0.0f;
        AiDifficultyOverride = kNoDifficultyOverride;
    }
};
