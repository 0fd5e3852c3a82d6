/*
 * Checks which line the race commentary speaks, and when, by driving vlRaceSpeech directly and
 * reading back the name of the track on its control. A test writes playlists and their spoken MP3
 * streams into a scratch folder, loads a race from them, lets time pass, reports race events and
 * compares the track's name with the one expected. The playlists have to be written before the
 * race is loaded. Gaps between lines are passed by handing seconds to Update, not by waiting for
 * them.
 */
#include "racing/vlaudio/RaceSpeech.h"
#include "racing/vlgame/game/Clock.h"
#include "racing/zel/src/dat/Args.h"
#include "racing/zel/src/dat/AssetManager.h"
#include "racing/zel/src/snd_control/Bank.h"
#include "racing/zel/src/snd_control/BankMgr.h"
#include "racing/zel/src/snd_control/Control.h"
#include "racing/zel/src/snd_control/Sound.h"
#include "racing/zel/src/snd_control/SoundSystem.h"

#include "platform/audio/tests/CapturedRms.h"
#include "platform/miles/tests/SpokenMp3.h"
#include "platform/win32/system/Console.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <utility>

namespace fs = std::filesystem;

namespace {

// One hookman, "hm1", and one city, "la", are set up, so the playlist names in the tests start
// with hm1/ or la_.
class RaceSpeechTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetConsoleCapture(&console);
        folder = fs::path("scratch") / "racespeech";
        // Playlists left by an earlier run would give a test lines it did not ask for.
        fs::remove_all(folder);
        datAssetManager::SetBasePath((folder.string() + "/").c_str());
        datClock::Reset();
        system = std::make_unique<sndSystem>(true, false, 0);
        race.hookmen = {"hm1"};
        race.city = "la";
        race.timeOfDay = "dusk";
        race.weather = "clear";
    }
    void TearDown() override
    {
        // The order matters: the speech was loaded with the bank, and the bank belongs to the
        // system, so each goes before what it depends on.
        speech.reset();
        system->BankMgr().UnloadBank("racespeech");
        system.reset();
        argFreeAll();
        datAssetManager::SetBasePath("");
        fs::remove_all(folder);
        // The capture holds a pointer to a member of this fixture and has to be detached before
        // the fixture is destroyed.
        SetConsoleCapture(nullptr);
    }
    // A playlist "name" of the given tracks, each with its stream file: the track's name, spoken.
    void Line(const std::string& name, std::initializer_list<const char*> tracks)
    {
        // The tracks {"a", "b"} give the text "num_songs: 2", then "a" and "b", each on its own
        // line.
        std::string text = "num_songs: " + std::to_string(tracks.size()) + "\n";
        for (const char* track : tracks) {
            text += std::string(track) + "\n";
            Write(fs::path("AUDIO") / "STREAMS" / (std::string(track) + ".mp3"), SaidAloud(track));
        }
        Write(fs::path("tune/audio/playlist") / (name + ".play"), text);
    }
    // The track's name said by the synthesiser as an MP3, made once per name.
    static const std::string& SaidAloud(const std::string& track)
    {
        // The map outlives the single test, so a track used by several tests is encoded once. A
        // std::map never moves its nodes, so the references returned stay valid as more names are
        // added.
        static std::map<std::string, std::string> said;
        auto [at, added] = said.try_emplace(track);
        if (added) {
            std::string text = track;
            // "dmg_a" is spoken as "dmg a".
            std::replace(text.begin(), text.end(), '_', ' ');
            const auto mp3 = EncodeSpokenMp3(text.c_str());
            at->second.assign(mp3.begin(), mp3.end());
        }
        return at->second;
    }
    void Write(const fs::path& path, const std::string& text)
    {
        fs::create_directories((folder / path).parent_path());
        // Binary mode keeps the MP3 bytes as they are. The temporary stream closes at the end of
        // this statement, so the file is complete when Write returns.
        std::ofstream(folder / path, std::ios::binary) << text;
    }
    // Starts a race afresh from the playlists written so far. The reference returned is good only
    // until the next Load, which destroys the speech behind it.
    vlRaceSpeech& Load(bool disable = false)
    {
        // The old speech goes before the bank it was loaded with is unloaded.
        speech.reset();
        if (system->BankMgr().FindBank("racespeech"))
            system->BankMgr().UnloadBank("racespeech");
        speech = std::make_unique<vlRaceSpeech>(nullptr);
        speech->LoadRace(system->BankMgr().CreateBank("racespeech", sndBank::kEntries), race);
        speech->Reset(disable);
        return *speech;
    }
    // Lets the line end and the timers run for `seconds`.
    void Silence(float seconds)
    {
        // Needs a loaded race: after UnloadRace the control is null. GetControl gives read-only
        // access, hence the cast.
        const_cast<sndControl*>(speech->GetControl())->Stop();
        // The back end stops the stream, and its voice is free again after two updates.
        system->Update();
        system->Update();
        // All the seconds pass in one step, and a line kept for later can start within this call.
        speech->Update(seconds);
    }
    // The name of the track on the control while it is active; "" without a control, when it is
    // inactive or when it has no sound.
    std::string Spoken() const
    {
        const sndControl* control = speech->GetControl();
        return control && control->IsActive() && control->GetSound() ? control->GetSound()->GetName() : "";
    }

    std::string                   console;
    fs::path                      folder;
    datAssetManagerTree           assets;
    std::unique_ptr<sndSystem>    system;
    vlSpeechRace                  race;
    std::unique_ptr<vlRaceSpeech> speech;
};

// Counted from the last line, the tries come at 5 s, under the gap of 8, and at 5 + 4 = 9 s, past
// it. The line at 9 s must also be another entry, as the first is used up for this race.
TEST_F(RaceSpeechTest, DamageIsSaidOnceAndNotAgainWithinItsGap)
{
    Line("hm1/dur/dur_damage", {"dmg_a", "dmg_b", "dmg_c"});
    vlRaceSpeech& s = Load();
    s.Say(vlRaceSpeech::kDamage, 0);
    EXPECT_EQ(Spoken(), "") << "both timers start at 0, under the 8 s gap";
    Silence(8.5f);
    s.Say(vlRaceSpeech::kDamage, 0);
    const std::string first = Spoken();
    // rfind with position 0 tests for a prefix; which of the three entries comes first is left
    // open.
    EXPECT_EQ(first.rfind("dmg_", 0), 0u) << first;
    EXPECT_TRUE(s.SpeaksPrimaryLine());
    system->Update();   // the stream starts at the back end's next updates
    system->Update();
    EXPECT_GT(CapturedRms(300), 300.0) << "the line is heard";
    // A second event in the same frame finds the speech busy.
    s.Say(vlRaceSpeech::kDamage, 0);
    EXPECT_EQ(Spoken(), first);
    Silence(5.0f);
    s.Say(vlRaceSpeech::kDamage, 0);
    EXPECT_EQ(Spoken(), "") << "within 8 s of the last line";
    Silence(4.0f);
    s.Say(vlRaceSpeech::kDamage, 0);
    EXPECT_NE(Spoken(), "");
    EXPECT_NE(Spoken(), first);
}

TEST_F(RaceSpeechTest, ALineIsSaidAtMostOncePerEntryEachRace)
{
    Line("hm1/dur/dur_air", {"air_a", "air_b"});
    vlRaceSpeech& s = Load();
    int said = 0;
    for (int i = 0; i < 5; ++i) {
        // The silence before each try clears the gap, so a silent try means that the entries are
        // used up: five tries, two entries, two lines.
        Silence(4.0f);
        s.Say(vlRaceSpeech::kAir, 0);
        said += Spoken().empty() ? 0 : 1;
    }
    EXPECT_EQ(said, 2);
    s.Reset(false);   // a new race gives the entries back
    Silence(4.0f);
    s.Say(vlRaceSpeech::kAir, 0);
    EXPECT_NE(Spoken(), "");
}

// Only the marks at 5 and 30 s have playlists here. One speech serves all the cases, so each of
// these marks comes up once: its single entry could not be said again.
TEST_F(RaceSpeechTest, TimeLeftSpeaksOnlyItsFourMarks)
{
    Line("hm1/dur/dur_5sec_remain", {"t5"});
    Line("hm1/dur/dur_30sec_remain", {"t30"});
    vlRaceSpeech& s = Load();
    const struct {
        int         seconds;
        const char* spoken;
    } cases[] = {{15, ""}, {0, ""}, {-5, ""}, {30, "t30"}, {5, "t5"}, {20, ""}};
    for (const auto& c : cases) {
        Silence(5.0f);
        s.Say(vlRaceSpeech::kTimeLeft, c.seconds);
        EXPECT_EQ(Spoken(), c.spoken) << c.seconds;
    }
}

// For a bike the generic row gives nothing, the checkpoint row falls back to the car's playlist,
// and the damage row has a playlist of its own.
TEST_F(RaceSpeechTest, BikeRidersGetOnlyTheLinesThatFallBackToTheCar)
{
    Line("hm1/dur/dur_generic", {"generic"});
    Line("hm1/dur/dur_chkpoint", {"chk"});
    Line("hm1/dur/dur_damage", {"dmg"});
    Line("hm1/dur/dur_damage_bike", {"dmg_bike"});
    vlRaceSpeech& s = Load();
    const struct {
        int         row;
        bool        bike;
        const char* entry;   // "" for no playlist
    } cases[] = {
        {vlRaceSpeech::kRowGeneric, false, "generic"}, {vlRaceSpeech::kRowGeneric, true, ""},
        {vlRaceSpeech::kRowCheckpoint, true, "chk"},   {vlRaceSpeech::kRowDamage, true, "dmg_bike"},
        {vlRaceSpeech::kRowDamage, false, "dmg"},
    };
    for (const auto& c : cases) {
        const vlPlaylist* playlist = s.GetLine(0, c.row)->Get(c.bike);
        EXPECT_EQ(playlist ? playlist->GetEntry(0) : "", c.entry) << c.row << " " << c.bike;
    }
    // The race has a single hookman, so index 1 is already out of range, as are a row equal to the
    // count and a negative index.
    EXPECT_EQ(s.GetLine(1, 0), nullptr);
    EXPECT_EQ(s.GetLine(0, vlRaceSpeech::kRowCount), nullptr);
    EXPECT_EQ(s.GetLine(-1, 0), nullptr);
}

TEST_F(RaceSpeechTest, DisabledPausedAndSilentSpeechSaysNothing)
{
    Line("hm1/dur/dur_damage", {"dmg"});
    vlRaceSpeech& replay = Load(true);
    // 9 s is past the damage gap of 8 s, so the silence that follows comes from the disabled state
    // and not from the timer.
    Silence(9.0f);
    replay.Say(vlRaceSpeech::kDamage, 0);
    EXPECT_EQ(Spoken(), "") << "replays";
    // This Load destroys the speech that replay refers to, which must not be used from here on.
    vlRaceSpeech& paused = Load();
    Silence(9.0f);
    paused.Pause();
    paused.Say(vlRaceSpeech::kDamage, 0);
    EXPECT_EQ(Spoken(), "") << "paused";
    paused.Resume();
    // The line comes at once, with no more silence: the try made while paused neither used up the
    // only entry nor restarted the gap.
    paused.Say(vlRaceSpeech::kDamage, 0);
    EXPECT_EQ(Spoken(), "dmg");
    paused.WaitUntilSilent();
    EXPECT_EQ(Spoken(), "");
    EXPECT_FALSE(paused.SpeaksPrimaryLine());
    paused.UnloadRace();
    paused.Say(vlRaceSpeech::kDamage, 0);   // no control, no tables: nothing happens
    EXPECT_EQ(paused.GetControl(), nullptr);
}

TEST_F(RaceSpeechTest, CheckpointLinesStayInsideTheirTables)
{
    Line("hm1/dur/dur_chkpoint", {"chk"});
    Line("hm1/dur/dur_hook_chkpoint", {"hchk"});
    // The two tables count differently: with one checkpoint left the player's file ends in 0 and
    // the hookman's in 2.
    Line("hm1/dur/dur_chk_left_0", {"left1"});
    Line("hm1/dur/dur_hook_chk_left_2", {"hleft"});
    // The hookman's index is checkpoints - passed + 1: 2 for one checkpoint passed of two;
    // out of range (passed beyond the count, or far from the end) it says the plain line.
    const struct {
        int         checkpoints, passed;
        const char* spoken;
    } hookman[] = {{2, 1, "hleft"}, {2, 9, "hchk"}, {20, 0, "hchk"}, {0, 0, "hchk"}};
    // The indexes are 2 - 1 + 1 = 2, 2 - 9 + 1 = -6, 20 - 0 + 1 = 21 and 0 - 0 + 1 = 1; the last
    // has no playlist here. Each case loads a new race because "hchk" has one entry and is
    // expected three times.
    for (const auto& c : hookman) {
        vlRaceSpeech& s = Load();
        Silence(11.0f);
        s.HookmanCheckpoint(c.checkpoints, c.passed, false, 0.0f);
        EXPECT_EQ(Spoken(), c.spoken) << c.checkpoints << " " << c.passed;
    }
    // The player's line is drawn on a third of hits: with 7 or more left it is never the
    // checkpoints-left line; with one left it may be, and nothing after the last.
    for (const int left : {8, 1, 0, -3}) {
        int plain = 0, counted = 0;
        vlRaceSpeech& s = Load();
        // With one hit in three drawn, 60 hits without a single line have a chance of about 3 in
        // 100 billion, so the test does not depend on luck.
        for (int hit = 0; hit < 60; ++hit) {
            // Gives the single entry back, without which only the first line drawn could be heard.
            s.Reset(false);
            Silence(9.0f);
            s.PlayerCheckpoint(left + 3, 3, false, 0.0f);
            plain += Spoken() == "chk";
            counted += Spoken() == "left1";
        }
        EXPECT_EQ(counted > 0, left == 1) << left;
        EXPECT_EQ(plain > 0, left == 8) << left;
    }
}

// At the same checkpoint 0.5 s gives "ahead", 5 s nothing and 12 s "wayahead"; one checkpoint
// further on, 5 s is enough for "wayahead".
TEST_F(RaceSpeechTest, AHookmanAheadIsRemarkedOnByHisLeadAtTheCheckpoint)
{
    Line("hm1/dur/dur_ahead", {"ahead"});
    Line("hm1/dur/dur_wayahead", {"wayahead"});
    const struct {
        int         hookmanPassed;
        float       at;   // seconds after the player's checkpoint 2
        const char* spoken;
    } cases[] = {{2, 0.5f, "ahead"}, {2, 5.0f, ""}, {2, 12.0f, "wayahead"}, {3, 5.0f, "wayahead"}};
    for (const auto& c : cases) {
        vlRaceSpeech& s = Load();
        // Sets the time of 100 s that the hookman's is compared with. No checkpoint playlist is
        // written, so this call says no line of its own.
        s.PlayerCheckpoint(10, 2, false, 100.0f);
        Silence(6.0f);
        s.HookmanCheckpoint(10, c.hookmanPassed, true, 100.0f + c.at);
        EXPECT_EQ(Spoken(), c.spoken) << c.hookmanPassed << " " << c.at;
    }
}

TEST_F(RaceSpeechTest, AWinSaysTheLineForTheNumberOfOpponentsAndSilencesTheRace)
{
    Line("hm1/end/end_win_multipleopponents", {"many"});
    Line("hm1/end/end_win_singleopponent", {"one"});
    Line("hm1/end/end_win_big", {"alone"});
    for (const auto& [competitors, spoken] : {std::pair{3, "many"}, {1, "one"}, {0, "alone"}}) {
        vlRaceSpeech& s = Load();
        // Only 0.1 s has passed, so the closing line does not wait for the gaps that hold back the
        // lines during the race.
        s.Update(0.1f);
        s.PlayerWon(competitors);
        EXPECT_EQ(Spoken(), spoken) << competitors;
        EXPECT_FALSE(s.IsRaceTalkOn());
    }
}

TEST_F(RaceSpeechTest, ABackupCallThatCannotBeSaidWaitsForSilence)
{
    Line("la_cop_request_backup", {"backup"});
    Line("la_heli_request_backup", {"heli_backup"});
    Line("la_cop_detain", {"detain"});
    vlRaceSpeech& s = Load();
    Silence(6.0f);
    s.Say(vlRaceSpeech::kDetain, 0);
    EXPECT_EQ(Spoken(), "detain");
    s.Say(vlRaceSpeech::kBackup, 1);   // busy: kept for later, from the helicopter
    s.Update(1.0f);
    EXPECT_EQ(Spoken(), "detain");
    // No second Say is needed: the Update at the end of Silence finds the speech free and says the
    // call it kept. The 1 that came with the event chose the helicopter's playlist over the police
    // car's.
    Silence(5.0f);
    EXPECT_EQ(Spoken(), "heli_backup");
}

}  // namespace
