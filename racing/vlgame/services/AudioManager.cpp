#include "racing/vlgame/services/AudioManager.h"

#include "racing/vlaudio/VolumeGroup.h"
#include "racing/vlgame/config/Config.h"
#include "racing/vlgame/game/Clock.h"
#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/memory/New.h"
#include "racing/zel/src/snd_control/Control3D.h"
#include "racing/zel/src/snd_control/DriverCommands.h"

namespace {
vlAudioManager* g_audio = nullptr;

// The stream archive is always used; the driver memory size is what the console back ends
// reserved and the PC one ignores.
constexpr bool kUseStreamArchive = true;
constexpr int  kDriverMemory = 0x60000;

constexpr int kMaskLevel = 1, kMaskPreset = 2, kMaskWord2 = 4, kMaskWord3 = 8;
constexpr float kMusicUnderSpeech = 0.7f;
constexpr float kMusicFadePerSecond = 0.1666f;
constexpr float kCarReverbEntry = 0.4f;
constexpr float kCarReverbPriority = 2.0f;
constexpr float kNearbyCarDuck = 0.23f;

struct GroupSpec {
    const char* name;
    bool        muteOnPause;
    int         kind;
    bool        pauseOnSilence;
};
// In creation order, the order of vlAudioManager::Group.
constexpr GroupSpec kGroups[vlAudioManager::kGroupCount] = {
    {"Pause", false, vlVolumeGroup::kNone, false},
    {"CityWalla", true, vlVolumeGroup::kEffects, false},
    {"Traffic", true, vlVolumeGroup::kEffects, false},
    {"Ambient Effects", true, vlVolumeGroup::kEffects, false},
    {"Hud And Checkpoints", true, vlVolumeGroup::kEffects, false},
    {"Impacts", true, vlVolumeGroup::kEffects, false},
    {"Car Impacts", true, vlVolumeGroup::kEffects, false},
    {"Opponent Car", true, vlVolumeGroup::kEffects, false},
    {"Player Car", true, vlVolumeGroup::kPlayerVehicle, false},
    {"Speech", true, vlVolumeGroup::kVoice, false},
    {"Music", true, vlVolumeGroup::kMusic, true},
};
}  // namespace

vlAudioManager::vlAudioManager(bool enabled) : sndSystem(enabled, kUseStreamArchive, kDriverMemory)
{
    for (int i = 0; i < kGroupCount; ++i)
        m_groups[i] = memNew vlVolumeGroup(kGroups[i].muteOnPause, kGroups[i].name, kGroups[i].kind,
                                           kGroups[i].pauseOnSilence);
    // One file holds every group's block; the newest group reads it for all of them.
    m_groups[kMusicGroup]->Load();
    vlVolumeGroup::SetUserGains(VLCONFIG.mPlayerSettings.GetSquaredGainTable());
    if (!IsEnabled())
        return;
    m_lastSpeakerSetting = 0;
    SetSpeakerMode(SpeakerMode(0));
    sndSetDopplerFactor(0.1f);
}

vlAudioManager::~vlAudioManager()
{
    for (vlVolumeGroup*& group : m_groups) {
        group->Release();
        group = nullptr;
    }
}

void vlAudioManager::Create(bool enabled) { g_audio = new ("vlaudiomgr", 1) vlAudioManager(enabled); }

void vlAudioManager::Destroy()
{
    delete g_audio;
    g_audio = nullptr;
}

vlAudioManager* vlAudioManager::GetInstance() { return g_audio; }

void vlAudioManager::ResetForRace(bool replay)
{
    m_replay = replay;
    m_raceOverMusic = m_musicFadeOut = false;
}

int vlAudioManager::SpeakerMode(int setting)
{
    constexpr int kModes[] = {32, 34, 31, 33};
    return setting >= 0 && setting < 4 ? kModes[setting] : 30;
}

void vlAudioManager::PauseGroups() { PauseAll(); }
void vlAudioManager::ResumeGroups() { ResumeAll(); }

void vlAudioManager::Pause()
{
    if (!m_pausedByRequest && !m_pausedExplicitly)
        PauseGroups();
    m_pausedExplicitly = true;
}

void vlAudioManager::Resume()
{
    // A request made this frame keeps the groups paused as much as one already handled.
    if (m_pausedExplicitly && !m_pausedByRequest && !m_pauseRequested)
        ResumeGroups();
    m_pausedExplicitly = false;
}

void vlAudioManager::SetMuteByKind(bool mute, int kindA, int kindB)
{
    for (vlVolumeGroup* group : m_groups)
        if (group->MutesOnPause())
            group->SetPaused(group->GetKind() == kindA || group->GetKind() == kindB ? !mute : mute);
}

void vlAudioManager::BeginRaceOverFade()
{
    SetMuteByKind(true, vlVolumeGroup::kMusic, vlVolumeGroup::kVoice);
    m_raceOverMusic = m_musicFadeOut = true;
}

void vlAudioManager::RequestReverb(float priority, float level, int preset, int word2, int word3)
{
    if (!(priority > m_requestPriority))
        return;
    m_requestPriority = priority;
    m_requestMask = 0;
    if (level != m_appliedLevel) {
        m_requestMask |= kMaskLevel;
        m_requestLevel = level;
    }
    auto take = [this](int word, int applied, int bit, int& requested) {
        if (word != -1 && word != applied) {
            m_requestMask |= bit;
            requested = word;
        }
    };
    take(preset, m_appliedPreset, kMaskPreset, m_requestPreset);
    take(word2, m_appliedWord2, kMaskWord2, m_requestWord2);
    take(word3, m_appliedWord3, kMaskWord3, m_requestWord3);
}

void vlAudioManager::SetNearbyCars(const float local[3], const float* others, int count)
{
    constexpr float kRangeSquared = kNearbyCarRange * kNearbyCarRange;
    int nearby = 0;
    for (int i = 0; i < count && nearby < kMaxNearbyCars; ++i) {
        const float dx = others[3 * i] - local[0], dy = others[3 * i + 1] - local[1], dz = others[3 * i + 2] - local[2];
        if (dx * dx + dy * dy + dz * dz < kRangeSquared)
            ++nearby;
    }
    m_groups[kOpponentCarGroup]->SetScale(1.0f - kNearbyCarDuck * static_cast<float>(nearby));
}

void vlAudioManager::SetCarAudioState(bool reverb, bool ambienceMuffled)
{
    m_carReverb = reverb;
    m_ambienceMuffled = ambienceMuffled;
}

void vlAudioManager::UpdatePause()
{
    if (m_pauseRequested) {
        if (!m_pausedByRequest && !m_pausedExplicitly)
            PauseGroups();
        m_pausedByRequest = true;
    } else if (m_pausedByRequest) {
        if (!m_pausedExplicitly)
            ResumeGroups();
        m_pausedByRequest = false;
    }
    m_pauseRequested = false;
}

void vlAudioManager::UpdateReverbRequest()
{
    if (m_requestMask != 0 && IsEnabled()) {
        if (m_requestMask & (kMaskPreset | kMaskWord2 | kMaskWord3)) {
            if (m_requestMask & kMaskPreset)
                m_appliedPreset = m_requestPreset;
            if (m_requestMask & kMaskWord2)
                m_appliedWord2 = m_requestWord2;
            if (m_requestMask & kMaskWord3)
                m_appliedWord3 = m_requestWord3;
            const std::int32_t environment[4] = {0, m_appliedPreset, m_appliedWord3, m_appliedWord2};
            Queue().Queue(sndTypeSystem, sndCmdReverbEnv, environment, 4);
        }
        if (m_requestMask & kMaskLevel) {
            m_appliedLevel = m_requestLevel;
            sndSetReverbLevel(m_appliedLevel);
        }
        m_requestMask = 0;
    }
    m_requestPriority = 0.0f;
}

void vlAudioManager::UpdateMixing()
{
    float carTarget = 0.0f;
    if (m_carReverb)
        carTarget = m_carReverbBase + (m_reverbLevel < 0.1f ? kCarReverbEntry : 0.0f);
    const float ambienceTarget = m_ambienceMuffled ? 0.25f : 1.0f;
    m_ambienceScale += (ambienceTarget - m_ambienceScale) * 0.05f;
    m_groups[kCityWallaGroup]->SetScale(m_ambienceScale);
    m_groups[kTrafficGroup]->SetScale(m_ambienceScale);

    vlVolumeGroup& music = *m_groups[kMusicGroup];
    if (m_raceOverMusic) {
        // The fade never reaches 0: a step that would is not taken.
        const float faded = music.GetScale() - datClock::GetFrameTime() * kMusicFadePerSecond;
        if (m_musicFadeOut && faded > 0.0f)
            music.SetScale(faded);
    } else {
        music.SetScale(m_speechSpeaking ? kMusicUnderSpeech : 1.0f);
    }

    if (carTarget < m_reverbLevel)
        m_reverbLevel += (carTarget - m_reverbLevel) * 0.1f;
    else
        m_reverbLevel = carTarget;
    if (m_reverbLevel > 0.05f)
        RequestReverb(kCarReverbPriority, m_reverbLevel, m_carReverbPreset, -1, -1);
    for (Group send : {kPlayerCarGroup, kCarImpactsGroup, kImpactsGroup, kTrafficGroup})
        m_groups[send]->SetSendLevel(carTarget);
}

void vlAudioManager::Update()
{
    ++m_updates;
    UpdatePause();
    vlGameSettings& settings = VLCONFIG.mPlayerSettings;
    if (settings.AreGainsChanged()) {
        settings.UpdateGains(false);
        vlVolumeGroup::SetUserGains(settings.GetSquaredGainTable());
        for (vlVolumeGroup* group : m_groups)
            group->FlagChanged(sndVolumeGroup::kChangeVolume);
    }
    sndSystem::Update();
    const int speaker = settings.GetSoundOutputMode();
    if (speaker != m_lastSpeakerSetting) {
        m_lastSpeakerSetting = speaker;
        SetSpeakerMode(SpeakerMode(speaker));
    }
    UpdateReverbRequest();
    UpdateMixing();
}

void vlAudioManager::StartCountdownAudio() { coreDisplayf("vlaudiomgr - countdown"); }
void vlAudioManager::PlayStartSignal() { coreDisplayf("vlaudiomgr - start signal"); }
void vlAudioManager::NotifyRaceOver() { coreDisplayf("vlaudiomgr - race over"); }
void vlAudioManager::PauseSounds(bool allGroups) { coreDisplayf("vlaudiomgr - pause %s", allGroups ? "all sounds" : "race sounds"); }
void vlAudioManager::StopSounds() { coreDisplayf("vlaudiomgr - stop"); }

void vlAudioManager::AnnounceRemainingTime(int player, int seconds)
{
    if (seconds == 30 || seconds == 20 || seconds == 10 || seconds == 5)
        coreDisplayf("vlaudiomgr - player %d: %d seconds left", player, seconds);
}
