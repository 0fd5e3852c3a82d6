#pragma once
// The fixture of the font tests: a data folder holding the test font as "Resources/!default.ttf"
// (the font file list holds just that name), a 16-bit screen, and helpers that find where text
// was drawn in a frame.

#include "rpg/core/tests/DataFolderTest.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/graphics2d/fonts/Font.h"

#include <cstdint>
#include <memory>
#include <ostream>

// Bounds of drawn pixels, right and bottom exclusive.
struct Ink {
    std::int32_t left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const Ink&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Ink& ink);

class FontTest : public DataFolderTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A font of the test font at the size (glyph metrics: see TestFontFile.h).
    static std::unique_ptr<CFont> MakeFont(float pointSize = 10.0f);
    // A cleared 16-bit frame.
    static std::unique_ptr<CFrame> MakeTarget(std::uint32_t width = 200, std::uint32_t height = 60);

    // The bounds of the non-zero pixels of a 16-bit frame; all 0 when nothing is set.
    static Ink InkOf(const CFrame& frame);
    // The same within the rows [top, bottom).
    static Ink InkOfRows(const CFrame& frame, std::int32_t top, std::int32_t bottom);

private:
    std::uint32_t m_savedDepth = 8;
};
