/*
 * Tests the sequence file format by writing sequences to memory, cutting or editing the bytes and
 * reading them back, and then loads such files from a data folder. A file holds the sequence's
 * values, 16 bytes of bounds and one entry per frame: a byte 1 and a frame record, or a single
 * byte 0 for an absent frame. Offsets are worked out from the file of an empty sequence, which
 * ends right after the bounds, so the tests rest on the values taking the same number of bytes in
 * both files.
 */
#include "rpg/core/files/devices/FileStream.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/graphics2d/blends/PaletteBlendBlitType.h"
#include "rpg/graphics2d/blits/BlitTypeList.h"
#include "rpg/graphics2d/blits/TransparentMaskBlitType.h"
#include "rpg/models/sequences/Sequence.h"

#include "rpg/core/tests/DataFolderTest.h"
#include "rpg/core/tests/PropertyTestSupport.h"
#include "rpg/graphics2d/tests/GraphicsTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// The tests pass the new frame to AppendFrame and do not delete it themselves.
CFrame* NewFrame(std::uint32_t width, std::uint32_t height, std::uint32_t seed)
{
    auto* frame = new CFrame;
    frame->Create(width, height, 16);
    FillPattern(frame, seed);
    return frame;
}

std::string FileOf(const CSequence& sequence)
{
    CMemoryStream stream;
    sequence.WriteBinary(stream);
    return stream.GetText();
}

std::string RecordOf(const CFrame& frame)
{
    CMemoryStream stream;
    frame.WriteFrameRecord(&stream);
    return stream.GetText();
}

// The stream is gone when this returns, so the frames read must not point into its bytes.
bool ReadFile(const std::string& file, CSequence* sequence)
{
    CMemoryStream stream(file);
    return sequence->ReadBinary(stream);
}

// Three frames, the middle one without width.
void MakeWalk(CSequence* sequence)
{
    sequence->ResetToDefaults();
    sequence->AppendFrame(NewFrame(4, 3, 1));
    sequence->AppendFrame(NewFrame(0, 3, 2));
    sequence->AppendFrame(NewFrame(5, 2, 3));
}

}  // namespace

TEST(SequenceFile, DefaultsOfANewAndAResetSequence)
{
    CSequence sequence;
    EXPECT_EQ(sequence.GetLoadFlags(), SequenceLoadCenterHotSpot);
    EXPECT_EQ(sequence.GetBlitType(), nullptr);  // index -1 until reset
    sequence.ResetToDefaults();
    EXPECT_EQ(sequence.GetFramesPerSecond(), 15.0f);
    EXPECT_EQ(sequence.GetBlitType(), GetTransparentMaskBlitType());
    EXPECT_EQ(sequence.GetLoadFlags(), SequenceLoadCenterHotSpot | SequenceLoadBlendedWithBlack |
                                           SequenceLoadCropColor0 | SequenceLoadDither);
    sequence.SetPropertyFromText("Blit Type", "blend black bias", nullptr);
    EXPECT_EQ(sequence.GetBlitType(), GetBlendBlackBiasBlitType());
}

TEST(SequenceFile, FramesRoundTripWithAbsentEntries)
{
    CSequence empty;
    empty.ResetToDefaults();
    const std::string emptyFile = FileOf(empty);

    CSequence walk;
    MakeWalk(&walk);
    walk.SetPropertyFromText("Frames Per Second", "24", nullptr);
    walk.SetPropertyFromText("X Offset", "-7", nullptr);
    const std::string file = FileOf(walk);
    // The values are as long as those of the empty sequence; after them the bounds, then the
    // entries 1 + record, 0, 1 + record.
    const std::string first = RecordOf(*walk.GetFrame(0)), last = RecordOf(*walk.GetFrame(2));
    ASSERT_EQ(file.size(), emptyFile.size() + 1 + first.size() + 1 + 1 + last.size());
    EXPECT_EQ(file[emptyFile.size()], 1);
    EXPECT_EQ(file.substr(emptyFile.size() + 1, first.size()), first);
    EXPECT_EQ(file[emptyFile.size() + 1 + first.size()], 0);
    EXPECT_EQ(file[emptyFile.size() + 2 + first.size()], 1);
    RECT bounds;
    walk.GetBounds(&bounds);
    std::int32_t stored[4];
    // The bounds are the last 16 bytes of the empty sequence's file, so they end at the same
    // offset here. The third and fourth integers are right and bottom.
    std::memcpy(stored, file.data() + emptyFile.size() - 16, 16);
    EXPECT_EQ(stored[2], bounds.right);
    EXPECT_EQ(stored[3], bounds.bottom);

    CSequence back;
    MakeWalk(&back);  // a read replaces whatever the sequence held
    back.AppendFrame(NewFrame(2, 2, 4));
    ASSERT_TRUE(ReadFile(file, &back));
    EXPECT_EQ(back.GetFrameCount(), 3u);
    EXPECT_EQ(back.GetFramesPerSecond(), 24.0f);
    EXPECT_EQ(back.GetXOffset(), -7);
    // The absent entry keeps its number as a null frame, so the last frame stays at index 2. An
    // index past the end gives null as well.
    EXPECT_EQ(back.GetFrame(1), nullptr);
    ASSERT_NE(back.GetFrame(2), nullptr);
    EXPECT_EQ(RecordOf(*back.GetFrame(2)), last);
    EXPECT_EQ(back.GetFrame(3), nullptr);
    EXPECT_EQ(FileOf(back), file);

    // Frame count 0: only the bounds follow the values.
    CSequence none;
    ASSERT_TRUE(ReadFile(emptyFile, &none));
    EXPECT_EQ(none.GetFrameCount(), 0u);
    EXPECT_EQ(none.GetFrame(0), nullptr);
}

TEST(SequenceFile, DamagedFilesLeaveTheSequenceEmpty)
{
    CSequence walk;
    MakeWalk(&walk);
    const std::string file = FileOf(walk);
    CSequence empty;
    empty.ResetToDefaults();
    const std::size_t valuesEnd = FileOf(empty).size() - 16;
    // Adding 16 passes the bounds, 1 and the record size pass the first entry, and the last 1
    // passes the zero byte of the absent frame. This is therefore the presence byte of the walk's
    // last frame, whose record starts one byte later.
    const std::size_t second    = valuesEnd + 16 + 1 + RecordOf(*walk.GetFrame(0)).size() + 1;

    std::string lyingCount = file;
    // 268435456 entries would need at least one byte each, far more than the file has.
    const std::uint32_t huge = 0x10000000;
    std::uint32_t       count = 0;
    std::memcpy(&count, &lyingCount[12], 4);  // tag, version, the object's own value, then the count
    ASSERT_EQ(count, 3u);
    std::memcpy(&lyingCount[12], &huge, 4);
    std::string badVersion = file;
    badVersion[second + 1] = 0x31;

    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"second record cut short", file.substr(0, second + 1 + 20)},
        {"second record of another version", badVersion},
        {"entries missing", file.substr(0, second)},
        {"bounds cut short", file.substr(0, valuesEnd + 8)},
        {"count beyond the bytes left", lyingCount},
    };
    for (const auto& c : cases) {
        CSequence sequence;
        // Filled first, so that an empty sequence afterwards shows the failed read cleared it.
        MakeWalk(&sequence);
        EXPECT_FALSE(ReadFile(c.bytes, &sequence)) << c.name;
        EXPECT_EQ(sequence.GetFrameCount(), 0u) << c.name;
        EXPECT_EQ(sequence.GetFrame(0), nullptr) << c.name;
    }
}

class SequenceLoading : public DataFolderTest {};

TEST_F(SequenceLoading, LoadsTheCacheFileOfTheScreenDepthAndBorrowsItsImage)
{
    const struct {
        std::uint32_t bits;
        const char*   extension;
    } depths[] = {{8, "seq"}, {16, "seq16"}, {24, "seq24"}, {32, "seq32"}, {15, nullptr}};
    for (const auto& d : depths) {
        ScopedScreenDepth screen(d.bits);
        const char*       extension = GetSequenceFileExtension();
        EXPECT_STREQ(extension != nullptr ? extension : "(none)", d.extension != nullptr ? d.extension : "(none)");
    }

    CSequence walk;
    MakeWalk(&walk);
    Put("Data/Cache/Creatures/Goblin/Walk.seq16", FileOf(walk));
    ScopedScreenDepth screen(16);
    CSequence         loaded;
    ASSERT_TRUE(loaded.Load("Creatures/Goblin", "Walk"));
    // The frames point into the file's image, so the sequence has to keep the image as long as it
    // keeps them.
    EXPECT_TRUE(loaded.HoldsFileImage());
    ASSERT_NE(loaded.GetFrame(0), nullptr);
    EXPECT_NE(loaded.GetFrame(0)->GetFormatFlags() & FrameBorrowedStorage, 0u);
    EXPECT_EQ(RecordOf(*loaded.GetFrame(0)), RecordOf(*walk.GetFrame(0)));
    EXPECT_EQ(FileOf(loaded), FileOf(walk));

    // A failed load drops the earlier frames together with the image they pointed into.
    EXPECT_FALSE(loaded.Load("Creatures/Goblin", "Run"));
    EXPECT_EQ(loaded.GetFrameCount(), 0u);
    EXPECT_FALSE(loaded.HoldsFileImage());

    std::string cut = FileOf(walk);
    // The last record ends with its row table, so the missing three bytes cut its final row
    // offset.
    Put("Data/Cache/Creatures/Goblin/Cut.seq16", cut.substr(0, cut.size() - 3));
    EXPECT_FALSE(loaded.Load("Creatures/Goblin", "Cut"));
    EXPECT_EQ(loaded.GetFrameCount(), 0u);
}
