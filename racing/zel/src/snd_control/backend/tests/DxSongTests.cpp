/*
 * Drives songs through the sound system's command queue and checks the back end's state, the
 * console text and the loudness that comes out. Queued commands take effect when the queue is
 * pumped, and loading then runs on its own thread, so the tests hold, release or fail thread
 * starts to fix the order of events. The early tests send raw commands for song 0; the later ones
 * also go through a song voice and StopAll.
 */
#include "racing/zel/src/snd_control/DriverCommands.h"
#include "racing/zel/src/snd_control/SoundSystem.h"
#include "racing/zel/src/snd_control/backend/MilesSystem.h"
#include "racing/zel/src/snd_control/banks/Bank.h"
#include "racing/zel/src/snd_control/tests/SoundTestSupport.h"
#include "racing/zel/src/snd_control/voices/Voice.h"

#include "platform/directmusic/tests/SgtTone.h"
#include "platform/win32/system/LastError.h"
#include "platform/win32/system/output/Console.h"
#include "platform/win32/system/processes/Thread.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Counts overlapping matches too, since each search resumes one character after the last hit: "aa"
// is found twice in "aaa".
std::size_t Count(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

class DxSongTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Set before the system is built, so that what it prints while starting is captured as
        // well.
        SetConsoleCapture(&console);
        const auto folder = SoundScratchFolder("d") / "AUDIO" / "DirectMusic" / "PC";
        std::filesystem::create_directories(folder);
        const auto song = EncodeSongTone(1.0, true);
        // The temporary stream closes at the end of this statement, so the whole song is on disk
        // before the system exists.
        std::ofstream(folder / "theme.sgt", std::ios::binary)
            .write(reinterpret_cast<const char*>(song.data()), static_cast<std::streamsize>(song.size()));
        system = std::make_unique<sndSystem>(true, false, 0);
    }
    void TearDown() override
    {
        // A failed ASSERT can leave a test with starts still held; they are released before the
        // system shuts down.
        ThreadHoldStarts(false);
        system.reset();
    }

    dxSong& Songs() { return milesSystem::Instance().Songs(); }
    // Only queues the load; the thread is asked for when the queue is next pumped.
    void Load(const std::string& name)
    {
        const std::int32_t words[2] = {0, -1};
        system->Queue().QueueText(sndTypeSong, sndCmdSongLoad, words, 2, (system->SongFolder() + name).c_str());
    }
    void Send(std::uint32_t id, std::int32_t value = 0) { system->Queue().Queue(sndTypeSong, id, 0, value); }
    // The back end's state of song 0 after one more flush.
    int Flushed()
    {
        // All commands queued since the last flush run here, in one go, before the state is read.
        system->Queue().Pump();
        return Songs().State(0);
    }

    std::string console;
    std::unique_ptr<sndSystem> system;
};

TEST_F(DxSongTest, ASongLoadsOnItsThreadPlaysPausesResumesAndUnloads)
{
    // With starts held the song must stay in its loading state, so the two checks below do not
    // race the thread.
    ThreadHoldStarts(true);
    Load("theme.sgt");
    EXPECT_EQ(Flushed(), sndSongLoading);
    // A second load of a song that is still loading is refused with a message and leaves the state
    // alone.
    Load("theme.sgt");
    EXPECT_EQ(Flushed(), sndSongLoading);
    EXPECT_NE(console.find("dxSong::Load -- Song 0 already loded!"), std::string::npos);
    ThreadHoldStarts(false);
    // Comes after the release, because a held thread cannot finish its load.
    Songs().WaitForLoads();
    EXPECT_EQ(Flushed(), sndSongStopped);

    // Started (17) and found playing by the poll of the same flush (12).
    Send(sndCmdSongPlay);
    EXPECT_EQ(Flushed(), sndSongPlaying);
    // The tone at full volume has an RMS of about 0.25 * 32767 / sqrt(2) = 5792, so 3000 tells
    // sound from silence with room to spare.
    EXPECT_GT(CapturedRms(100), 3000.0);

    Send(sndCmdSongVolume, -5000);   // silent: the path gets -9600
    system->Queue().Pump();
    EXPECT_EQ(CapturedRms(50), 0.0);
    // Not pumped on its own: it goes out in the same flush as the pause below, so the resumed song
    // is audible again.
    Send(sndCmdSongVolume, 0);

    Send(sndCmdSongPause);
    EXPECT_EQ(Flushed(), sndSongPaused);
    EXPECT_EQ(CapturedRms(100), 0.0);
    Send(sndCmdSongResume);
    EXPECT_EQ(Flushed(), sndSongPlaying);
    EXPECT_GT(CapturedRms(100), 3000.0);

    Send(sndCmdSongStop);
    EXPECT_EQ(Flushed(), sndSongStopped);
    EXPECT_EQ(CapturedRms(50), 0.0);
    Send(sndCmdSongUnload);
    EXPECT_EQ(Flushed(), sndSongNotLoaded);
    // Unloading twice is harmless to the state; the second request is only reported.
    Send(sndCmdSongUnload);
    EXPECT_EQ(Flushed(), sndSongNotLoaded);
    EXPECT_NE(console.find("dxSong::UnLoad: Can't unload song 0 - was never loaded or still loading!"),
              std::string::npos);
}

// A play that arrives during a load is reported as failed, yet it is remembered and carried out
// when the load ends.
TEST_F(DxSongTest, APlayAskedForDuringTheLoadStartsOnce)
{
    ThreadHoldStarts(true);
    Load("theme.sgt");
    Send(sndCmdSongPlay);
    EXPECT_EQ(Flushed(), sndSongLoading);
    EXPECT_NE(console.find("Zavuri: dxSong: Couldn't Play Song 0, was never loaded"), std::string::npos);
    ThreadHoldStarts(false);
    Songs().WaitForLoads();
    // The thread started it; a second play in the same frame finds it started.
    Send(sndCmdSongPlay);
    EXPECT_EQ(Flushed(), sndSongPlaying);
    // Two plays were sent, but one start is logged; the other is answered by the "already playing"
    // line.
    EXPECT_EQ(Count(console, "dxSong::Play(): Playing song 0"), 1u);
    EXPECT_EQ(Count(console, "Song 0 already playing!"), 1u);
    // One play only: at full volume a second one would double the level.
    EXPECT_NEAR(CapturedRms(200), 0.25 * 32767 / std::sqrt(2.0), 800);
}

TEST_F(DxSongTest, FailedLoadsLeaveTheSongNotLoaded)
{
    // Makes the next thread creation fail inside the flush, so no wait is needed before the state
    // is read. ERROR_NOT_ENOUGH_MEMORY is the 8 in the message.
    ThreadFailNextCreation(ERROR_NOT_ENOUGH_MEMORY);
    Load("theme.sgt");
    EXPECT_EQ(Flushed(), sndSongNotLoaded);
    EXPECT_NE(console.find("dxSong::Load CreateThread - error code 8"), std::string::npos);

    Load("missing.sgt");
    // Here the thread does start and finds the file missing itself, so the test must wait for it
    // before looking.
    system->Queue().Pump();
    Songs().WaitForLoads();
    EXPECT_EQ(Flushed(), sndSongNotLoaded);
    EXPECT_NE(console.find("Couldn't open segment missing.sgt."), std::string::npos);

    // Without a backslash the whole path is the file name, looked for in no folder.
    const std::int32_t words[2] = {0, -1};
    system->Queue().QueueText(sndTypeSong, sndCmdSongLoad, words, 2, "theme.sgt");
    system->Queue().Pump();
    Songs().WaitForLoads();
    EXPECT_EQ(Flushed(), sndSongNotLoaded);
    EXPECT_NE(console.find("Couldn't open segment theme.sgt."), std::string::npos);

    // An unknown command id is reported in decimal: 0x3009 is 3 * 4096 + 9 = 12297.
    system->Queue().Queue(sndTypeSong, 0x3009, 0);
    system->Queue().Pump();
    EXPECT_NE(console.find("ZavUri: dxSong: Not a dxSong command 12297"), std::string::npos);
}

TEST_F(DxSongTest, ASongVoiceSeesItsSongLoadAndPlay)
{
    sndBank* songs = system->BankMgr().CreateBank("songs", sndBank::kEntries);
    // The bank files this under "Sequence:theme", the name the look-up below must use.
    songs->RegisterSequence("theme", nullptr);
    sndVoiceSong* song = sndVoiceSong::GetSongRef();
    ASSERT_NE(song, nullptr);
    song->Play(system->BankMgr().FindSound("Sequence:theme"), 1.0f, 0.0f, 1.0f, false);
    std::vector<int> states;
    for (int frame = 0; frame < 10; ++frame) {
        system->Update();
        // Ends the load within the frame that began it; otherwise a slow load could outlast the
        // ten frames.
        Songs().WaitForLoads();
        // This is the queue's record of the song, which follows the back end through the status,
        // not the back end's own state.
        const int state = system->Queue().Song(0)->state;
        if (states.empty() || states.back() != state)
            states.push_back(state);
    }
    // The play the voice asks for (17) reads as playing (12) once the status of its flush arrives.
    EXPECT_EQ(states, (std::vector<int>{sndSongNotLoaded, sndSongLoading, sndSongStopped, sndSongPlaying}));
    EXPECT_TRUE(song->IsPlaying());
    EXPECT_GT(CapturedRms(100), 3000.0);
    song->Release();
}

TEST_F(DxSongTest, HardStopAndStopAllEndWhatPlaysOrLoads)
{
    Load("theme.sgt");
    system->Queue().Pump();
    Songs().WaitForLoads();
    Send(sndCmdSongPlay);
    EXPECT_EQ(Flushed(), sndSongPlaying);
    // Sent as a system command, unlike the other song commands here.
    system->Queue().Queue(sndTypeSystem, sndCmdSongHardStop);
    EXPECT_EQ(Flushed(), sndSongStopped);
    EXPECT_NE(console.find("Clearing DirectMusic cache and collecting garbage..."), std::string::npos);
    EXPECT_EQ(CapturedRms(50), 0.0);

    // A load that never finishes does not hold StopAll for ever.
    Send(sndCmdSongUnload);
    // The song must be gone first, so that the voice below has to load it again.
    system->Queue().Pump();
    ThreadHoldStarts(true);
    sndBank* songs = system->BankMgr().CreateBank("songs", sndBank::kEntries);
    songs->RegisterSequence("theme", nullptr);
    sndVoiceSong* song = sndVoiceSong::GetSongRef();
    ASSERT_NE(song, nullptr);
    song->Play(system->BankMgr().FindSound("Sequence:theme"), 1.0f, 0.0f, 1.0f, false);
    for (int frame = 0; frame < 3; ++frame)
        system->Update();
    EXPECT_EQ(Songs().State(0), sndSongLoading);
    // Has to return while the thread is still held; releasing it earlier would let the load finish
    // and prove nothing.
    system->StopAll();
    ThreadHoldStarts(false);
}

}  // namespace
