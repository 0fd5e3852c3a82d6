/*
 * Checks that BinkCopyToBuffer converts a decoded frame to each pixel format, clips it at the
 * buffer's edges and leaves the other bytes alone. The fixture writes a one-frame movie to a
 * temporary file, then opens and decodes it in SetUp, so each copy test starts from a frame that
 * is ready. Destination buffers start out filled with a marker byte, and after a copy the tests
 * look both at chosen pixels and at the bytes around the expected rectangle.
 */
#include "platform/bink/Bink.h"
#include "platform/bink/MovieWriter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// None of the movie's channel values equals this (red 0x80 to 0xB0, green 0x40 to 0x80, blue 0xC8,
// alpha 0xFF), so a stray 24-bit or 32-bit pixel shows up against it.
constexpr std::uint8_t kUntouched = 0xEE;

// A one-frame 4 x 3 movie whose pixel (x, y) is red 0x80 + 16x, green 0x40 + 32y, blue 0xC8.
std::string ColourMovie()
{
    binkMovieDesc movie;
    movie.frameCount = 1;
    movie.pixel = [](std::uint32_t, std::uint32_t x, std::uint32_t y) {
        return 0xFF000000u | (0x80 + 16 * x) << 16 | (0x40 + 32 * y) << 8 | 0xC8;
    };
    return binkMovieBytes(movie);
}

// A buffer of 5 x 4 pixels whose rows have one spare byte after the last whole pixel.
struct Buffer {
    // With 3 bytes a pixel the pitch is 16 and the buffer 64 bytes. The odd pitches catch a copy
    // that takes rows to be tightly packed or aligned.
    Buffer(std::uint32_t bytesPerPixel) : bytesPerPixel(bytesPerPixel), pitch(5 * bytesPerPixel + 1), bytes(pitch * 4, kUntouched) {}

    // Puts the bytes together lowest first, as they lie in memory: 0x19 then 0x82 reads as 0x8219.
    std::uint32_t Pixel(std::uint32_t x, std::uint32_t y) const
    {
        std::uint32_t value = 0;
        for (std::uint32_t i = 0; i < bytesPerPixel; ++i)
            value |= std::uint32_t(bytes[y * pitch + x * bytesPerPixel + i]) << 8 * i;
        return value;
    }
    // True when every byte outside the pixels [x0, x1] x [y0, y1] is untouched.
    bool UntouchedOutside(std::uint32_t x0, std::uint32_t y0, std::uint32_t x1, std::uint32_t y1) const
    {
        for (std::uint32_t i = 0; i < bytes.size(); ++i) {
            const std::uint32_t y = i / pitch, x = i % pitch / bytesPerPixel;
            // A row's spare byte would come out as x = 5; the first condition keeps it outside
            // whatever rectangle is asked for. A reversed rectangle such as (1, 1, 0, 0) holds no
            // pixel, so then the whole buffer must be untouched.
            const bool inside = i % pitch < 5 * bytesPerPixel && x >= x0 && x <= x1 && y >= y0 && y <= y1;
            if (!inside && bytes[i] != kUntouched)
                return false;
        }
        return true;
    }

    // The order matters: members are initialised as declared, and the size of bytes is computed
    // from pitch.
    std::uint32_t             bytesPerPixel;
    std::uint32_t             pitch;
    std::vector<std::uint8_t> bytes;
};

class BinkCopyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test programs that run at the same time from sharing a file.
        path = std::filesystem::temp_directory_path() / ("bink_copy_" + std::to_string(::getpid()) + ".bik");
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before BinkOpen reads it.
        std::ofstream(path, std::ios::binary) << ColourMovie();
        bink = BinkOpen(path.c_str(), 0);
        ASSERT_NE(bink, nullptr);
        ASSERT_EQ(BinkDoFrame(bink), 0);
    }
    void TearDown() override
    {
        BinkClose(bink);
        std::filesystem::remove(path);
    }

    // Sets the top four bits beside the type, so these copies succeed only if the format is picked
    // from the lower bits.
    int Copy(Buffer& buffer, std::uint32_t x, std::uint32_t y, std::uint32_t type)
    {
        return BinkCopyToBuffer(bink, buffer.bytes.data(), static_cast<std::int32_t>(buffer.pitch), 4, x, y,
                                type | 0xF0000000u);
    }

    std::filesystem::path path;
    BINK*                 bink = nullptr;
};

}  // namespace

TEST(BinkSurfaceTypeTest, DepthAndGreenMaskPickTheType)
{
    struct Case {
        std::uint32_t bitsPerPixel, greenMask, type;
    } const cases[] = {
        {32, 0xFF00, BINKSURFACE32}, {24, 0xFF00, BINKSURFACE24},  {16, 0x7E0, BINKSURFACE565},
        {16, 0x3E0, BINKSURFACE555}, {16, 0xF0, BINKSURFACENONE}, {8, 0, BINKSURFACENONE},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BinkSurfaceType(c.bitsPerPixel, c.greenMask), c.type) << c.bitsPerPixel << " " << c.greenMask;
}

TEST_F(BinkCopyTest, ConvertsTheFrameToEachTypeAndClipsItToTheBuffer)
{
    // Movie pixels (0, 0) = 0x8040C8, (2, 1) = 0xA060C8 and (3, 2) = 0xB080C8 in each format.
    struct Case {
        // The 16-bit values keep each channel's top bits. For 0x8040C8 in 565: 0x80 >> 3 = 16,
        // 0x40 >> 2 = 16 and 0xC8 >> 3 = 25 give 0x8000 + 0x200 + 0x19 = 0x8219; in 555 green is
        // 0x40 >> 3 = 8, which gives 0x4119.
        std::uint32_t type, bytesPerPixel, topLeft, middle, bottomRight;
    } const cases[] = {
        {BINKSURFACE32, 4, 0xFF8040C8, 0xFFA060C8, 0xFFB080C8},
        {BINKSURFACE24, 3, 0x8040C8, 0xA060C8, 0xB080C8},
        {BINKSURFACE565, 2, 0x8219, 0xA319, 0xB419},
        {BINKSURFACE555, 2, 0x4119, 0x5199, 0x5A19},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        Buffer whole(c.bytesPerPixel);
        ASSERT_EQ(Copy(whole, 0, 0, c.type), 0);
        EXPECT_EQ(whole.Pixel(0, 0), c.topLeft);
        EXPECT_EQ(whole.Pixel(2, 1), c.middle);
        EXPECT_EQ(whole.Pixel(3, 2), c.bottomRight);
        EXPECT_TRUE(whole.UntouchedOutside(0, 0, 3, 2));

        // At (2, 2) only the movie's 3 x 2 top-left corner fits.
        Buffer clipped(c.bytesPerPixel);
        ASSERT_EQ(Copy(clipped, 2, 2, c.type), 0);
        EXPECT_EQ(clipped.Pixel(2, 2), c.topLeft);
        EXPECT_EQ(clipped.Pixel(4, 3), c.middle);
        EXPECT_TRUE(clipped.UntouchedOutside(2, 2, 4, 3));

        Buffer outside(c.bytesPerPixel);
        // Column 5 and row 4 are the first ones past the 5 x 4 buffer. A copy with nothing left to
        // draw must report failure.
        EXPECT_NE(Copy(outside, 5, 0, c.type), 0);
        EXPECT_NE(Copy(outside, 0, 4, c.type), 0);
        EXPECT_TRUE(outside.UntouchedOutside(1, 1, 0, 0));
    }
}

TEST_F(BinkCopyTest, UnknownTypeOrTooNarrowBufferGetsNothing)
{
    Buffer buffer(4);
    EXPECT_NE(Copy(buffer, 0, 0, BINKSURFACENONE), 0);
    // A pitch of 3 bytes cannot hold even one 4-byte pixel.
    EXPECT_NE(BinkCopyToBuffer(bink, buffer.bytes.data(), 3, 4, 0, 0, BINKSURFACE32), 0);
    EXPECT_TRUE(buffer.UntouchedOutside(1, 1, 0, 0));
}

TEST_F(BinkCopyTest, NegativePitchFillsABottomUpBufferWithinIt)
{
    // 24-bit pixels into a bottom-up buffer: the movie's top row lands in the last row in memory.
    Buffer buffer(3);
    // The pointer is still the start of the block, not its last row. Movie row y goes to memory
    // row 3 - y, so the three rows fill memory rows 3 to 1 and row 0 stays untouched.
    ASSERT_EQ(BinkCopyToBuffer(bink, buffer.bytes.data(), -static_cast<std::int32_t>(buffer.pitch), 4, 0, 0,
                               BINKSURFACE24),
              0);
    EXPECT_EQ(buffer.Pixel(0, 3), 0x8040C8u);
    EXPECT_EQ(buffer.Pixel(3, 1), 0xB080C8u);
    EXPECT_TRUE(buffer.UntouchedOutside(0, 1, 3, 3));

    // Placed at (1, 2): only the movie's top two rows fit, in memory rows 1 and 0.
    Buffer placed(3);
    ASSERT_EQ(BinkCopyToBuffer(bink, placed.bytes.data(), -static_cast<std::int32_t>(placed.pitch), 4, 1, 2,
                               BINKSURFACE24),
              0);
    EXPECT_EQ(placed.Pixel(1, 1), 0x8040C8u);
    // Movie pixel (3, 1) moves to column 1 + 3 = 4 and to memory row 3 - (2 + 1) = 0. Movie row 2
    // would fall before the start of the block and must be dropped.
    EXPECT_EQ(placed.Pixel(4, 0), 0xB060C8u);
    EXPECT_TRUE(placed.UntouchedOutside(1, 0, 4, 1));
}
