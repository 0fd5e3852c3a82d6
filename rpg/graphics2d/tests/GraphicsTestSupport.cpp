/*
 * Builds the known palettes, frames and run-length streams that the graphics tests draw with, and
 * turns results into bytes or text that are easy to compare. Blit scale tables are built once for
 * the whole run, while the screen palette and its derived tables are filled by ScopedScreenPalette
 * and emptied when it is destroyed. Pixel helpers work in storage coordinates, ignore the frame's
 * offset and check no ranges, so callers must pass positions inside an allocated frame.
 */
#include "GraphicsTestSupport.h"

#include "rpg/core/arrays/RowOffsetTable.h"
#include "rpg/graphics2d/blits/BlitTables.h"
#include "rpg/graphics2d/palettes/ScreenPalette.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// The shared tables are built once, as start-up does before anything is drawn.
class GraphicsEnvironment : public ::testing::Environment {
public:
    void SetUp() override { BuildBlitScaleTables(); }
};

// The initializer registers the environment before main runs, so SetUp comes before the first
// test. GoogleTest owns the object and deletes it; the variable exists only to make the call
// happen.
[[maybe_unused]] ::testing::Environment* const environment =
    ::testing::AddGlobalTestEnvironment(new GraphicsEnvironment);

}  // namespace

void MakeTestPalette(CPalette* palette)
{
    palette->SetFormat(1);
    // Red equals the index, so a colour read back tells which entry it came from: entry 100 is
    // (100, 155, 188), as 700 & 255 = 188.
    for (std::uint32_t i = 0; i < 256; ++i)
        palette->SetEntry(i, static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i),
                          static_cast<std::uint8_t>((i * 7) & 255));
    // The loop gave entry 0 the colour (0, 255, 0); black has to be written after it.
    palette->SetEntry(0, 0, 0, 0);
}

ScopedScreenPalette::ScopedScreenPalette(bool withMixTables)
{
    CPalette palette;
    MakeTestPalette(&palette);
    Install(palette, withMixTables);
}

ScopedScreenPalette::ScopedScreenPalette(const CPalette& palette, bool withMixTables)
{
    Install(palette, withMixTables);
}

void ScopedScreenPalette::Install(const CPalette& palette, bool withMixTables)
{
    // The palette must be copied first, because the tables below are built from the screen palette
    // and not from the argument.
    CPalette* screen = GetScreenPalette();
    screen->CopyFrom(palette);
    BuildPalettePixelTables(*screen);
    ScreenInverseColorTable.BuildInverseTable(*screen, 5, 1, 256);
    ScreenInverseColorTable16.BuildInverseTable(*screen, 7, 1, 256);
    BuildPaletteIndexTables(*screen);
    if (withMixTables) {
        Blend20Table.BuildBlendTable(*screen, 0.2f);
        Blend40Table.BuildBlendTable(*screen, 0.4f);
    }
}

ScopedScreenPalette::~ScopedScreenPalette()
{
    // The tables are emptied, not set back to an earlier palette, so two of these objects must not
    // overlap: the inner one would clear what the outer one still needs. The mix tables are reset
    // even if they were not built.
    for (CPalette* table : {GetScreenPalette(), &ScreenInverseColorTable, &ScreenInverseColorTable16, &Blend20Table,
                            &Blend40Table})
        table->SetFormat(0);
}

void FillPattern(CFrame* frame, std::uint32_t seed)
{
    const std::size_t size = std::size_t{frame->GetPitch()} * frame->GetHeight() * frame->GetBytesPerPixel();
    std::uint32_t     v    = seed * 2654435761u + 1;
    // The sum wraps at 32 bits by design. The top byte is used because the low bits of such a
    // generator repeat after a few steps. Seed 0 starts at 1, moves to 1015568748 and yields 60 as
    // its first byte. Equal seeds give equal bytes whatever the frame's shape.
    for (std::size_t i = 0; i < size; ++i) {
        v                     = v * 1664525u + 1013904223u;
        frame->GetPixels()[i] = static_cast<std::uint8_t>(v >> 24);
    }
}

std::vector<std::uint8_t> PixelBytes(const CFrame& frame, std::uint32_t x, std::uint32_t y)
{
    const std::uint32_t bytes = frame.GetBytesPerPixel();
    // Row offsets count pixels, so x is added before the multiplication: pixel (1, 1) of a 24-bit
    // frame 5 wide starts at byte (5 + 1) * 3 = 18.
    const std::uint8_t* p     = frame.GetPixels() + (std::size_t{frame.GetRowOffsets()[y]} + x) * bytes;
    return {p, p + bytes};
}

void PutPixel32(CFrame* frame, std::uint32_t x, std::uint32_t y, std::uint8_t blue, std::uint8_t green,
                std::uint8_t red, std::uint8_t alpha)
{
    std::uint8_t* p = frame->GetPixels() + (std::size_t{frame->GetRowOffsets()[y]} + x) * 4;
    p[0] = blue;
    p[1] = green;
    p[2] = red;
    p[3] = alpha;
}

void MakeDiscImage(CFrame* frame)
{
    frame->Create(40, 30, 32);
    // The border is never written and relies on Create giving zeroed storage, so pass a new frame.
    for (std::uint32_t y = 5; y < 25; ++y)
        for (std::uint32_t x = 5; x < 35; ++x) {
            const double d     = std::hypot(x - 20.0, y - 15.0);
            // Alpha falls by 60 per pixel of distance beyond 6. At (28, 15) the distance is 8 and
            // alpha 255 - 120 = 135, which gives blue 135 * 28 / 40 = 94 and green and red 67. No
            // colour exceeds alpha, as premultiplied pixels require.
            const auto   alpha = static_cast<std::uint8_t>(d < 6 ? 255 : d < 10 ? 255 - (d - 6) * 60 : 0);
            PutPixel32(frame, x, y, static_cast<std::uint8_t>(alpha * x / 40), static_cast<std::uint8_t>(alpha * y / 30),
                       static_cast<std::uint8_t>(alpha / 2), alpha);
        }
}

bool ApplyToWholeFrame(const CFrameFilter& step, CFrame* frame)
{
    const RECT context = {0, 0, static_cast<LONG>(frame->GetWidth()), static_cast<LONG>(frame->GetHeight())};
    return step.Apply(frame, &context);
}

void MakeRow(CFrame* frame, std::uint32_t bitsPerPixel, const std::vector<std::uint8_t>& bytes)
{
    // Six bytes at 16 bits make 3 pixels. The bytes must fill whole pixels, since the width is
    // rounded down but every byte is copied.
    frame->Create(static_cast<std::uint32_t>(bytes.size() * 8 / bitsPerPixel), 1, bitsPerPixel);
    std::memcpy(frame->GetPixels(), bytes.data(), bytes.size());
}

std::string Picture(const CFrame& frame)
{
    std::string text;
    for (std::uint32_t y = 0; y < frame.GetHeight(); ++y) {
        // One byte is read per pixel, so other depths would give a wrong picture.
        for (std::uint32_t x = 0; x < frame.GetWidth(); ++x)
            text += frame.GetPixels()[frame.GetRowOffsets()[y] + x] != 0 ? '#' : '.';
        text += '\n';
    }
    return text;
}

std::vector<std::uint8_t> FrameBytes(const CFrame& frame)
{
    const std::size_t size = std::size_t{frame.GetPitch()} * frame.GetHeight() * frame.GetBytesPerPixel();
    return {frame.GetPixels(), frame.GetPixels() + size};
}

std::vector<std::uint16_t> Pixels16(const CFrame& frame)
{
    const std::vector<std::uint8_t> bytes = FrameBytes(frame);
    std::vector<std::uint16_t>      pixels(bytes.size() / 2);
    // Copying the bytes avoids reading 16-bit values through a byte pointer, which may be
    // misaligned.
    std::memcpy(pixels.data(), bytes.data(), bytes.size());
    return pixels;
}

void BlitWhole(CFrame* dest, const CFrame& source, CBlitType* type)
{
    const RECT rect{0, 0, static_cast<LONG>(source.GetWidth()), static_cast<LONG>(source.GetHeight())};
    dest->BlitPixels(&source, &rect, &rect, type);
}

RunLengthStream TakeStream(std::vector<std::uint8_t> block, const std::vector<std::uint32_t>& rows)
{
    const auto size = static_cast<std::uint32_t>(block.size());
    // The block needs at least four bytes for this size. It is passed by value, so the caller's
    // data stays unchanged.
    std::memcpy(block.data(), &size, 4);
    RunLengthStream stream;
    // The memory comes from malloc because the stream is handed to a frame; until then the caller
    // owns it.
    stream.m_pBlock = static_cast<std::uint8_t*>(std::malloc(size));
    std::memcpy(stream.m_pBlock, block.data(), size);
    stream.m_pRows = MakeRowOffsetTable(0, static_cast<std::uint32_t>(rows.size()));
    std::copy(rows.begin(), rows.end(), stream.m_pRows);
    return stream;
}

SpanFunction RegisteredRoutine(CBlitType& type, std::uint32_t sourceBits, std::uint32_t sourceEncoding,
                               std::uint32_t destBits)
{
    CFrame source, dest;
    source.Create(2, 1, sourceBits);
    if (sourceEncoding != 0)
        source.TakeRunLengthStream(TakeStream({0, 0, 0, 0, 0x82}, {4}), sourceEncoding);
    dest.Create(2, 1, destBits);
    return type.FindSpanFunction(&source, &dest);
}

void ExpectRegisteredRoutines(CBlitType& type, std::initializer_list<RoutineCase> cases, bool mmx)
{
    for (const RoutineCase& c : cases) {
        // EXPECT lets the loop go on after a mismatch, so one run lists all wrong cases. The mmx
        // argument only labels the message; the caller must have set the processor's answer
        // itself.
        EXPECT_EQ(RegisteredRoutine(type, c.sourceBits, c.sourceEncoding, c.destBits), c.expected)
            << c.sourceBits << "/" << c.sourceEncoding << " to " << c.destBits << ", mmx " << mmx;
    }
}
