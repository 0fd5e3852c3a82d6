/*
 * Turns typed text into a cheat effect. CheckCheatCode scrambles the text, FindCode turns it into
 * an index in kCodes, and ApplyCode picks the effect from that index alone, so the table, the
 * group constants and kSpeeds have to stay in step. ApplyCheat shares the mask's bit numbers but
 * writes a given state instead of toggling.
 */
#include "racing/vlgame/frontend/options/CheatCodes.h"

#include <cstring>

#include "racing/vlgame/config/Config.h"
#include "racing/vlgame/frontend/options/Cheats.h"
#include "racing/zel/src/core/Output.h"

namespace {

// Room for 127 characters and the terminator. The longest code has 15, so cutting off longer text
// cannot change a match.
constexpr int kScrambledSize = 128;

// The codes in table order, scrambled (the plain codes are listed in the game folder's README).
constexpr const char* kCodes[] = {
    "\xC2\xD5\xCF\xCD\xD8\xC1\xD8",
    "\xC8\xCB\xC1\xC3\xCB\xC7\xCD\xD1\xDA",
    "\xCE\xCC\xCC\xD2\xD2\xC8\xD0\xD9",
    "\xCD\xC5\xD3\xBF\xCB\xD3\xCC\xCB\xCF\xD0\xD1\xDC\xD3\x98\x9A",
    "\xCD\xC5\xD3\xBF\xCB\xD3\xCC\xCB\xCF\xD0\xD1\xDC\xD3\x98\x9B",
    "\xCD\xC5\xD3\xBF\xCB\xD3\xCC\xCB\xCF\xD0\xD1\xDC\xD3\x98\x9C",
    "\xCD\xC5\xD3\xBF\xCB\xD3\xCC\xCB\xCF\xD0\xD1\xDC\xD3\x98\x9D",
    "\xCD\xC5\xD3\xBF\xCB\xD3\xCC\xCB\xCF\xD0\xD1\xDC\xD3\x98\x9E",
    "\xCD\xC5\xD3\xBF\xCB\xD3\xCC\xCB\xCF\xD0\xD1\xDC\xD3\x98\x9F",
    "\xCD\xC5\xD3\xBF\xCB\xD3\xCC\xCB\xCF\xD0\xD1\xDC\xD3\x98\xA0",
    "\xCD\xC5\xD3\xBF\xCB\xD3\xCC\xCB\xCF\xD0\xD1\xDC\xD3\x98\xA1",
    "\xCD\xC5\xD3\xBF\xCB\xD3\xCC\xCB\xCF\xD0\xD1\xDC\xD3\x98\xA2",
    "\xCD\xC5\xD3\xBF\xCB\xD3\xCC\xCB\xCF\xD0\xD1\xDC\xD3\x99\x99",
    "\xCF\xCB\xD2\xC5\xC7\xC2\xD0\xC6\xDC",
    "\xBE\xCE\xCC\xD5\xC3\xCD\xD0\xD4\xC8",
    "\xC4\xCA\xD3\xC7\xCD\xC3\xCA\xC4\xCF\xC9\xD7\xDB\xDA\xD0",
    "\xBC\xCE\xCA\xC3\xC3\xC1\xCF\xC6\xD5\xC9\xC6\xCA\xE0",
    "\xCA\xCC\xC2\xCC\xC4\xD6\xC6\xD4\xDC\xC8\xD4\xD5\xD9",
    "\xBC\xC8\xC9\xD0\xCE\xD5\xD5\xC7\xD6",
    "\xBE\xC5\xD1\xC7\xC4\xD3\xD0\xCD",
    "\xCB\xBD\xC6\xCC\xD3\xC1\xCD\xCE",
    "\xCE\xC7\xC6\xCA\xCB\xD3",
    "\xC9\xC5\xD1\xD0\xCE\xC6\xCD\xD1\xDA",
    "\xC8\xBD\xD5\xBF\xCB\xCC",
    "\xBE\xC8\xCC\xC1\xCA\xD3\xD1\xC7\xC8\xC8\xD8\xCB\xDB\x98\x9A",
    "\xBE\xC8\xCC\xC1\xCA\xD3\xD1\xC7\xC8\xC8\xD8\xCB\xDB\x98\x9B",
    "\xBE\xC8\xCC\xC1\xCA\xD3\xD1\xC7\xC8\xC8\xD8\xCB\xDB\x98\x9C",
    "\xBE\xC8\xCC\xC1\xCA\xD3\xD1\xC7\xC8\xC8\xD8\xCB\xDB\x98\x9D",
    "\xBE\xC8\xCC\xC1\xCA\xD3\xD1\xC7\xC8\xC8\xD8\xCB\xDB\x98\x9E",
    "\xBE\xC8\xCC\xC1\xCA\xD3\xD1\xC7\xC8\xC8\xD8\xCB\xDB\x98\x9F",
    "\xBE\xC8\xCC\xC1\xCA\xD3\xD1\xC7\xC8\xC8\xD8\xCB\xDB\x98\xA0",
    "\xBE\xC8\xCC\xC1\xCA\xD3\xD1\xC7\xC8\xC8\xD8\xCB\xDB\x98\xA1",
    "\xBE\xC8\xCC\xC1\xCA\xD3\xD1\xC7\xC8\xC8\xD8\xCB\xDB\x98\xA2",
    "\xBE\xC8\xCC\xC1\xCA\xD3\xD1\xC7\xC8\xC8\xD8\xCB\xDB\x99\x99",
};
constexpr int kCodeCount = static_cast<int>(sizeof kCodes / sizeof kCodes[0]);
// Inserting a code shifts the indexes after it; this check stops the build on a changed count
// until the constants below are brought in line.
static_assert(kCodeCount == 34);

// Where the codes' groups start in the table.
constexpr int kGyro = 0, kCarModel = 1, kSpotlight = 2, kFirstDifficulty = 3, kNoDamage = 13, kPedestrians = 14,
              kInvincible = 15, kCarUpdate = 16, kUnlockAll = 17, kUnlockRaces = 18, kUnlockCities = 19,
              kUnlockCustomization = 20, kUnlockAbilities = 21, kNitro = 22, kEverything = 23, kFirstSpeed = 24;

// One factor for each code from kFirstSpeed to the end of the table, 34 - 24 = 10. Code 29 picks
// index 5, the 0.0 that restores the normal frame timing.
constexpr float kSpeeds[] = {0.35f, 0.7f, 1.05f, 1.4f, 1.75f, 0.0f, 2.1f, 2.45f, 2.8f, 3.5f};

void Flip(std::uint8_t& value) { value = value ? 0 : 1; }

void FlipInvincible()
{
    Flip(vlCheats::UnlimitedNitroSwitch);
    Flip(vlCheats::CarUpdateSwitch);
    Flip(vlCheats::NoDamageSwitch);
}

// The direction comes from the config's present state and not from mask bit 2.
void ToggleUnlockAll() { vlConfig::SetAllUnlocked(vlConfig::AreAllUnlocked() ? 0 : 1); }

// Returns the first match in table order, or -1. The comparison runs over the table entry's
// length, so an entry that begins another one has to stand after it, or the longer one would never
// be found.
int FindCode(const char* scrambled)
{
    for (int i = 0; i < kCodeCount; ++i)
        if (std::strncmp(scrambled, kCodes[i], std::strlen(kCodes[i])) == 0)
            return i;
    return -1;
}

void ApplyCode(int code)
{
    std::uint32_t& mask = vlCheats::CheatMask;
    if (code >= kFirstDifficulty && code < kNoDamage) {
        // Code 3 gives 1 and so 0.1; code 12 gives 10 and so 1.0, which has its own message
        // because the other pattern would print 0.10. The value is set, not toggled, and no mask
        // bit records it.
        const int tenths = code - kFirstDifficulty + 1;
        vlCheats::AiDifficultyOverride = static_cast<float>(tenths) / 10.0f;
        if (tenths == 10)
            coreDisplayf("Difficulty 1");
        else
            coreDisplayf("Difficulty 0.%d", tenths);
        return;
    }
    if (code >= kFirstSpeed) {
        vlCheats::GameSpeedFactor = kSpeeds[code - kFirstSpeed];
        mask ^= 65536;
        return;
    }
    // The car model and spotlight switches and the four VLCONFIG unlocks are set to 1 and not
    // cleared here, while the other switches invert. The mask bit flips in either case.
    switch (code) {
    case kGyro: mask ^= 4096; break;
    case kCarModel: vlCheats::CarModelSwitch = 1, mask ^= 8192; break;
    case kSpotlight: vlCheats::SpotlightSwitch = 1, mask ^= 16384; break;
    case kNoDamage: Flip(vlCheats::NoDamageSwitch), mask ^= 4; break;
    case kPedestrians: Flip(vlCheats::PedestrianSwitch), mask ^= 8; break;
    case kInvincible: FlipInvincible(), mask ^= 1; break;
    case kCarUpdate: Flip(vlCheats::CarUpdateSwitch), mask ^= 16; break;
    case kUnlockAll: ToggleUnlockAll(), mask ^= 2; break;
    case kUnlockRaces: VLCONFIG.mUnlockRaces = 1, mask ^= 32; break;
    case kUnlockCities: VLCONFIG.mUnlockCities = 1, mask ^= 64; break;
    case kUnlockCustomization: VLCONFIG.mUnlockCustomization = 1, mask ^= 256; break;
    case kUnlockAbilities: VLCONFIG.mUnlockAbilities = 1, mask ^= 512; break;
    case kNitro: Flip(vlCheats::UnlimitedNitroSwitch), mask ^= 1024; break;
    case kEverything:
        ToggleUnlockAll();
        FlipInvincible();
        mask ^= 1 | 2;
        break;
    default: break;
    }
}

} // namespace

void ScrambleCheatCode(char* destination, int size, const char* source)
{
    if (!destination || size <= 0)
        return;
    int i = 0;
    // Stops one short of size to leave room for the terminator; a null source gives just the
    // terminator. An 'A' (65) at position 0 becomes 65 + 91 = 156 and at position 1 becomes 157.
    for (; source && source[i] && i < size - 1; ++i)
        destination[i] = static_cast<char>(static_cast<std::uint8_t>(source[i]) + kCheatScramble + i);
    destination[i] = 0;
}

bool CheckCheatCode(const char* text)
{
    char scrambled[kScrambledSize];
    ScrambleCheatCode(scrambled, kScrambledSize, text);
    coreDisplayf("CHEAT: %s", scrambled);
    const int code = FindCode(scrambled);
    if (code < 0)
        return false;
    ApplyCode(code);
    return true;
}

// Takes one bit a call: 3 (1 | 2) equals no case and does nothing, so a caller holding a whole
// mask has to pass its bits one by one.
void ApplyCheat(std::uint32_t bit, bool on)
{
    const std::uint8_t value = on ? 1 : 0;
    switch (bit) {
    case 1: vlCheats::UnlimitedNitroSwitch = vlCheats::CarUpdateSwitch = vlCheats::NoDamageSwitch = value; break;
    case 2: vlConfig::SetAllUnlocked(value); break;
    case 4: vlCheats::NoDamageSwitch = value; break;
    case 8: vlCheats::PedestrianSwitch = value; break;
    case 16: vlCheats::CarUpdateSwitch = value; break;
    case 32: VLCONFIG.mUnlockRaces = 1; break;
    case 64: VLCONFIG.mUnlockCities = 1; break;
    case 128: VLCONFIG.mUnlockVehicles = 1; break;
    case 256: VLCONFIG.mUnlockCustomization = 1; break;
    case 512: VLCONFIG.mUnlockAbilities = 1; break;
    case 1024: vlCheats::UnlimitedNitroSwitch = value; break;
    case 16384: vlCheats::SpotlightSwitch = 1; break;
    default: break;
    }
}
