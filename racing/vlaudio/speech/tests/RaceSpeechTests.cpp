/*
 * Drives the race speech through a sound system and checks which track is playing after an event.
 * The fixture writes playlists and spoken MP3 streams into a scratch folder and a test adjusts the
 * race settings; both have to be in place before Load builds the speech from them. Silence then
 * ends the current line and moves the timers on, an event is sent, and Spoken gives the playing
 * track's name or an empty string. Where the speech draws at random, SpokenOver repeats the event
 * over fresh races and the whole set of outcomes is compared.
 */
#include "racing/vlaudio/speech/RaceSpeech.h"
#include "racing/vlgame/game/Clock.h"
#include "racing/zel/src/dat/Args.h"
#include "racing/zel/src/dat/AssetManager.h"
#include "racing/zel/src/snd_control/SoundSystem.h"
#include "racing/zel/src/snd_control/banks/Bank.h"
#include "racing/zel/src/snd_control/banks/BankMgr.h"
#include "racing/zel/src/snd_control/banks/Sound.h"
#include "racing/zel/src/snd_control/controls/Control.h"

#include "platform/audio/tests/CapturedRms.h"
#include "platform/miles/tests/SpokenMp3.h"
#include "platform/win32/system/output/Console.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>

namespace fs = std::filesystem;

namespace {

class RaceSpeechTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetConsoleCapture(&console);
        folder = fs::path("scratch") / "racespeech";
        // Leftovers of an interrupted run could otherwise supply lists that a test expects to be
        // missing.
        fs::remove_all(folder);
        datAssetManager::SetBasePath((folder.string() + "/").c_str());
        datClock::Reset();
        system = std::make_unique<sndSystem>(true, false, 0);
        // A race with one hookman, plus the city, time of day and weather that go into list names
        // such as la_cop_detain and dur_dusk_clear. Tests change these settings before they call
        // Load.
        race.hookmen = {"hm1"};
        race.city = "la";
        race.timeOfDay = "dusk";
        race.weather = "clear";
    }
    void TearDown() override
    {
        // The order matters: the speech keeps a pointer to the bank, and the bank belongs to the
        // system's manager, so they go in that order.
        speech.reset();
        system->BankMgr().UnloadBank("racespeech");
        system.reset();
        argFreeAll();
        datAssetManager::SetBasePath("");
        fs::remove_all(folder);
        SetConsoleCapture(nullptr);
    }
    // A playlist "name" of the given tracks, each with its stream file: the track's name, spoken.
    void Line(const std::string& name, std::initializer_list<const char*> tracks)
    {
        // Two tracks give a file of three lines: the count "num_songs: 2" and then the two names.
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
        // Static, so it is shared by the tests of one run. try_emplace reports whether the name is
        // new, and the track is synthesised and encoded on its first use only.
        static std::map<std::string, std::string> said;
        auto [at, added] = said.try_emplace(track);
        if (added) {
            std::string text = track;
            // Underscores become spaces so that a name like hit_hook is read as two words.
            std::replace(text.begin(), text.end(), '_', ' ');
            const auto mp3 = EncodeSpokenMp3(text.c_str());
            at->second.assign(mp3.begin(), mp3.end());
        }
        return at->second;
    }
    // A stream file without a playlist: the track's name, spoken.
    void Stream(const std::string& track) { Write(fs::path("AUDIO") / "STREAMS" / (track + ".mp3"), SaidAloud(track)); }
    void Write(const fs::path& path, const std::string& text)
    {
        fs::create_directories((folder / path).parent_path());
        std::ofstream(folder / path, std::ios::binary) << text;
    }
    // Builds the speech for the current settings in race. The old speech is dropped before its
    // bank is unloaded, since it points to that bank. LoadRace is followed by Reset, which sets
    // the play budgets and picks the current hookman. The returned reference is good until the
    // next Load, which destroys the object.
    vlRaceSpeech& Load(bool disable = false)
    {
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
        // The test reaches the control through a const pointer, so the cast is needed to cut the
        // line short.
        const_cast<sndControl*>(speech->GetControl())->Stop();
        // The back end stops the stream, and its voice is free again after two updates.
        system->Update();
        system->Update();
        // Runs last, with the voice already free, so a line that waits for silence can start in
        // this very call.
        speech->Update(seconds);
    }
    // The distinct lines said over `tries` fresh races, each after `idle` seconds of silence.
    template <class Event>
    std::set<std::string> SpokenOver(int tries, float idle, Event&& event)
    {
        // Reset gives back the play budgets and clears the timers, so a try doesn't suffer from
        // the lines said before it. A silent try adds an empty string; finding one in the set
        // means that silence was among the outcomes. Load must have been called before.
        std::set<std::string> said;
        for (int i = 0; i < tries; ++i) {
            speech->Reset(false);
            Silence(idle);
            event(*speech);
            said.insert(Spoken());
        }
        return said;
    }
    // Gives an empty string when there is no control, when it is inactive and when it has no
    // sound, so silence looks the same to a test in all three cases.
    std::string Spoken() const
    {
        const sndControl* control = speech->GetControl();
        return control && control->IsActive() && control->GetSound() ? control->GetSound()->GetName() : "";
    }

    std::string                   console;
    fs::path                      folder;
    // Members are destroyed in reverse order, so the asset tree outlives the system and the speech
    // declared after it.
    datAssetManagerTree           assets;
    std::unique_ptr<sndSystem>    system;
    vlSpeechRace                  race;
    std::unique_ptr<vlRaceSpeech> speech;
};

// Silence adds up across calls, and a refused event doesn't restart the gap: 5 s are too few, 4
// more make 9 and the line is said. With three entries in the list, the second remark has to
// differ from the first.
TEST_F(RaceSpeechTest, DamageIsSaidOnceAndNotAgainWithinItsGap)
{
    Line("hm1/dur/dur_damage", {"dmg_a", "dmg_b", "dmg_c"});
    vlRaceSpeech& s = Load();
    s.Say(vlRaceSpeech::kDamage, 0);
    EXPECT_EQ(Spoken(), "") << "both timers start at 0, under the 8 s gap";
    Silence(8.5f);
    s.Say(vlRaceSpeech::kDamage, 0);
    const std::string first = Spoken();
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

// Two entries at one play each give a budget of 2, so five attempts yield two lines, although each
// attempt follows 4 s of silence and the gap is only 3 s.
TEST_F(RaceSpeechTest, ALineIsSaidAtMostOncePerEntryEachRace)
{
    Line("hm1/dur/dur_air", {"air_a", "air_b"});
    vlRaceSpeech& s = Load();
    int said = 0;
    for (int i = 0; i < 5; ++i) {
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

// 15, 0 and -5 aren't marks. 20 is one, but it has no list here and is silent too. The 5 s of
// silence exceed the longest gap, 4 s at the 30 s mark, so the gap can't be what keeps a case
// quiet.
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

// The generic row has noBikeFallback set, so a rider without a _bike list gets null; the
// checkpoint row hasn't, so he gets the car's list. Damage has a bike list of its own, which is
// preferred. The last checks ask for a hookman or a row just outside the tables and expect null.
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
    EXPECT_EQ(s.GetLine(1, 0), nullptr);
    EXPECT_EQ(s.GetLine(0, vlRaceSpeech::kRowCount), nullptr);
    EXPECT_EQ(s.GetLine(-1, 0), nullptr);
}

// The list has one entry and therefore one play. The attempt made while paused must not use it up,
// or the line after Resume would stay silent.
TEST_F(RaceSpeechTest, DisabledPausedAndSilentSpeechSaysNothing)
{
    Line("hm1/dur/dur_damage", {"dmg"});
    vlRaceSpeech& replay = Load(true);
    Silence(9.0f);
    replay.Say(vlRaceSpeech::kDamage, 0);
    EXPECT_EQ(Spoken(), "") << "replays";
    vlRaceSpeech& paused = Load();
    Silence(9.0f);
    paused.Pause();
    paused.Say(vlRaceSpeech::kDamage, 0);
    EXPECT_EQ(Spoken(), "") << "paused";
    paused.Resume();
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
    Line("hm1/dur/dur_chk_left_0", {"left1"});
    Line("hm1/dur/dur_hook_chk_left_2", {"hleft"});
    // The hookman's index is checkpoints - passed + 1: 2 for one checkpoint passed of two;
    // out of range (passed beyond the count, or far from the end) it says the plain line.
    const struct {
        int         checkpoints, passed;
        const char* spoken;
    } hookman[] = {{2, 1, "hleft"}, {2, 9, "hchk"}, {20, 0, "hchk"}, {0, 0, "hchk"}};
    // With no checkpoints and none passed the index is 1, which is inside the table but has no
    // list here, so the plain line is said as well.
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
        // With a chance of 0.33 for each hit, 60 tries without a remark are next to impossible, so
        // the counts can be tested for being above 0. Reset gives the single play back before each
        // hit.
        for (int hit = 0; hit < 60; ++hit) {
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

// The player passes checkpoint 2 at 100 s and the hookman's call follows at the time in the table.
// At the same checkpoint, 5 s lies between the close and the far bound and is silent, while with 3
// passed against 2 the same 5 s counts as way ahead.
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
        // No plain or counted checkpoint list exists in this test, so the call only stores the
        // player's count and time.
        s.PlayerCheckpoint(10, 2, false, 100.0f);
        Silence(6.0f);
        s.HookmanCheckpoint(10, c.hookmanPassed, true, 100.0f + c.at);
        EXPECT_EQ(Spoken(), c.spoken) << c.hookmanPassed << " " << c.at;
    }
}

// Three opponents, one and none select three different lists. The win also silences race talk,
// which IsRaceTalkOn reports.
TEST_F(RaceSpeechTest, AWinSaysTheLineForTheNumberOfOpponentsAndSilencesTheRace)
{
    Line("hm1/end/end_win_multipleopponents", {"many"});
    Line("hm1/end/end_win_singleopponent", {"one"});
    Line("hm1/end/end_win_big", {"alone"});
    for (const auto& [competitors, spoken] : {std::pair{3, "many"}, {1, "one"}, {0, "alone"}}) {
        vlRaceSpeech& s = Load();
        // The win line asks for a gap of 0 s, so a small step of the timers is enough.
        s.Update(0.1f);
        s.PlayerWon(competitors);
        EXPECT_EQ(Spoken(), spoken) << competitors;
        EXPECT_FALSE(s.IsRaceTalkOn());
    }
}

// The refused call isn't sent again: Update says it once the speech is quiet. It keeps its
// helicopter flag, so the heli list is used although a cop list exists. At most 6 s pass after the
// first line begins, less than the 8 s gap of a direct call.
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
    Silence(5.0f);
    EXPECT_EQ(Spoken(), "heli_backup");
}

// The first hookman is current after Load, so value 0 is about him while 1, -1 and 5 are not. For
// police cues the value is a helicopter flag or is ignored, as with the 3 for the damaged-out
// police car. A patrol car that loses the player is silent because only the helicopter's list
// exists; one voice doesn't fill in for the other.
TEST_F(RaceSpeechTest, RacerEventsSpeakOnlyAboutTheCurrentHookman)
{
    Line("hm1/dur/dur_hook_damage", {"hook_damage"});
    Line("hm1/dur/dur_hit_hook", {"hit_hook"});
    Line("hm1/dur/dur_hook_hit_ambient", {"hook_hit_traffic"});
    Line("hm1/dur/dur_hook_damageout", {"hook_out"});
    Line("hm1/dur/dur_hook_air", {"hook_air"});
    Line("hm1/dur/dur_hook_cops", {"hook_cops"});
    Line("hm1/dur/dur_chopper", {"chopper"});
    Line("la_cop_damage_out", {"cop_out"});
    Line("la_cop_entering_pursuit", {"cop_pursuit"});
    Line("la_heli_entering_pursuit", {"heli_pursuit"});
    Line("la_heli_loses_player", {"heli_lost"});
    Line("hm2/dur/dur_hook_damage", {"hm2_damage"});
    race.hookmen = {"hm1", "hm2"};
    const struct {
        vlRaceSpeech::Cue cue;
        int               value;   // the racer, or the helicopter flag
        const char*       spoken;
    } cases[] = {
        {vlRaceSpeech::kHookmanDamage, 0, "hook_damage"},    {vlRaceSpeech::kHookmanDamage, 1, ""},
        {vlRaceSpeech::kHitHookman, 0, "hit_hook"},          {vlRaceSpeech::kHitHookman, 1, ""},
        {vlRaceSpeech::kHookmanHitTraffic, 0, "hook_hit_traffic"},
        {vlRaceSpeech::kRacerDamageOut, 0, "hook_out"},      {vlRaceSpeech::kRacerDamageOut, -1, ""},
        {vlRaceSpeech::kHookmanAir, 0, "hook_air"},          {vlRaceSpeech::kHookmanCops, 0, "hook_cops"},
        {vlRaceSpeech::kHookmanCops, 5, ""},                 {vlRaceSpeech::kHelicopter, 0, "chopper"},
        {vlRaceSpeech::kPoliceDamageOut, 3, "cop_out"},      {vlRaceSpeech::kEnteringPursuit, 0, "cop_pursuit"},
        {vlRaceSpeech::kEnteringPursuit, 1, "heli_pursuit"}, {vlRaceSpeech::kLosesPlayer, 1, "heli_lost"},
        {vlRaceSpeech::kLosesPlayer, 0, ""},
    };
    for (const auto& c : cases) {
        vlRaceSpeech& s = Load();
        Silence(9.0f);
        s.Say(c.cue, c.value);
        EXPECT_EQ(Spoken(), c.spoken) << c.cue << " " << c.value;
    }
    // After contact with the second hookman, the first one's events are not his.
    vlRaceSpeech& s = Load();
    // No start-follow list exists here, so the contact itself is silent and only changes the
    // current hookman.
    s.StartContact(1, false);
    Silence(9.0f);
    s.Say(vlRaceSpeech::kHookmanDamage, 0);
    EXPECT_EQ(Spoken(), "");
    s.Say(vlRaceSpeech::kHookmanDamage, 1);
    EXPECT_EQ(Spoken(), "hm2_damage");
}

// The sets must match exactly, so an unexpected line fails the test as well as a missing one. The
// rarest outcome has a chance of one in four, and 40 tries miss it about once in 100,000. The 4 s
// of silence are above the longest gap used here, 3 s.
TEST_F(RaceSpeechTest, HitsAndNearMissesDependOnTheSpeed)
{
    Line("hm1/dur/dur_hit_ambient", {"hit_traffic"});
    Line("hm1/dur/dur_hit_ped", {"hit_ped"});
    Line("la_ambient_hit", {"ambient"});
    Line("la_ambient_hit_quick", {"ambient_quick"});
    Line("la_ped_male_hit", {"male_hit"});
    Line("la_ped_female_hit_quick", {"female_hit_quick"});
    Line("la_ped_male_near_miss", {"male_miss"});
    Line("la_ped_female_near_miss_quick", {"female_miss_quick"});
    Load();
    using Said = std::set<std::string>;
    const struct {
        vlRaceSpeech::Cue cue;
        int               female;
        float             speed;   // metres per second
        Said              said;    // every line heard over the tries ("" for silence)
    } cases[] = {
        // Traffic: the crowd's or the hookman's remark, the quick form above 35 mph; above
        // 100 mph nothing.
        {vlRaceSpeech::kHits, 0, 10.0f, {"ambient", "hit_traffic"}},
        {vlRaceSpeech::kHits, 0, 20.0f, {"ambient_quick", "hit_traffic"}},
        {vlRaceSpeech::kHits, 0, 45.0f, {""}},
        // Pedestrians: the hookman on one hit in four, else the passer-by; quick above 85 mph,
        // nothing above 140 mph.
        {vlRaceSpeech::kHitPedestrian, 0, 30.0f, {"male_hit", "hit_ped"}},
        {vlRaceSpeech::kHitPedestrian, 1, 40.0f, {"female_hit_quick", "hit_ped"}},
        {vlRaceSpeech::kHitPedestrian, 1, 30.0f, {"", "hit_ped"}},   // no plain female line
        {vlRaceSpeech::kHitPedestrian, 0, 63.0f, {""}},
        {vlRaceSpeech::kNearMiss, 0, 30.0f, {"male_miss"}},
        {vlRaceSpeech::kNearMiss, 1, 40.0f, {"female_miss_quick"}},
        {vlRaceSpeech::kNearMiss, 0, 63.0f, {""}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SpokenOver(40, 4.0f, [&](vlRaceSpeech& s) { s.Say(c.cue, c.female, c.speed); }), c.said)
            << c.cue << " " << c.female << " " << c.speed;
}

// Passers-by get two plays per entry, so a single entry is heard twice in four attempts. The 3 s
// between them are over the 2 s gap of a near miss.
TEST_F(RaceSpeechTest, ThePassersByCanBeHeardTwicePerEntryEachRace)
{
    Line("la_ped_male_near_miss", {"miss"});
    vlRaceSpeech& s = Load();
    int said = 0;
    for (int i = 0; i < 4; ++i) {
        Silence(3.0f);
        s.Say(vlRaceSpeech::kNearMiss, 0, 5.0f);
        said += Spoken() == "miss";
    }
    EXPECT_EQ(said, 2);
}

// Players come first in times. With 40, 35 and 50 and two players, the second player is first and
// the opponent at index 2 ranks 3. A racer with kNoTime counts as slower than those who finished,
// so against 50 and 60 he ranks 3. With no opponent, or no player, the rank concerned stays at
// kNoRank.
TEST_F(RaceSpeechTest, StandingsRankRacersByTimeWithTiesSharingTheHigherPlace)
{
    constexpr float kNone = vlSpeechStandings::kNoTime;
    const struct {
        std::vector<float> times;
        int                players;
        int                bestRank;
        float              bestTime, winnerTime;
        int                opponentRank;
    } cases[] = {
        {{30.0f, 20.0f, 40.0f}, 1, 2, 30.0f, 20.0f, 1},
        {{20.0f, 30.0f}, 1, 1, 20.0f, 20.0f, 2},
        {{25.0f, 25.0f}, 1, 2, 25.0f, 0.0f, 2},   // a tie has no first place
        {{kNone, 50.0f, 60.0f}, 1, 3, kNone, 50.0f, 1},
        {{40.0f, 35.0f, 50.0f}, 2, 1, 35.0f, 35.0f, 3},
        {{10.0f, 20.0f}, 2, 1, 10.0f, 10.0f, vlSpeechStandings::kNoRank},   // no opponent
        {{10.0f}, 0, vlSpeechStandings::kNoRank, 0.0f, 10.0f, 1},          // no player
    };
    for (const auto& c : cases) {
        const vlSpeechStandings s =
            vlSpeechStandings::Rank(c.times.data(), static_cast<int>(c.times.size()), c.players, false);
        EXPECT_EQ(s.bestPlayerRank, c.bestRank) << c.times.size() << " " << c.players;
        EXPECT_FLOAT_EQ(s.bestPlayerTime, c.bestTime);
        EXPECT_FLOAT_EQ(s.winnerTime, c.winnerTime);
        EXPECT_EQ(s.firstOpponentRank, c.opponentRank);
    }
}

// The margin is the player's time less the winner's. 20.5 - 20 is small; 50 - 20 = 30 is big but
// falls back to the normal list. With another racer first, 80 - 30 = 50 passes the 40 s limit and
// 50 - 30 = 20 doesn't.
TEST_F(RaceSpeechTest, ALostRaceIsToldByTheMarginAndWhoWon)
{
    Line("hm1/end/end_arrested", {"arrested"});
    Line("hm1/end/end_hookwin_small", {"small"});
    Line("hm1/end/end_hookwin_normal", {"normal"});
    Line("hm1/end/end_loose_bad", {"bad"});
    Line("hm1/end/end_loose_encourage", {"encourage"});
    const struct {
        float       player, hookman, other;   // finish times
        bool        arrested;
        const char* lost;       // the opponent-won line
        const char* done;       // the race-done line after a silent opponent-won
    } cases[] = {
        {20.5f, 20.0f, 30.0f, false, "small", "encourage"},
        {30.0f, 20.0f, 40.0f, false, "normal", "encourage"},
        {50.0f, 20.0f, 40.0f, false, "normal", "encourage"},   // no big-win line: the normal one
        {80.0f, 35.0f, 30.0f, false, "bad", "encourage"},   // another racer won; far behind
        {50.0f, 35.0f, 30.0f, false, "", "encourage"},      // another racer won; not far behind
        {30.0f, 35.0f, 20.0f, false, "", ""},               // the player beat the hookman
        {20.0f, 30.0f, 40.0f, true, "arrested", ""},
    };
    for (const auto& c : cases) {
        // An arrested player is given no finish time, which ranks him behind both others.
        const float             times[] = {c.arrested ? vlSpeechStandings::kNoTime : c.player, c.hookman, c.other};
        const vlSpeechStandings standings = vlSpeechStandings::Rank(times, 3, 1, c.arrested);
        vlRaceSpeech& s = Load();
        Silence(0.1f);
        s.OpponentWon(standings);
        EXPECT_EQ(Spoken(), c.lost) << c.player << " " << c.hookman << " " << c.other;
        EXPECT_FALSE(s.IsRaceTalkOn());
        // Ends the lose line and exceeds the 0.5 s gap that the encouraging line asks for.
        Silence(1.0f);
        s.RaceDone(standings);
        EXPECT_EQ(Spoken(), c.done) << c.player << " " << c.hookman << " " << c.other;
    }
    // The race's own lose line comes before the hookman's.
    race.careerSolo = race.raceExists = true;
    race.speaker = "race7";
    Line("race7_end_lose", {"race_lose"});
    // A margin of 10 s would also fit the hookman's normal list, which exists here, so the check
    // shows which of the two is asked first.
    const float times[] = {30.0f, 20.0f};
    Load();
    Silence(0.1f);
    speech->OpponentWon(vlSpeechStandings::Rank(times, 2, 1, false));
    EXPECT_EQ(Spoken(), "race_lose");
}

TEST_F(RaceSpeechTest, BoostAndChargingAreRemarkedOnFromTheRaceFrame)
{
    for (const char* row : {"charging", "hook_charging", "sst", "hook_sst", "nitro", "hook_nitro"})
        Line(std::string("hm1/dur/dur_") + row, {row});
    vlSpeechFrame steady;
    steady.raceRunning = true;
    steady.playerProgress = 3.0f;
    steady.hookmanProgress = 2.0f;
    // Copies steady and changes the copy, so a case lists only what sets it apart.
    const auto with = [&](auto change) {
        vlSpeechFrame f = steady;
        change(f);
        return f;
    };
    const struct {
        const char*   what;
        vlSpeechFrame frame;   // after a frame of `steady`; moved when its progress differs
        const char*   spoken;
    } cases[] = {
        {"player ahead, hookman's turbo", with([](vlSpeechFrame& f) { f.hookmanTurbo = f.hookmanNitro = true; }), "hook_sst"},
        {"player ahead, hookman's nitro", with([](vlSpeechFrame& f) { f.hookmanNitro = true; }), "hook_nitro"},
        {"player ahead, own turbo", with([](vlSpeechFrame& f) { f.playerTurbo = true; }), ""},
        {"charging behind the hookman", with([](vlSpeechFrame& f) {
             f.playerProgress = 4.0f;
             f.playerChargesOnHookman = true;
             f.playerCharge = 0.6f;
         }), "charging"},
        {"weak charge", with([](vlSpeechFrame& f) {
             f.playerProgress = 4.0f;
             f.playerChargesOnHookman = f.hookmanChargesOnPlayer = true;
             f.playerCharge = 0.4f;
             f.hookmanCharge = 0.9f;
         }), ""},
        {"hookman charging", with([](vlSpeechFrame& f) {
             f.hookmanProgress = 3.0f;
             f.hookmanChargesOnPlayer = true;
             f.hookmanCharge = 0.9f;
         }), "hook_charging"},
        {"race not running", with([](vlSpeechFrame& f) {
             f.raceRunning = false;
             f.hookmanTurbo = true;
         }), ""},
    };
    for (const auto& c : cases) {
        vlRaceSpeech& s = Load();
        Silence(11.0f);
        s.Update(0.0f, steady);
        s.Update(0.0f, c.frame);
        EXPECT_EQ(Spoken(), c.spoken) << c.what;
    }
    // Equal frames with the hookman ahead: the player's own boost.
    vlRaceSpeech& s = Load();
    // The two frames that follow are equal, so nobody moves and only the boost is left to remark
    // on.
    Silence(6.0f);
    vlSpeechFrame behind = steady;
    behind.playerProgress = 1.0f;
    behind.playerNitro = true;
    s.Update(0.0f, behind);
    s.Update(0.0f, behind);
    EXPECT_EQ(Spoken(), "nitro");
}

// A try is a single step of silence: 15.5 s is enough for a comment and 14 s isn't. A density of
// 0.3 brings the light traffic list and 0.9 the heavy one. In race type 3 the follow list is heard
// in place of the generic one, while traffic and conditions go on as before.
TEST_F(RaceSpeechTest, IdleCommentsComeAfterFifteenQuietSeconds)
{
    Line("hm1/dur/dur_traffic_light", {"light"});
    Line("hm1/dur/dur_traffic_heavy", {"heavy"});
    Line("hm1/dur/dur_dusk_clear", {"dusk"});
    Line("hm1/dur/dur_generic", {"generic"});
    using Said = std::set<std::string>;
    vlSpeechFrame frame;
    const auto idle = [&](float seconds) {
        return [&frame, seconds](vlRaceSpeech& s) { s.Update(seconds, frame); };
    };
    for (const auto& [density, said] : {std::pair{0.3f, Said{"light", "dusk", "generic"}},
                                        std::pair{0.9f, Said{"heavy", "dusk", "generic"}}}) {
        race.trafficDensity = density;
        Load();
        EXPECT_EQ(SpokenOver(30, 0.0f, idle(15.5f)), said) << density;
    }
    EXPECT_EQ(SpokenOver(5, 0.0f, idle(14.0f)), Said{""});
    // The follow race's generic comment comes first; a bike rider has no plain generic line.
    race.raceType = 3;
    Line("hm1/follow/dur_generic_follow", {"follow"});
    Load();
    EXPECT_EQ(SpokenOver(30, 0.0f, idle(15.5f)), (Said{"heavy", "dusk", "follow"}));
    race.raceType = 0;
    // The traffic, conditions and generic rows are loaded with noBikeFallback, and no _bike list
    // exists, so the rider hears none of them.
    race.playerOnBike = true;
    Load();
    EXPECT_EQ(SpokenOver(10, 0.0f, idle(15.5f)), Said{""});
}

// In race type 1 Reset leaves no current hookman. The cruise break-in is still silent after 20 s
// of quiet and is said after 26. The radio needs a police car and a longer wait: 100 s bring
// nothing, while at 121 s it makes one of its four calls or stays silent. The 100 tries are there
// to let all five outcomes turn up.
TEST_F(RaceSpeechTest, APoliceDriverHearsTheRadioAndACruiseHearsTheBreakIn)
{
    Line("la_cop_entering_pursuit", {"pursuit"});
    Line("la_cop_request_backup", {"backup"});
    Line("la_cop_responding_to_call", {"responding"});
    Line("la_cop_whacky", {"whacky"});
    Line("bk/breakin/break_cruise", {"cruise"});
    race.raceType = 1;   // cruising for hookmen: no hookman to talk about
    race.breakInSpeaker = "bk";
    using Said = std::set<std::string>;
    vlSpeechFrame police;
    police.playerInPoliceCar = true;
    const auto idle = [](float seconds, const vlSpeechFrame& frame) {
        return [seconds, frame](vlRaceSpeech& s) { s.Update(seconds, frame); };
    };
    Load();
    EXPECT_EQ(SpokenOver(1, 0.0f, idle(20.0f, police)), Said{""});
    EXPECT_EQ(SpokenOver(1, 0.0f, idle(26.0f, police)), Said{"cruise"});
    // Without a break-in speaker there is no cruise line to take the silence first, which leaves
    // it to the radio.
    race.breakInSpeaker.clear();
    Load();
    EXPECT_EQ(SpokenOver(100, 0.0f, idle(121.0f, police)), (Said{"", "pursuit", "backup", "responding", "whacky"}));
    EXPECT_EQ(SpokenOver(10, 0.0f, idle(121.0f, vlSpeechFrame{})), Said{""});
    EXPECT_EQ(SpokenOver(10, 0.0f, idle(100.0f, police)), Said{""});
}

// The flags pick the subjects and the race's data picks the list: a density of 0.9 asks for heavy,
// so the light stream stays out although it exists. The vehicle and generic streams exist too, but
// their flags are off at first.
TEST_F(RaceSpeechTest, ARaceLoadsWhatItsFlagsAndSpeakersAsk)
{
    race.careerSolo = race.raceExists = true;
    race.speaker = "race7";
    race.raceTypeName = "cp_ordered";
    race.trafficDensity = 0.9f;
    for (const char* line : {"hm1/pre/pre_cp_ordered", "hm1/pre/pre_dusk_clear", "hm1/pre/pre_traffic_heavy",
                             "hm1/pre/pre_traffic_light", "hm1/pre/pre_vehicle", "hm1/pre/pre_generic"})
        Stream(line);
    Line("hm1/pre/pre_burn", {"burn"});
    Line("hm1/pre/pre_hook_burn", {"hook_burn"});
    Line("hm1/dur/dur_damage", {"dmg"});
    Line("hm1/dur/dur_chkpoint", {"chk"});
    Line("hm1/follow/dur_start_follow", {"start"});
    // The camera flight's list: a line for each flag set, in a fixed order, if its stream exists.
    race.preRaceFlags = {true, true, true, false, true, false};   // cops, conditions, traffic, -, type, -
    vlRaceSpeech& s = Load();
    ASSERT_NE(s.GetPreCam(), nullptr);
    std::vector<std::string> entries;
    for (int i = 0; i < s.GetPreCam()->Count(); ++i)
        entries.push_back(s.GetPreCam()->GetEntry(i));
    EXPECT_EQ(entries, (std::vector<std::string>{"hm1/pre/pre_cp_ordered", "hm1/pre/pre_dusk_clear",
                                                 "hm1/pre/pre_traffic_heavy"}));
    s.PlayPreCam();
    EXPECT_NE(std::find(entries.begin(), entries.end(), Spoken()), entries.end()) << Spoken();
    EXPECT_FLOAT_EQ(s.PlayPre(true), 0.0f) << "no pre-race line and no burn-out lines without the generic flag";
    EXPECT_NE(s.GetLine(0, vlRaceSpeech::kRowDamage)->Get(false), nullptr);
    EXPECT_NE(s.GetLine(0, vlRaceSpeech::kRowCheckpoint)->Get(false), nullptr);
    EXPECT_EQ(s.GetLine(0, vlRaceSpeech::kRowStartFollow)->Get(false), nullptr) << "follow lines in a follow race only";

    // The generic flag brings the burn-out pair, said now and then at the countdown.
    race.preRaceFlags = {false, false, false, false, false, true};
    // Element 5 switches category 5, to which the damage row belongs.
    race.speechFlags[5] = false;   // and no damage remarks
    Load();
    EXPECT_EQ(speech->GetLine(0, vlRaceSpeech::kRowDamage)->Get(false), nullptr);
    using Said = std::set<std::string>;
    // An argument of true allows either burn-out line, false only hook_burn. The empty string in
    // both sets means that the countdown may also pass in silence.
    EXPECT_EQ(SpokenOver(300, 0.1f, [](vlRaceSpeech& r) { r.PlayPre(true); }), (Said{"", "burn", "hook_burn"}));
    EXPECT_EQ(SpokenOver(300, 0.1f, [](vlRaceSpeech& r) { r.PlayPre(false); }), (Said{"", "hook_burn"}));

    // A hookman race has no composite list, and its category 3 lines give way to follow lines.
    race.raceType = 3;
    race.speechFlags[5] = true;
    race.preRaceFlags = {true, true, true, true, true, true};
    Load();
    EXPECT_EQ(speech->GetPreCam(), nullptr);
    EXPECT_EQ(speech->GetLine(0, vlRaceSpeech::kRowCheckpoint)->Get(false), nullptr);
    EXPECT_NE(speech->GetLine(0, vlRaceSpeech::kRowStartFollow)->Get(false), nullptr);
}

// The result has one letter per slot, with a dash for a null list. The warning needs exactly one
// hookman, so it is gone with two, and the cruise line needs race type 1. HM1 is the hookman's own
// name in another case, so none of the lists is loaded for it.
TEST_F(RaceSpeechTest, ABreakInSpeakerOtherThanTheHookmanHasHisLines)
{
    Line("bk/breakin/break_encourage", {"encourage"});
    Line("bk/breakin/break_ahead", {"ahead"});
    Line("bk/breakin/break_cruise", {"cruise"});
    Line("bk/break/break_hm1_warn", {"warn"});
    const struct {
        const char* speaker;
        int         raceType, hookmen;
        std::string lines;   // a letter per break-in line found: warn, encourage, ahead, hook ahead, cruise
    } cases[] = {
        {"bk", 0, 1, "wea--"}, {"bk", 1, 1, "wea-c"}, {"bk", 0, 2, "-ea--"},
        {"HM1", 0, 1, "-----"}, {"", 0, 1, "-----"},
    };
    for (const auto& c : cases) {
        race.breakInSpeaker = c.speaker;
        race.raceType = c.raceType;
        race.hookmen = c.hookmen == 1 ? std::vector<std::string>{"hm1"} : std::vector<std::string>{"hm1", "hm2"};
        vlRaceSpeech& s = Load();
        std::string lines;
        // The letters follow the order of the break-in constants, so a reordering there has to be
        // repeated in this string.
        for (int i = 0; i < vlRaceSpeech::kBreakInLines; ++i)
            lines += s.GetBreakIn(i) ? "weahc"[i] : '-';
        EXPECT_EQ(lines, c.lines) << c.speaker << " " << c.raceType << " " << c.hookmen;
    }
}

// The welcome needs both an earlier meeting and a list: hookman 0 has been met but has no such
// list and gets the start line. 2 is outside the two tables, so that contact isn't made at all.
TEST_F(RaceSpeechTest, AHookmanMetBeforeIsWelcomedBackOnHisBike)
{
    Line("hm1/follow/dur_start_follow", {"start"});
    Line("hm2/follow/dur_start_follow", {"start2"});
    Line("hm2/follow/dur_welcome_back", {"welcome"});
    Line("hm2/dur/dur_hook_damage", {"hook_damage"});
    Line("hm2/dur/dur_hook_damage_bike", {"hook_damage_bike"});
    race.raceType = 3;
    race.hookmen = {"hm1", "hm2"};
    race.hookmenOnBikes = {false, true};
    const struct {
        int         hookman;
        bool        met;
        const char* spoken;
    } cases[] = {{1, true, "welcome"}, {1, false, "start2"}, {0, true, "start"}, {2, true, ""}};
    for (const auto& c : cases) {
        vlRaceSpeech& s = Load();
        Silence(0.1f);
        s.StartContact(c.hookman, c.met);
        EXPECT_EQ(Spoken(), c.spoken) << c.hookman << " " << c.met;
    }
    // A contact made while busy is said once the line before it has ended for half a second.
    Line("la_cop_detain", {"detain"});
    vlRaceSpeech& s = Load();
    Silence(9.0f);
    s.Say(vlRaceSpeech::kDetain, 0);
    s.StartContact(1, false);
    EXPECT_EQ(Spoken(), "detain");
    vlSpeechFrame racing;
    racing.raceRunning = true;
    s.Update(1.0f, racing);
    EXPECT_EQ(Spoken(), "detain");
    const_cast<sndControl*>(s.GetControl())->Stop();
    // The two steps of 0.3 s fall on either side of the half second: nothing after 0.3, the start
    // line after 0.6, without another StartContact.
    s.Update(0.3f, racing);
    EXPECT_EQ(Spoken(), "");
    s.Update(0.3f, racing);
    EXPECT_EQ(Spoken(), "start2");
    Silence(9.0f);
    // Hook lines go by the hookman's own bike flag, and the second hookman rides one, so the _bike
    // list is chosen over the plain one.
    s.Say(vlRaceSpeech::kHookmanDamage, 1);
    EXPECT_EQ(Spoken(), "hook_damage_bike");
}

}  // namespace
