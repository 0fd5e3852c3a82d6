/*
 * Runs the game's sound on top of sndSystem: the constructor makes the volume groups, hands one
 * each to music and speech, and CreateCityWalla later gives one to the city walla. For a race,
 * CreateRaceStreamBank and CreateCityWalla must come before OnRaceLoaded, which hands the stream
 * bank to speech and walla; UnloadRace then undoes the loading. Pause and reverb requests are
 * gathered in members between updates, and Update applies and clears them before it mixes the
 * group levels. Music, speech and walla can each be absent, so calls to them are made only after a
 * null test.
 */
#include "racing/vlgame/services/AudioManager.h"

#include "racing/vlai/Opponent.h"
#include "racing/vlai/OpponentManager.h"
#include "racing/vlaudio/VolumeGroup.h"
#include "racing/vlcar/Car.h"
#include "racing/vlcar/audio/CarAudio.h"
#include "racing/vlgame/config/Config.h"
#include "racing/vlgame/game/Clock.h"
#include "racing/vlgame/world/city/CityWorld.h"
#include "racing/vlhud/Hud.h"
#include "racing/vlrace/players/Player.h"
#include "racing/vlrace/players/PlayerManager.h"
#include "racing/vlrace/race/RaceBase.h"
#include "racing/vlrace/race/RaceManager.h"
#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/dat/Args.h"
#include "racing/zel/src/memory/New.h"
#include "racing/zel/src/snd_control/DriverCommands.h"
#include "racing/zel/src/snd_control/banks/Bank.h"
#include "racing/zel/src/snd_control/controls/Control3D.h"

#include <cstring>
#include <string>

namespace {
vlAudioManager* g_audio = nullptr;

// The stream archive is always used; the driver memory size is what the console back ends
// reserved and the PC one ignores.
constexpr bool kUseStreamArchive = true;
constexpr int  kDriverMemory = 0x60000;

// Bits of m_requestMask: each marks a part of the reverb request that differs from what was last
// applied and so has to be sent.
constexpr int kMaskLevel = 1, kMaskPreset = 2, kMaskWord2 = 4, kMaskWord3 = 8;
constexpr float kMusicUnderSpeech = 0.7f;
// Scale lost per second, so a fade from 1 takes about six seconds.
constexpr float kMusicFadePerSecond = 0.1666f;
// Added to the car's reverb target only while the current level is under 0.1, which gives a short
// swell on entering a shelter.
constexpr float kCarReverbEntry = 0.4f;
constexpr float kCarReverbPriority = 2.0f;
// Taken off the opponent cars' scale for each car nearby: two cars leave 1 - 2 * 0.23 = 0.54.
constexpr float kNearbyCarDuck = 0.23f;
// The players and opponents of a race besides the local car.
constexpr int   kMaxOtherCars = 32;
constexpr int   kBankTableSize = 29;
constexpr const char* kRaceStreams = "racestreams";
constexpr const char* kSequencePrefix = "Sequence:";
// The longest bank name, in characters, that EnsureSequence takes from a sequence name.
constexpr int   kSequenceBankName = 63;
// Loaded once with the manager, into the driver only while a race has them in use.
constexpr const char* kRaceBanks[] = {"surfaces", "hud"};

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
    // The loop index is both the row of kGroups and the Group value used to look the group up
    // later, so a new group must be added at the same place in both.
    for (int i = 0; i < kGroupCount; ++i)
        m_groups[i] = memNew vlVolumeGroup(kGroups[i].muteOnPause, kGroups[i].name, kGroups[i].kind,
                                           kGroups[i].pauseOnSilence);
    // One file holds every group's block; the newest group reads it for all of them.
    m_groups[kMusicGroup]->Load();
    vlVolumeGroup::SetUserGains(VLCONFIG.mPlayerSettings.GetSquaredGainTable());
    // With "nomusic" or "nospeech" the pointer stays null for the manager's whole life.
    if (!argIsSet("nomusic"))
        m_music = std::make_unique<vlMusic>(m_groups[kMusicGroup]);
    if (!argIsSet("nospeech"))
        m_speech = std::make_unique<vlRaceSpeech>(m_groups[kSpeechGroup]);
    BankMgr().SetTableSize(kBankTableSize);
    // A disabled system still has its groups, music and speech, so the rest of the class can use
    // them without asking; only the banks and the driver commands below are left out.
    if (!IsEnabled())
        return;
    // Setting 0 is recorded and sent together, so that Update sends a speaker mode again only when
    // the player's setting differs from it.
    m_lastSpeakerSetting = 0;
    SetSpeakerMode(SpeakerMode(0));
    for (const char* bank : kRaceBanks)
        BankMgr().LoadBank(bank, sndBank::kWave, true, false);
    sndSetDopplerFactor(0.1f);
    // The game's own stream archive goes above the one the sound system pushed.
    const std::int32_t words[2] = {1, 0};
    Queue().QueueText(sndTypeStream, sndCmdStreamPushZip, words, 2, "streams_d.dat");
}

vlAudioManager::~vlAudioManager()
{
    BankMgr().UnloadBank(kRaceStreams);
    if (IsEnabled())
        for (const char* bank : kRaceBanks)
            BankMgr().UnloadBank(bank);
    // Walla, speech and music were built with pointers to their groups, so they have to go before
    // the groups are released.
    m_walla.reset();
    m_speech.reset();
    m_music.reset();
    for (vlVolumeGroup*& group : m_groups) {
        group->Release();
        group = nullptr;
    }
}

// g_audio is assigned after the constructor returns, so GetInstance gives null to code that runs
// during construction. During destruction it still gives the manager, as Destroy clears the
// pointer last.
void vlAudioManager::Create(bool enabled) { g_audio = new ("vlaudiomgr", 1) vlAudioManager(enabled); }

void vlAudioManager::Destroy()
{
    delete g_audio;
    g_audio = nullptr;
}

vlAudioManager* vlAudioManager::GetInstance() { return g_audio; }

void vlAudioManager::CreateRaceStreamBank() { m_raceStreamBank = BankMgr().CreateBank(kRaceStreams, sndBank::kEntries); }

// Stops the front end's music first, then loads the race's. Without a race stream bank it ends
// after the music, and neither speech nor walla is set up.
void vlAudioManager::OnRaceLoaded()
{
    if (m_frontEndMusicActive) {
        if (m_music)
            m_music->StopFrontEnd();
        m_frontEndMusicActive = false;
    }
    // One user is added to each bank per loaded race; UnloadRace takes it away again, so the two
    // calls must stay paired.
    for (const char* name : kRaceBanks)
        if (sndBank* bank = BankMgr().FindBank(name))
            bank->AddUser();
    if (m_music)
        m_music->LoadRace(MusicRace());
    if (!m_raceStreamBank)
        return;
    if (m_speech)
        m_speech->LoadRace(m_raceStreamBank, SpeechRace());
    if (m_walla)
        m_walla->Setup(m_raceStreamBank);
}

// Describes the loaded race for the music. An unknown city gives an empty name, and the list of
// hookmen stays empty without a current race or a name for opponent 0.
vlMusicRace vlAudioManager::MusicRace()
{
    const vlRaceConfig& config = VLCONFIG.mLoadedRaceConfig;
    vlMusicRace race;
    race.raceType = config.mRaceType;
    race.career = VLCONFIG.mGameMode == kModeAdventure;
    const char* city = vlNameOf(vlCityNames, config.mCity);
    race.city = city ? city : "";
    race.race = config.mRaceName;
    const vlRaceManager* races = vlRaceManager::GetInstance();
    if (const vlRaceBase* current = races ? races->GetRace() : nullptr)
        if (const char* hookman = current->GetOpponentName(0))
            race.hookmen.emplace_back(hookman);
    return race;
}

void vlAudioManager::ResetForRace(bool disableSpeech)
{
    // Ends a race-over fade left from the previous run, so that the next UpdateMixing sets the
    // music's scale itself again.
    m_raceDoneReported = m_raceOverMusic = m_musicFadeOut = false;
    if (m_music)
        m_music->Reset();
    if (m_speech)
        m_speech->Reset(disableSpeech);
    if (m_walla)
        m_walla->Stop();
    if (vlCityLevel* city = vlCityLevel::GetInstance())
        city->SoundRefs().StopAll();
}

void vlAudioManager::UnloadRace()
{
    // The banks are let go in the reverse of the order in which OnRaceLoaded took them.
    for (const char* name : {kRaceBanks[1], kRaceBanks[0]})
        if (sndBank* bank = BankMgr().FindBank(name))
            bank->RemoveUser();
    if (m_walla)
        m_walla->DeleteControl();
    if (m_music)
        m_music->UnloadRace();
    if (m_speech)
        m_speech->UnloadRace();
    // The bank goes after walla, music and speech have dropped their race sounds. Clearing the
    // pointer makes a later OnRaceLoaded skip speech and walla unless CreateRaceStreamBank has run
    // again.
    if (m_raceStreamBank) {
        BankMgr().UnloadBank(kRaceStreams);
        m_raceStreamBank = nullptr;
    }
    BankMgr().DebugCheckForBankHoles();
}

// Does nothing if a walla exists, with "nowalla" or in a network race. OnRaceLoaded sets up only a
// walla that exists by then.
void vlAudioManager::CreateCityWalla()
{
    if (m_walla || argIsSet("nowalla") || VLCONFIG.mRaceConfig.mNetworkRace)
        return;
    const vlCityLevel* city = vlCityLevel::GetInstance();
    m_walla = std::make_unique<vlCityWalla>(m_groups[kCityWallaGroup], city ? city->Hoods() : std::vector<std::string>());
}

void vlAudioManager::DeleteCityWalla() { m_walla.reset(); }

void vlAudioManager::StopAll()
{
    if (m_music)
        m_music->StopRaceTrack();
    sndSystem::StopAll();
}

// If the front end is already active, only its layer changes and the music is not started anew.
void vlAudioManager::StartFrontEndMusic(vlMusic::Layer layer)
{
    m_raceOverMusic = m_musicFadeOut = false;
    m_pausedExplicitly = false;
    // A race-over fade may have left the music group at a low scale.
    m_groups[kMusicGroup]->SetScale(1.0f);
    if (m_frontEndMusicActive) {
        if (m_music)
            m_music->SwitchFrontEndLayer(layer);
        return;
    }
    m_frontEndMusicActive = true;
    if (m_music)
        m_music->StartFrontEnd(layer);
    Update();
}

void vlAudioManager::PlayFrontEndSting()
{
    if (!m_frontEndMusicActive)
        return;
    if (m_music)
        m_music->PlaySequence("Sequence:fe_hard_01", vlMusic::kLayerA, vlMusic::kStingVolume);
    Update();
}

void vlAudioManager::StopFrontEndMusic()
{
    if (!m_frontEndMusicActive)
        return;
    if (m_music)
        m_music->StopFrontEnd();
    m_frontEndMusicActive = false;
}

void vlAudioManager::ResetFrontEndAudio()
{
    m_raceOverMusic = m_musicFadeOut = false;
    // The front end stays active, so that its next start switches to its layer.
    if (m_frontEndMusicActive && m_music)
        m_music->StopFrontEnd();
    m_reverbLevel = 0.0f;
    // Twice: the first update sends the dry level, the second request keeps it for the frame.
    for (int pass = 0; pass < 2; ++pass) {
        // Priority 100 beats the car's request of 2. Once the first update has applied 0.01, the
        // second request finds nothing to change and leaves an empty mask, which also drops a car
        // request made during that update; its priority still turns away weaker requests until the
        // next update.
        RequestReverb(100.0f, 0.01f, -1, -1, -1);
        sndSetReverbLevel(0.01f);
        if (pass == 0)
            Update();
    }
}

// Makes sure a sequence can be found by its full name, registering it in a bank named after it.
// Names without the "Sequence:" prefix, and null, are ignored.
void vlAudioManager::EnsureSequence(const char* name)
{
    const std::size_t prefix = std::strlen(kSequencePrefix);
    if (!name || std::strncmp(name, kSequencePrefix, prefix) != 0)
        return;
    std::string bankName(name + prefix, strnlen(name + prefix, kSequenceBankName));
    sndBank* bank = BankMgr().FindBank(bankName.c_str());
    if (!bank) {
        // A numbered sequence can share a bank with its siblings: for "fe_hard_01" the last
        // non-digit is at index 7, so the name is cut to "fe_hard_". A name made of digits alone,
        // or without digits at its end, is kept whole.
        const std::size_t digits = bankName.find_last_not_of("0123456789");
        if (digits != std::string::npos && digits + 1 < bankName.size()) {
            bankName.resize(digits + 1);
            bank = BankMgr().FindBank(bankName.c_str());
        }
    }
    // If the name was cut above, the new bank gets the cut name, so the next number of the same
    // series finds it.
    if (!bank)
        bank = BankMgr().CreateBank(bankName.c_str(), sndBank::kAlwaysLoaded);
    // The lookup by full name keeps a sequence from being registered twice.
    if (bank && !BankMgr().FindSound(name))
        bank->RegisterSequence(name + prefix, bankName.c_str());
}

void vlAudioManager::ReleaseSequence(const char* name)
{
    if (!name || std::strncmp(name, kSequencePrefix, std::strlen(kSequencePrefix)) != 0)
        return;
    // The unload is asked for the whole bank, which may hold other sequences too. The name is
    // copied first so that it stays valid even if the bank is destroyed during the call.
    if (const sndBank* bank = BankMgr().FindBankHolding(name))
        BankMgr().UnloadBank(std::string(bank->GetName()).c_str());
}

// Maps the player's setting to the driver's speaker mode: 1 gives 34, and a setting outside 0 to 3
// gives 30.
int vlAudioManager::SpeakerMode(int setting)
{
    constexpr int kModes[] = {32, 34, 31, 33};
    return setting >= 0 && setting < 4 ? kModes[setting] : 30;
}

void vlAudioManager::PauseGroups()
{
    PauseAll();
    if (m_speech)
        m_speech->Pause();
}
void vlAudioManager::ResumeGroups()
{
    ResumeAll();
    if (m_speech)
        m_speech->Resume();
}

// The groups can be held by this explicit pause and by per-frame requests. They are paused here
// only if neither holds them yet, and resumed only when the last hold goes.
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

// Kinds A and B get the opposite of the other groups: with mute true they run while the rest
// pause, with mute false they pause while the rest run. Groups that do not mute on pause keep
// their state.
void vlAudioManager::SetMuteByKind(bool mute, int kindA, int kindB)
{
    for (vlVolumeGroup* group : m_groups)
        if (group->MutesOnPause())
            group->SetPaused(group->GetKind() == kindA || group->GetKind() == kindB ? !mute : mute);
}

void vlAudioManager::BeginRaceOverFade()
{
    // The music group has to keep running here, since UpdateMixing fades it by its scale.
    SetMuteByKind(true, vlVolumeGroup::kMusic, vlVolumeGroup::kVoice);
    m_raceOverMusic = m_musicFadeOut = true;
    if (m_speech)
        m_speech->Pause();
}

// Keeps the strongest request made since the last update. An equal priority does not replace an
// earlier one, and as the stored priority restarts at 0, a request needs more than 0 to count. A
// word of -1 means no wish for that part.
void vlAudioManager::RequestReverb(float priority, float level, int preset, int word2, int word3)
{
    if (!(priority > m_requestPriority))
        return;
    m_requestPriority = priority;
    // A winning request replaces the earlier one entirely, so parts that only the loser wanted to
    // change are dropped.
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

// The others are packed as x, y, z triples, count being the number of cars and not of floats.
// Counting stops at kMaxNearbyCars, which bounds how far the opponents' sound is lowered.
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

// Gathers the other players' and the opponents' cars for SetNearbyCars. Without a local car it
// returns early and the group keeps its last scale.
void vlAudioManager::DuckForNearbyCars()
{
    const vlPlayerManager* players = vlPlayerManager::GetInstance();
    const int              local = VLCONFIG.mRaceConfig.LocalPlayer();
    const vlPlayer*        me = players && players->PlayerCount() > 0 ? players->GetPlayer(local) : nullptr;
    if (!me || !me->GetCar())
        return;
    float      others[3 * kMaxOtherCars];
    int        count = 0;
    const auto add = [&](const Vector3& position) {
        // Cars beyond the array's size are ignored rather than written past its end.
        if (count == kMaxOtherCars)
            return;
        others[3 * count] = position.x;
        others[3 * count + 1] = position.y;
        others[3 * count + 2] = position.z;
        ++count;
    };
    for (int i = 0; i < vlPlayerManager::kMaxPlayers; ++i)
        if (const vlPlayer* other = i != local ? players->GetPlayer(i) : nullptr; other && other->GetCar())
            add(other->GetMatrix().d);
    if (aiOpponentManager* opponents = aiOpponentManager::GetInstance())
        for (int i = 0; i < opponents->Count(); ++i)
            if (opponents->Opponent(i).GetCar())
                add(opponents->Opponent(i).Position());
    const Vector3& at = me->GetMatrix().d;
    const float    here[3] = {at.x, at.y, at.z};
    SetNearbyCars(here, others, count);
}

// Only stores the state; UpdateMixing turns it into levels.
void vlAudioManager::SetCarAudioState(bool reverb, bool ambienceMuffled)
{
    m_carReverb = reverb;
    m_ambienceMuffled = ambienceMuffled;
}

// A pause request lasts for one update, so whoever wants the pause must ask again before each one.
// The first update without a request resumes the groups, unless an explicit pause still holds
// them.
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
            // The command carries all three words at once, so the unchanged ones are filled in
            // from the applied values. The third word goes before the second.
            const std::int32_t environment[4] = {0, m_appliedPreset, m_appliedWord3, m_appliedWord2};
            Queue().Queue(sndTypeSystem, sndCmdReverbEnv, environment, 4);
        }
        if (m_requestMask & kMaskLevel) {
            m_appliedLevel = m_requestLevel;
            sndSetReverbLevel(m_appliedLevel);
        }
        m_requestMask = 0;
    }
    // Cleared even when nothing was sent, so that an old strong request cannot block weaker ones
    // in the next frame.
    m_requestPriority = 0.0f;
}

// Without a local car or its audio, the last shelter state stays in force.
void vlAudioManager::FollowLocalCarShelter()
{
    const vlPlayerManager* players = vlPlayerManager::GetInstance();
    const vlPlayer*        me = players && players->PlayerCount() > 0 ? players->GetPlayer(VLCONFIG.mRaceConfig.LocalPlayer()) : nullptr;
    if (const vlCarAudio* audio = me && me->GetCar() ? me->GetCar()->GetCarAudio() : nullptr)
        SetCarAudioState(audio->IsSheltered(), audio->wheels.IsSecondSheltered());
}

void vlAudioManager::UpdateMixing()
{
    DuckForNearbyCars();
    FollowLocalCarShelter();
    float carTarget = 0.0f;
    // With a base of 0.3, the first sheltered frame aims at 0.7 and the level jumps there; the
    // next aims at 0.3 and eases to 0.7 - 0.4 * 0.1 = 0.66.
    if (m_carReverb)
        carTarget = m_carReverbBase + (m_reverbLevel < 0.1f ? kCarReverbEntry : 0.0f);
    const float ambienceTarget = m_ambienceMuffled ? 0.25f : 1.0f;
    // Closes 5% of the gap per update, whatever the frame time: from 1 towards 0.25 the first step
    // gives 0.9625.
    m_ambienceScale += (ambienceTarget - m_ambienceScale) * 0.05f;
    m_groups[kCityWallaGroup]->SetScale(m_ambienceScale);
    m_groups[kTrafficGroup]->SetScale(m_ambienceScale);

    vlVolumeGroup& music = *m_groups[kMusicGroup];
    // While the race-over music is on, speech no longer lowers the music; with the fade switched
    // off, the scale stays where it is.
    if (m_raceOverMusic) {
        // The fade never reaches 0: a step that would is not taken.
        const float faded = music.GetScale() - datClock::GetFrameTime() * kMusicFadePerSecond;
        if (m_musicFadeOut && faded > 0.0f)
            music.SetScale(faded);
    } else {
        music.SetScale(IsAnnouncerPlaying() ? kMusicUnderSpeech : 1.0f);
    }

    // Rises at once but falls by a tenth of the gap per update, so the reverb trails off after the
    // car leaves the shelter.
    if (carTarget < m_reverbLevel)
        m_reverbLevel += (carTarget - m_reverbLevel) * 0.1f;
    else
        m_reverbLevel = carTarget;
    // UpdateReverbRequest has already run in this update, so the request is taken in the next one,
    // unless a stronger one comes before then.
    if (m_reverbLevel > 0.05f)
        RequestReverb(kCarReverbPriority, m_reverbLevel, m_carReverbPreset, -1, -1);
    for (Group send : {kPlayerCarGroup, kCarImpactsGroup, kImpactsGroup, kTrafficGroup})
        m_groups[send]->SetSendLevel(carTarget);
}

// The order matters: pauses and changed gains are settled before sndSystem::Update, and reverb
// requests are sent before UpdateMixing makes the next one.
void vlAudioManager::Update()
{
    ++m_updates;
    UpdatePause();
    vlGameSettings& settings = VLCONFIG.mPlayerSettings;
    // The gain table is set for the class as a whole, so each group has to be flagged to work out
    // its volume again.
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
    if (vlCityLevel* city = vlCityLevel::GetInstance())
        city->SoundRefs().UpdateAll();
    if (m_speech)
        m_speech->Update(datClock::GetFrameTime(), SpeechFrame());
    if (m_walla)
        UpdateCityWalla();
    if (m_music)
        m_music->Update();
}

void vlAudioManager::UpdateCityWalla()
{
    const vlPlayer* player = vlGetPlayer(VLCONFIG.mRaceConfig.LocalPlayer());
    if (!player || !player->GetCar())
        return;
    const vlCityLevel* city = vlCityLevel::GetInstance();
    // Without a city the hood is -1.
    const int hood = city ? city->HoodAt(player->GetMatrix().d) : -1;
    m_walla->Update(player->GetVelocity(), hood, datClock::GetFrameTime());
}

// Returns what PlayPreCam gives, or 0 without speech.
float vlAudioManager::RaceIntro()
{
    if (m_music)
        m_music->ScriptEvent("RaceIntro");
    return m_speech ? m_speech->PlayPreCam() : 0.0f;
}

void vlAudioManager::RaceIntroduced()
{
    if (m_music)
        m_music->OnRaceIntro();
}

void vlAudioManager::RaceStart()
{
    m_raceDoneReported = m_raceOverMusic = m_musicFadeOut = false;
    if (m_music)
        m_music->ScriptEvent("RaceStart");
}

// The flag tells who hit the checkpoint, the player or the hookman.
void vlAudioManager::CheckpointHit(bool player)
{
    if (player && m_music)
        m_music->ScriptEvent("PlayerCheckpoint");
    if (!m_speech)
        return;
    vlRaceManager* races = vlRaceManager::GetInstance();
    vlRaceBase*    race = races ? races->GetRace() : nullptr;
    const int      hookman = race ? race->OpponentParticipant(0) : -1;
    // Participant 0 is the player, so a hookman's index must be above 0 and below the count;
    // otherwise a plain checkpoint line is said, with no word on who leads.
    if (!race || hookman <= 0 || hookman >= race->GetParticipantCount()) {
        m_speech->Say(player ? vlRaceSpeech::kCheckpoint : vlRaceSpeech::kHookmanCheckpoint, 0);
        return;
    }
    // Further ahead: more checkpoints hit, or as many and less distance left.
    const vlRaceProgress& mine = race->GetProgress(0);
    const vlRaceProgress& theirs = race->GetProgress(hookman);
    // With three checkpoints each and 120 against 200 left, the player is ahead. With equal
    // distances too, the hookman counts as ahead.
    const bool playerAhead = mine.checkpointsHit != theirs.checkpointsHit ? mine.checkpointsHit > theirs.checkpointsHit
                                                                          : mine.remainingDistance < theirs.remainingDistance;
    const float now = datClock::GetElapsed();
    // Each call is told whether the one who hit the checkpoint leads, hence the negation for the
    // hookman.
    if (player)
        m_speech->PlayerCheckpoint(race->GetCheckpointCount(), mine.checkpointsHit, playerAhead, now);
    else
        m_speech->HookmanCheckpoint(race->GetCheckpointCount(), theirs.checkpointsHit, !playerAhead, now);
}

void vlAudioManager::FollowProgress(bool keepingUp)
{
    Say(keepingUp ? vlRaceSpeech::kFollowKeepingUp : vlRaceSpeech::kFollowFailing);
}

void vlAudioManager::FollowCompleted() { SetRaceTalk(false); }

void vlAudioManager::HookmanLost()
{
    if (m_music)
        m_music->OnFollowLost();
    Say(vlRaceSpeech::kHookmanLost);
}

void vlAudioManager::TimeRemaining(int, int seconds)
{
    // Only these exact values speak: a count that goes from 11 to 9 gets no line for 10.
    if (seconds == 30 || seconds == 20 || seconds == 10 || seconds == 5)
        Say(vlRaceSpeech::kTimeLeft, seconds);
}

// Choosing music ends the race-over fade but not the race-over state, so UpdateMixing holds the
// scale reached so far. PreviousTrack and SelectPlaylist do the same.
void vlAudioManager::NextTrack()
{
    m_musicFadeOut = false;
    if (m_music)
        m_music->NextTrack();
}

void vlAudioManager::PreviousTrack()
{
    m_musicFadeOut = false;
    if (m_music)
        m_music->PreviousTrack();
}

void vlAudioManager::SelectPlaylist(int playlist)
{
    m_musicFadeOut = false;
    if (m_music)
        m_music->SelectPlaylist(playlist, true);
}

std::string vlAudioManager::GetTrackName() const
{
    // Starts empty, so that without music the name returned is an empty string.
    char text[hudHud::kTextSize] = "";
    if (m_music)
        m_music->GetTrackText(text, sizeof text);
    return text;
}

int vlAudioManager::GetSelectionCount() const { return m_music ? m_music->GetSelectionCount() : 0; }
int vlAudioManager::GetUserPlaylistCount() const { return m_music ? m_music->GetUserPlaylistCount() : 0; }

void vlAudioManager::SetRaceTalk(bool on)
{
    if (m_speech)
        m_speech->SetRaceTalk(on);
}

void vlAudioManager::WaitForSpeech()
{
    if (m_speech)
        m_speech->WaitUntilSilent();
}

void vlAudioManager::PauseSounds(bool allGroups) { coreDisplayf("vlaudiomgr - pause %s", allGroups ? "all sounds" : "race sounds"); }
void vlAudioManager::StopSounds() { coreDisplayf("vlaudiomgr - stop"); }
