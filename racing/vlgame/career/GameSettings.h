#pragma once
// vlGameSettings: the player's settings that travel with the save game (controls, force
// feedback, cameras, display preferences, speedometer units, subtitles, the four volume levels,
// the profile name and the quick-chat phrases).
//
// The stored part is kept as the 508 bytes the save file holds, little-endian, and is copied
// whole in both directions by CopyStored; bytes nobody reads (padding, reserved values) travel
// unchanged. The per-player values have one field each in the stored part, which is slot 0's;
// slot 1 (the second local player) has its own copy outside the stored part, and any other slot
// reads and writes slot 0's. Setters set the dirty flag only when a value changes. The name-tag
// occlusion of each controller has no place in the save file: it lives in the run-time part,
// off (tags seen through walls) until set, and changing it leaves the settings clean.
// Main thread only.

#include <cstdint>

class vlGameSettings {
public:
    static constexpr int kStoredSize     = 508;
    static constexpr int kVolumeCount    = 4;
    static constexpr int kChatPhrases    = 10;
    static constexpr int kChatSize       = 40;
    static constexpr int kProfileSize    = 9;
    static constexpr int kWideProfileSize = 17;

    // The per-player values, in their stored order.
    enum PlayerField : int {
        kControllerConfig, kForceFeedback, kCinematicCamera, kMirrorMode, kDefaultCamera,
        kMiniMapRotation, kIconTransparency, kSpeedometerUnits, kPlayerFieldCount,
    };

    vlGameSettings();

    void Reset();
    void ResetAll();
    // Reads the player-settings switches of the command line in force.
    void ApplySwitches();

    std::int32_t GetPlayerValue(PlayerField field, int slot) const;
    void         SetPlayerValue(PlayerField field, int slot, std::int32_t value);

    std::int32_t GetControllerConfig(int slot) const { return GetPlayerValue(kControllerConfig, slot); }
    std::int32_t GetForceFeedback(int slot) const { return GetPlayerValue(kForceFeedback, slot); }
    std::int32_t GetCinematicCamera(int slot) const { return GetPlayerValue(kCinematicCamera, slot); }
    std::int32_t GetMirrorMode(int slot) const { return GetPlayerValue(kMirrorMode, slot); }
    std::int32_t GetDefaultCamera(int slot) const { return GetPlayerValue(kDefaultCamera, slot); }
    std::int32_t GetMiniMapRotation(int slot) const { return GetPlayerValue(kMiniMapRotation, slot); }
    std::int32_t GetIconTransparency(int slot) const { return GetPlayerValue(kIconTransparency, slot); }
    std::int32_t GetSpeedometerUnits(int slot) const { return GetPlayerValue(kSpeedometerUnits, slot); }
    void SetControllerConfig(int slot, std::int32_t v) { SetPlayerValue(kControllerConfig, slot, v); }
    void SetForceFeedback(int slot, std::int32_t v) { SetPlayerValue(kForceFeedback, slot, v); }
    void SetCinematicCamera(int slot, std::int32_t v) { SetPlayerValue(kCinematicCamera, slot, v); }
    void SetMirrorMode(int slot, std::int32_t v) { SetPlayerValue(kMirrorMode, slot, v); }
    void SetDefaultCamera(int slot, std::int32_t v) { SetPlayerValue(kDefaultCamera, slot, v); }
    void SetMiniMapRotation(int slot, std::int32_t v) { SetPlayerValue(kMiniMapRotation, slot, v); }
    void SetIconTransparency(int slot, std::int32_t v) { SetPlayerValue(kIconTransparency, slot, v); }
    void SetSpeedometerUnits(int slot, std::int32_t v) { SetPlayerValue(kSpeedometerUnits, slot, v); }

    // Whether the name tags over the other cars in this slot's view are hidden behind what
    // stands in front of them.
    bool GetNameTagOcclusion(int slot) const { return mNameTagOcclusion[IsSecondPlayer(slot) ? 1 : 0]; }
    void SetNameTagOcclusion(int slot, bool on) { mNameTagOcclusion[IsSecondPlayer(slot) ? 1 : 0] = on; }

    // Subtitles for every movie (off: only the movies with tutorial text show any).
    bool GetSubtitles() const { return mStored[kSubtitlesAt] != 0; }
    void SetSubtitles(bool on);

    // Level 0 sound effects, 1 voice, 2 music, 3 player vehicle; set to the nearest tenth of 0..1.
    float GetVolume(int index) const;
    void  SetVolume(int index, float value);
    float GetSquaredGain(int index) const { return mSquaredGains[index]; }
    const float* GetSquaredGainTable() const { return mSquaredGains; }
    void  UpdateGains(bool changed);
    bool  AreGainsChanged() const { return mGainsChanged; }
    std::int32_t GetSoundOutputMode() const;

    const char*          GetProfileName() const { return reinterpret_cast<const char*>(mStored + kProfileAt); }
    void                 SetProfileName(const char* text);
    // The 16-bit profile name, terminated.
    void                 GetWideProfileName(std::uint16_t out[kWideProfileSize]) const;
    void                 SetWideProfileName(const std::uint16_t* text);
    // The player's online name (at most 16 characters): what the lobby and hosted games know the
    // player by. It is the stored 16-bit name, which a new save game starts with its profile
    // name and the user names screen replaces.
    void GetUserName(std::uint16_t out[kWideProfileSize]) const { GetWideProfileName(out); }
    void SetUserName(const std::uint16_t* text) { SetWideProfileName(text); }
    const char*          GetChatPhrase(int index) const;
    void                 SetChatPhrase(int index, const char* text);

    bool IsDirty() const { return mDirty; }
    void SetDirty(bool dirty) { mDirty = dirty; }

    const std::uint8_t* Stored() const { return mStored; }
    // Whether the volume levels of a stored part are numbers from 0 to 1, as SetVolume keeps them.
    static bool VolumesInRange(const std::uint8_t* stored);
    static void CopyStored(std::uint8_t* destination, const std::uint8_t* source);
    void        CopyStoredFrom(const std::uint8_t* source) { CopyStored(mStored, source); }

private:
    static constexpr int kVolumesAt   = 44;
    static constexpr int kSoundModeAt = 60;
    static constexpr int kSubtitlesAt = 40;
    static constexpr int kProfileAt   = 64;
    static constexpr int kChatAt      = 73;
    static constexpr int kWideAt      = 474;

    void ResetChatPhrases();
    static bool IsSecondPlayer(int slot) { return slot == 1; }

    std::uint8_t mStored[kStoredSize] = {};
    std::int32_t mSecondPlayer[kPlayerFieldCount] = {};
    bool         mDirty = false;
    bool         mNameTagOcclusion[2] = {};
    float        mSquaredGains[kVolumeCount] = {};
    bool         mGainsChanged = false;
};
