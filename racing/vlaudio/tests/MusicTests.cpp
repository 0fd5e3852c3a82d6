/*
 * Tests that drive the racing game's music and crowd audio through real files: playlists, user M3U
 * lists, race and front-end music, and the crowd sound of the city's hoods. Each test writes small
 * playlist files, and tone MP3s where a stream must exist, into a scratch folder that serves as
 * the asset base path. It then loads the object under test, steps it by hand and checks the chosen
 * track, bound sound or volume. The console capture, asset path, clock, arguments and sound system
 * reach beyond a single test, so the fixture prepares them before the body runs and clears what
 * would leak afterwards.
 */
#include "racing/vlaudio/ambience/CityWalla.h"
#include "racing/vlaudio/music/Music.h"
#include "racing/vlaudio/music/Playlist.h"
#include "racing/vlaudio/music/UserPlaylist.h"
#include "racing/vlgame/game/Clock.h"
#include "racing/zel/src/dat/Args.h"
#include "racing/zel/src/dat/AssetManager.h"
#include "racing/zel/src/snd_control/SoundSystem.h"
#include "racing/zel/src/snd_control/banks/Sound.h"
#include "racing/zel/src/snd_control/controls/Control.h"

#include "platform/miles/tests/Mp3Tone.h"
#include "platform/win32/system/output/Console.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

class MusicTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetConsoleCapture(&console);
        folder = fs::path("scratch") / "music";
        // Clearing first as well as in TearDown keeps files from an aborted run out of this one,
        // where a leftover playlist would change the counts.
        fs::remove_all(folder);
        fs::create_directories(folder / "tune" / "audio" / "playlist");
        fs::create_directories(folder / "AUDIO" / "STREAMS");
        datAssetManager::SetBasePath((folder.string() + "/").c_str());
        datClock::Reset();
        system = std::make_unique<sndSystem>(false, false, 0);
    }
    void TearDown() override
    {
        system.reset();
        // Arguments parsed by a test, such as -tuneplaylists, would otherwise still be set for the
        // next one.
        argFreeAll();
        // The user lists are written relative to the working directory, not below the scratch
        // folder, so they need their own removal.
        fs::remove_all("userdata");
        datAssetManager::SetBasePath("");
        fs::remove_all(folder);
        // The capture holds a pointer to a member of this fixture, so it has to be detached before
        // the fixture is destroyed.
        SetConsoleCapture(nullptr);
    }
    void Write(const fs::path& path, const std::string& text)
    {
        fs::create_directories((folder / path).parent_path());
        std::ofstream(folder / path, std::ios::binary) << text;
    }
    // Stream files for the tracks: a short tone, encoded once.
    void Streams(std::initializer_list<const char*> names)
    {
        for (const char* name : names)
            Write(fs::path("AUDIO") / "STREAMS" / (std::string(name) + ".mp3"), Tone());
    }
    static const std::string& Tone()
    {
        static const std::string tone = [] {
            const auto mp3 = EncodeMp3Tone(440, 0.2);
            return std::string(mp3.begin(), mp3.end());
        }();
        return tone;
    }
    // Name of the sound a control is bound to, or an empty string when it has none, so a
    // comparison fails plainly instead of dereferencing null.
    static std::string Bound(const sndControl& control)
    {
        return control.GetSound() ? control.GetSound()->GetName() : "";
    }

    std::string                console;
    fs::path                   folder;
    datAssetManagerTree        assets;
    std::unique_ptr<sndSystem> system;
};

TEST_F(MusicTest, PlaylistFilesComeFromTheIndexOrASingleFile)
{
    // The index holds several playlists, each under a heading with its song count. RACE.play is
    // found although "city\\race" is asked for in lower case. Of its lines, the comment, the blank
    // line and the second word "three" yield no entry, which leaves "one", "two" and the long
    // name.
    Write("tune/audio/playlist/city/everything.plist",
          "other.play num_songs: 1\nx\nRACE.play num_songs: 3\n  one # a comment\n\n\ttwo\tthree\n" +
              std::string(200, 'L') + "\n");
    // The same playlist with different content: three entries mean the index was read, one entry
    // means this file was.
    Write("tune/audio/playlist/city/race.play", "num_songs: 1\nsingle\n");
    vlPlaylist indexed;
    ASSERT_TRUE(indexed.Load("city\\race"));   // backslashes read as "/"
    ASSERT_EQ(indexed.Count(), 3);
    EXPECT_EQ(indexed.GetEntry(0), "one");
    EXPECT_EQ(indexed.GetEntry(1), "two");
    EXPECT_EQ(indexed.GetEntry(2).size(), 128u);   // cut
    vlPlaylist missing;
    EXPECT_FALSE(missing.Load("city/nothing"));   // not in the index: no fallback to a file

    // This argument moves the lookup from the index to the single file, so the same key now gives
    // "single".
    argParseString("vl2 -tuneplaylists");
    vlPlaylist single;
    ASSERT_TRUE(single.Load("city/race"));
    ASSERT_EQ(single.Count(), 1);
    EXPECT_EQ(single.GetEntry(0), "single");

    // Merging skips entries held already, without regard to case.
    vlPlaylist merged;
    merged.Merge(indexed);
    // Differs from "one" only in case, so the merge adds just "single": 3 + 1 = 4.
    single.Add("ONE");
    merged.Merge(single);
    EXPECT_EQ(merged.Count(), 4);
}

TEST_F(MusicTest, PlayNextAlternatesShufflesOrAvoidsTheLastTrack)
{
    sndControl control;
    struct Case {
        int  tracks;
        int  plays;
    };
    // The sizes cover three ways of choosing: two tracks alternate, 3 to 31 are shuffled in
    // rounds, and from 32 on only the last track is avoided. 31 and 40 lie on either side of that
    // limit. For the shuffled sizes the plays are a multiple of the tracks, so each round checked
    // below is complete.
    for (const Case c : {Case{2, 8}, Case{3, 9}, Case{5, 15}, Case{31, 62}, Case{40, 200}}) {
        vlPlaylist playlist;
        for (int i = 0; i < c.tracks; ++i) {
            const std::string name = "t" + std::to_string(i);
            Streams({name.c_str()});
            playlist.Add(name.c_str());
        }
        std::vector<int> played;
        for (int i = 0; i < c.plays; ++i)
            played.push_back(playlist.PlayNext(&control, true));
        // Only a shuffle's new round may start with the track that ended the last one.
        for (std::size_t i = 1; i < played.size(); ++i) {
            // With 3 tracks, plays 3 and 6 open a new round and may repeat the play before them;
            // all other plays must differ from their predecessor.
            if (c.tracks == 2 || c.tracks >= 32 || i % static_cast<std::size_t>(c.tracks) != 0) {
                EXPECT_NE(played[i], played[i - 1]) << c.tracks;
            }
        }
        if (c.tracks == 2) {
            EXPECT_EQ(played, (std::vector<int>{1, 0, 1, 0, 1, 0, 1, 0}));
        }
        if (c.tracks >= 3 && c.tracks < 32) {
            for (int round = 0; round < c.plays / c.tracks; ++round) {
                const auto from = played.begin() + round * c.tracks;
                // A set drops duplicates, so it reaches the full size only if no track came twice.
                // With 5 tracks, round 1 covers plays 5 to 9.
                EXPECT_EQ(std::set<int>(from, from + c.tracks).size(), static_cast<std::size_t>(c.tracks))
                    << c.tracks << " tracks: every track once per round";
            }
        }
        EXPECT_EQ(playlist.GetCurrent(), played.back());
    }

    // A missing stream file costs one attempt; the play limit stops playing.
    vlPlaylist playlist;
    playlist.Add("gone");
    // The prefix is accepted in an entry, and t1.mp3 is still on disk from the loop above.
    playlist.Add("Stream:t1");
    playlist.Add("Sequence:fe_hard_01");   // bound as it stands, no stream check
    EXPECT_FALSE(playlist.PlayEntry(&control, 0, true));
    EXPECT_TRUE(playlist.PlayEntry(&control, 1, true));
    EXPECT_TRUE(playlist.PlayEntry(&control, 2, true));
    // Index 3 is one past the last of three entries and is refused.
    EXPECT_FALSE(playlist.PlayEntry(&control, 3, true));
    // The first PlayNext uses up the one play left; the second changes nothing and returns the
    // track that is already current.
    playlist.playsLeft = 1;
    playlist.PlayNext(&control, true);
    EXPECT_EQ(playlist.playsLeft, 0);
    const int last = playlist.GetCurrent();
    EXPECT_EQ(playlist.PlayNext(&control, true), last);
}

TEST_F(MusicTest, M3uFilesGiveTitlesAndStayInTheUsersFolder)
{
    struct Case {
        std::string               text;
        std::vector<std::string>  paths;
        std::vector<std::wstring> titles;
    };
    // In the first case the dropped line takes its title "Long" with it, so b.mp3 falls back to
    // its file name. In the second, the header may end in a space, the first of two #EXTINF lines
    // wins, and one without a comma gives the text after the colon. In the third, the lower-case
    // header is not recognised, so the # lines become tracks. In the last, parent, drive and root
    // paths are dropped while a subfolder is kept.
    const Case cases[] = {
        // A line longer than the reader's 256 characters is dropped whole, not read as tracks.
        {"#EXTM3U\n#EXTINF:1,Long\n" + std::string(300, 'a') + ".mp3\nb.mp3\n", {"b.mp3"}, {L"b"}},
        {"#EXTM3U \n#EXTINF:12,First Song\n#EXTINF:3,Ignored\na.mp3\n#EXTINF:7\nb.mp3\n#comment.mp3\n",
         {"a.mp3", "b.mp3", "#comment.mp3"}, {L"First Song", L"7", L"#comment"}},
        {"#extm3u\n#EXTINF:1,T\nc.mp3\n", {"#extm3u", "#EXTINF:1,T", "c.mp3"}, {L"#extm3u", L"#EXTINF:1,T", L"c"}},
        {"x\n..\\up.mp3\nC:\\abs.mp3\n/abs.mp3\nsub\\ok.mp3\n", {"sub\\ok.mp3"}, {L"ok"}},
    };
    fs::create_directories("userdata/mp3");
    for (const Case& c : cases) {
        // The temporary stream closes at the end of this statement, so the list is complete on
        // disk before LoadM3u opens it. Opening it also truncates the previous case's text.
        std::ofstream("userdata/mp3/list.m3u") << c.text;
        vlUserPlaylist playlist;
        ASSERT_TRUE(playlist.LoadM3u(".\\userdata\\mp3\\list.m3u"));
        // Asserted rather than expected, because the loop below uses the playlist's count to index
        // the case's vectors.
        ASSERT_EQ(playlist.Count(), static_cast<int>(c.paths.size())) << c.text;
        for (int i = 0; i < playlist.Count(); ++i) {
            EXPECT_EQ(playlist.GetEntry(i), std::string(vlUserPlaylist::kFolder) + "\\" + c.paths[i]) << c.text;
            EXPECT_EQ(playlist.GetEntryTitle(i), c.titles[i]) << c.text;
        }
        char name[300];
        ASSERT_TRUE(playlist.GetEntryName(0, name, sizeof name));
        EXPECT_EQ(std::string(name), "Direct:" + playlist.GetEntry(0));
    }
    // The capture gathers output from all cases, so the messages about rejected paths can be
    // looked up after the loop.
    EXPECT_NE(console.find("'..\\up.mp3' in '.\\userdata\\mp3\\list.m3u' leaves"), std::string::npos);
    EXPECT_NE(console.find("'C:\\abs.mp3'"), std::string::npos);
}

TEST_F(MusicTest, TheRacePlaylistPlaysFromTheResetAndTheKeysStepIt)
{
    // The race below finds this list through its city "testcity" and race type 1.
    Write("tune/audio/playlist/testcity_cruise_music.play", "num_songs: 3\nc1\nc2\nc3\n");
    Write("tune/audio/playlist/demo_music.play", "num_songs: 2\nd1\nd2\n");
    Write("tune/audio/playlist/hm1/follow_music.play", "num_songs: 1\nf1\n");
    Streams({"c1", "c2", "c3", "d1", "d2", "f1"});
    fs::create_directories("userdata/mp3");
    // The M3U file makes one user playlist and the loose MP3 another, hence the count of 2 below.
    // x.mp3 itself is never written, yet its entry and title are still available.
    std::ofstream("userdata/mp3/mine.m3u") << "#EXTM3U\n#EXTINF:1,Mine\nx.mp3\n";
    std::ofstream("userdata/mp3/loose.mp3", std::ios::binary) << Tone();
    std::ofstream("userdata/mp3/.mp3") << "too short";

    vlMusic music(nullptr);
    vlMusicRace race;
    race.raceType = 1;
    race.city = "testcity";
    race.hookmen = {"hm1"};
    music.LoadRace(race);
    EXPECT_EQ(music.GetSelection(), 1);
    ASSERT_NE(music.GetRacePlaylist(), nullptr);
    EXPECT_EQ(music.GetRacePlaylist()->Count(), 3);
    EXPECT_EQ(music.GetEverythingPlaylist()->Count(), 2);   // the city's demo music
    ASSERT_EQ(music.GetUserPlaylistCount(), 2);
    EXPECT_EQ(music.GetCurrentPlaylist(), nullptr);   // silent until the reset
    EXPECT_STREQ(music.GetLastEvent(), "LoadRace");

    music.Reset();
    ASSERT_EQ(music.GetCurrentPlaylist(), music.GetRacePlaylist());
    const int first = music.GetTrack();
    char name[128];
    ASSERT_TRUE(music.GetTrackName(name, sizeof name));
    EXPECT_EQ(std::string(name), music.GetRacePlaylist()->GetEntry(first));
    EXPECT_EQ(Bound(*music.GetTrackControl()), name);
    music.NextTrack();
    EXPECT_NE(music.GetTrack(), first);
    char text[64];
    music.GetTrackText(text, sizeof text);
    EXPECT_EQ(text, music.GetRacePlaylist()->GetEntry(music.GetTrack()));

    // Following a hookman switches to the follow music; losing him goes back.
    music.OnFollow(0);
    // The 0 passed to OnFollow is an index into race.hookmen, here "hm1".
    EXPECT_EQ(music.GetCurrentPlaylist(), music.GetFollowPlaylist(0));
    music.OnFollowLost();
    EXPECT_EQ(music.GetCurrentPlaylist(), music.GetRacePlaylist());

    // Past the last track: the next selection, a city's (none here with songs of its own) and
    // then the user playlists; stepping back from the first track of "everything" turns off.
    music.SelectPlaylist(0, true);
    EXPECT_EQ(music.GetCurrentPlaylist(), music.GetEverythingPlaylist());
    EXPECT_EQ(music.GetTrack(), 0);
    music.PreviousTrack();
    EXPECT_EQ(music.GetTrack(), -1);
    ASSERT_TRUE(music.GetTrackName(name, sizeof name));
    // Track -1 still has a name, so GetTrackName succeeds while the music is off.
    EXPECT_STREQ(name, "music_Off");
    // User playlists are selected by negative numbers: -1 is playlist 0 and -2 is playlist 1,
    // which -mine - 1 turns back into an index. The test looks for x.mp3 because it does not rely
    // on the order in which the two were loaded.
    const int mine = music.GetUserPlaylist(0)->GetEntry(0).find("x.mp3") != std::string::npos ? -1 : -2;
    music.SelectPlaylist(mine, true);
    EXPECT_EQ(music.GetCurrentPlaylist(), music.GetUserPlaylist(-mine - 1));
    wchar_t title[90];
    ASSERT_TRUE(music.GetTrackTitle(title, 90));
    EXPECT_EQ(std::wstring(title), L"Mine");
    music.GetTrackText(text, sizeof text);
    EXPECT_STREQ(text, "Mine");

    music.UnloadRace();
    EXPECT_EQ(music.GetTrackControl(), nullptr);
    EXPECT_STREQ(music.GetLastEvent(), "UnloadRace");
}

TEST_F(MusicTest, TheTrackTextJoinsTheFirstTwoPartsOfTheTracksName)
{
    struct Case {
        const char* entry;
        const char* text;
    };
    const Case cases[] = {
        {"hood/west/crowd", "hood_west"},
        {"hood/west", "hood_west"},
        {"single", "single"},
    };
    for (const Case& c : cases) {
        // A default race names no city, so this list is the one that supplies the track. No stream
        // is written for it: the text depends on the playlist entry, not on a sound that plays.
        Write("tune/audio/playlist/demo_music.play", std::string("num_songs: 1\n") + c.entry + "\n");
        vlMusic music(nullptr);
        music.LoadRace(vlMusicRace{});
        music.Reset();
        char text[64];
        music.GetTrackText(text, sizeof text);
        EXPECT_STREQ(text, c.text) << c.entry;   // no string table: the key itself
    }
}

TEST_F(MusicTest, TheFrontEndAlternatesItsFirstLayerAndCrossFades)
{
    // One object serves all rounds, because the alternation has to survive StopFrontEnd; a new one
    // each time would start again with fe_hard_04.
    vlMusic music(nullptr);
    for (const char* expected : {"fe_hard_04", "fe_hard_02", "fe_hard_04"}) {
        music.StartFrontEnd(vlMusic::kLayerA);
        EXPECT_EQ(Bound(music.GetLayer(vlMusic::kLayerA)), expected);
        EXPECT_EQ(Bound(music.GetLayer(vlMusic::kLayerB)), "fe_hard_03");
        music.StopFrontEnd();
    }
    music.StartFrontEnd(vlMusic::kLayerA);
    music.SwitchFrontEndLayer(vlMusic::kLayerB);
    // Each clock update now counts as one second, which makes the number of loop passes the length
    // of the fade in seconds.
    datClock::SetFixedFrameTime(1.0f);
    // Starts above full volume so that the first comparison passes; after that each value must be
    // lower than the one before.
    float volume = 2.0f;
    int seconds = 0;
    // The limit of 20 ends the loop even if the fade never reaches zero.
    for (; seconds < 20 && music.GetFadeA() > 0.0f; ++seconds) {
        datClock::Update();
        music.Update();
        if (music.GetFadeA() > 0.0f) {
            EXPECT_LT(music.GetLayer(vlMusic::kLayerA).GetVolume(), volume);
            volume = music.GetLayer(vlMusic::kLayerA).GetVolume();
        }
    }
    EXPECT_EQ(seconds, 9);   // from 1.0 by 0.1 a second, stopped at 0.1
    // The frame time is set on the clock class, and TearDown does not touch it, so it is put back
    // here for later tests.
    datClock::SetVariableFrameTime();
}

TEST_F(MusicTest, TheCrowdFollowsTheHoodAfterTwoSecondsAndQuietensWithSpeed)
{
    // Speeds are in mph and 0.44704 converts them to metres per second. Volume stays full up to 40
    // mph, then falls with the excess: at 90 mph that is 22.352 m/s, times 0.016777 gives 0.375,
    // so 0.625 remains. At 140 mph it reaches the floor of 0.25.
    const struct {
        float mph, volume;
    } speeds[] = {{0, 1.0f}, {40, 1.0f}, {90, 1.0f - 22.352f * 0.016777f}, {140, 0.25f}, {200, 0.25f}};
    for (const auto& c : speeds)
        EXPECT_NEAR(vlCityWalla::VolumeForSpeed(c.mph * 0.44704f), c.volume, 1e-4f) << c.mph;

    Write("tune/audio/playlist/hood/east.play", "num_songs: 2\ne1\ne2\n");
    Write("tune/audio/playlist/hood/west.play", "num_songs: 1\nw1\n");
    Streams({"e1", "e2", "w1"});
    // "nowhere" has no playlist file, so its slot stays null, and the other hoods keep their
    // positions as indices.
    vlCityWalla walla(nullptr, {"east", "west", "nowhere"});
    EXPECT_EQ(walla.GetHoodPlaylist(2), nullptr);
    walla.Update({0, 0, 0}, 0, 0.1f);   // no control before the race's set-up
    walla.Setup(nullptr);
    const float dt = 0.1f;
    walla.Update({0, 0, 0}, 0, dt);   // the first update switches at once
    EXPECT_EQ(walla.GetCurrentHood(), 0);
    EXPECT_EQ(walla.GetHoodPlaylist(0)->playsLeft, 99999);
    // Into the west for 1.5 s and back: no switch, no restart.
    for (int i = 0; i < 15; ++i)
        walla.Update({0, 0, 0}, 1, dt);
    // 15 updates of 0.1 s stay below the 2 s limit, so coming back finds the east still current.
    walla.Update({0, 0, 0}, 0, dt);
    EXPECT_EQ(walla.GetCurrentHood(), 0);
    // Off the roads the timer neither runs nor restarts; the volume follows the speed.
    for (int i = 0; i < 30; ++i)
        walla.Update({62.5856f, 0, 0}, -1, dt);
    EXPECT_EQ(walla.GetCurrentHood(), 0);
    // 62.5856 m/s is 140 mph, where the volume has just come down to its floor.
    EXPECT_FLOAT_EQ(walla.GetControl()->GetVolume(), 0.25f);
    // More than 2 s in the west switches.
    int frames = 0;
    while (walla.GetCurrentHood() != 1 && frames < 40) {
        walla.Update({0, 0, 0}, 1, dt);
        ++frames;
    }
    // Twenty frames make 2.0 s, which is not yet past the limit, so 21 is the earliest. That also
    // shows the 1.5 s spent in the west before were not carried over.
    EXPECT_GE(frames, 21);   // once the timer has passed 2 s
    EXPECT_LE(frames, 22);
    EXPECT_EQ(walla.GetHoodPlaylist(1)->playsLeft, 99999);
    walla.Stop();
    EXPECT_EQ(walla.GetCurrentHood(), -1);
}

}  // namespace
