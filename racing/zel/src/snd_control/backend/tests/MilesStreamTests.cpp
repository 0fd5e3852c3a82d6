/*
 * Plays MP3 streams from loose files and from zip archives, following them through stream record 0
 * of the command queue and through the back end's own player. Each test writes its files first and
 * then builds the system, because an archive in the folder is mounted while the system starts. A
 * record changes state only as flushes bring the back end's answers back, so most checks come
 * after two pumps.
 */
#include "racing/zel/src/snd_control/DriverCommands.h"
#include "racing/zel/src/snd_control/SoundSystem.h"
#include "racing/zel/src/snd_control/backend/MilesSystem.h"
#include "racing/zel/src/snd_control/tests/SoundTestSupport.h"

#include "racing/vlgame/tests/ZipTestSupport.h"

#include "platform/miles/tests/Mp3Tone.h"
#include "platform/win32/system/output/Console.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Creates missing parent folders and replaces a file that already exists.
void WriteFile(const std::filesystem::path& path, const std::string& bytes)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// Returned as a string because the archive builder and WriteFile both take their contents that
// way.
std::string Mp3(double seconds)
{
    const std::vector<std::uint8_t> mp3 = EncodeMp3Tone(440, seconds);
    return std::string(mp3.begin(), mp3.end());
}

class MilesStreamTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetConsoleCapture(&console);
        folder = SoundScratchFolder("s");
    }
    // The system is built by each test, not by SetUp, but is always torn down here.
    void TearDown() override { system.reset(); }

    // The states record 0 shows, one per frame until it is idle again (repeats folded), with
    // the loudness of the first frame it reads 4 in.
    std::vector<int> FollowRecord(int frames)
    {
        std::vector<int> states;
        for (int frame = 0; frame < frames; ++frame) {
            const int state = system->Queue().Stream(0)->state;
            if (states.empty() || states.back() != state)
                states.push_back(state);
            // Tested after the state is stored, so the closing idle is part of the result.
            if (state == sndStreamIdle && frame > 0)
                break;
            // About one frame at 60 Hz. 200 frames give at least 3.2 seconds, ample for a 0.3
            // second tone, and the limit ends the loop if the record never goes idle.
            Sleep(16);
            system->Queue().Pump();
        }
        return states;
    }

    // Lets the status of the frame before the last one pass.
    void Settle()
    {
        system->Queue().Pump();
        system->Queue().Pump();
    }

    void StartRecord(const char* path, int mode)
    {
        // Only queues the request, which is why the record reads as requested until the first
        // pump.
        system->Queue().Stream(0)->Start(system->Queue(), 1.0f, mode, path);
    }

    std::string console;
    std::filesystem::path folder;
    std::unique_ptr<sndSystem> system;
};

TEST_F(MilesStreamTest, ALooseStreamPlaysOnceAndGoesIdle)
{
    WriteFile(folder / "AUDIO" / "STREAMS" / "tone.mp3", Mp3(0.3));
    system = std::make_unique<sndSystem>(true, false, 0);
    StartRecord((system->StreamFolder() + "tone.mp3").c_str(), sndStreamPlaying);
    EXPECT_EQ(FollowRecord(200), (std::vector<int>{sndStreamRequested, sndStreamPlaying, sndStreamIdle}));

    // Loop mode is reported while the file plays, which it does once (the upper half reads a
    // started record as playing until the back end's first answer).
    Settle();
    // A new start on the same record, possible now that it is idle and old answers have been let
    // through.
    StartRecord((system->StreamFolder() + "tone.mp3").c_str(), sndStreamLooping);
    EXPECT_EQ(FollowRecord(200),
              (std::vector<int>{sndStreamRequested, sndStreamPlaying, sndStreamLooping, sndStreamIdle}));
}

TEST_F(MilesStreamTest, StreamsComeFromTheArchiveWhateverTheSlashesAndCase)
{
    // The pad puts the track's data on a 2048-byte sector, as the game's archives lay streams out
    // (30-byte local headers).
    const std::string track = "music/track.mp3";
    // The pad is 2048 - 60 - 3 - 15 = 1970 bytes: header 30, name "pad" 3, data 1970, header 30
    // and track name 15 add up to 2048, where the track's data begins.
    WriteFile(folder / "streams_pc.dat", StoredZip({{"pad", std::string(2048 - 60 - 3 - track.size(), '\0')},
                                                    {track, Mp3(2.0)}, {"tone.mp3", Mp3(0.3)}}));
    system = std::make_unique<sndSystem>(true, true, 0);
    ASSERT_EQ(milesSystem::Instance().ArchiveCount(), 1);
    // With an archive mounted there is no folder prefix; stream names are paths inside the
    // archive.
    EXPECT_EQ(system->StreamFolder(), "");

    StartRecord("tone.mp3", sndStreamPlaying);
    EXPECT_EQ(FollowRecord(200), (std::vector<int>{sndStreamRequested, sndStreamPlaying, sndStreamIdle}));
    Settle();

    // Stored as "music/track.mp3", so the look-up has to ignore case.
    StartRecord("music/Track.MP3", sndStreamPlaying);
    // The first pump sends the request and the second brings the answer into the record; the same
    // pair follows each command below.
    system->Queue().Pump();
    system->Queue().Pump();
    EXPECT_EQ(system->Queue().Stream(0)->state, sndStreamPlaying);
    EXPECT_GT(CapturedRms(100), 1000.0);
    system->Queue().Stream(0)->Pause(system->Queue());
    system->Queue().Pump();
    system->Queue().Pump();
    EXPECT_EQ(system->Queue().Stream(0)->state, sndStreamPaused);
    EXPECT_EQ(CapturedRms(100), 0.0);
    system->Queue().Stream(0)->Resume(system->Queue());
    system->Queue().Pump();
    system->Queue().Pump();
    EXPECT_EQ(system->Queue().Stream(0)->state, sndStreamPlaying);
    system->Queue().Stream(0)->Stop(system->Queue());
    system->Queue().Pump();
    system->Queue().Pump();
    EXPECT_EQ(system->Queue().Stream(0)->state, sndStreamIdle);

    std::int32_t offset = -1, size = -1;
    // Asked for with a backslash although the archive stores a forward slash.
    ASSERT_TRUE(sndStream::GetStreamFileExtent("music\\track.mp3", offset, size));
    EXPECT_EQ(offset, 2048);
    EXPECT_GT(size, 0);
    // The extent is counted in whole 2048-byte sectors, not in the exact length of the MP3.
    EXPECT_EQ(size % 2048, 0);
    EXPECT_FALSE(sndStream::GetStreamFileExtent("music\\missing.mp3", offset, size));
}

TEST_F(MilesStreamTest, NamesThatAreNotMp3StayIdleSilently)
{
    // Both entries hold valid MP3 data, so only their names can keep them from playing.
    WriteFile(folder / "streams_pc.dat", StoredZip({{"music/tone.wav", Mp3(0.3)}, {"music/tone", Mp3(0.3)}}));
    system = std::make_unique<sndSystem>(true, true, 0);
    for (const char* path : {"music/tone.wav", "music/tone", "music/missing.mp3"}) {
        SCOPED_TRACE(path);
        // Emptied for each path, so that the check for silence covers this path alone.
        console.clear();
        StartRecord(path, sndStreamPlaying);
        Settle();
        // The player is checked first; the record follows after another two flushes.
        EXPECT_EQ(milesSystem::Instance().StreamPlayer(0).State(), sndStreamIdle);
        Settle();
        EXPECT_EQ(system->Queue().Stream(0)->state, sndStreamIdle);
        EXPECT_EQ(console, "");
    }
}

TEST_F(MilesStreamTest, TheArchiveStackIsBoundedAndPops)
{
    system = std::make_unique<sndSystem>(true, false, 0);
    WriteFile(folder / "a.dat", StoredZip({{"x.mp3", Mp3(0.1)}}));
    const std::string good = (folder / "a.dat").string();
    const std::int32_t words[2] = {1, 0};
    // More pushes than the stack holds. Pushing one archive repeatedly counts each time, and the
    // surplus is dropped.
    for (int i = 0; i < 33; ++i)
        system->Queue().QueueText(sndTypeStream, sndCmdStreamPushZip, words, 2, good.c_str());
    // Sent while the stack is full, so the count must stay at the limit.
    system->Queue().QueueText(sndTypeSystem, sndCmdMountArchive, words, 2, "nowhere.dat");
    system->Queue().Pump();
    EXPECT_EQ(milesSystem::Instance().ArchiveCount(), milesSystem::kMaxArchives);

    system->Queue().Queue(sndTypeStream, sndCmdStreamPopZip);
    system->Queue().Queue(sndTypeStream, sndCmdStreamPopZip);
    system->Queue().Pump();
    EXPECT_EQ(milesSystem::Instance().ArchiveCount(), milesSystem::kMaxArchives - 2);
    // There is room again after the two pops, so the mount is really tried; its failure must leave
    // the count as it was.
    system->Queue().QueueText(sndTypeSystem, sndCmdMountArchive, words, 2, "nowhere.dat");
    system->Queue().Pump();
    EXPECT_NE(console.find("milesSystem::SetZipFile - Cannot mount 'nowhere.dat' as zipfile"), std::string::npos);
    EXPECT_EQ(milesSystem::Instance().ArchiveCount(), milesSystem::kMaxArchives - 2);
    system.reset();
    // The back end still answers after the system is gone, with its archives all released.
    EXPECT_EQ(milesSystem::Instance().ArchiveCount(), 0);
}

}  // namespace
