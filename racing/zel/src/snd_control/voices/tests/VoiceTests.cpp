/*
 * Runs voices against a real sndSystem with a small test bank, checking both the commands they
 * queue and the lists they move through. The fixture loads the bank and finds one sound in it;
 * tests then take voices, play them and either decode the pending words or step frames with
 * Update. Songs and streams are registered by name in entry banks, some with no playable file
 * behind them, to follow the release and failure paths.
 */
#include "racing/zel/src/snd_control/DriverCommands.h"
#include "racing/zel/src/snd_control/SoundSystem.h"
#include "racing/zel/src/snd_control/backend/MilesSystem.h"
#include "racing/zel/src/snd_control/banks/Bank.h"
#include "racing/zel/src/snd_control/banks/Sound.h"
#include "racing/zel/src/snd_control/tests/BankFiles.h"
#include "racing/zel/src/snd_control/tests/SoundTestSupport.h"
#include "racing/zel/src/snd_control/voices/Voice.h"

#include "racing/zel/src/dat/AssetManager.h"

#include "platform/win32/system/output/Console.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// One queued command taken apart, with its header word left out of words.
struct Command {
    std::uint32_t type, id;
    std::vector<std::int32_t> words;
};

class VoiceTest : public ::testing::Test {
protected:
    // The bank file must exist before LoadBank, and the Update after it lets the bank reach the
    // loaded state, without which an effect's Play reports an error and queues nothing.
    void SetUp() override
    {
        SetConsoleCapture(&console);
        folder = SoundScratchFolder("v");
        TestBankFile().Write(folder, "test");
        system = std::make_unique<sndSystem>(true, false, 0);
        bank = system->BankMgr().LoadBank("test", sndBank::kWave, false, false);
        system->Update();
        beep = system->BankMgr().FindSound("test:beep");
    }
    void TearDown() override
    {
        // The system goes first, while the console string and the folder it may still use exist.
        system.reset();
        SetConsoleCapture(nullptr);
        std::filesystem::remove_all(folder);
    }
    // Walks the raw words without consuming them. A header holds the type in its low byte, the
    // length in the next byte and the id in the upper half. The length counts the header too, so a
    // length of 8 yields 7 words and the next command starts 8 words on.
    std::vector<Command> Pending() const
    {
        std::vector<Command> out;
        const std::uint32_t* at = system->Queue().Pending();
        const std::uint32_t* end = at + system->Queue().WordsQueued();
        while (at < end) {
            const int length = static_cast<int>(at[0] >> 8 & 0xFF);
            out.push_back({at[0] & 0xFF, at[0] >> 16, std::vector<std::int32_t>(at + 1, at + length)});
            at += length;
        }
        return out;
    }
    std::filesystem::path      folder;
    std::string                console;
    datAssetManagerTree        assets;
    std::unique_ptr<sndSystem> system;
    sndBank*                   bank = nullptr;
    sndSound*                  beep = nullptr;
};

TEST_F(VoiceTest, SoundEffectPlaysBecomeCommands)
{
    ASSERT_NE(beep, nullptr);
    struct Case {
        float        level, pan, frequency;
        std::uint32_t id;
        std::int32_t volume, panByte, pitch;
    };
    // Worked values: level 0.0079 times 126 is 0.995, which is cut to 0 and gives volume 1. Ratio
    // 1e30 comes to about 119,600 cents before it is held to the limit.
    const Case cases[] = {
        {1.0f, 0.0f, 1.0f, sndCmdSfxPlay, 127, 64, 0},
        {0.5f, 1.0f, 1.0f, sndCmdSfxPlay, 64, 127, 0},
        {0.0079f, -1.0f, 1.0f, sndCmdSfxPlay, 1, 1, 0},
        {1.0f, 0.0f, 2.0f, sndCmdSfxPlayPitch, 127, 64, 1200},
        // A ratio without a pitch (a sound file's "Frequency 0" or less) plays unshifted; a huge
        // one is held to the driver's range.
        {1.0f, 0.0f, 0.0f, sndCmdSfxPlayPitch, 127, 64, 0},
        {1.0f, 0.0f, -1.0f, sndCmdSfxPlayPitch, 127, 64, 0},
        {1.0f, 0.0f, 1e30f, sndCmdSfxPlayPitch, 127, 64, sndMaxPitchCents},
        {1.0f, 0.0f, 1e-30f, sndCmdSfxPlayPitch, 127, 64, -sndMaxPitchCents},
    };
    sndVoiceSfx* voice = sndVoiceSfx::GetSfxRef();
    ASSERT_NE(voice, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        voice->Play(beep, c.level, c.pan, c.frequency, false);
        // Read before Update, which empties the queue, so each case sees just its own stop and
        // play.
        const auto queued = Pending();
        ASSERT_EQ(queued.size(), 2u);
        EXPECT_EQ(queued[0].id, sndCmdSfxStop);
        EXPECT_EQ(queued[1].id, c.id);
        EXPECT_EQ(queued[1].words[0], 0);   // record 0 is handed out first
        EXPECT_EQ(queued[1].words[4], c.volume);
        EXPECT_EQ(queued[1].words[5], c.panByte);
        if (c.id == sndCmdSfxPlayPitch) {
            EXPECT_EQ(queued[1].words[6], c.pitch);
        }
        // True before any Update, because Play itself marks the record as requested.
        EXPECT_TRUE(voice->IsPlaying());
        system->Update();
    }
    voice->Stop();
    voice->Release();
}

TEST_F(VoiceTest, PoolsRunOutAndHandOutInOrder)
{
    std::vector<sndVoiceSfx*> taken;
    for (int i = 0; i < 64; ++i)
        taken.push_back(sndVoiceSfx::GetSfxRef());
    EXPECT_EQ(sndVoiceSfx::GetSfxRef(), nullptr);
    EXPECT_NE(console.find("sndVoiceSfx::GetSfxRef out of free sounds"), std::string::npos);
    // Each release goes to the front of the list, so voice 5 ends up behind voice 9 and nearer the
    // end that is taken from.
    taken[5]->Release();
    taken[9]->Release();
    EXPECT_EQ(sndVoiceSfx::GetSfxRef(), taken[5]);   // freed longest ago first

    sndVoiceStream* stream = sndVoiceStream::GetStreamRef();
    ASSERT_NE(stream, nullptr);
    sndSound* entry = nullptr;
    sndBank* streams = system->BankMgr().CreateBank("racestreams", sndBank::kEntries);
    streams->RegisterStream("intro", false);
    entry = system->BankMgr().FindSound("Stream:intro");
    // The stream's start pumps the queue itself, so the record's state can be checked without an
    // Update.
    stream->Play(entry, 1.0f, 0.0f, 1.0f, false);
    EXPECT_EQ(system->Queue().Stream(3)->state, sndStreamIdle);   // record 3 first; not an MP3 the back end plays
}

TEST_F(VoiceTest, ASongReleasedBeforeItsLoadNeverLoads)
{
    sndBank* songs = system->BankMgr().CreateBank("songs", sndBank::kEntries);
    songs->RegisterSequence("theme", "test");
    sndSound* theme = system->BankMgr().FindSound("Sequence:theme");
    sndVoiceSong* song = sndVoiceSong::GetSongRef();
    ASSERT_NE(song, nullptr);
    song->Play(theme, 1.0f, 0.0f, 1.0f, false);
    EXPECT_TRUE(song->IsLoading());
    // One user from the fixture's LoadBank and one added by Play for the song's instruments.
    EXPECT_EQ(bank->GetUsers(), 2);
    system->Update();   // counter 1 -> 2
    // The counter is at 2 here, so this only records the request; the next Update sees it before
    // the load is queued, and gives the voice up.
    song->Release();
    system->Update();
    for (const Command& c : Pending())
        EXPECT_NE(c.id, sndCmdSongLoad);
    EXPECT_EQ(bank->GetUsers(), 1);
    // Back on the free list, behind the three never used.
    for (int i = 0; i < 3; ++i)
        EXPECT_NE(sndVoiceSong::GetSongRef(), song);
    EXPECT_EQ(sndVoiceSong::GetSongRef(), song);
}

TEST_F(VoiceTest, ASongThatFailsToLoadIsGivenUpOnce)
{
    sndBank* songs = system->BankMgr().CreateBank("songs", sndBank::kEntries);
    songs->RegisterSequence("missing", "test");
    sndVoiceSong* song = sndVoiceSong::GetSongRef();
    song->Play(system->BankMgr().FindSound("Sequence:missing"), 1.0f, 0.0f, 1.0f, false);
    int frames = 0;
    // The cap ends the test with a failure, not a hang, if the voice never leaves the loading
    // state.
    while (song->IsLoading() && frames < 200) {
        system->Update();
        // The load runs on a thread of its own: wait for it, so frames count from its failure.
        milesSystem::Instance().Songs().WaitForLoads();
        ++frames;
    }
    EXPECT_FALSE(song->IsLoading());
    // Counted through UpdateLoading: two frames bring the counter to 3, 58 more bring it to 61,
    // and the 61st call finds it above 60 and gives up. The upper bound leaves some slack.
    EXPECT_GT(frames, 60);
    EXPECT_LT(frames, 70);
    const std::string message = "sndVoiceSong : sequence not loaded";
    const auto first = console.find(message);
    ASSERT_NE(first, std::string::npos);
    // Giving up takes the voice off the loading list, so the message must not appear a second
    // time.
    EXPECT_EQ(console.find(message, first + 1), std::string::npos);
}

}  // namespace
