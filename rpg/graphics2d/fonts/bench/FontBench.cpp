// Speed of text: drawing a line of cached glyphs against FreeType-rendered glyphs blitted by SDL,
// a glyph cache hit against a miss, and wrapping a 1,000-character paragraph against a plain
// greedy line breaker. Ratio counters are the reference's time over ours (above 1.0 ours is
// faster); both sides take turns at running first (ReportSpeedRatio). The font is DejaVu Sans at
// 14 points (installed with the build dependencies), copied into a scratch data folder.

#include "bench/PairTimer.h"
#include "platform/win32/files/private/PrivateScratchFolder.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/graphics2d/bench/GraphicsBenchSupport.h"
#include "rpg/graphics2d/fonts/Font.h"
#include "rpg/graphics2d/fonts/FontFace.h"
#include "rpg/graphics2d/fonts/bench/FontBenchSupport.h"

#include <SDL.h>
#include "bench/Hide.h"
#include <benchmark/benchmark.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr float       PointSize  = 14.0f;
const char*           Line       = "The quick brown fox jumps over the lazy dog, 0123456789 ABCDEFGHIJKL";

// A scratch data folder of this process's own holding the font as Resources/!default.ttf,
// mounted as the file root once; removed when the program ends.
std::string DataFolder()
{
    static const PrivateScratchFolder folder("font-bench");
    static const std::string root = [] {
        const std::string path = folder.Path().string();
        MountBenchDataFolder(path);
        return path;
    }();
    return root;
}

std::unique_ptr<CFont> MakeFont()
{
    DataFolder();
    auto font = std::make_unique<CFont>();
    font->SetPointSize(PointSize);
    return font;
}

// The same glyphs as FreeType renders them, white with the coverage as alpha, in SDL surfaces
// that blend onto the target; placed by FreeType's own metrics.
struct SdlGlyphs {
    struct Glyph {
        SDL_Surface* surface = nullptr;
        int          left = 0, top = 0, advance = 0;
    };
    FT_Library         library = nullptr;
    FT_Face            face    = nullptr;
    std::vector<Glyph> glyphs  = std::vector<Glyph>(256);
    int                ascent  = 0;

    SdlGlyphs()
    {
        FT_Init_FreeType(&library);
        FT_New_Face(library, BenchSystemFont, 0, &face);
        FT_Set_Char_Size(face, static_cast<FT_F26Dot6>(PointSize * 64), static_cast<FT_F26Dot6>(PointSize * 64), 72, 72);
        ascent = static_cast<int>(face->size->metrics.ascender >> 6);
        for (const char* c = Line; *c; ++c) {
            Glyph& g = glyphs[static_cast<std::uint8_t>(*c)];
            if (g.advance != 0 || g.surface) continue;
            FT_Load_Char(face, static_cast<std::uint8_t>(*c), FT_LOAD_RENDER | FT_LOAD_NO_BITMAP);
            const FT_Bitmap& bitmap = face->glyph->bitmap;
            g.left    = face->glyph->bitmap_left;
            g.top     = face->glyph->bitmap_top;
            g.advance = static_cast<int>(face->glyph->advance.x >> 6);
            if (bitmap.width == 0 || bitmap.rows == 0) continue;
            g.surface = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(bitmap.width), static_cast<int>(bitmap.rows),
                                                       32, SDL_PIXELFORMAT_ARGB8888);
            for (unsigned y = 0; y < bitmap.rows; ++y) {
                auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(g.surface->pixels) + y * g.surface->pitch);
                for (unsigned x = 0; x < bitmap.width; ++x)
                    row[x] = std::uint32_t{bitmap.buffer[y * bitmap.pitch + x]} << 24 | 0xFFFFFF;
            }
            SDL_SetSurfaceBlendMode(g.surface, SDL_BLENDMODE_BLEND);
        }
    }
    ~SdlGlyphs()
    {
        for (Glyph& g : glyphs) SDL_FreeSurface(g.surface);
        FT_Done_Face(face);
        FT_Done_FreeType(library);
    }

    void Draw(SDL_Surface* target, const char* text, int x, int y) const
    {
        for (; *text; ++text) {
            const Glyph& g = glyphs[static_cast<std::uint8_t>(*text)];
            if (g.surface) {
                SDL_Rect place{x + g.left, y + ascent - g.top, g.surface->w, g.surface->h};
                SDL_BlitSurface(g.surface, nullptr, target, &place);
            }
            x += g.advance;
        }
    }
};

// sdl_time_over_ours: one 68-character line of cached glyphs drawn onto a 16-bit frame through
// "Transparent Mask", against SDL blending FreeType's renderings of the same glyphs onto an
// RGB565 surface over the same pixels. glyphs_per_second is our own rate.
void DrawTextAgainstSdlGlyphBlits(benchmark::State& state)
{
    auto   font = MakeFont();
    CFrame target;
    target.Create(800, 40, 16);
    const CStr line(Line);
    font->DrawText(&target, 0, 10, line, 0, 0);  // glyphs cached before timing, on both sides
    SdlGlyphs     reference;
    SDL_Surface*  surface = SurfaceOver(target, SDL_PIXELFORMAT_RGB565);
    const char*   text    = Line;
    const double  ours    = ReportSpeedRatio(
        state, "sdl_time_over_ours",
        [&] {
            HiddenPixels(target);
            benchmark::DoNotOptimize(line.GetCString());
            font->DrawText(&target, 0, 10, line, 0, 0);
            benchmark::ClobberMemory();
        },
        [&] {
            HiddenPixels(target);
            bench::Hide(text);
            reference.Draw(surface, text, 0, 10);
            benchmark::ClobberMemory();
        });
    const auto glyphs = static_cast<double>(line.GetLength());
    state.counters["glyphs_per_second"] = ours > 0 ? static_cast<double>(state.iterations()) * glyphs / ours : 0;
    SDL_FreeSurface(surface);
}
BENCHMARK(DrawTextAgainstSdlGlyphBlits);

// miss_time_over_hit: the 68 glyph look-ups of the line when cached, against the same look-ups
// on a font whose glyphs were just cleared (face reopened once, every glyph rendered, converted
// and run-length encoded again).
void GlyphCacheHitAgainstMiss(benchmark::State& state)
{
    auto hit  = MakeFont();
    auto miss = MakeFont();
    const CStr line(Line);
    auto lookUp = [&](CFont& font) {
        benchmark::DoNotOptimize(line.GetCString());
        for (int i = 0; i < line.GetLength(); ++i) benchmark::DoNotOptimize(font.GetGlyphFrame(line.GetAt(i)));
    };
    lookUp(*hit);
    ReportSpeedRatio(state, "miss_time_over_hit", [&] { lookUp(*hit); },
                     [&] {
                         miss->ClearGlyphs();
                         lookUp(*miss);
                     });
}
BENCHMARK(GlyphCacheHitAgainstMiss);

// A plain greedy line breaker over a table of the glyph widths: words and their blank go on the
// line while they fit, a word wider than a line is broken by characters.
[[gnu::noinline]] int GreedyLines(const char* text, int length, const std::int32_t* widths, std::int32_t width)
{
    int lines = 0, i = 0;
    while (i < length) {
        while (i < length && text[i] == ' ') ++i;
        if (i >= length) break;
        std::int32_t used = 0;
        int          end  = i, taken = i;
        while (end < length) {
            int          wordEnd = end;
            std::int32_t w       = 0;
            while (wordEnd < length && text[wordEnd] != ' ') w += widths[static_cast<std::uint8_t>(text[wordEnd++])];
            if (wordEnd < length) w += widths[static_cast<std::uint8_t>(' ')], ++wordEnd;
            if (used + w >= width) break;
            used += w;
            taken = end = wordEnd;
        }
        if (taken == i) {
            while (taken < length && used + widths[static_cast<std::uint8_t>(text[taken])] < width)
                used += widths[static_cast<std::uint8_t>(text[taken++])];
            if (taken == i) break;
        }
        i = taken;
        ++lines;
    }
    return lines;
}

// greedy_time_over_ours: laying out a 1,000-character paragraph 300 pixels wide (measured, not
// drawn, without the wrap cache) against the greedy breaker over a width table.
void WrapParagraphAgainstGreedyBreaker(benchmark::State& state)
{
    auto font = MakeFont();
    std::string paragraph;
    while (paragraph.size() < 1000) paragraph += "lorem ipsum dolor sit amet consectetur adipiscing elit ";
    paragraph.resize(1000);
    const CStr  text(paragraph.c_str());
    SWrapLayout layout;
    layout.width = 300;
    std::int32_t widths[256];
    for (int c = 0; c < 256; ++c) widths[c] = font->GetCharWidth(static_cast<std::uint32_t>(c));
    const char* raw = paragraph.c_str();
    const double ours = ReportSpeedRatio(
        state, "greedy_time_over_ours",
        [&] {
            std::uint32_t widest = 0;
            benchmark::DoNotOptimize(text.GetCString());
            benchmark::DoNotOptimize(font->MeasureWrappedParagraph(text, layout, &widest, nullptr));
        },
        [&] {
            bench::Hide(raw);
            benchmark::DoNotOptimize(GreedyLines(raw, 1000, widths, 300));
        });
    state.counters["paragraphs_per_second"] = ours > 0 ? static_cast<double>(state.iterations()) / ours : 0;
}
BENCHMARK(WrapParagraphAgainstGreedyBreaker);

}  // namespace
