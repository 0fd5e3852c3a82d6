#pragma once
// vlaudiomgr: the game audio manager, only as far as the game object uses it so far. It is the
// engine's sound system (sndSystem): created enabled or not (a back end that does not start
// leaves it disabled and the game silent), updated once per frame (also among the renderer's
// per-scene callbacks), told when the application is inactive, reset for a race or a replay,
// and asked for the current stream's time (0: no stream plays until the music layer exists).
// A process-wide service: Create, Destroy, GetInstance. Main thread only.

#include "racing/zel/src/dat/Base.h"
#include "racing/zel/src/snd_control/SoundSystem.h"

class vlaudiomgr : public datBase, public sndSystem {
public:
    static void        Create(bool enabled);
    static void        Destroy();
    static vlaudiomgr* GetInstance();

    void  Update() override;
    void  SetInactive(bool inactive) { m_inactive = inactive; }
    void  ResetForRace(bool replay) { m_replay = replay; }
    float GetStreamTime() const { return 0.0f; }

    bool IsInactive() const { return m_inactive; }

    // The race's audio services. The race speech, the announcer and the volume groups do not
    // exist yet: the countdown speech has no length, the announcer is always silent, and each
    // call is written to the log (none of them runs every frame).
    float GetCountdownAudioLength() const { return 0.0f; }
    void  StartCountdownAudio();
    void  PlayStartSignal();
    void  NotifyRaceOver();
    // All sounds, or those outside the HUD and music groups (a race that is over).
    void  PauseSounds(bool allGroups);
    void  StopSounds();
    void  StopPreRaceSpeech() {}
    bool  IsAnnouncerPlaying() const { return false; }
    // A player's remaining time crossed a 5-second mark; 30, 20, 10 and 5 are spoken.
    void  AnnounceRemainingTime(int player, int seconds);
    int  GetUpdateCount() const { return m_updates; }

private:
    explicit vlaudiomgr(bool enabled);

    bool m_inactive = false;
    bool m_replay = false;
    int  m_updates = 0;
};
