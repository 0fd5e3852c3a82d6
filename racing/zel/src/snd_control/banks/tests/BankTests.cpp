/*
 * Loads banks from files written to a scratch folder and checks their slots, reference counts,
 * sounds and error messages. The slot test uses a bare bank manager; the others build a sndSystem
 * and load through its manager. The outcome of a load reaches the bank with a later Update, so
 * IsLoaded is checked after that call. The fixture captures console text, which lets a test look
 * for the message as well as the result.
 */
#include "racing/zel/src/snd_control/DriverCommands.h"
#include "racing/zel/src/snd_control/SoundSystem.h"
#include "racing/zel/src/snd_control/backend/MilesSystem.h"
#include "racing/zel/src/snd_control/banks/Bank.h"
#include "racing/zel/src/snd_control/banks/BankMgr.h"
#include "racing/zel/src/snd_control/banks/Sound.h"
#include "racing/zel/src/snd_control/tests/BankFiles.h"
#include "racing/zel/src/snd_control/tests/SoundTestSupport.h"

#include "racing/zel/src/dat/Args.h"
#include "racing/zel/src/dat/AssetManager.h"

#include "platform/win32/system/output/Console.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

class BankTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetConsoleCapture(&console);
        folder = SoundScratchFolder("b");
    }
    void TearDown() override
    {
        argFreeAll();
        // The capture points at `console`, so it has to end before the fixture's string is
        // destroyed.
        SetConsoleCapture(nullptr);
        std::filesystem::remove_all(folder);
    }
    std::filesystem::path folder;
    std::string           console;
    datAssetManagerTree   assets;
};

TEST_F(BankTest, ABankLoadsIntoTheBackEndAndItsSoundsFollowItsSlot)
{
    TestBankFile().Write(folder, "test");
    sndSystem system(true, false, 0);
    sndBankMgr& banks = system.BankMgr();
    sndBank* bank = banks.LoadBank("test", sndBank::kWave, false, false);
    ASSERT_NE(bank, nullptr);
    EXPECT_EQ(bank->GetSlot(), 0);
    auto* beep = dynamic_cast<sndSoundSample*>(banks.FindSound("test:beep"));
    ASSERT_NE(beep, nullptr);
    EXPECT_EQ(beep->Slot(), 0);
    EXPECT_EQ(beep->Key(), 60);
    EXPECT_EQ(beep->Program(), 0);
    EXPECT_FALSE(beep->IsLooped());

    system.Update();   // the status of the load arrives one frame behind
    EXPECT_TRUE(bank->IsLoaded());
    const milesBank* loaded = milesSystem::Instance().Bank(0);
    ASSERT_NE(loaded, nullptr);
    ASSERT_EQ(loaded->Programs().size(), 1u);
    EXPECT_EQ(loaded->Programs()[0].splits[0].samples[0].dataLength, 8820u);

    EXPECT_EQ(banks.LoadBank("test", sndBank::kEntries, false, false), bank);   // the same bank, one more reference
    // Two LoadBank calls left two references. The first unload drops one and the bank is still
    // found; the second removes the bank, logs its slot and frees that slot in the back end, with
    // no Update in between.
    banks.UnloadBank("test");
    EXPECT_EQ(banks.FindBank("test"), bank);
    banks.UnloadBank("test");
    EXPECT_EQ(banks.FindBank("test"), nullptr);
    EXPECT_NE(console.find("unload bank test slot 0"), std::string::npos);
    EXPECT_EQ(milesSystem::Instance().BankState(0), sndBankFree);
    EXPECT_EQ(banks.LoadBank("missing", sndBank::kWave, false, false), nullptr);
}

TEST_F(BankTest, SlotsGoAboveTheHighestInUse)
{
    for (const char* name : {"a", "b", "c", "d", "e", "p"})
        TestBankFile().Write(folder, name);
    sndSystem system(true, false, 0);
    sndBankMgr& banks = system.BankMgr();
    EXPECT_EQ(banks.LoadBank("a", 0, false, false)->GetSlot(), 0);
    EXPECT_EQ(banks.LoadBank("b", 0, false, false)->GetSlot(), 1);
    EXPECT_EQ(banks.LoadBank("c", 0, false, false)->GetSlot(), 2);
    banks.UnloadBank("b");
    // Slots 0 and 2 are in use here, so d goes above 2 and gets 3, not the hole at 1.
    EXPECT_EQ(banks.LoadBank("d", 0, false, false)->GetSlot(), 3);
    banks.UnloadBank("c");
    // The hole at 1 and the slot 2 are not reused while d sits above them.
    EXPECT_EQ(banks.LoadBank("e", 0, false, false)->GetSlot(), 4);
    EXPECT_EQ(banks.LoadBank("p", 0, false, true)->GetSlot(), 63);
    // Drops the load and unload messages, so the searches below see just the report of holes. Slot
    // 3 still belongs to d and must not be listed.
    console.clear();
    banks.DebugCheckForBankHoles();
    EXPECT_NE(console.find("(hole 1)"), std::string::npos);
    EXPECT_NE(console.find("(hole 2)"), std::string::npos);
    EXPECT_EQ(console.find("(hole 3)"), std::string::npos);
}

TEST(BankSlots, AFullTableGivesNoSlotAndMarksNothing)
{
    sndBankMgr banks;
    for (int slot = 0; slot < 63; ++slot)
        ASSERT_EQ(banks.AllocateSlot(false), slot);
    const std::uint64_t full = banks.SlotMask();
    // With slot 62 taken nothing lies above the highest slot in use, so the call fails and must
    // leave the mask as it was.
    EXPECT_EQ(banks.AllocateSlot(false), -1);
    EXPECT_EQ(banks.SlotMask(), full);
    EXPECT_EQ(banks.AllocateSlot(true), 63);
    // Numbers outside 0 to 63 must be ignored: as shift counts on a 64-bit mask they would be
    // undefined. All 64 bits stay set.
    banks.FreeSlot(-1);
    banks.FreeSlot(64);
    EXPECT_EQ(banks.SlotMask(), ~std::uint64_t{0});
}

TEST_F(BankTest, BrokenBankFilesAreRefusedWhole)
{
    struct Case {
        const char*  why;
        TestBankFile file;
        const char*  message;
    };
    // Each case spoils one field of an otherwise default file, so the expected message can be
    // traced to that field.
    TestBankFile badVersion;
    badVersion.version = 0x81;
    TestBankFile badOffset;
    badOffset.programOffset = 4000;
    TestBankFile stereo;
    stereo.channels = 2;
    TestBankFile eightBit;
    eightBit.bits = 8;
    TestBankFile compressed;
    compressed.formatTag = 2;
    TestBankFile pastBody;
    pastBody.dataLength = 9000;
    const Case cases[] = {
        {"version", badVersion, "Invalid .xhd version number"},
        {"program offset", badOffset, "program record runs past the header"},
        {"stereo", stereo, "not 16-bit PCM mono"},
        {"8 bits", eightBit, "not 16-bit PCM mono"},
        {"compressed", compressed, "not 16-bit PCM mono"},
        {"data range", pastBody, "sample data runs past the body"},
    };
    sndSystem system(true, false, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Three cases share one message, so text left from an earlier case could make a later one
        // pass.
        console.clear();
        c.file.Write(folder, "bad");
        sndBank* bank = system.BankMgr().LoadBank("bad", sndBank::kWave, false, false);
        // The description is still readable, so a bank object comes back. The refusal shows after
        // Update, as a bank that is not loaded and a console message.
        ASSERT_NE(bank, nullptr);
        system.Update();
        EXPECT_FALSE(bank->IsLoaded());
        EXPECT_NE(console.find(c.message), std::string::npos) << console;
        // Drops the sole reference; otherwise the next LoadBank would return this bank and not
        // read the new file.
        system.BankMgr().UnloadBank("bad");
    }
}

TEST_F(BankTest, EntriesAndOlderDescriptions)
{
    // The first program has no splits but still takes a number, so engine_loops is program 1 and
    // the count is 2.
    TestBankFile().Write(folder, "old", "TD_FILE 1.5\nNUMPROG 2\nPROGRAM first NUMSPLT 0\nPROGRAM engine_loops NUMSPLT 2\n"
                                        "  idle 36 0 1\n  rev 37 0 0\n");
    sndSystem system(true, false, 0);
    sndBankMgr& banks = system.BankMgr();
    sndBank* old = banks.LoadBank("old", sndBank::kWave, false, false);
    ASSERT_NE(old, nullptr);
    EXPECT_EQ(old->GetProgramCount(), 2);
    auto* idle = dynamic_cast<sndSoundSample*>(banks.FindSound("engine_loops:idle"));
    ASSERT_NE(idle, nullptr);
    EXPECT_EQ(idle->Program(), 1);
    EXPECT_TRUE(idle->IsLooped());

    sndBank* music = banks.CreateBank("racestreams", sndBank::kEntries);
    music->RegisterStream("big city", true);
    music->RegisterSequence("title theme", "old");
    EXPECT_EQ(music->GetSlot(), -1);
    // The lookup name has an underscore where the registered name has a space; GetName still gives
    // the spelling with the space.
    sndSound* stream = banks.FindSound("Stream:big_city");
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(stream->GetKind(), sndSound::kStream);
    EXPECT_STREQ(stream->GetName(), "big city");
    auto* song = dynamic_cast<sndSoundSequence*>(banks.FindSound("Sequence:title_theme"));
    ASSERT_NE(song, nullptr);
    EXPECT_EQ(song->Instruments(), old);
}

}  // namespace
