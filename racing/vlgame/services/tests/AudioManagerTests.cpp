/*
 * Drives the audio manager through its public calls and checks the state that results in the
 * volume groups, music, speech, banks and reverb. The fixture gives each test an empty asset
 * folder, reset player settings and a reset clock, and destroys the manager afterwards. A test
 * creates the manager itself through Make, so it can first write the files or parse the options
 * that creation reads. Many effects show only after Update, so the tests count frames by hand, and
 * the order of calls and updates is part of what they check. One test measures real tones in the
 * headless capture instead of reading state.
 */
#include "racing/vlgame/services/AudioManager.h"

#include "racing/vlaudio/VolumeGroup.h"
#include "racing/vlaudio/music/Playlist.h"
#include "racing/vlgame/config/Config.h"
#include "racing/vlgame/game/Clock.h"
#include "racing/vlgame/tests/ToneTestSupport.h"
#include "racing/zel/src/dat/Args.h"
#include "racing/zel/src/dat/AssetManager.h"
#include "racing/zel/src/snd_control/banks/Bank.h"
#include "racing/zel/src/snd_control/banks/BankMgr.h"
#include "racing/zel/src/snd_control/banks/Sound.h"
#include "racing/zel/src/snd_control/controls/Control.h"
#include "racing/zel/src/snd_control/tests/BankFiles.h"

#include "platform/audio/headless/HeadlessAudio.h"
#include "platform/win32/system/Clock.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

class AudioManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = fs::path("scratch") / "audiomgr";
        // Files left by a run that broke off would otherwise be found as assets.
        fs::remove_all(folder);
        fs::create_directories(folder / "tune" / "audio");
        datAssetManager::SetBasePath((folder.string() + "/").c_str());
        VLCONFIG.mPlayerSettings.ResetAll();
        datClock::Reset();
    }
    void TearDown() override
    {
        // The manager goes first, while the base path and the folder it was created with still
        // exist.
        vlAudioManager::Destroy();
        datAssetManager::SetBasePath("");
        fs::remove_all(folder);
    }
    // The reference is good until Destroy. The tests that need reverb, a playing speech line or
    // audible voices pass true; the others check bookkeeping that works without it.
    vlAudioManager& Make(bool enabled = false)
    {
        vlAudioManager::Create(enabled);
        return *vlAudioManager::GetInstance();
    }
    vlVolumeGroup& Group(vlAudioManager::Group group) { return *vlAudioManager::GetInstance()->GetGroup(group); }
    // Walks the global list of groups and leaves out "Default", which is not one of the manager's
    // eleven, so a full pause counts 11 and not 12.
    std::vector<std::string> PausedGroups()
    {
        std::vector<std::string> paused;
        for (sndVolumeGroup* group = sndVolumeGroup::First(); group; group = group->Next())
            if (group->IsPaused() && group->GetGroupName() != "Default")
                paused.push_back(group->GetGroupName());
        return paused;
    }

    fs::path              folder;
    // As a member it outlasts the manager, which TearDown has already destroyed when the fixture's
    // members go.
    datAssetManagerTree   assets;
};

TEST_F(AudioManagerTest, TheElevenGroupsReadOneTuneFileAndFollowTheUserVolumes)
{
    // Must be written before Make. Only Music has a block here; Speech, which has none, is
    // expected to stay at 1.
    std::ofstream(folder / "tune" / "audio" / "default.parFileIO")
        << "type: a\nparFileIO {\n  Music {\n    Volume 0.5\n  }\n}\n";
    Make();
    std::vector<std::string> names;
    for (sndVolumeGroup* group = sndVolumeGroup::First(); group; group = group->Next())
        names.push_back(group->GetGroupName());
    // The list starts at the group created last, so this also pins the order of creation:
    // "Default" is the oldest and "Music" the newest. A new group must be added here at its place.
    const std::vector<std::string> newestFirst = {"Music", "Speech", "Player Car", "Opponent Car", "Car Impacts",
                                                  "Impacts", "Hud And Checkpoints", "Ambient Effects", "Traffic",
                                                  "CityWalla", "Pause", "Default"};
    EXPECT_EQ(names, newestFirst);
    EXPECT_FLOAT_EQ(Group(vlAudioManager::kMusicGroup).GetEffectiveVolume(), 0.5f);

    // Music at half volume in the settings: squared gain 0.25 on the music group only.
    VLCONFIG.mPlayerSettings.SetVolume(vlVolumeGroup::kMusic, 0.5f);
    vlAudioManager::GetInstance()->Update();
    // The tune file's 0.5 times the squared user volume, 0.5 * 0.5 = 0.25, gives 0.125.
    EXPECT_FLOAT_EQ(Group(vlAudioManager::kMusicGroup).GetEffectiveVolume(), 0.125f);
    EXPECT_FLOAT_EQ(Group(vlAudioManager::kSpeechGroup).GetEffectiveVolume(), 1.0f);
    // Update has taken the new gains and cleared their changed mark.
    EXPECT_FALSE(VLCONFIG.mPlayerSettings.AreGainsChanged());
}

TEST_F(AudioManagerTest, RequestedAndExplicitPausesEndIndependently)
{
    vlAudioManager& audio = Make();
    // A request holds for one Update only, so whoever wants the pause to last has to repeat it
    // every frame.
    audio.RequestPause();
    audio.Update();
    // The pause group is among the eleven paused ones, yet it keeps its full volume, as the next
    // check shows.
    EXPECT_EQ(PausedGroups().size(), 11u);
    EXPECT_FLOAT_EQ(Group(vlAudioManager::kPauseGroup).GetEffectiveVolume(), 1.0f);   // never muted
    EXPECT_FLOAT_EQ(Group(vlAudioManager::kMusicGroup).GetEffectiveVolume(), 0.0f);

    audio.Pause();
    audio.Update();   // no request: the explicit pause still holds the groups
    EXPECT_EQ(PausedGroups().size(), 11u);
    audio.RequestPause();
    audio.Resume();   // requests continue
    EXPECT_EQ(PausedGroups().size(), 11u);
    // This Update uses up the request made before Resume, so the groups stay paused for it; the
    // next one finds neither a request nor an explicit pause and releases them.
    audio.Update();
    EXPECT_EQ(PausedGroups().size(), 11u);
    audio.Update();   // both ended
    EXPECT_TRUE(PausedGroups().empty());
}

TEST_F(AudioManagerTest, MutingByKindAndTheRaceOverFade)
{
    vlAudioManager& audio = Make(true);
    // A line of the race speech playing: the music ducks under it.
    fs::create_directories(folder / "tune" / "audio" / "playlist");
    std::ofstream(folder / "tune" / "audio" / "playlist" / "line.play") << "num_songs: 1\nSequence:fe_hard_01\n";
    audio.CreateRaceStreamBank();
    audio.OnRaceLoaded();
    audio.ResetForRace(false);
    vlPlaylist line;
    // The playlist is a local of the test, so it stays alive while the speech plays from it.
    ASSERT_TRUE(line.Load("line"));
    audio.Update();
    ASSERT_TRUE(audio.GetSpeech()->Say(&line, 0.0f, false, -1));

    // The kind passed here is the one spared: the music group plays on while speech and HUD are
    // paused.
    audio.SetMuteByKind(true, vlVolumeGroup::kMusic, vlVolumeGroup::kMusic);
    EXPECT_FALSE(Group(vlAudioManager::kMusicGroup).IsPaused());
    EXPECT_FALSE(Group(vlAudioManager::kPauseGroup).IsPaused());   // does not mute on pause
    EXPECT_TRUE(Group(vlAudioManager::kSpeechGroup).IsPaused());
    EXPECT_TRUE(Group(vlAudioManager::kHudGroup).IsPaused());
    audio.Update();
    // The playing speech line ducks the music to 0.7, the value from which the fade below starts.
    EXPECT_FLOAT_EQ(Group(vlAudioManager::kMusicGroup).GetScale(), 0.7f);

    audio.BeginRaceOverFade();
    // Starting the fade also lifts the mute by kind.
    EXPECT_FALSE(Group(vlAudioManager::kSpeechGroup).IsPaused());
    // With a fixed step of 2 seconds, each Update lowers the scale by 2 * 0.1666 = 0.3332, so the
    // first takes it from 0.7 to 0.3668.
    datClock::SetFixedFrameTime(2.0f);
    datClock::Update();
    audio.Update();
    EXPECT_NEAR(Group(vlAudioManager::kMusicGroup).GetScale(), 0.7f - 2.0f * 0.1666f, 1e-5f);
    // This one reaches 0.0336; the next would give about -0.3 and is dropped, so the scale stays
    // just above zero.
    audio.Update();
    audio.Update();   // a step to 0 or below is not taken
    EXPECT_NEAR(Group(vlAudioManager::kMusicGroup).GetScale(), 0.7f - 4.0f * 0.1666f, 1e-5f);
    audio.NextTrack();   // a skip stops the fade where it is
    audio.Update();
    EXPECT_NEAR(Group(vlAudioManager::kMusicGroup).GetScale(), 0.7f - 4.0f * 0.1666f, 1e-5f);
    // The reset for a new race clears what the fade left, and the scale returns to 1.
    audio.ResetForRace(false);
    datClock::SetVariableFrameTime();
    audio.Update();
    EXPECT_FLOAT_EQ(Group(vlAudioManager::kMusicGroup).GetScale(), 1.0f);
}

TEST_F(AudioManagerTest, ReverbRequestsAreArbitratedPerFrame)
{
    vlAudioManager& audio = Make(true);
    ASSERT_TRUE(audio.IsEnabled());
    // Has the highest level of the three but priority 0, so it shows that priority decides and not
    // the level.
    audio.RequestReverb(0.0f, 0.9f, 7, -1, -1);   // must exceed the reset priority 0
    audio.RequestReverb(2.0f, 0.5f, 6, -1, -1);
    audio.RequestReverb(2.0f, 0.8f, 5, -1, -1);   // equal priority loses
    audio.Update();
    // Of the two requests at priority 2 the earlier wins, with its level 0.5 and preset 6,
    // although the later one is louder.
    EXPECT_FLOAT_EQ(audio.GetAppliedReverbLevel(), 0.5f);
    EXPECT_EQ(audio.GetAppliedPreset(), 6);

    // Entering the car's reverb state requests 0.7 at once, then decays toward 0.3.
    audio.SetCarAudioState(true, false);
    audio.Update();
    // The group's send level jumps in this Update, but the reverb request made with it is applied
    // only by the next, so the two are checked a frame apart.
    EXPECT_FLOAT_EQ(Group(vlAudioManager::kPlayerCarGroup).GetSendLevel(), 0.7f);
    audio.Update();   // sends the request; the target is now the base level
    EXPECT_FLOAT_EQ(audio.GetAppliedReverbLevel(), 0.7f);
    EXPECT_EQ(audio.GetAppliedPreset(), 4);
    audio.Update();
    // One step of 0.04 from 0.7 toward 0.3 gives 0.66, while the car group's send level is already
    // at the base 0.3.
    EXPECT_FLOAT_EQ(audio.GetAppliedReverbLevel(), 0.7f - 0.04f);
    EXPECT_FLOAT_EQ(Group(vlAudioManager::kPlayerCarGroup).GetSendLevel(), 0.3f);
}

TEST_F(AudioManagerTest, NearbyCarsDuckOpponentsAndMufflingFadesTheAmbience)
{
    vlAudioManager& audio = Make();
    const float local[3] = {0, 0, 0};
    // Positions as x, y, z triples, six cars in all. The first call passes five, at distances of
    // 1, 29, 10, about 8.7 and about 28.3.
    const float cars[] = {1, 0, 0, 0, 29, 0, 0, 0, -10, 5, 5, 5, 20, 0, 20, 31, 0, 0};
    audio.SetNearbyCars(local, cars, 5);   // five within 30 m count as four
    // The limit of four cars gives 1 - 0.92 = 0.08; a fifth would take the scale below zero. The
    // scale changes at once, without an Update.
    EXPECT_FLOAT_EQ(Group(vlAudioManager::kOpponentCarGroup).GetScale(), 1.0f - 4 * 0.23f);
    // Skips four triples, leaving the cars at (20, 0, 20) and (31, 0, 0); only the first is in
    // range, so the scale is 1 - 0.23.
    audio.SetNearbyCars(local, cars + 12, 2);   // 28.3 m counts, 31 m does not
    EXPECT_FLOAT_EQ(Group(vlAudioManager::kOpponentCarGroup).GetScale(), 0.77f);

    audio.SetCarAudioState(false, true);
    audio.Update();
    // The first frame covers 5% of the way from 1 to 0.25, which gives 0.9625.
    EXPECT_FLOAT_EQ(Group(vlAudioManager::kCityWallaGroup).GetScale(), 1.0f - 0.75f * 0.05f);
    EXPECT_FLOAT_EQ(Group(vlAudioManager::kTrafficGroup).GetScale(), 1.0f - 0.75f * 0.05f);
}

TEST_F(AudioManagerTest, AShelteredListenerHearsTheCrowdAndTrafficMuffledAndTheCarsInTheReverb)
{
    // One looping 440 Hz tone, played in three groups at three pitches.
    TestBankFile tone;
    // The voices must sound through all three measurements, several seconds apart.
    tone.loop = true;
    tone.Write(folder, "shelter", "TD_FILE 2.0\nNUMPROG 1\nPROGRAM shelter NUMSPLIT 1\ntone 60 0 0\n");
    vlAudioManager& audio = Make(true);
    ASSERT_TRUE(audio.IsEnabled());
    audio.BankMgr().LoadBank("shelter", 0, false, false);
    audio.Update();   // the bank reaches the back end
    const struct {
        vlAudioManager::Group group;
        float                 pitch;
        bool                  muffled, reverb;
    } voices[] = {{vlAudioManager::kCityWallaGroup, 1.0f, true, false},
                  {vlAudioManager::kTrafficGroup, 2.0f, true, true},
                  {vlAudioManager::kPlayerCarGroup, 3.0f, false, true}};
    // Declared after the manager is made and local to the test, so the controls are gone before
    // TearDown destroys the manager whose groups they use.
    std::vector<std::unique_ptr<sndControl>> controls;
    for (const auto& voice : voices) {
        controls.push_back(std::make_unique<sndControl>("shelter:tone"));
        controls.back()->SetVolumeGroup(audio.GetGroup(voice.group));
        controls.back()->SetFrequency(voice.pitch);
        controls.back()->Play();
    }
    const auto frames = [&](int count) {
        for (int i = 0; i < count; ++i) {
            audio.Update();
            // Lets real time pass between updates, about 17 ms a frame: 30 frames last half a
            // second and 240 about four.
            Sleep(17);
        }
    };
    // Each voice's amplitude over half a second of the mix.
    const auto heard = [&] {
        // Drops what was captured before, so that only this window's sound is measured.
        HeadlessAudioClearCapture();
        frames(30);
        const std::vector<std::int16_t> capture = HeadlessAudioCapture();
        std::vector<double> amplitudes;
        for (const auto& voice : voices)
            amplitudes.push_back(ToneAmplitude(capture, 0, capture.size() / 2, 440.0 * voice.pitch));
        return amplitudes;
    };
    frames(10);
    // The reference for the later ratios, which makes them independent of the voices' absolute
    // level. The check for more than 100 below keeps a silent voice from being used as a divisor.
    const std::vector<double> open = heard();
    for (std::size_t i = 0; i < controls.size(); ++i) {
        EXPECT_TRUE(controls[i]->IsPlaying()) << i;
        EXPECT_GT(open[i], 100.0) << i;
        EXPECT_FLOAT_EQ(controls[i]->GetSendLevel(), 0.0f) << i;
    }

    // Sheltered: after four seconds the ambience has all but settled at a quarter of its volume
    // (half its level) while the car's own voices keep theirs; the cars and the traffic are
    // sent to the reverb, the crowd is not.
    audio.SetCarAudioState(true, true);
    // At 5% of the remaining way per frame, 0.95 to the power of 240 leaves almost nothing, well
    // within the tolerance of 0.03.
    frames(240);
    const std::vector<double> sheltered = heard();
    for (std::size_t i = 0; i < controls.size(); ++i) {
        EXPECT_NEAR(sheltered[i] / open[i], voices[i].muffled ? 0.5 : 1.0, 0.03) << i;
        EXPECT_EQ(controls[i]->GetSendLevel() > 0.0f, voices[i].reverb) << i;
    }

    // In the open again, the ambience comes back.
    audio.SetCarAudioState(false, false);
    frames(240);
    const std::vector<double> back = heard();
    for (std::size_t i = 0; i < controls.size(); ++i)
        EXPECT_NEAR(back[i] / open[i], 1.0, 0.03) << i;
}

// Runs on a manager made without enabling it: the last event, cue and value are recorded all the
// same.
TEST_F(AudioManagerTest, RaceEventsReachTheMusicAndTheSpeech)
{
    vlAudioManager& audio = Make();
    vlMusic& music = *audio.GetMusic();
    vlRaceSpeech& speech = *audio.GetSpeech();
    audio.ResetForRace(false);
    audio.RaceDone();
    EXPECT_STREQ(music.GetLastEvent(), "RaceDone");
    EXPECT_EQ(speech.GetLastCue(), vlRaceSpeech::kResult);
    // Puts another cue in place of the result, so that a second result from the repeated RaceDone
    // would show.
    audio.Say(vlRaceSpeech::kDamage);
    audio.RaceDone();   // once per race
    EXPECT_EQ(speech.GetLastCue(), vlRaceSpeech::kDamage);
    // A new start lets RaceDone act again.
    audio.RaceStart();
    EXPECT_STREQ(music.GetLastEvent(), "RaceStart");
    audio.RaceDone();
    EXPECT_EQ(speech.GetLastCue(), vlRaceSpeech::kResult);

    // True stands for the player's own checkpoint, which goes to the music; false brings the
    // hookman's cue from the speech.
    audio.CheckpointHit(true);
    EXPECT_STREQ(music.GetLastEvent(), "PlayerCheckpoint");
    audio.CheckpointHit(false);
    EXPECT_EQ(speech.GetLastCue(), vlRaceSpeech::kHookmanCheckpoint);
    audio.HookmanSelected(2);   // a race without hookmen has no one to contact
    EXPECT_EQ(speech.GetContact(), -1);
    audio.HookmanLost();
    EXPECT_EQ(speech.GetLastCue(), vlRaceSpeech::kHookmanLost);
    audio.Say(vlRaceSpeech::kNoCue);
    // The spoken 10 comes last, so that 25 and 15 are checked against a value still at 0.
    for (const int seconds : {25, 15, 10}) {
        audio.TimeRemaining(0, seconds);   // only 30, 20, 10 and 5 are spoken
        EXPECT_EQ(speech.GetLastValue(), seconds == 10 ? 10 : 0) << seconds;
    }
    audio.FollowCompleted();
    EXPECT_FALSE(speech.IsRaceTalkOn());
    audio.NextTrack();   // without a race the track keys do nothing
    EXPECT_EQ(music.GetTrack(), 0);
}

TEST_F(AudioManagerTest, RaceAndCityLifeCycleAndTheFrontEnd)
{
    vlAudioManager& audio = Make();
    vlMusic& music = *audio.GetMusic();
    audio.StartFrontEndMusic(vlMusic::kLayerB);
    audio.StartFrontEndMusic(vlMusic::kLayerA);   // switches instead of restarting
    EXPECT_EQ(music.GetFrontEndLayer(), vlMusic::kLayerA);
    audio.PlayFrontEndSting();
    ASSERT_NE(music.GetLayer(vlMusic::kLayerA).GetSound(), nullptr);
    EXPECT_STREQ(music.GetLayer(vlMusic::kLayerA).GetSound()->GetName(), "fe_hard_01");
    EXPECT_FLOAT_EQ(music.GetLayer(vlMusic::kLayerA).GetVolume(), 0.7f);

    // The crowd has to exist before OnRaceLoaded, which hands the stream bank to it as well as to
    // the speech.
    audio.CreateCityWalla();
    audio.CreateRaceStreamBank();
    sndBank* streams = audio.BankMgr().FindBank("racestreams");
    ASSERT_NE(streams, nullptr);
    audio.OnRaceLoaded();   // ends the front-end music
    EXPECT_FALSE(audio.IsFrontEndMusicActive());
    EXPECT_EQ(music.GetFrontEndLayer(), -1);
    EXPECT_EQ(audio.GetSpeech()->GetStreams(), streams);
    EXPECT_EQ(audio.GetCityWalla()->GetStreams(), streams);
    audio.PlayFrontEndSting();   // only with front-end music
    EXPECT_EQ(music.GetFrontEndLayer(), -1);

    audio.UnloadRace();
    EXPECT_EQ(audio.BankMgr().FindBank("racestreams"), nullptr);
    EXPECT_EQ(audio.GetRaceStreamBank(), nullptr);
    // The crowd outlives the race's bank, so unloading must clear its pointer, or it would keep
    // one to a deleted bank. The crowd itself goes only with DeleteCityWalla.
    EXPECT_EQ(audio.GetCityWalla()->GetStreams(), nullptr);
    audio.DeleteCityWalla();
    EXPECT_EQ(audio.GetCityWalla(), nullptr);
}

// The bank's name is the sequence's without its prefix and trailing digits: "Sequence:amb_loop_01"
// and "Sequence:amb_loop_02" both give "amb_loop_", with the underscore kept.
TEST_F(AudioManagerTest, SequencesShareTheirBankWithoutTheTrailingNumber)
{
    vlAudioManager& audio = Make();
    sndBankMgr& banks = audio.BankMgr();
    audio.EnsureSequence("Stream:amb_loop_01");   // not a sequence: ignored
    EXPECT_EQ(banks.FindBank("amb_loop_"), nullptr);
    audio.EnsureSequence("Sequence:amb_loop_01");
    audio.EnsureSequence("Sequence:amb_loop_02");
    audio.EnsureSequence("Sequence:amb_loop_02");   // registered once
    ASSERT_NE(banks.FindBank("amb_loop_"), nullptr);
    EXPECT_EQ(banks.FindBank("amb_loop_"), banks.FindBankHolding("Sequence:amb_loop_02"));
    EXPECT_NE(banks.FindSound("Sequence:amb_loop_01"), nullptr);
    // Releasing one sequence removes the whole shared bank, and the second sequence with it, even
    // though that one was ensured twice: uses are not counted.
    audio.ReleaseSequence("Sequence:amb_loop_01");
    EXPECT_EQ(banks.FindBank("amb_loop_"), nullptr);
    EXPECT_EQ(banks.FindSound("Sequence:amb_loop_02"), nullptr);
}

TEST_F(AudioManagerTest, TheOptionsLeaveOutMusicSpeechOrTheCrowd)
{
    const struct {
        const char* options;
        bool        music, speech, walla;
    } cases[] = {
        {"vl2", true, true, true},
        {"vl2 -nomusic", false, true, true},
        {"vl2 -nospeech", true, false, true},
        {"vl2 -nowalla", true, true, false},
        {"vl2 -nomusic -nospeech -nowalla", false, false, false},
    };
    for (const auto& c : cases) {
        // The options must be parsed before Make, since music and speech are created or left out
        // there.
        argParseString(c.options);
        vlAudioManager& audio = Make();
        // Called in every case: with -nowalla it leaves the crowd null.
        audio.CreateCityWalla();
        EXPECT_EQ(audio.GetMusic() != nullptr, c.music) << c.options;
        EXPECT_EQ(audio.GetSpeech() != nullptr, c.speech) << c.options;
        EXPECT_EQ(audio.GetCityWalla() != nullptr, c.walla) << c.options;
        // The race's life cycle and a frame run with whatever is left out.
        audio.CreateRaceStreamBank();
        audio.OnRaceLoaded();
        audio.ResetForRace(false);
        audio.Update();
        audio.NextTrack();
        audio.UnloadRace();
        // Each case needs a new manager to read its own options, and argFreeAll keeps them from
        // reaching the next case or test.
        vlAudioManager::Destroy();
        argFreeAll();
    }
}

// SpeakerMode is static, so this test needs neither the fixture nor a manager.
TEST(AudioManagerSpeaker, EachSettingSendsItsMode)
{
    // Pairs of setting and expected mode. The settings 5 and -1 both give 30, a mode that none of
    // 0 to 3 gives.
    const int modes[][2] = {{0, 32}, {1, 34}, {2, 31}, {3, 33}, {5, 30}, {-1, 30}};
    for (const auto& [setting, mode] : modes)
        EXPECT_EQ(vlAudioManager::SpeakerMode(setting), mode) << setting;
}

}  // namespace
