#pragma once
// A TrueType file made by the tests themselves, so that no system font is needed: glyphs are
// filled rectangles, 1000 font units to the em, ascender 800 and descender -200. At 10 points a
// hundred units are one pixel, so the test font's metrics are whole pixels: ascent 8, descent 2.
//
// The standard set (MakeTestFontGlyphs): every code from 32 to 126 and from 160 to 255 advances
// 10 pixels with a box from x 1 to 9 and from the baseline up 7 rows, except
//   ' '  no ink;               'i'  advance 4, box x 1..3;         'W'  advance 12, box x 0..12;
//   'a'..'z' (but 'g', 'i', 'f') boxes 5 rows high;                'g'  box reaching 2 rows below
//   the baseline;              'f'  advance 5 with a box 10 wide (overhang);
//   U+0300 advance 0, no ink;  U+263A advance 10 like the default;
//   U+2022 (bullet) advance 5, box x 1..4 from 2 to 5 rows above the baseline.

#include <cstdint>
#include <string>
#include <vector>

struct TestGlyph {
    std::uint32_t code;
    std::int32_t  advance;            // font units
    struct Box {
        std::int32_t left, bottom, right, top;  // font units, y up from the baseline
    };
    std::vector<Box> boxes;
};

std::vector<TestGlyph>   MakeTestFontGlyphs();
// The character map is a Windows Unicode one, or a Macintosh Roman one when unicodeMap is false.
std::vector<std::uint8_t> BuildTestFont(const std::vector<TestGlyph>& glyphs, bool unicodeMap = true);
// Writes the standard test font to the path (folders made as needed).
void WriteTestFont(const std::string& path);
