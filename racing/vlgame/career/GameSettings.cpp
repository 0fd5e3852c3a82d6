/*
 * Keeps the settings in one block of save-file bytes, which getters and setters decode and encode
 * in place. A full reset fills the block with defaults, derives the squared gains from the volumes
 * and applies the command-line switches last, so that the switches win. Setters compare with the
 * stored value before they write and mark the settings dirty. Copying in a block from a save
 * changes only the bytes, so UpdateGains must follow it.
 */
#include "racing/vlgame/career/GameSettings.h"

#include "racing/zel/src/core/LittleEndian.h"
#include "racing/vlgame/config/Config.h"
#include "racing/zel/src/core/StringUtil.h"
#include "racing/zel/src/dat/Args.h"
#include "racing/zel/src/text/StringTable.h"

#include <cstring>

namespace {

constexpr const char* kChatKeys[vlGameSettings::kChatPhrases] = {
    "HK_Race_Again", "HK_I_Host_Next", "HK_Nice_Race", "HK_I_Win", "HK_Try_To_Keep_Up",
    "HK_Lets_Do_LA", "HK_Lets_Do_Paris", "HK_Lets_Do_Tokyo", "HK_Lets_Use_Powerups", "HK_Know_Any_Cheats",
};

// In PlayerField order. The last entry, the speedometer units, never lasts, since Reset overwrites
// it from the region and language.
constexpr std::int32_t kPlayerDefaults[vlGameSettings::kPlayerFieldCount] = {0, 1, 1, 2, 2, 0, 0, 0};
constexpr float        kVolumeDefaults[vlGameSettings::kVolumeCount] = {0.8f, 1.0f, 1.0f, 0.7f};
constexpr int          kReservedAt = 32;

} // namespace

vlGameSettings::vlGameSettings() { ResetAll(); }

void vlGameSettings::ResetAll()
{
    Reset();
    UpdateGains(true);
    ApplySwitches();
}

// Leaves the dirty flag, the squared gains and the name-tag occlusion as they are; ResetAll brings
// the gains up to date afterwards.
void vlGameSettings::Reset()
{
    std::memset(mStored, 0, sizeof mStored);
    for (int field = 0; field < kPlayerFieldCount; ++field) {
        coreStoreS32(mStored + 4 * field, kPlayerDefaults[field]);
        mSecondPlayer[field] = kPlayerDefaults[field];
    }
    // Kilometres, except in North America's regions or with the first language.
    const bool miles = VLCONFIG.mSku == 0 || VLCONFIG.mSku == 1 || VLCONFIG.mLanguage == 0;
    coreStoreS32(mStored + 4 * kSpeedometerUnits, miles ? 0 : 1);
    mSecondPlayer[kSpeedometerUnits] = miles ? 0 : 1;
    coreStoreF32(mStored + kReservedAt, 0.1f);
    coreStoreF32(mStored + kReservedAt + 4, 0.9f);
    // Subtitles start on only for a 50 Hz display; the PC display modes all run at 60 Hz.
    mStored[kSubtitlesAt] = 0;
    for (int i = 0; i < kVolumeCount; ++i)
        coreStoreF32(mStored + kVolumesAt + 4 * i, kVolumeDefaults[i]);
    ResetChatPhrases();
}

void vlGameSettings::ResetChatPhrases()
{
    for (int i = 0; i < kChatPhrases; ++i) {
        char* phrase = reinterpret_cast<char*>(mStored + kChatAt + kChatSize * i);
        std::memset(phrase, 0, kChatSize);
        // Without a string table the phrase becomes its own index, "0" to "9".
        if (!STRINGTABLE.IsReady()) {
            coreFormatf(phrase, kChatSize, "%d", i);
            continue;
        }
        const txtStringEntry* entry = STRINGTABLE.Get(kChatKeys[i]);
        const std::uint16_t*  text = entry ? entry->text : nullptr;
        // Keeps the low byte of each character and stops after 39, so the zero fill above leaves a
        // terminator.
        for (int c = 0; text && text[c] && c < kChatSize - 1; ++c)
            phrase[c] = static_cast<char>(text[c] & 0xFF);
    }
}

void vlGameSettings::ApplySwitches()
{
    int value = 0;
    if (argGetInt("controlcfg1", 0, &value))
        SetControllerConfig(0, value);
    if (argGetInt("controlcfg2", 0, &value))
        SetControllerConfig(1, value);
    if (argIsSet("nofeedback"))
        SetForceFeedback(0, 0);
    if (argIsSet("nocinematics"))
        SetCinematicCamera(0, 0);
    if (argIsSet("subtitles"))
        SetSubtitles(true);
}

std::int32_t vlGameSettings::GetPlayerValue(PlayerField field, int slot) const
{
    // The second player's values are plain integers outside the saved block, so loading a save
    // leaves them unchanged. The field must be below kPlayerFieldCount, as nothing here checks it.
    return IsSecondPlayer(slot) ? mSecondPlayer[field] : coreLoadS32(mStored + 4 * field);
}

void vlGameSettings::SetPlayerValue(PlayerField field, int slot, std::int32_t value)
{
    if (GetPlayerValue(field, slot) == value)
        return;
    if (IsSecondPlayer(slot))
        mSecondPlayer[field] = value;
    else
        coreStoreS32(mStored + 4 * field, value);
    mDirty = true;
}

void vlGameSettings::SetSubtitles(bool on)
{
    if (GetSubtitles() == on)
        return;
    mStored[kSubtitlesAt] = on ? 1 : 0;
    mDirty = true;
}

float vlGameSettings::GetVolume(int index) const { return coreLoadF32(mStored + kVolumesAt + 4 * index); }

void vlGameSettings::SetVolume(int index, float value)
{
    if (index < 0 || index >= kVolumeCount)
        return;
    // Written as a negation so that NaN, which fails the comparison, becomes 0 as well.
    if (!(value >= 0.0f))
        value = 0.0f;
    if (value > 1.0f)
        value = 1.0f;
    // Rounds to tenths: 0.74 gives 7.4 + 0.5 = 7.9, cut to 7 and stored as 0.7, while 0.75 gives 8
    // and is stored as 0.8.
    const float level = static_cast<float>(static_cast<int>(value * 10.0f + 0.5f)) * 0.1f;
    if (level == GetVolume(index))
        return;
    coreStoreF32(mStored + kVolumesAt + 4 * index, level);
    UpdateGains(true);
    mDirty = true;
}

bool vlGameSettings::VolumesInRange(const std::uint8_t* stored)
{
    for (int i = 0; i < kVolumeCount; ++i) {
        const float level = coreLoadF32(stored + kVolumesAt + 4 * i);
        if (!(level >= 0.0f && level <= 1.0f))
            return false;
    }
    return true;
}

void vlGameSettings::UpdateGains(bool changed)
{
    // Overwrites the flag rather than adding to it, so a call with false clears an earlier change.
    // A level of 0.5 gives a gain of 0.25.
    mGainsChanged = changed;
    for (int i = 0; i < kVolumeCount; ++i)
        mSquaredGains[i] = GetVolume(i) * GetVolume(i);
}

std::int32_t vlGameSettings::GetSoundOutputMode() const { return coreLoadS32(mStored + kSoundModeAt); }

void vlGameSettings::SetProfileName(const char* text)
{
    char* name = reinterpret_cast<char*>(mStored + kProfileAt);
    if (std::strncmp(name, text, kProfileSize - 1) == 0 && std::strlen(text) < kProfileSize)
        return;
    // Clearing the whole field first drops the tail of a longer old name and provides the
    // terminator, since strncpy adds none when it copies a full eight characters.
    std::memset(name, 0, kProfileSize);
    std::strncpy(name, text, kProfileSize - 1);
    mDirty = true;
}

void vlGameSettings::GetWideProfileName(std::uint16_t out[kWideProfileSize]) const
{
    for (int i = 0; i < kWideProfileSize; ++i)
        out[i] = coreLoadU16(mStored + kWideAt + 2 * i);
    // Loading a save does not check that this name ends within its field, so the terminator is
    // forced here.
    out[kWideProfileSize - 1] = 0;
}

void vlGameSettings::SetWideProfileName(const std::uint16_t* text)
{
    // Padded with zeros so that the comparison below can cover all 17 units, and no tail of an
    // older name reaches the save.
    std::uint16_t name[kWideProfileSize] = {};
    for (int i = 0; i < kWideProfileSize - 1 && text[i]; ++i)
        name[i] = text[i];
    std::uint16_t current[kWideProfileSize];
    GetWideProfileName(current);
    if (std::memcmp(current, name, sizeof name) == 0)
        return;
    for (int i = 0; i < kWideProfileSize; ++i)
        coreStoreU16(mStored + kWideAt + 2 * i, name[i]);
    mDirty = true;
}

const char* vlGameSettings::GetChatPhrase(int index) const
{
    if (index < 0 || index >= kChatPhrases)
        return "";
    // Points into the stored block, so the text changes with the next SetChatPhrase, reset or
    // load.
    return reinterpret_cast<const char*>(mStored + kChatAt + kChatSize * index);
}

void vlGameSettings::SetChatPhrase(int index, const char* text)
{
    if (index < 0 || index >= kChatPhrases)
        return;
    char* phrase = reinterpret_cast<char*>(mStored + kChatAt + kChatSize * index);
    if (std::strncmp(phrase, text, kChatSize - 1) == 0 && std::strlen(text) < kChatSize)
        return;
    std::memset(phrase, 0, kChatSize);
    std::strncpy(phrase, text, kChatSize - 1);
    mDirty = true;
}

void vlGameSettings::CopyStored(std::uint8_t* destination, const std::uint8_t* source)
{
    std::memcpy(destination, source, kStoredSize);
}
