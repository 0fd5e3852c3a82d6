/*
 * Prepares the global state a font test needs, restores it afterwards, and reduces drawn pixels to
 * a box that tests can compare. SetUp runs the base fixture first and TearDown runs it last, so
 * the data folder outlives the font file list's use of it. Frames from MakeTarget have the same
 * 16-bit depth that SetUp gives the screen.
 */
#include "rpg/graphics2d/fonts/tests/FontTestSupport.h"

#include "rpg/core/text/StringList.h"
#include "rpg/graphics2d/fonts/FontFace.h"
#include "rpg/graphics2d/fonts/tests/TestFontFile.h"

#include <algorithm>
#include <ostream>

void FontTest::SetUp()
{
    DataFolderTest::SetUp();
    WriteTestFont("Data/Resources/!default.ttf");
    GetFontFileList()->UnloadAll();
    GetFontFileList()->AddItem("!default.ttf");
    // The screen depth outlives the test, so the old value is kept for TearDown.
    m_savedDepth = GetScreenBitsPerPixel();
    SetScreenBitsPerPixel(16);
}

void FontTest::TearDown()
{
    SetScreenBitsPerPixel(m_savedDepth);
    GetFontFileList()->UnloadAll();
    DataFolderTest::TearDown();
}

std::unique_ptr<CFont> FontTest::MakeFont(float pointSize)
{
    auto font = std::make_unique<CFont>();
    font->SetPointSize(pointSize);
    return font;
}

std::unique_ptr<CFrame> FontTest::MakeTarget(std::uint32_t width, std::uint32_t height)
{
    auto frame = std::make_unique<CFrame>();
    frame->Create(width, height, 16);
    return frame;
}

Ink FontTest::InkOfRows(const CFrame& frame, std::int32_t top, std::int32_t bottom)
{
    // These extremes lose to the first pixel found, which sets all four sides: a lone pixel at (5,
    // 3) gives (5, 3) - (6, 4). With no pixel they must not be returned.
    Ink  ink{1 << 30, 1 << 30, -1, -1};
    bool any = false;
    for (std::int32_t y = std::max(top, 0); y < std::min(bottom, static_cast<std::int32_t>(frame.GetHeight())); ++y)
        for (std::int32_t x = 0; x < static_cast<std::int32_t>(frame.GetWidth()); ++x) {
            if (frame.GetPixel(x, y) == 0) continue;
            any        = true;
            ink.left   = std::min(ink.left, x);
            ink.top    = std::min(ink.top, y);
            ink.right  = std::max(ink.right, x + 1);
            ink.bottom = std::max(ink.bottom, y + 1);
        }
    return any ? ink : Ink{};
}

Ink FontTest::InkOf(const CFrame& frame) { return InkOfRows(frame, 0, static_cast<std::int32_t>(frame.GetHeight())); }

std::ostream& operator<<(std::ostream& out, const Ink& ink)
{
    return out << "(" << ink.left << ", " << ink.top << ") - (" << ink.right << ", " << ink.bottom << ")";
}
