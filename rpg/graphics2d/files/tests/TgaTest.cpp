/*
 * Tests reading TGA images into frames, writing frames as run-length TGA files, and the probes
 * that report a file's compression and depth. Reader tests pass whole files as byte vectors,
 * either fixtures made by other tools or a Header with pixel bytes appended, and expect the
 * image's width, or 0 for a refusal. Writer tests work in a scratch folder and check the exact
 * packet bytes as well as the pixels the reader gets back.
 */
#include "rpg/core/files/devices/FileOpenFlags.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/graphics2d/blits/BlitTables.h"
#include "rpg/graphics2d/files/Tga.h"

#include "rpg/graphics2d/tests/GraphicsTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// A file that cannot be opened gives an empty vector and no error, so a missing fixture shows up
// as a refused image.
Bytes ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

Bytes Fixture(const char* name)
{
    return ReadFile(std::filesystem::path(GRAPHICS_TEST_DATA) / name);
}

// The colours of the fixtures (made with ImageMagick and a Python script from the same formula):
// 7 x 5 pixels, row 2 all one colour. ImageMagick stores its rows in the order given, so a file it
// marks bottom-up (descriptor bit 0x20 clear) holds formula row 0 in the image's bottom row.
struct Rgba {
    std::uint8_t r, g, b, a;
};
// Values are cut to a byte: blue at (6, 4) is 264 and becomes 8. In row 2 alpha still grows with
// x, so its pixels are equal, and can form a run, only in files without alpha.
Rgba FixtureColor(std::uint32_t x, std::uint32_t y)
{
    if (y == 2)
        return {200, 100, 50, static_cast<std::uint8_t>((x + y) * 20)};
    return {static_cast<std::uint8_t>(x * 30 + 5), static_cast<std::uint8_t>(y * 40 + 7),
            static_cast<std::uint8_t>(x * y * 11), static_cast<std::uint8_t>((x + y) * 20)};
}

// Width and height are stored low byte first: 300 becomes 44, 1. The bytes left at 0 mean no
// identification field and no colour map.
Bytes Header(std::uint8_t type, std::uint16_t w, std::uint16_t h, std::uint8_t depth, std::uint8_t descriptor)
{
    Bytes header(TgaHeaderSize, 0);
    header[2]  = type;
    header[12] = static_cast<std::uint8_t>(w);
    header[13] = static_cast<std::uint8_t>(w >> 8);
    header[14] = static_cast<std::uint8_t>(h);
    header[15] = static_cast<std::uint8_t>(h >> 8);
    header[16] = depth;
    header[17] = descriptor;
    return header;
}

// The depth in bits applies to a frame without pixels; a frame that already has the image's area
// keeps its own depth.
std::uint32_t Read(CFrame* frame, const Bytes& file, std::uint32_t bits, CPalette* palette = nullptr)
{
    return TgaReadImage(frame, file.data(), static_cast<std::uint32_t>(file.size()), palette, bits);
}

// A scratch folder for written files under the data root (the working folder), removed
// afterwards. Game paths are relative to the root, as the probes need.
class TgaFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Naming the folder after the test keeps the files of different tests apart.
        m_folder = std::string("graphics-tga-") + ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::create_directories(m_folder);
    }
    void TearDown() override { std::filesystem::remove_all(m_folder); }

    std::string PathOf(const char* name) const { return m_folder + "/" + name; }

    static constexpr UINT NoFlags = 0;
    std::string m_folder;
};

}  // namespace

TEST(TgaHeader, AcceptsTrueColourTypesOnly)
{
    const struct {
        std::uint8_t mapType, imageType, depth;
        bool         accepted;
    } cases[] = {{0, 2, 24, true},  {0, 9, 32, true},   {0, 10, 24, true}, {1, 2, 24, false},
                 {0, 1, 24, false}, {0, 3, 24, false},  {0, 2, 16, false}, {0, 10, 8, false}};
    for (const auto& c : cases) {
        Bytes header = Header(c.imageType, 4, 4, c.depth, 0);
        header[1]    = c.mapType;
        TgaHeader parsed;
        EXPECT_EQ(TgaCheckHeader(header.data(), &parsed), c.accepted) << int(c.imageType) << " " << int(c.depth);
        // The fields are filled in for refused headers too.
        EXPECT_EQ(parsed.m_width, 4);
    }
}

TEST(TgaRead, ReadsFilesMadeByOtherTools)
{
    const struct {
        const char*   file;
        std::uint32_t frameBits;
        bool          fileHasAlpha, bottomUp;
    } cases[] = {
        {"magick24.tga", 24, false, true},    {"magick24rle.tga", 24, false, false},
        {"magick24rle.tga", 32, false, false}, {"magick32rle.tga", 32, true, true},
        {"magick32rle.tga", 24, true, true},  {"python32top.tga", 32, true, false},
    };
    for (const auto& c : cases) {
        CFrame frame;
        ASSERT_EQ(Read(&frame, Fixture(c.file), c.frameBits), 7u) << c.file;
        ASSERT_EQ(frame.GetHeight(), 5u);
        ASSERT_EQ(frame.GetBitsPerPixel(), c.frameBits);
        for (std::uint32_t y = 0; y < 5; ++y)
            for (std::uint32_t x = 0; x < 7; ++x) {
                // Frame row 0 is the top one. A bottom-up file has formula row 0 at the bottom, so
                // the top row is compared with formula row 4.
                const Rgba e     = FixtureColor(x, c.bottomUp ? 4 - y : y);
                Bytes      bytes = {e.b, e.g, e.r};
                // A 32-bit frame gets alpha 255 when the file has none; a 24-bit frame drops the
                // file's alpha.
                if (c.frameBits == 32)
                    bytes.push_back(c.fileHasAlpha ? e.a : 255);
                ASSERT_EQ(PixelBytes(frame, x, y), bytes) << c.file << " " << x << "," << y;
            }
    }
}

TEST(TgaRead, ConvertsToShallowFrames)
{
    const Bytes file = Fixture("magick24rle.tga");
    CFrame      sixteen;
    ASSERT_EQ(Read(&sixteen, file, 16), 7u);
    // Column 3 of row 4 is red 95, green 167, blue 132. Palette entry 9 is set to this exact
    // colour below, so the search for an index must end there.
    const Rgba c = FixtureColor(3, 4);
    EXPECT_EQ(sixteen.GetPixel(3, 4), PackRGB565(c.r, c.g, c.b));

    CPalette palette;
    MakeTestPalette(&palette);
    palette.SetEntry(9, c.r, c.g, c.b);
    CFrame indexed;
    ASSERT_EQ(Read(&indexed, file, 8, &palette), 7u);
    EXPECT_EQ(indexed.GetPixel(3, 4), 9u);

    // Black is index 0 and alpha 0; every other colour avoids both.
    Bytes black = Header(2, 2, 1, 24, 0);
    // Two pixels in blue, green, red order: black, then blue 1. The second is as near to black as
    // a colour can be and must still get neither index 0 nor alpha 0.
    for (std::uint8_t b : {0, 0, 0, 1, 0, 0})
        black.push_back(b);
    CFrame blackIndexed;
    ASSERT_EQ(Read(&blackIndexed, black, 8, &palette), 2u);
    EXPECT_EQ(blackIndexed.GetPixel(0, 0), 0u);
    EXPECT_NE(blackIndexed.GetPixel(1, 0), 0u);
    CFrame blackDeep;
    ASSERT_EQ(Read(&blackDeep, black, 32), 2u);
    EXPECT_EQ(blackDeep.GetPixel(0, 0), 0x00000000u);
    EXPECT_EQ(blackDeep.GetPixel(1, 0), 0xFF000001u);
}

TEST(TgaRead, RowOrderFollowsTheDescriptor)
{
    for (std::uint8_t descriptor : {0x00, 0x20}) {
        Bytes file = Header(2, 1, 3, 24, descriptor);
        for (std::uint8_t row = 1; row <= 3; ++row)
            file.insert(file.end(), {row, row, row});
        CFrame frame;
        ASSERT_EQ(Read(&frame, file, 24), 1u);
        // The file's first row goes to y 0 when bit 0x20 is set, and otherwise to the bottom row,
        // y 2.
        const std::uint32_t first = descriptor != 0 ? 0 : 2;
        EXPECT_EQ(frame.GetPixel(0, static_cast<std::int32_t>(first)), 0x010101u) << int(descriptor);
    }
}

TEST(TgaRead, AFrameOfTheSameAreaIsReshapedInPlace)
{
    CFrame frame;
    // 100 x 50 and 50 x 100 both have 5000 pixels, so the memory can stay while the shape changes:
    // pitch 50, last row at pixel 4950, offset back to 0.
    frame.Create(100, 50, 32);
    frame.SetOffset(3, 3);
    const std::uint8_t* memory = frame.GetPixels();
    Bytes               file   = Header(2, 50, 100, 24, 0x20);
    file.resize(file.size() + 50 * 100 * 3, 0x40);
    ASSERT_EQ(Read(&frame, file, 24), 50u);
    EXPECT_EQ(frame.GetPixels(), memory);
    EXPECT_EQ(frame.GetBitsPerPixel(), 32u);  // the frame keeps its depth
    EXPECT_EQ(frame.GetWidth(), 50u);
    EXPECT_EQ(frame.GetHeight(), 100u);
    EXPECT_EQ(frame.GetPitch(), 50u);
    EXPECT_EQ(frame.GetRowOffsets()[99], 99u * 50);
    EXPECT_EQ(frame.GetXOffset(), 0);
    EXPECT_EQ(frame.GetPixel(49, 99), 0xFF404040u);
}

TEST(TgaRead, RefusesDataThatEndsOrOverrunsAndLeavesTheFrameAlone)
{
    const Bytes good = Fixture("magick24rle.tga");
    CFrame      frame;
    frame.Create(3, 3, 16);
    FillPattern(&frame, 1);
    CFrame before;
    before.CopyFrom(&frame);
    auto untouched = [&] {
        // 18 bytes are the 3 x 3 pixels at 16 bits. The width is tested first, so a frame of
        // another width is never passed to memcmp.
        return frame.GetWidth() == 3 && std::memcmp(frame.GetPixels(), before.GetPixels(), 18) == 0;
    };

    // Every truncation of a valid file.
    for (std::size_t length = 0; length < good.size(); ++length) {
        // Even one missing byte must lead to a refusal, so the fixture has to end with its last
        // packet: a cut inside a footer would still leave the whole picture.
        const Bytes cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(length));
        EXPECT_EQ(Read(&frame, cut, 24), 0u) << length;
        ASSERT_TRUE(untouched()) << length;
    }

    Bytes overrun = Header(10, 4, 1, 24, 0);
    overrun.insert(overrun.end(), {0x84, 1, 2, 3});  // a run of 5 in a row of 4
    // 0x83 is a run of 3 + 1 = 4 pixels, exactly the 2 x 2 image, but a run may not continue into
    // the next row.
    Bytes crossing = Header(10, 2, 2, 24, 0);
    crossing.insert(crossing.end(), {0x83, 1, 2, 3});  // one run for both rows
    // 65535 x 65535 x 4 is 17179344900 bytes, which does not fit in 32 bits; a size computed in 32
    // bits would wrap to a smaller one.
    Bytes huge = Header(2, 65535, 65535, 32, 0);      // far more rows than data
    huge.resize(huge.size() + 1000, 0);
    // 0xFF is the longest run, 128 pixels, so the one packet here falls far short of even the
    // first row.
    Bytes hugeRuns = Header(10, 65535, 65535, 32, 0);
    hugeRuns.insert(hugeRuns.end(), {0xFF, 1, 2, 3, 4});
    Bytes longId = Header(2, 1, 1, 24, 0);
    longId[0]    = 200;  // the identification field passes the end
    longId.insert(longId.end(), {1, 2, 3});
    Bytes noWidth = Header(2, 0, 5, 24, 0);
    for (const Bytes* bad : {&overrun, &crossing, &huge, &hugeRuns, &longId, &noWidth}) {
        EXPECT_EQ(Read(&frame, *bad, 24), 0u);
        ASSERT_TRUE(untouched());
    }
}

TEST_F(TgaFiles, WrittenImagesReadBackIdentically)
{
    for (std::uint32_t bits : {24u, 32u}) {
        CFrame frame;
        frame.Create(300, 7, bits);  // rows longer than one packet
        FillPattern(&frame, bits);
        // Row 3 gets 160 equal pixels, more than the 128 a packet can hold, so the run has to be
        // split.
        for (std::uint32_t x = 40; x < 200; ++x)  // and a long run
            std::memcpy(frame.GetPixels() + (3 * 300 + x) * (bits / 8), frame.GetPixels(), bits / 8);
        const std::string path = PathOf("round.tga");
        ASSERT_TRUE(TgaWriteImage(&frame, path.c_str(), NoFlags));
        EXPECT_TRUE(IsTgaCompressed(path.c_str()));
        EXPECT_EQ(GetTgaPixelDepth(path.c_str()), bits);

        const Bytes file = ReadFile(path);
        CFrame      back;
        ASSERT_EQ(Read(&back, file, bits), 300u);
        EXPECT_EQ(std::memcmp(back.GetPixels(), frame.GetPixels(), 300 * 7 * (bits / 8)), 0) << bits;
    }
}

TEST_F(TgaFiles, RowsEncodeAsPacketsOfTheirOwn)
{
    auto written = [&](const CFrame& frame) {
        const std::string path = PathOf("row.tga");
        EXPECT_TRUE(TgaWriteImage(&frame, path.c_str(), NoFlags));
        return ReadFile(path);
    };
    CFrame distinct;
    distinct.Create(130, 1, 24);
    for (std::uint32_t x = 0; x < 130; ++x)
        std::memset(distinct.GetPixels() + 3 * x, static_cast<int>(x + 1), 3);
    Bytes file = written(distinct);
    // A raw packet is one byte holding the count minus one, then the pixels. The 130 pixels become
    // packets of 127 and 2, and the row's last pixel gets its own: 18 + 382 + 7 + 4 = 411 bytes,
    // with no footer.
    ASSERT_EQ(file.size(), TgaHeaderSize + (1 + 127 * 3) + (1 + 2 * 3) + (1 + 3));
    EXPECT_EQ(file[TgaHeaderSize], 126);                    // 127 raw pixels
    EXPECT_EQ(file[TgaHeaderSize + 1 + 127 * 3], 1);        // 2 raw pixels
    EXPECT_EQ(file[TgaHeaderSize + 1 + 127 * 3 + 7], 0);    // the last pixel alone
    EXPECT_EQ(file[2], 10);

    CFrame same;
    same.Create(128, 1, 32);
    same.FillBytes(9);
    file = written(same);
    // One run packet: a count byte, 0x80 plus 128 - 1, and a single four-byte pixel.
    ASSERT_EQ(file.size(), TgaHeaderSize + 5);
    EXPECT_EQ(file[TgaHeaderSize], 0x80 | 127);

    CFrame indexed;
    indexed.Create(5, 1, 8);
    const std::uint8_t row[] = {4, 4, 6, 7, 8};
    std::memcpy(indexed.GetPixels(), row, 5);
    file = written(indexed);
    EXPECT_EQ(file[1], 1);  // a grey colour map
    EXPECT_EQ(file[2], 9);
    // A colour map entry has three bytes, so 256 entries take 768 and the packets start after
    // them.
    EXPECT_EQ(file[TgaHeaderSize + 3 * 200], 200);
    const Bytes packets(file.begin() + TgaHeaderSize + 768, file.end());
    // 3 announces the four raw pixels 4, 4, 6, 7; 0 announces the last pixel, 8, alone.
    EXPECT_EQ(packets, (Bytes{3, 4, 4, 6, 7, 0, 8}));  // two equal pixels are no run at 8 bits
    CFrame refused;
    EXPECT_EQ(Read(&refused, file, 8), 0u);  // colour-mapped files are not read back
}

TEST_F(TgaFiles, AWrittenPictureReplacesTheOldFileWholeInsteadOfWritingIntoIt)
{
    const std::string path = PathOf("shot.tga");
    {
        // The inner block closes the stream, so the text is on disk before the link is made.
        std::ofstream existing(path, std::ios::binary);
        existing << "the old picture";
    }
    // A reader that still holds the old file (a second name for it) sees it unchanged.
    std::filesystem::create_hard_link(path, PathOf("reader.tga"));
    CFrame frame;
    frame.Create(16, 4, 24);
    FillPattern(&frame, 24);
    // Both names share one file, so writing into it would change what reader.tga shows. Putting a
    // new file under the name leaves the old contents to the link.
    ASSERT_TRUE(TgaWriteImage(&frame, path.c_str(), NoFlags));
    EXPECT_EQ(ReadFile(PathOf("reader.tga")), (Bytes{'t', 'h', 'e', ' ', 'o', 'l', 'd', ' ', 'p', 'i', 'c', 't', 'u', 'r', 'e'}));
    EXPECT_EQ(GetTgaPixelDepth(path.c_str()), 24u);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_folder), std::filesystem::directory_iterator()), 2)
        << "no temporary left behind";
}

TEST_F(TgaFiles, WritesOnlyWhatItCanAndProbesMissingFiles)
{
    const std::string path = PathOf("keep.tga");
    {
        std::ofstream existing(path, std::ios::binary);
        existing << "keep me";
    }
    CFrame sixteen;
    sixteen.Create(4, 4, 16);
    // The refusal has to come before the file is opened for writing, or the seven bytes already
    // there would be lost.
    EXPECT_FALSE(TgaWriteImage(&sixteen, path.c_str(), NoFlags));
    CFrame empty;
    EXPECT_FALSE(TgaWriteImage(&empty, path.c_str(), NoFlags));
    EXPECT_EQ(ReadFile(path).size(), 7u);  // the file was not touched

    EXPECT_FALSE(IsTgaCompressed(PathOf("missing.tga").c_str()));
    EXPECT_EQ(GetTgaPixelDepth(PathOf("missing.tga").c_str()), 0u);
    EXPECT_EQ(GetTgaPixelDepth(path.c_str()), 0u);  // too short for a header
}
