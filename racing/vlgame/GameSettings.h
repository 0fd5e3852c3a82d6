#pragma once
// vlGameSettings: the player settings that travel with the save game. Only what the race
// configuration, the configuration switches and the movie player use of it stands here so
// far: the per-player display and control values (one value per field, as the save file stores
// them; the slot argument names the player entry's settings slot), the subtitles switch and the
// switch pass. Main thread only.

#include <cstdint>

class vlGameSettings {
public:
    std::int32_t GetControllerConfig(int slot) const;
    std::int32_t GetForceFeedback(int slot) const;
    std::int32_t GetCinematicCamera(int slot) const;
    std::int32_t GetMirrorMode(int slot) const;
    std::int32_t GetMiniMapRotation(int slot) const;
    std::int32_t GetIconTransparency(int slot) const;
    std::int32_t GetSpeedometerUnits(int slot) const;
    // Subtitles for every movie (off: only the movies with tutorial text show any).
    bool         GetSubtitles() const { return mSubtitles; }
    void         SetSubtitles(bool on) { mSubtitles = on; }

    // Reads the player-settings switches of the command line in force.
    void ApplySwitches();

private:
    std::int32_t mControllerConfig  = 0;
    std::int32_t mForceFeedback     = 1;
    std::int32_t mCinematicCamera   = 1;
    std::int32_t mMirrorMode        = 2;
    std::int32_t mMiniMapRotation   = 0;
    std::int32_t mIconTransparency  = 0;
    std::int32_t mSpeedometerUnits  = 0;
    bool         mSubtitles         = false;
};
