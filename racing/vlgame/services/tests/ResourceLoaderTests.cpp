// The resource loader: a file read into the caller's buffer and fixed up in a slot that then
// names its former header again, buffers too small and damaged files refused; and the race
// state's countdown timings.

#include "racing/vlgame/game/RaceState.h"
#include "racing/vlgame/services/ResourceLoader.h"
#include "racing/vlgame/tests/ShellTestSupport.h"
#include "racing/zel/src/dat/Resource.h"
#include "racing/zel/src/memory/New.h"

#include <cstdint>
#include <string>

namespace {

// Builds tiny resource files byte by byte, writes them to the scratch folder as pack.rsc and loads
// them through the loader singleton or a block with its own buffer. A good load is checked by its
// chunk addresses and by what the slot names afterwards, a refused one by a null header and the
// console report. The last test stands apart and needs no fixture: it sets and resets a race
// state's timings.
std::string Le32(std::uint32_t v)
{
    return {char(v & 0xFF), char(v >> 8 & 0xFF), char(v >> 16 & 0xFF), char(v >> 24 & 0xFF)};
}

// A resource file of two chunks of a type without a handler (below 256), 8 bytes each.
std::string TwoChunks(std::uint32_t secondOffset = 32)
{
    // The explicit length 4 keeps the tag's zero byte. After the count come offset and type of
    // both chunks and then the end offset, 28 bytes in all. Offsets count from behind the tag: 24
    // is file byte 28, where the data starts, and 40 is byte 44, the end of the file.
    return std::string("rsc\0", 4) + Le32(2) + Le32(24) + Le32(1) + Le32(secondOffset) + Le32(1) + Le32(40) +
           std::string(16, 'x');
}

class ResourceLoader : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        vlResourceLoader::Create();
        buffer = memAllocAligned(kCapacity, 64, "test", 1);
    }
    void TearDown() override
    {
        memFreeAligned(buffer);
        vlResourceLoader::Destroy();
        ShellTest::TearDown();
    }
    datResourceHeader* Load(std::uint32_t capacity, int slot = 3)
    {
        return vlResourceLoader::GetInstance()->Load(buffer, capacity, "pack", slot);
    }

    static constexpr std::uint32_t kCapacity = 256;
    void*                          buffer = nullptr;
};

TEST_F(ResourceLoader, LoadsIntoTheBufferAndGivesTheSlotBack)
{
    Write("pack.rsc", TwoChunks());
    datResourceHeader* first = Load(kCapacity);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Count(), 2);
    // The second chunk's address lies in the caller's own buffer, at the offset 32 that TwoChunks
    // gave it.
    EXPECT_EQ(first->Translate(2, 1), static_cast<std::uint8_t*>(buffer) + 32);
    EXPECT_EQ(datResourceHeader::InSlot(3), nullptr);   // the slot names what it named before

    datResourceHeader::Bind(3, first);
    // The first header still refers to `buffer`, so the second load needs memory of its own.
    void* other = memAllocAligned(kCapacity, 64, "test", 2);
    datResourceHeader* second = vlResourceLoader::GetInstance()->Load(other, kCapacity, "pack", 3);
    EXPECT_EQ(datResourceHeader::InSlot(3), first);
    // The slot is emptied before its header is deleted, or it would go on naming freed memory. The
    // headers are the caller's to delete, separately from the buffers.
    datResourceHeader::Bind(3, nullptr);
    delete second;
    delete first;
    memFreeAligned(other);
}

TEST_F(ResourceLoader, MissingTooLargeAndDamagedFilesAreRefused)
{
    const struct {
        const char*   name;
        std::string   file;   // empty: no file
        // 40 is 4 bytes less than the 44 of TwoChunks. The damaged files get the full capacity, so
        // their refusal comes from their contents: an offset of 500 in 44 bytes, or 1000 entries
        // in 12.
        std::uint32_t capacity;
        const char*   report;
    } cases[] = {
        {"missing", "", kCapacity, "Failed to open 'pack'"},
        {"larger than the buffer", TwoChunks(), 40, "has 44 bytes, the buffer 40"},
        {"chunk past the end", TwoChunks(500), kCapacity, "lies outside the file"},
        {"count past the end", std::string("rsc\0", 4) + Le32(1000) + Le32(0), kCapacity, "entries do not fit the file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the previous case's file, so that a case without one cannot load a leftover.
        std::filesystem::remove(folder / "pack.rsc");
        if (!c.file.empty())
            Write("pack.rsc", c.file);
        console.clear();
        EXPECT_EQ(Load(c.capacity), nullptr);
        EXPECT_TRUE(Printed(c.report)) << console;
    }
}

TEST_F(ResourceLoader, BlockKeepsItsOwnBufferAndIndex)
{
    Write("pack.rsc", TwoChunks());
    vlResourceBlock block;
    EXPECT_TRUE(block.Load("pack", 3, nullptr));
    EXPECT_TRUE(block.IsLoaded());
    EXPECT_FALSE(block.HasIndex());
    EXPECT_TRUE(block.Reload("pack", 3));
    // 64 bytes more make 108, while the block's buffer was made for the 44-byte file.
    Write("pack.rsc", TwoChunks() + std::string(64, 'y'));
    EXPECT_FALSE(block.Reload("pack", 3));   // grown past its buffer
    block.Free();
    EXPECT_FALSE(block.IsLoaded());
}

TEST(RaceState, StartsWithTheDefaultTimingsAndTakesTheRaceFilesKeys)
{
    vlRaceState state;
    EXPECT_EQ(state.GetState(), 0);
    EXPECT_FLOAT_EQ(state.BeforeCountdownLength(), 0.5f);
    EXPECT_FLOAT_EQ(state.CountdownLength(), 3.0f);
    EXPECT_FLOAT_EQ(state.FinishedLength(), 1.5f);
    EXPECT_TRUE(state.ShowsCountdown());
    EXPECT_FALSE(state.DelaysCountdownForAudio());
    state.SetTiming("CountDownLength", 5.0f);
    state.SetTiming("FinishedLength", 2.0f);
    state.SetFlag("DontShowCountdown");
    state.SetFlag("AudioDelayCountdown");
    EXPECT_FLOAT_EQ(state.CountdownLength(), 5.0f);
    EXPECT_FALSE(state.ShowsCountdown());
    // The reset covers the flags as well as the lengths, so nothing set for one race carries over
    // into the next.
    state.ResetTimings();
    EXPECT_FLOAT_EQ(state.CountdownLength(), 3.0f);
    EXPECT_FLOAT_EQ(state.FinishedLength(), 1.5f);
    EXPECT_TRUE(state.ShowsCountdown());
    EXPECT_FALSE(state.DelaysCountdownForAudio());
    state.RequestState(6);
    EXPECT_EQ(state.GetState(), 6);
}

} // namespace
