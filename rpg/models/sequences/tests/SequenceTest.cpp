/*
 * Tests sequences on their own, the names of their cache files, the list that finds and loads
 * them, and the previews made from that list. Small helpers build 16-bit frames in memory; the
 * file tests write them out as compiled sequences and load them back. File names depend on the
 * current screen depth, so a ScopedScreenDepth has to be alive while a name is made or a file is
 * loaded.
 */
#include "rpg/core/files/devices/FileStream.h"
#include "rpg/core/shell/messages/GlobalHandlers.h"
#include "rpg/core/text/Str.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/graphics2d/blits/BlitTypeList.h"
#include "rpg/models/sequences/Sequence.h"
#include "rpg/models/sequences/SequenceList.h"
#include "rpg/models/sequences/SequencePreview.h"

#include "rpg/core/tests/DataFolderTest.h"
#include "rpg/core/tests/PropertyTestSupport.h"
#include "rpg/graphics2d/tests/GraphicsTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>

namespace {

// Returns a raw pointer that the tests hand straight to AppendFrame and do not delete themselves.
// The depth is 16 bits whatever the screen is set to.
CFrame* NewFrame(std::uint32_t width, std::uint32_t height, std::int16_t x, std::int16_t y)
{
    auto* frame = new CFrame;
    frame->Create(width, height, 16);
    frame->SetOffset(x, y);
    return frame;
}

// A sequence of `count` 2 x 2 frames, frame i at offset (i, 0).
void Fill(CSequence* sequence, std::uint32_t count)
{
    sequence->ResetToDefaults();
    for (std::uint32_t i = 0; i < count; ++i)
        sequence->AppendFrame(NewFrame(2, 2, static_cast<std::int16_t>(i), 0));
}

std::uint32_t IndexOf(const CSequence& sequence, const CFrame* frame)
{
    for (std::uint32_t i = 0; i < sequence.GetFrameCount(); ++i)
        if (sequence.GetFrame(i) == frame)
            return i;
    // Stands for "not found". It lies above the indices in use here, so a miss cannot pass for a
    // frame of a 10-frame sequence.
    return 99;
}

}  // namespace

TEST(Sequence, FramesByIndexAndFraction)
{
    CSequence ten;
    Fill(&ten, 10);
    EXPECT_EQ(ten.GetFrame(10), nullptr);
    // The index is the truncated product of fraction and count: 0.99 x 10 = 9.9 gives 9. From 1.0
    // upwards the last frame holds. -0.05 x 10 = -0.5 still truncates to 0, while -0.5 x 10 = -5
    // ends at the last frame like a value past the end.
    const struct {
        float         fraction;
        std::uint32_t frame;
    } cases[] = {{0.0f, 0}, {0.99f, 9}, {1.0f, 9}, {2.5f, 9}, {-0.05f, 0}, {-0.5f, 9}, {0.5f, 5}, {1e30f, 9}};
    for (const auto& c : cases)
        EXPECT_EQ(IndexOf(ten, ten.GetFrameAtFraction(c.fraction)), c.frame) << c.fraction;

    CSequence empty;
    EXPECT_EQ(empty.GetFrameAtFraction(0.5f), nullptr);
    EXPECT_EQ(empty.GetAutoFrame(), nullptr);  // no frames: nothing, not a division by zero
}

TEST(Sequence, ClockFramesLoopAtTheRate)
{
    // The arguments are milliseconds, frames per second and the frame count. The time in frames is
    // rounded to the nearest whole number, then taken modulo the count; a product too large for an
    // index gives 0.
    EXPECT_EQ(AutoFrameIndexAt(1000, 15.0f, 4), 3u);  // frame 15 of a 4-frame loop
    EXPECT_EQ(AutoFrameIndexAt(0, 15.0f, 4), 0u);
    EXPECT_EQ(AutoFrameIndexAt(100, 15.0f, 4), 2u);   // 1.5 rounds to even
    EXPECT_EQ(AutoFrameIndexAt(500, 1e38f, 4), 0u);   // a rate from data beyond any index
}

TEST(Sequence, OffsetsMoveTheFramesAndTheBounds)
{
    CSequence sequence;
    sequence.ResetToDefaults();
    sequence.AppendFrame(NewFrame(4, 3, 10, 10));
    // The bounds are computed before the offset changes and not again after it, so the setter has
    // to move them along with the frames.
    sequence.ComputeBounds();
    sequence.SetXOffset(5);
    // The offset is subtracted: 10 - 5 = 5. With a width of 4 the right edge then lies at 9.
    EXPECT_EQ(sequence.GetFrame(0)->GetXOffset(), 5);
    RECT bounds;
    sequence.GetBounds(&bounds);
    EXPECT_EQ(bounds.left, 5);
    EXPECT_EQ(bounds.right, 9);
    // Going back to 0 restores the frame's own position, so repeated settings replace each other
    // and do not add up.
    sequence.SetXOffset(0);
    EXPECT_EQ(sequence.GetFrame(0)->GetXOffset(), 10);

    // Absent entries do not count; no frame at all keeps the starting values.
    sequence.AppendFrame(nullptr);
    sequence.ComputeBounds();
    sequence.GetBounds(&bounds);
    EXPECT_EQ(bounds.left, 10);
    // The top at 10 plus the height of 3; the null entry adds nothing.
    EXPECT_EQ(bounds.bottom, 13);
    CSequence empty;
    empty.ComputeBounds();
    empty.GetBounds(&bounds);
    // The untouched starting values form an inverted rectangle, with its left edge far beyond its
    // right, so users of the bounds must expect that from an empty sequence.
    EXPECT_EQ(bounds.left, 99999);
    EXPECT_EQ(bounds.top, 999999);
    EXPECT_EQ(bounds.right, -999999);
}

TEST(Sequence, OldBlackBiasLine)
{
    const std::uint32_t blackBias = GetBlitTypeList()->FindIndexByName("Blend Black Bias", 0);
    // If the blit type were missing, the comparisons below would prove nothing, so the test stops
    // here.
    ASSERT_NE(blackBias, kNoIndex);
    const struct {
        const char*  name;
        const char*  value;
        bool         selects;
    } cases[] = {{"Load Black Bias", "1", true}, {"Load Black Bias", "0", false}, {"load black bias", "2", true}};
    // A value other than 0 selects the blit type, and the case of the name does not matter; 0
    // leaves the current type as it was. Each case gets a fresh sequence, so that one selection
    // cannot carry over into the next.
    for (const auto& c : cases) {
        CSequence sequence;
        sequence.ResetToDefaults();
        const CBlitType* before = sequence.GetBlitType();
        sequence.ReadCustomProperties(c.name, c.value, nullptr);
        EXPECT_EQ(sequence.GetBlitType() == GetBlitTypeList()->GetBlitType(blackBias), c.selects) << c.value;
        if (!c.selects) {
            EXPECT_EQ(sequence.GetBlitType(), before);
        }
    }
}

TEST(Sequence, CacheFileNamesByDepth)
{
    // At 24 and 32 bits the last part of the name gets a dash in front, after any subfolder; at 16
    // and 8 bits it gets none. The extension carries the depth, except at 8 bits, where it is
    // plain.
    const struct {
        const char*   folder;
        const char*   name;
        std::uint32_t bits;
        const char*   path;
    } cases[] = {
        {"Resources", "Pointer", 24, "Cache/Resources/-Pointer.seq24"},
        {"Resources", "Pointer", 16, "Cache/Resources/Pointer.seq16"},
        {"Resources", "Pointer", 8, "Cache/Resources/Pointer.seq"},
        {"Resources", "Sequences/Walk", 32, "Cache/Resources/Sequences/-Walk.seq32"},
        {"", "Walk", 16, "Cache/Walk.seq16"},
    };
    for (const auto& c : cases) {
        // Must be set before the name is made, because the depth is not passed as an argument.
        ScopedScreenDepth screen(c.bits);
        CStr              path;
        ASSERT_TRUE(MakeSequenceFileName(path, c.folder, c.name));
        EXPECT_STREQ(path.GetCString(), c.path);
    }
    // 15 bits has no file name form, so the call reports failure and the path must not be used.
    ScopedScreenDepth odd(15);
    CStr              path;
    EXPECT_FALSE(MakeSequenceFileName(path, "Resources", "Pointer"));
}

class SequenceDepthLoading : public DataFolderTest {};

TEST_F(SequenceDepthLoading, ReadsTheDashedFileAtTwentyFourBits)
{
    CSequence pointer;
    Fill(&pointer, 2);
    CMemoryStream stream;
    pointer.WriteBinary(stream);
    // The path is spelled out here and not made by MakeSequenceFileName, so Load itself has to
    // arrive at the dashed name.
    Put("Data/Cache/Resources/-Pointer.seq24", stream.GetText());
    ScopedScreenDepth screen(24);
    CSequence         loaded;
    ASSERT_TRUE(loaded.Load("Resources", "Pointer"));
    EXPECT_EQ(loaded.GetFrameCount(), 2u);
}

namespace {

// Counts the messages that ask for cached drawings to be made again.
class CDrawingChangeCounter : public CGlobalKeyHandler {
public:
    // Returns false for the counted messages too, as it only watches them.
    bool HandleMessage(CMessage& message) override
    {
        if (message.IsType("CChangedAntiAliasingMessage")) ++m_nCount;
        return false;
    }
    int m_nCount = 0;
};

}  // namespace

TEST(Sequence, OffsetSettersAskForCachedDrawingsAgain)
{
    // Made before the sequence, so that it would also notice a message sent by the reset inside
    // Fill.
    CDrawingChangeCounter counter;
    CSequence sequence;
    Fill(&sequence, 1);
    EXPECT_EQ(counter.m_nCount, 0) << "resetting to defaults moves nothing";
    // Setting the property goes through the same subtraction as SetXOffset: the frame starts at 0,
    // and 0 - 3 = -3. Each of the two changes sends one message.
    sequence.SetPropertyFromText("Render/X Offset", "3", nullptr);
    sequence.SetPropertyFromText("Render/Y Offset", "4", nullptr);
    EXPECT_EQ(counter.m_nCount, 2);
    EXPECT_EQ(sequence.GetFrame(0)->GetXOffset(), -3);
    EXPECT_EQ(sequence.GetFrame(0)->GetYOffset(), -4);
}

// The program's sequence list over compiled files of the screen depth.
class SequenceListFiles : public DataFolderTest {
protected:
    // The base class prepares the data folder that the files go into, so it runs first. The files
    // are written before SetFolder, so that the list finds both entries.
    void SetUp() override
    {
        DataFolderTest::SetUp();
        WriteCompiled("Pointer", 2);
        WriteCompiled("Sequences/Walk", 1);
        // Authored folders, so that the list names its entries after them.
        Put("Data/Resources/-Pointer/Properties.txt", "");
        Put("Data/Resources/Sequences/-Walk/Properties.txt", "");
        m_list.SetFolder("Sequences", "Resources", 0);
    }
    void TearDown() override
    {
        // The list is static and outlives the test, so its folder is reset before the base class
        // tears down the data folder.
        m_list.SetFolder("Sequences", "", 0);
        DataFolderTest::TearDown();
    }
    // Writes a compiled sequence under the name the current depth asks for, replacing an earlier
    // one. Tests call it again with another frame count to imitate a rebuild.
    static void WriteCompiled(const char* name, std::uint32_t frames)
    {
        CSequence sequence;
        Fill(&sequence, frames);
        CMemoryStream stream;
        sequence.WriteBinary(stream);
        CStr path;
        ASSERT_TRUE(MakeSequenceFileName(path, "Resources", name));
        // Put needs the leading data folder, which MakeSequenceFileName leaves out.
        Put(std::string("Data/") + path.GetCString(), stream.GetText());
    }
    std::uint32_t Find(const char* name) const { return m_list.FindIndexByName(name, 0); }

    // As a member it is set before SetUp runs and stays until after TearDown, so writing and
    // loading agree on the 16-bit names.
    ScopedScreenDepth     m_screen{16};
    static CSequenceList  m_list;  // the resource index keeps it until exit
};

CSequenceList SequenceListFiles::m_list;

TEST_F(SequenceListFiles, EntriesLoadAllAtOnceAndNameTheirAuthoredFiles)
{
    ASSERT_EQ(m_list.GetCount(), 2u);
    const struct {
        const char* name;
        const char* source;
    } cases[] = {{"Pointer", "Resources/-Pointer/Properties.txt"},
                 {"Sequences/Walk", "Resources/Sequences/-Walk/Properties.txt"}};
    for (const auto& c : cases) {
        const std::uint32_t index = Find(c.name);
        ASSERT_NE(index, kNoIndex) << c.name;
        // Finding an entry by name must not load it; this has to be checked before a GetAt, which
        // would.
        EXPECT_FALSE(m_list.IsItemLoaded(index));
        CStr source;
        m_list.GetItemSourceFile(index, source);
        EXPECT_STREQ(source.GetCString(), c.source);
    }
    // Both entries become loaded without being asked for one by one.
    m_list.LoadAll();
    EXPECT_TRUE(m_list.IsItemLoaded(0));
    EXPECT_TRUE(m_list.IsItemLoaded(1));
    EXPECT_EQ(m_list.GetAt(Find("Pointer"))->GetFrameCount(), 2u);
}

TEST_F(SequenceListFiles, ASecondLoadFilterReplacesTheFirst)
{
    CFrameFilter first, second;
    first.AddStep(FrameFilterRunLength);
    first.AddStep(FrameFilterConvertDepth);
    second.AddStep(FrameFilterTrim);
    m_list.SetLoadFilter(&first);
    // The second filter replaces the whole chain: only its trim step remains, and neither step of
    // the first is merged in.
    m_list.SetLoadFilter(&second);
    EXPECT_NE(m_list.GetLoadFilter().FindStep(FrameFilterTrim), nullptr);
    EXPECT_EQ(m_list.GetLoadFilter().FindStep(FrameFilterRunLength), nullptr);
    EXPECT_EQ(m_list.GetLoadFilter().FindStep(FrameFilterConvertDepth), nullptr);
    // Loading an entry is the moment at which default steps could be put in, so the chain is
    // looked at once more afterwards.
    m_list.GetAt(0);
    EXPECT_EQ(m_list.GetLoadFilter().FindStep(FrameFilterRunLength), nullptr) << "a set chain is not defaulted";
}

TEST_F(SequenceListFiles, ChangedBuildOptionsSaveAndReloadTheSequence)
{
    CSequence* pointer = m_list.GetAt(Find("Pointer"));
    ASSERT_NE(pointer, nullptr);
    ASSERT_EQ(pointer->GetFrameCount(), 2u);
    // The file now holds 3 frames and the loaded sequence 2, so from here on the frame count tells
    // whether a reload took place.
    WriteCompiled("Pointer", 3);  // the build tool made it again

    // Unchanged values and a reset to defaults reload nothing.
    pointer->SetPropertyFromText("Load/Do Dither", "1", nullptr);
    pointer->ResetToDefaults();
    EXPECT_EQ(pointer->GetFrameCount(), 2u);

    // The changed option is saved for the build tool first; the compiled file then read again
    // carries the options it was built with.
    pointer->SetPropertyFromText("Load/Do Dither", "0", nullptr);
    // The reload fills the same object, so the pointer taken from the list stays usable.
    EXPECT_EQ(pointer->GetFrameCount(), 3u);
    EXPECT_NE(Get("Data/Resources/-Pointer/Properties.txt").find("Do Dither=0"), std::string::npos);

    // Another new count, 1 instead of 3, makes the second reload visible. The blit type is saved
    // and reloaded just like the dither option.
    WriteCompiled("Pointer", 1);
    pointer->SetPropertyFromText("Render/Blit Type", "Blend Black Bias", nullptr);
    EXPECT_EQ(pointer->GetFrameCount(), 1u);
    EXPECT_NE(Get("Data/Resources/-Pointer/Properties.txt").find("Blend Black Bias"), std::string::npos);

    // A sequence that no list holds has no source to reload from: it keeps its frames.
    CSequence loose;
    Fill(&loose, 2);
    loose.SetPropertyFromText("Load/Do Dither", "0", nullptr);
    EXPECT_EQ(loose.GetFrameCount(), 2u);
}

TEST_F(SequenceListFiles, PreviewsLoopTheEntrysSequenceAtItsRate)
{
    const std::uint32_t index = Find("Pointer");
    // The factory returns a raw pointer to a new preview, which the caller must delete; the
    // unique_ptr does so.
    std::unique_ptr<CResourcePreview> made(CSequenceList::GetPreviewFactory()(&m_list, index));
    auto* preview = static_cast<CSequencePreview*>(made.get());
    ASSERT_EQ(preview->GetSequence(), m_list.GetAt(index)) << "loaded when the preview is made";
    EXPECT_EQ(preview->GetIndex(), index);
    const struct {
        float seconds;
        float time;
    } steps[] = {{0.1f, 1.5f}, {0.1f, 1.0f}, {10.0f, 1.0f}};  // two frames at 15 a second
    // The steps build on each other: 0.1 x 15 = 1.5; then 3.0 wraps by 2 to 1.0; then 1.0 + 150 =
    // 151 wraps to 1.0 again, many loops in one step.
    for (const auto& step : steps) {
        preview->Update(step.seconds);
        EXPECT_NEAR(preview->GetTime(), step.time, 1e-4f) << step.seconds;
    }
    RECT rect, bounds;
    preview->GetRect(&rect);
    preview->GetSequence()->GetBounds(&bounds);
    // RECT is four integers without padding, so comparing the bytes compares all its edges.
    EXPECT_EQ(std::memcmp(&rect, &bounds, sizeof rect), 0);

    // An entry the list lacks: nothing to play or draw.
    CSequencePreview missing(&m_list, 99);
    // Index 99 leaves the preview without a sequence, so Update returns before it touches the
    // clock.
    missing.Update(1.0f);
    EXPECT_EQ(missing.GetTime(), 0.0f);
    CFrame target;
    target.Create(8, 8, 16);
    const POINT at{2, 2};
    // Nothing is checked afterwards: the call only has to return without using the null sequence.
    missing.Draw(&target, &at);
}
