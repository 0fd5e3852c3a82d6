/*
 * Checks the music list's name lookup and the player's order, requests, volume and failure
 * handling. Each song is a wave of constant value, so the level captured from the headless output
 * tells which song is playing. The player acts only when Update is called, so the tests call it
 * after each change and then let real time pass before they listen.
 */
#include "rpg/core/files/lists/FileSearch.h"
#include "rpg/core/maths/R250Random.h"

#include "MusicFixture.h"

#include <map>

namespace {

// The levels heard one after another, silence left out.
std::vector<int> LevelsHeard()
{
    std::vector<int> levels;
    // A run of equal samples counts once, also across silence: 1000, 1000, 0, 2000 gives {1000,
    // 2000}.
    for (const std::int16_t sample : HeadlessAudioCapture())
        if (sample != 0 && (levels.empty() || levels.back() != sample)) levels.push_back(sample);
    return levels;
}

} // namespace

TEST_F(MusicTest, TheMusicListFindsSongsByEitherExtensionThenByAlias)
{
    for (const char* name : {"Music/a.wav", "Music/b.ogg", "Music/notes.txt"}) Put(std::string("Data/") + name, "x");
    CMusicList list;
    ASSERT_EQ(list.ScanMusicFolder(), 2);
    // The base class's lookup gives the expected indexes, so that they do not rest on the lookup
    // under test.
    const std::uint32_t a = list.CFileList::FindIndexByName("a.wav", kNoIndex);
    const std::uint32_t b = list.CFileList::FindIndexByName("b.ogg", kNoIndex);
    ASSERT_NE(a, kNoIndex);
    ASSERT_NE(b, kNoIndex);
    list.AddAlias("Theme", b);
    const struct {
        const char*   name;
        std::uint32_t index;
    } cases[] = {
        {"a.wav", a}, {"A.OGG", a}, {"b.Wav", b}, {"b.ogg", b}, {"theme", b},
        {"c.ogg", kNoIndex}, {"a.mp3", kNoIndex}, {"a", kNoIndex}, {"notes.txt", kNoIndex},
    };
    for (const auto& test : cases) EXPECT_EQ(list.FindIndexByName(test.name, kNoIndex), test.index) << test.name;
}

TEST_F(MusicTest, ThePlayerPlaysTheSongsOneAfterAnotherInTheListsShuffledOrder)
{
    const std::map<int, std::string> songs = {{1000, "a.wav"}, {2000, "b.wav"}, {3000, "c.wav"}, {4000, "d.wav"}};
    for (const auto& [value, name] : songs) PutSong(name, static_cast<std::int16_t>(value), 300);

    // The order that the random generator gives a shuffled list of these songs.
    constexpr std::uint32_t kSeed = 4711;
    // Seeded here and again just before the player is made, because its constructor shuffles the
    // list: both shuffles must draw the same random numbers.
    g_FirstRandom.Seed(kSeed);
    CFileSearchSpec spec;
    spec.SetFolderAndExtension("Music/", "wav");
    CFileList reference;
    ASSERT_EQ(reference.Scan(spec, CFileList::kShuffled, nullptr, 0), 4);
    std::vector<std::string> expected;
    // Eight names from four songs, so the order is also checked past the end of the first round.
    for (int i = 0; i < 8; ++i) expected.emplace_back(reference.Next(nullptr));

    g_FirstRandom.Seed(kSeed);
    CMusicPlayer* player = GetMusicPlayer();
    ASSERT_NE(player, nullptr);
    player->SetMusicVolume(0);
    player->Update();
    EXPECT_FALSE(player->IsPlaying());  // disabled until a song is set
    player->SetSong(nullptr);
    // 400 steps of 50 ms are 20 s, ample for eight songs of 300 ms and the gaps until an update
    // notices that a song has ended.
    for (int step = 0; step < 400; ++step) {
        player->Update();
        Sleep(50);
    }
    std::vector<std::string> heard;
    for (const int level : LevelsHeard()) heard.push_back(songs.count(level) ? songs.at(level) : std::to_string(level));
    ASSERT_GE(heard.size(), expected.size());
    heard.resize(expected.size());
    EXPECT_EQ(heard, expected);
}

TEST_F(MusicTest, ARequestedSongPlaysByEitherExtensionAndARequestForThePlayingSongChangesNothing)
{
    PutSong("a.wav", 1000, 3000);
    Put("Data/Music/b.wav", ConstantWave(2000, 1000, 2500, true));  // 1 s of 2000, then 1 s of 2500
    CMusicPlayer* player = GetMusicPlayer();
    player->SetMusicVolume(0);
    player->SetSong("B.OGG");
    player->Update();
    EXPECT_EQ(HeardAfter(500), 2000);
    // 500 + 1000 ms is 1.5 s into the song, past its change of level at 1 s.
    EXPECT_EQ(HeardAfter(1000), 2500);

    player->SetSong("b.wav");  // a restart would be heard as 2000 again
    player->Update();
    EXPECT_TRUE(player->PlaySong("b.ogg"));
    // About 1.7 s in, still before the song's end at 2 s; 200 ms after a restart the level would
    // be 2000.
    EXPECT_EQ(HeardAfter(200), 2500);
    EXPECT_STREQ(GetMusicList().GetCurrent(), "b.wav");

    player->SetSong("a.ogg");
    player->Update();
    EXPECT_EQ(HeardAfter(300), 1000);
    player->SetMusicVolume(-600);
    player->Update();
    EXPECT_NEAR(HeardAfter(300), Level(1000, -600), 1);

    player->SetMusicVolume(CMusicPlayer::kSilent);  // the options turned the music off
    // kSilent itself already stops the music, as the player compares with less-or-equal.
    player->Update();
    EXPECT_FALSE(player->IsPlaying());
}

TEST_F(MusicTest, WithoutAPlayableSongThePlayerSilencesItselfUntilAVolumeIsSet)
{
    for (const bool broken : {false, true}) {
        SCOPED_TRACE(broken ? "a broken song" : "no song");
        // Files are listed by name, so the bad song is found and fails only when the stream
        // starts; without it the list is empty and PlaySong gives up earlier.
        if (broken) Put("Data/Music/bad.wav", "RIFF\x10\0\0\0WAVEjunkjunk");
        system->Shutdown();  // a new player scans the folder again
        ASSERT_TRUE(system->Init());
        CMusicPlayer* player = GetMusicPlayer();
        player->SetMusicVolume(0);
        player->SetSong(nullptr);
        player->Update();
        EXPECT_FALSE(player->IsPlaying());
        EXPECT_EQ(player->GetMusicVolume(), CMusicPlayer::kSilent);
        // PlaySong looks at neither the volume nor the enabled flag, so false here means that
        // nothing could start, not that the player was silenced.
        EXPECT_FALSE(player->PlaySong(nullptr));
    }
}
