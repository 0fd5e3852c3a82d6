/*
 * Tests how frames are stored and found again: the binary frame record, file names by colour
 * depth, the standard filter chain, and loading from frame and TGA files. Record tests write a
 * frame to a memory stream, keep or edit the bytes, and read them into a second frame, so the
 * writer supplies the reader's input. ScopedScreenDepth sets the screen depth that conversion and
 * file names depend on, so it stands before the calls it governs. Loading tests first put their
 * files in a data folder and then load them by game path.
 */
#include "platform/win32/system/processes/Process.h"
#include "rpg/core/files/devices/FileStream.h"
#include "rpg/core/text/Str.h"
#include "rpg/graphics2d/Color.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/graphics2d/files/FrameFiles.h"
#include "rpg/graphics2d/files/Tga.h"
#include "rpg/graphics2d/loading/FrameFilter.h"
#include "rpg/graphics2d/runlength/RunLengthStream.h"

#include "rpg/core/tests/DataFolderTest.h"
#include "rpg/core/tests/PropertyTestSupport.h"
#include "rpg/graphics2d/tests/GraphicsTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Tests compare two frames by their records, which covers header, blocks and row tables at once.
// The storage flag is not written, so a borrowed frame can equal its source.
std::string RecordOf(const CFrame& frame)
{
    CMemoryStream stream;
    EXPECT_TRUE(frame.WriteFrameRecord(&stream));
    return stream.GetText();
}

// The stream ends with this call, so the frame must not keep pointers into its bytes. Tests of
// borrowed storage hold a stream of their own.
bool ReadRecord(const std::string& record, CFrame* frame)
{
    CMemoryStream stream(record);
    return frame->ReadFrameRecord(&stream);
}

void Put32At(std::string& record, std::size_t offset, std::uint32_t value)
{
    std::memcpy(&record[offset], &value, 4);
}

// A 32-bit image with translucent and opaque pixels, run through a chain to an alpha frame of
// 16 bits with all three streams.
void MakeAlphaSprite(CFrame* frame)
{
    ScopedScreenDepth screen(16);
    frame->Create(6, 3, 32);
    // Alpha repeats every three pixels and a row has six, so in each row columns 0 and 3 have
    // alpha 0, 1 and 4 have 255, and 2 and 5 have 120.
    for (std::uint32_t i = 0; i < 18; ++i) {
        std::uint8_t* p = frame->GetPixels() + i * 4;
        p[0] = static_cast<std::uint8_t>(i * 10);
        p[1] = 90;
        p[2] = static_cast<std::uint8_t>(200 - i);
        p[3] = i % 3 == 0 ? 0 : i % 3 == 1 ? 255 : 120;
    }
    // The offset shifts the coordinates that pixel queries take: the 6 x 3 picture now covers x
    // from -3 to 2 and y from 2 to 4.
    frame->SetOffset(-3, 2);
    CFrameFilter chain;
    chain.AddStep(FrameFilterConvertDepth);
    chain.AddStep(FrameFilterRunLength);
    // A failed ASSERT leaves this helper only; the calling test goes on.
    ASSERT_TRUE(chain.Run(frame));
    ASSERT_NE(frame->GetExtraPlane3(), nullptr);
}

}  // namespace

TEST(FrameRecord, UnpackedFrameRoundTrip)
{
    CFrame frame;
    frame.Create(5, 3, 16);
    FillPattern(&frame, 4);
    frame.SetOffset(-10, 7);
    const std::string record = RecordOf(frame);
    // 36 header bytes, 15 pixels of two bytes and three 32-bit row offsets: 78 bytes.
    ASSERT_EQ(record.size(), 36u + 5 * 3 * 2 + 3 * 4);
    EXPECT_EQ(record[0], 0x32);
    EXPECT_EQ(record[1], 16);
    EXPECT_EQ(static_cast<std::uint8_t>(record[2]), 10);  // hot spot x = minus the offset
    CFrame back;
    ASSERT_TRUE(ReadRecord(record, &back));
    EXPECT_EQ(back.GetXOffset(), -10);
    EXPECT_EQ(back.GetYOffset(), 7);
    EXPECT_EQ(back.GetFormatFlags(), FrameDepth16);
    EXPECT_EQ(std::memcmp(back.GetPixels(), frame.GetPixels(), 30), 0);
    EXPECT_EQ(back.GetWidthLog2(), 2u);

    CFrame row;  // one row still answers its pitch
    row.Create(9, 1, 8);
    CFrame rowBack;
    ASSERT_TRUE(ReadRecord(RecordOf(row), &rowBack));
    // With a single row there is no distance between row offsets to take the pitch from, so this
    // case is checked apart.
    EXPECT_EQ(rowBack.GetPitch(), 9u);
}

TEST(FrameRecord, RunLengthFrameRoundTrip)
{
    CFrame sprite;
    MakeAlphaSprite(&sprite);
    const std::string record = RecordOf(sprite);
    CFrame            back;
    ASSERT_TRUE(ReadRecord(record, &back));
    EXPECT_EQ(back.GetFormatFlags(), sprite.GetFormatFlags());
    EXPECT_EQ(RecordOf(back), record);
    for (std::int32_t y = 2; y < 5; ++y)
        for (std::int32_t x = -3; x < 3; ++x) {
            CColor a, b;
            sprite.GetPixelColor(x, y, &a);
            back.GetPixelColor(x, y, &b);
            EXPECT_EQ(std::memcmp(a.GetPixel32(), b.GetPixel32(), 4), 0) << x << "," << y;
            EXPECT_EQ(back.IsPixelSet(x, y), sprite.IsPixelSet(x, y));
        }
}

TEST(FrameRecord, BadRecordsLeaveTheFrameEmpty)
{
    CFrame sprite;
    MakeAlphaSprite(&sprite);
    const std::string good = RecordOf(sprite);
    // A run-length block begins with its own byte size, and its row table follows it in the
    // record.
    const std::uint32_t mainCount = RunLengthBlockSize(sprite.GetPixels());
    const std::size_t   mainRows  = 36 + mainCount;  // the main stream's row table

    // The 4 x 2 pixels of four bytes fill record bytes 36 to 67. The row table in bytes 68 to 75
    // holds 0 and 4, counted in pixels.
    CFrame plain;
    plain.Create(4, 2, 32);
    const std::string unpacked = RecordOf(plain);

    struct Case {
        const char* name;
        std::string record;
    };
    std::vector<Case> cases;
    auto edit = [&](const char* name, const std::string& base, auto change) {
        std::string record = base;
        change(record);
        cases.push_back({name, record});
    };
    edit("two depths", good, [](std::string& r) { r[13] |= 0x01; });  // 0x100 | 0x40
    // 0x40 in byte 13 is bit 0x4000 of the flags word at byte 12. Storage belongs to the frame in
    // memory, so a record may not claim it.
    edit("storage flag from a file", good, [](std::string& r) { r[13] |= 0x40; });
    edit("unknown flag", good, [](std::string& r) { r[12] |= 0x01; });
    edit("block size word differs", good, [](std::string& r) { r[36] ^= 1; });
    edit("row past the block", good, [&](std::string& r) { Put32At(r, mainRows + 4, mainCount + 10); });
    // Row offsets count from the block's start, where the four-byte size word lies, so offset 1
    // would take row data from that word.
    edit("row inside the size word", good, [&](std::string& r) { Put32At(r, mainRows, 1); });
    edit("short body", good, [](std::string& r) { r.resize(r.size() - 1); });
    // The last word is row 1's offset. At 5 the row would need pixels 5 to 8, but the block ends
    // with pixel 7.
    edit("unpacked row past the pixels", unpacked, [](std::string& r) { Put32At(r, r.size() - 4, 5); });
    // At 3 the row covers pixels 3 to 6, which exist, but it would start inside row 0, which is
    // four pixels wide.
    edit("unpacked pitch wider than the pixels", unpacked, [](std::string& r) { Put32At(r, r.size() - 4, 3); });
    // The count drops from 32 to 28 and four pixel bytes go with it, so the row table still
    // follows the pixels directly. The fault left is that two rows of 16 bytes do not fit in 28.
    edit("unpacked count short of the rows", unpacked, [](std::string& r) {
        Put32At(r, 16, 28);
        r.erase(36 + 28, 4);
    });
    edit("unpacked with a plane", unpacked, [](std::string& r) { Put32At(r, 20, 4); });
    for (const Case& c : cases)
        for (const bool borrow : {false, true}) {
            CMemoryStream stream(c.record);
            stream.SetMapInPlace(borrow);
            CFrame frame;
            // The frame starts with pixels, so null afterwards shows that the refused read cleared
            // it.
            frame.Create(3, 3, 8);
            EXPECT_FALSE(frame.ReadFrameRecord(&stream)) << c.name << (borrow ? " borrowed" : "");
            EXPECT_EQ(frame.GetPixels(), nullptr) << c.name;
            EXPECT_EQ(frame.GetExtraPlane4(), nullptr) << c.name;
        }
    // A record of another version, or a short header, is refused before the frame is touched.
    std::string older = good;
    older[0]          = 0x31;
    for (const std::string& record : {older, good.substr(0, 20)}) {
        CFrame frame;
        frame.Create(3, 3, 8);
        EXPECT_FALSE(ReadRecord(record, &frame));
        EXPECT_NE(frame.GetPixels(), nullptr);
    }
}

TEST(FrameRecord, BorrowedFramesPointIntoTheImage)
{
    CFrame sprite;
    MakeAlphaSprite(&sprite);
    CFrame plain;
    plain.Create(5, 3, 16);
    FillPattern(&plain, 4);
    CFrame row;
    row.Create(9, 1, 8);
    FillPattern(&row, 2);
    for (const CFrame* source : {&sprite, &plain, &row}) {
        // One byte in front, so the row tables inside the image are not aligned.
        const std::string record = RecordOf(*source);
        // Declared before the frame and so destroyed after it, because the frame's pixels point
        // into this image.
        CMemoryStream     image(std::string(1, '\0') + record);
        image.SetMapInPlace(true);
        image.Skip(1);
        // Taken after the skip and before the read, so it is the address of the record's first
        // byte.
        const std::uint8_t* first = image.MapBytes(0);
        CFrame              back;
        ASSERT_TRUE(back.ReadFrameRecord(&image));
        EXPECT_NE(back.GetFormatFlags() & FrameBorrowedStorage, 0u);
        EXPECT_GE(back.GetPixels(), first);
        EXPECT_LT(back.GetPixels(), first + record.size());
        EXPECT_EQ(back.GetPitch(), source->GetPitch());
        EXPECT_EQ(RecordOf(back), record);  // written as it was read, storage flag not stored
        for (std::int32_t y = 0; y < static_cast<std::int32_t>(source->GetHeight()); ++y)
            for (std::int32_t x = 0; x < static_cast<std::int32_t>(source->GetWidth()); ++x) {
                const std::int32_t px = x + source->GetXOffset(), py = y + source->GetYOffset();
                CColor a, b;
                source->GetPixelColor(px, py, &a);
                back.GetPixelColor(px, py, &b);
                EXPECT_EQ(std::memcmp(a.GetPixel32(), b.GetPixel32(), 4), 0) << px << "," << py;
                EXPECT_EQ(back.IsPixelSet(px, py), source->IsPixelSet(px, py));
            }
        back.FreePixels();  // forgets the image, frees its own row tables
        EXPECT_EQ(back.GetFormatFlags() & FrameBorrowedStorage, 0u);
        EXPECT_EQ(image.GetText().substr(1), record);
    }
}

TEST(FrameRecord, HugeBlockEndsTheGame)
{
    CFrame plain;
    plain.Create(4, 2, 32);
    std::string record = RecordOf(plain);
    // One byte above the 4 MiB limit. Other bad records make the read return false; this one ends
    // the process, and CatchProcessExit hands back the exit code, -1 as an unsigned value.
    Put32At(record, 16, 0x400001);
    CFrame frame;
    EXPECT_EQ(CatchProcessExit([&] { ReadRecord(record, &frame); }), static_cast<UINT>(-1));
}

TEST(FrameRecord, EmptyFrameRoundTrip)
{
    // A frame without pixels still makes a valid record, so null pixels after a read do not by
    // themselves mean failure.
    CFrame empty;
    empty.SetOffset(4, 5);
    CFrame back;
    ASSERT_TRUE(ReadRecord(RecordOf(empty), &back));
    EXPECT_EQ(back.GetPixels(), nullptr);
    EXPECT_EQ(back.GetXOffset(), 4);
}

TEST(FrameFiles, FileNamesByDepth)
{
    // The chain's depth picks the extension, 24 and 32 bits put a dash before the last part of the
    // name, and fromCache puts Cache/ in front. An empty folder, or one that ends in a slash, gets
    // no further slash.
    const struct {
        std::uint32_t bits;
        const char*   folder;
        const char*   name;
        bool          fromCache;
        const char*   path;
    } cases[] = {
        {8, "Resources/Interface", "Cursor", true, "Cache/Resources/Interface/Cursor.frm"},
        {16, "Resources/Interface", "Cursor", true, "Cache/Resources/Interface/Cursor.frm16"},
        {24, "Resources/Interface", "Cursor", true, "Cache/Resources/Interface/-Cursor.frm24"},
        {32, "Resources/", "Icons/Sword", false, "Resources/Icons/-Sword.frm32"},
        {16, "", "Sword", false, "Sword.frm16"},
    };
    for (const auto& c : cases) {
        CFrameFilter chain;
        chain.SetTargetDepth(static_cast<std::int32_t>(c.bits));
        CStr path;
        CFrame::GetFrameFileName(&path, c.folder, c.name, &chain, c.fromCache);
        EXPECT_STREQ(path.GetCString(), c.path);
    }
    // A depth without an extension leaves the path alone, so a reused CStr keeps its old text.
    CFrameFilter odd;
    odd.SetTargetDepth(15);
    CStr unchanged("kept");
    CFrame::GetFrameFileName(&unchanged, "a", "b", &odd, true);
    EXPECT_STREQ(unchanged.GetCString(), "kept");

    ScopedScreenDepth screen(24);
    EXPECT_STREQ(GetFrameFileExtension(), "frm24");
    CStr path;
    CFrame::GetFrameFileName(&path, "F", "N", nullptr, true);
    EXPECT_STREQ(path.GetCString(), "Cache/F/-N.frm24");
}

TEST(FrameFiles, StandardChainFollowsTheScreen)
{
    const struct {
        std::uint32_t bits;
        bool          dither;
    } cases[] = {{8, false}, {16, true}, {32, true}};
    for (const auto& c : cases) {
        ScopedScreenDepth screen(c.bits);
        CFrameFilter*     chain = GetStandardFrameFilter();
        std::vector<std::int32_t> kinds;
        // The walk starts behind the head of the chain, whose own kind is not in the list. The
        // same kinds in the same order are expected at each depth tested.
        for (const CFrameFilter* step = chain->GetNext(); step != nullptr; step = step->GetNext())
            kinds.push_back(step->GetKind());
        EXPECT_EQ(kinds, (std::vector<std::int32_t>{3, 6, 7, 8, 11})) << c.bits;
        EXPECT_EQ(chain->GetTargetBitsPerPixel(), c.bits);
    }
}

class FrameFileLoading : public DataFolderTest {};

TEST_F(FrameFileLoading, LoadsTheCacheFileOfTheDepth)
{
    ScopedScreenDepth screen(16);
    CFrame            frame;
    frame.Create(3, 2, 16);
    FillPattern(&frame, 9);
    frame.SetOffset(-1, -2);
    Put("Data/Cache/Resources/Icons/Sword.frm16", RecordOf(frame));

    CFrame loaded;
    ASSERT_TRUE(loaded.Load("Resources/Icons", "Sword", nullptr, true, 0));
    EXPECT_EQ(RecordOf(loaded), RecordOf(frame));
    // The frame still holds the sword here, so the next check shows that a failed load empties it.
    EXPECT_FALSE(loaded.Load("Resources/Icons", "Shield", nullptr, true, 0));
    EXPECT_EQ(loaded.GetPixels(), nullptr);

    std::unique_ptr<CFrame> made(CreateFrameFromFile("Resources/Icons", "Sword", nullptr, true, 0, nullptr));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetXOffset(), -1);
    EXPECT_EQ(CreateFrameFromFile("Resources/Icons", "Shield", nullptr, true, 0, nullptr), nullptr);

    // A property file beside the frame makes the object.
    Put("Data/Resources/Icons/Sword.txt", "CFrame\r\n{\r\n}\r\n");
    // The property file lies outside Cache and names the class to create; the pixels still come
    // from the cached frame file, hence width 3.
    made.reset(CreateFrameFromFile("Resources/Icons", "Sword", nullptr, true, 0, nullptr));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetWidth(), 3u);
}

TEST_F(FrameFileLoading, UncompressedTgaIsRewrittenAndProcessed)
{
    // A 6 x 4 uncompressed 32-bit image, top row first, with a transparent border column.
    std::string tga(18, '\0');
    // Byte 2 is the image type (2 is uncompressed true colour), 12 and 14 are the low bytes of
    // width and height, and 16 is the depth. In the descriptor 0x28, 0x20 means top row first and
    // 8 is the number of alpha bits.
    tga[2]  = 2;
    tga[12] = 6;
    tga[14] = 4;
    tga[16] = 32;
    tga[17] = 0x28;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x) {
            const char alpha = x == 0 ? 0 : static_cast<char>(255);
            tga += std::string{static_cast<char>(x * 40), static_cast<char>(y * 60), 100, alpha};
        }
    Put("Data/Art/Box.tga", tga);
    ScopedScreenDepth screen(16);
    CFrame            frame;
    ASSERT_TRUE(frame.LoadTga("Art/Box.tga", nullptr, nullptr, 0));
    // The file was written above as type 2, so loading it has replaced it on disk.
    EXPECT_TRUE(IsTgaCompressed("Art/Box.tga"));
    EXPECT_EQ(frame.GetFormatFlags(), FrameAlphaRunLength | FrameDepth16);
    EXPECT_EQ(frame.GetWidth(), 5u);  // trimmed
    // The trimmed column moves into the offset, so picture coordinates do not change: x 1 is still
    // the first opaque column, and x 0 now lies outside the frame.
    EXPECT_EQ(frame.GetXOffset(), 1);
    EXPECT_TRUE(frame.IsPixelSet(1, 0));
    EXPECT_FALSE(frame.IsPixelSet(0, 0));
    CColor color;
    frame.GetPixelColor(2, 3, &color);
    EXPECT_NEAR(color.GetRed(), 100, 255.0 / 31);  // dithered to a neighbouring 5-bit level

    CFrame again;  // the rewritten file loads to the same frame
    ASSERT_TRUE(again.LoadTga("Art/Box.tga", nullptr, nullptr, 0));
    EXPECT_EQ(RecordOf(again), RecordOf(frame));
    EXPECT_FALSE(again.LoadTga("Art/Missing.tga", nullptr, nullptr, 0));
}

TEST_F(FrameFileLoading, TgaBufferGrowsToTheFileOrDoubles)
{
    // Unreadable images still pass through the buffer: only its size matters here.
    auto loadOfSize = [](std::size_t size) {
        Put("Data/Art/Sized.tga", std::string(size, 'x'));
        CFrame frame;
        EXPECT_FALSE(frame.LoadTga("Art/Sized.tga", nullptr, nullptr, 0));
        return GetTgaReadBufferCapacity();
    };
    // The buffer outlives each load, so the order of these calls matters and earlier loads may
    // already have grown it. The sizes below are therefore multiples of first.
    const std::uint32_t first = loadOfSize(40000);
    EXPECT_GE(first, 65536u);
    EXPECT_EQ(loadOfSize(first + 34464), 2 * first);     // 100000 after 40000 from the start
    EXPECT_EQ(loadOfSize(1000), 2 * first);               // it never shrinks
    // Twice the capacity is now 4 * first, too little for this file, so the buffer takes the
    // file's exact size: 327680 if first is 65536.
    EXPECT_EQ(loadOfSize(5 * first), 5 * first);          // a file above twice the capacity
}
