#pragma once
// CVoiceOverPlayer
//
// The one player of spoken lines: a streamed sound that plays a ".wav" or ".ogg" file, refuses
// a line of lower priority than the one speaking, sets volume and pan from where the speaker
// stands relative to the view, and ducks ordinary sounds while it speaks.
//
// Contract:
// - GetVoiceOverPlayer makes the player at first use and answers null while its stream cannot
//   be made (no sound device yet). The player lives until the sound device shuts down.
// - The listener is the game session's view position (SGameServices::getViewPosition); while no
//   session exists a speaker is heard at full volume, centred.
// - Refusals are results: Play answers false and leaves the playing line alone, except that a
//   positioned line stops it before its own start can fail.
// - Main thread only.

#include "rpg/core/sound/streams/ThreadedSoundStream.h"

// A speaker's position in the game's map units.
struct SVoiceSpeaker {
    float x, y;
};

class CVoiceOverPlayer {
public:
    CVoiceOverPlayer() = default;
    CVoiceOverPlayer(const CVoiceOverPlayer&) = delete;
    CVoiceOverPlayer& operator=(const CVoiceOverPlayer&) = delete;

    // Speaks `name` (tried as given, then as ".ogg", then as ".wav") at `priority`; an equal or
    // higher priority interrupts the line speaking. `duration` (may be null) receives the
    // line's seconds, 0 when refused; `speaker` null: heard as it is, unpositioned.
    bool Play(const char* name, int priority, float* duration, const SVoiceSpeaker* speaker);
    // Services the stream; ends ducking once the line has ended.
    void Update();
    void StopCurrent() { m_Stream.Stop(); }
    // The priority of the line speaking, 0 when none.
    int  GetPriority() const { return m_Stream.IsPlaying() ? m_nPriority : 0; }
    // While set, lines are refused.
    void SetSuppressed(bool suppressed) { m_bSuppressed = suppressed; }

    const CThreadedSoundStream& GetStream() const { return m_Stream; }

private:
    struct SVoicePlacement {
        LONG volume, pan;
    };
    // Volume and pan for a speaker; false when it is too far away to be heard.
    static bool PlacementOf(const SVoiceSpeaker& speaker, SVoicePlacement& placement);
    void Apply(const SVoicePlacement& placement);

    CThreadedSoundStream m_Stream;
    int                  m_nPriority   = 0;
    bool                 m_bDucking    = false;
    bool                 m_bSuppressed = false;
};

CVoiceOverPlayer* GetVoiceOverPlayer();
// The frame's service of the player (its Update) when it has been made; makes none, so frames
// without a sound device do no work here.
void UpdateVoiceOverPlayer();
