#pragma once
// vlVolumeGroup: one of the game's volume groups. On top of the engine group it carries a kind,
// which picks one of the player's four volume settings (0 sound effects, 1 voice, 2 music,
// 3 player vehicle, 4 none), and a scale that the audio manager's mixing sets each frame.
// Its volume is the engine volume (0 while paused when it mutes on pause) x scale x the
// squared user gain of its kind. The user gains are one table for all groups, set by the
// audio manager from the game settings. Reference counted like every engine group; all groups
// share the tune file "tune\audio\default.parFileIO". Main thread only.

#include "racing/zel/src/snd_control/controls/VolumeGroup.h"

class vlVolumeGroup : public sndVolumeGroup {
public:
    enum Kind : int { kEffects, kVoice, kMusic, kPlayerVehicle, kNone, kKindCount = kNone };

    vlVolumeGroup(bool muteOnPause, const char* name, int kind, bool pauseOnSilence);

    float GetVolume() const override;
    int   GetKind() const { return m_kind; }
    float GetScale() const { return m_scale; }
    // Equal values are ignored, so per-frame mixing recomputes only what changed.
    void  SetScale(float scale);

    // The squared gains of the four kinds; values outside 0..1 (or NaN) are clamped there.
    static void  SetUserGains(const float gains[kKindCount]);
    static float GetUserGain(int kind);

private:
    int   m_kind;
    float m_scale = 1.0f;
};
