// freetype_time_over_ours: the hover-text box of a hidden HUD wraps its text at 385 pixels
// (CFont::WrapText, as the button bar's overlay does on every draw) against the same greedy wrap
// over a table of advances kept from FreeType (the unhinted advance of DejaVu Sans at the same
// size for each of the 256 characters, asked for once before timing, as our font keeps its
// widths once loaded), both producing the text with its line feeds. Both sides take the text
// through a value hidden from the compiler; the pair timer alternates their order. lines_ours and
// lines_freetype are the two wraps' line counts, for a look at likeness.
#include "bench/Hide.h"
#include "bench/PairTimer.h"
#include "platform/win32/files/private/PrivateScratchFolder.h"
#include "rpg/core/text/Str.h"
#include "rpg/graphics2d/fonts/Font.h"
#include "rpg/graphics2d/fonts/bench/FontBenchSupport.h"

#include <benchmark/benchmark.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H

#include <algorithm>
#include <cstdint>
#include <string>

namespace {

constexpr float         kPointSize = 12.0f;
constexpr std::int32_t  kWrapWidth = 385;
constexpr const char*   kHoverText =
    "This is your currently equipped spell.  To equip a spell, click on a spell from within a skill branch, or "
    "left click on a spell you have previously placed in the quick slots to the left.  To cast the currently "
    "equipped spell, move the attack cursor over a target and click the right mouse button.";

// The advances of DejaVu Sans at the point size, as the game's font loads it (72 dots per inch),
// asked of FreeType once for every character and kept.
struct FreeTypeAdvances {
    FreeTypeAdvances()
    {
        FT_Library library = nullptr;
        FT_Face    face = nullptr;
        FT_Init_FreeType(&library);
        FT_New_Face(library, BenchSystemFont, 0, &face);
        const auto size = static_cast<FT_F26Dot6>(kPointSize * 64);
        FT_Set_Char_Size(face, size, size, 72, 72);
        for (unsigned c = 0; c < 256; ++c) {
            FT_Fixed advance = 0;
            FT_Get_Advance(face, FT_Get_Char_Index(face, c), FT_LOAD_NO_HINTING, &advance);
            advances[c] = static_cast<std::int32_t>((advance + 0x8000) >> 16);
        }
        FT_Done_Face(face);
        FT_Done_FreeType(library);
    }
    std::int32_t Advance(unsigned char c) const { return advances[c]; }

    std::int32_t advances[256] = {};
};

// Greedy wrap: words and the blanks after them go on a line while its width stays within the
// wrap width; a word wider than a line is broken by characters. Trailing blanks are dropped at
// a break, as WrapText drops them.
BENCH_OUT_OF_LINE std::string WrapWithFreeType(const FreeTypeAdvances& face, const char* text, std::int32_t width)
{
    std::string wrapped;
    const std::string source(text);
    std::size_t       start = 0;
    while (start < source.size()) {
        std::int32_t used = 0;
        std::size_t  end = start, taken = start;
        while (end < source.size()) {
            std::size_t  wordEnd = end;
            std::int32_t w = 0;
            while (wordEnd < source.size() && source[wordEnd] != ' ') w += face.Advance(static_cast<unsigned char>(source[wordEnd++]));
            while (wordEnd < source.size() && source[wordEnd] == ' ') w += face.Advance(' '), ++wordEnd;
            if (used + w > width && taken > start) break;
            used += w;
            taken = end = wordEnd;
            if (used > width) break;
        }
        std::size_t kept = taken;
        while (kept > start && source[kept - 1] == ' ') --kept;
        wrapped.append(source, start, kept - start);
        start = taken;
        if (start < source.size()) wrapped.push_back('\n');
    }
    return wrapped;
}

std::int64_t Lines(const char* text) { return 1 + std::count(text, text + std::char_traits<char>::length(text), '\n'); }

void HoverTextWrapAgainstFreeTypeAdvances(benchmark::State& state)
{
    static const PrivateScratchFolder folder("hover-wrap-bench");
    static const bool mounted = [] {
        MountBenchDataFolder(folder.Path().string());
        return true;
    }();
    (void)mounted;
    CFont font;
    font.SetPointSize(kPointSize);
    const CStr         text(kHoverText);
    const FreeTypeAdvances face;
    const char*        raw = kHoverText;
    CFont*             ours = &font;
    ReportSpeedRatio(
        state, "freetype_time_over_ours",
        [&] {
            bench::Hide(ours);
            benchmark::DoNotOptimize(text.GetCString());
            CStr wrapped = ours->WrapText(text, kWrapWidth);
            benchmark::DoNotOptimize(wrapped.GetCString());
        },
        [&] {
            bench::Hide(raw);
            std::string wrapped = WrapWithFreeType(face, raw, kWrapWidth);
            benchmark::DoNotOptimize(wrapped.data());
        });
    state.counters["lines_ours"] = static_cast<double>(Lines(font.WrapText(text, kWrapWidth).GetCString()));
    state.counters["lines_freetype"] = static_cast<double>(Lines(WrapWithFreeType(face, kHoverText, kWrapWidth).c_str()));
}
BENCHMARK(HoverTextWrapAgainstFreeTypeAdvances);

}  // namespace
