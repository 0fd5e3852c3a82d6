#pragma once
// vlAudioManager: the game audio manager. It is the engine's sound system (sndSystem): created
// enabled or not (a back end that does not start leaves it disabled and the game silent, but
// its groups still exist and are mixed), updated once per frame (also among the renderer's
// per-scene callbacks), told when the application is inactive, reset for a race or a replay.
//
// It owns the game's eleven volume groups (one reference each) and mixes them every frame:
// pause requests and the explicit pause, the player's volume settings, the speaker setting,
// one arbitrated reverb request per frame, ducking of opponent cars by nearby cars, music
// ducking under speech and the race-over music fade. It owns the music (absent with the
// option "nomusic"), the race speech ("nospeech") and the city crowd ("nowalla", network races)
// and forwards every race event to them; it loads the banks "surfaces" and "hud" at start and
// the race's stream bank "racestreams" per race. The group values come from the tune file
// "tune\audio\default.parFileIO"; a missing or bad file keeps the built-in values.
// A process-wide service: Create, Destroy, GetInstance. Main thread only.

#include "racing/vlaudio/ambience/CityWalla.h"
#include "racing/vlaudio/music/Music.h"
#include "racing/vlaudio/speech/RaceSpeech.h"
#include "racing/zel/src/dat/Base.h"
#include "racing/zel/src/snd_control/SoundSystem.h"

#include <memory>
#include <string>

class vlVolumeGroup;

class vlAudioManager : public datBase, public sndSystem {
public:
    enum Group : int {
        kPauseGroup, kCityWallaGroup, kTrafficGroup, kAmbientEffectsGroup, kHudGroup, kImpactsGroup,
        kCarImpactsGroup, kOpponentCarGroup, kPlayerCarGroup, kSpeechGroup, kMusicGroup, kGroupCount,
    };
    static constexpr float kNearbyCarRange = 30.0f;
    static constexpr int   kMaxNearbyCars = 4;

    static void            Create(bool enabled);
    static void            Destroy();
    static vlAudioManager* GetInstance();
    ~vlAudioManager() override;

    void  Update() override;
    // The music stops its race track and forgets its playlist, then everything stops.
    void  StopAll() override;
    void  SetInactive(bool inactive) { m_inactive = inactive; }
    // The output drivers by index, null past the last: the platform's one output while audio is on.
    const char* GetDriverName(int index) const { return index == 0 && IsEnabled() ? "Default" : nullptr; }

    // Race life cycle, in the shell's order: CreateRaceStreamBank, OnRaceLoaded, ResetForRace
    // (race start and every restart), the frame updates, UnloadRace. The crowd lives with the
    // city, from CreateCityWalla to DeleteCityWalla.
    void  CreateRaceStreamBank();
    void  OnRaceLoaded();
    void  ResetForRace(bool disableSpeech);
    void  UnloadRace();
    void  CreateCityWalla();
    void  DeleteCityWalla();

    // Front end: its music runs on one of two layers; starting it again switches layer.
    void  StartFrontEndMusic(vlMusic::Layer layer);
    void  PlayFrontEndSting();
    void  StopFrontEndMusic();
    void  ResetFrontEndAudio();
    bool  IsFrontEndMusicActive() const { return m_frontEndMusicActive; }

    // "Sequence:<bank>" sounds of race files and sound references: the bank is found (also
    // without a trailing number) or created, and the sequence registered in it. Other names
    // are ignored.
    void  EnsureSequence(const char* name);
    void  ReleaseSequence(const char* name);
    float GetStreamTime() const { return 0.0f; }
    bool  IsInactive() const { return m_inactive; }

    vlVolumeGroup* GetGroup(Group group) const { return group >= 0 && group < kGroupCount ? m_groups[group] : nullptr; }

    // Pausing has two sources: RequestPause, called in every frame in which audio is to pause,
    // and the explicit Pause/Resume. Groups pause when either starts and resume when both end.
    void RequestPause() { m_pauseRequested = true; }
    void Pause();
    void Resume();
    // Every group that mutes on pause: paused = !mute for kinds kindA and kindB, else = mute.
    void SetMuteByKind(bool mute, int kindA, int kindB);
    void BeginRaceOverFade();

    // The frame's reverb request with the highest priority (which must exceed 0) wins; a word
    // of -1 leaves that word unchanged. Update sends what changed.
    void RequestReverb(float priority, float level, int preset, int word2, int word3);
    float GetAppliedReverbLevel() const { return m_appliedLevel; }
    int   GetAppliedPreset() const { return m_appliedPreset; }

    // The other cars near the local one this frame (positions x, y, z each); it sets the
    // opponent-car scale: 1 - 0.23 per car within 30 m, at most four counted.
    void SetNearbyCars(const float local[3], const float* others, int count);
    // The local car's vehicle-audio values: its reverb state and its ambience muffling.
    void SetCarAudioState(bool reverb, bool ambienceMuffled);
    int  GetLastSpeakerSetting() const { return m_lastSpeakerSetting; }

    // Race events. Race gameplay, vehicles and the AI call these, never the music or speech;
    // each does nothing for a part that is absent and returns 0 where it returns a number.
    float RaceIntro();
    float RaceCountdown();
    float GetCountdownAudioLength() const { return 0.0f; }
    void  RaceIntroduced();
    void  RaceStart();
    // Passed on once per race (until the next race start or reset).
    void  RaceDone();
    void  PlayerWon();
    void  OpponentWon();
    void  CheckpointHit(bool player);
    void  HookmanSelected(int hookman);
    void  FollowProgress(bool keepingUp);
    void  FollowCompleted();
    void  HookmanLost();
    // A player's remaining time crossed a 5-second mark; 30, 20, 10 and 5 are spoken.
    void  TimeRemaining(int player, int seconds);
    // Damage, air, hits, near misses and the police lines (vlRaceSpeech::Cue says what `value`
    // is), reported by the local player, or by `player` whose car's speed counts.
    void  Say(vlRaceSpeech::Cue cue, int value = 0);
    void  SayForPlayer(int player, vlRaceSpeech::Cue cue, int value = 0);
    // Opponent `opponent` is damaged out: a word on the hookman, or the police radio's.
    void  RacerDamagedOut(int opponent);
    // The player's track keys and the pause menu's playlist choice; during the race-over fade
    // they stop the fade where it is.
    void  NextTrack();
    void  PreviousTrack();
    void  SelectPlaylist(int playlist);
    // The heads-up display's text for the track playing.
    std::string GetTrackName() const;
    // The pause menu's playlist choices: "everything", the race's, one per city; and the user's.
    int   GetSelectionCount() const;
    int   GetUserPlaylistCount() const;
    void  SetRaceTalk(bool on);
    void  WaitForSpeech();
    bool  IsAnnouncerPlaying() const { return m_speech && m_speech->SpeaksPrimaryLine(); }

    // All sounds, or those outside the HUD and music groups (a race that is over).
    void  PauseSounds(bool allGroups);
    void  StopSounds();
    void  StopPreRaceSpeech() {}
    int   GetUpdateCount() const { return m_updates; }

    vlMusic*      GetMusic() const { return m_music.get(); }
    vlRaceSpeech* GetSpeech() const { return m_speech.get(); }
    vlCityWalla*  GetCityWalla() const { return m_walla.get(); }
    sndBank*      GetRaceStreamBank() const { return m_raceStreamBank; }

    // Speaker mode sent for a speaker setting: 32, 34, 31, 33 for 0 to 3, else 30.
    static int SpeakerMode(int setting);

private:
    // The crowd follows the local player's car: its speed and the hood of the road under it.
    void UpdateCityWalla();
    // The loaded race as the music sees it.
    static vlMusicRace MusicRace();
    static vlSpeechRace SpeechRace();
    // The race as the speech sees it this frame, and its standings at the end.
    vlSpeechFrame SpeechFrame() const;
    static vlSpeechStandings SpeechStandings();
    static float PlayerSpeed(int player);
    explicit vlAudioManager(bool enabled);
    void PauseGroups();
    void ResumeGroups();
    void UpdatePause();
    void UpdateReverbRequest();
    void UpdateMixing();
    // The other players' and the opponents' cars near the local player's duck the opponents.
    void DuckForNearbyCars();
    // The local car's sound tells whether the ground shelters it (reverb) and muffles the
    // ambience.
    void FollowLocalCarShelter();

    std::unique_ptr<vlMusic>      m_music;
    std::unique_ptr<vlRaceSpeech> m_speech;
    std::unique_ptr<vlCityWalla>  m_walla;
    vlVolumeGroup* m_groups[kGroupCount] = {};
    sndBank* m_raceStreamBank = nullptr;   // one reference held while set
    bool  m_inactive = false;
    bool  m_frontEndMusicActive = false;
    bool  m_raceDoneReported = false;
    bool  m_pauseRequested = false;
    bool  m_pausedByRequest = false;
    bool  m_pausedExplicitly = false;
    bool  m_raceOverMusic = false;
    bool  m_musicFadeOut = false;
    bool  m_carReverb = false;
    bool  m_ambienceMuffled = false;
    int   m_updates = 0;
    int   m_lastSpeakerSetting = 0;
    float m_reverbLevel = 0.0f;
    float m_appliedLevel = 0.0f;
    int   m_appliedPreset = 4, m_appliedWord2 = 0, m_appliedWord3 = 0;
    float m_requestLevel = 0.0f, m_requestPriority = 0.0f;
    int   m_requestPreset = 4, m_requestWord2 = 0, m_requestWord3 = 0;
    int   m_requestMask = 0;
    float m_carReverbBase = 0.3f;
    int   m_carReverbPreset = 4;
    float m_ambienceScale = 1.0f;
};
