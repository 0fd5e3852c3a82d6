// Laying out long strings in measure mode, and string-table look-ups against std::unordered_map.

#include "bench/Hide.h"
#include <benchmark/benchmark.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/file/Stream.h"
#include "racing/zel/src/text/StringTable.h"
#include "racing/zel/src/text/tests/TextTestSupport.h"

namespace {

// Built once, on the first call, and shared by the benchmarks: the lambda writes 94 glyphs, codes
// 33 to 126, on a single page to benchfont.fonttex and loads the file back. The blank has no glyph
// of its own.
txtFontTex* BenchFont() {
    static txtFontTex* font = [] {
        std::vector<TestGlyph> glyphs;
        for (std::uint32_t c = 33; c < 127; ++c)
            glyphs.push_back({c, 0, 0, 8, 12, 0, 0});
        FontFile(1.02f, 16, 1, 6, glyphs, {static_cast<std::uint32_t>(glyphs.size())}).Save("benchfont.fonttex");
        return txtGetFontTex("benchfont", false);
    }();
    return font;
}

std::vector<std::uint16_t> LongText() {
    std::vector<std::uint16_t> text;
    const std::string words = "the quick brown fox jumps over the lazy dog ";
    while (text.size() < 1000)
        for (char c : words)
            text.push_back(static_cast<unsigned char>(c));
    // The sentence has 44 characters, so the loop stops after 23 rounds with 1012 units. Cutting
    // to 1000 makes the text match the item count that the benchmarks report; the terminator comes
    // on top.
    text.resize(1000);
    text.push_back(0);
    return text;
}

void BM_MeasureLine(benchmark::State& state) {
    txtFontTex* font = BenchFont();
    const auto text = LongText();
    for (auto _ : state) {
        std::int32_t w, h;
        font->GetTextSize(&w, &h, text.data(), 1.0f, 1.0f, nullptr);
        bench::Hide(w);
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_MeasureLine);

void BM_MeasureWrapped(benchmark::State& state) {
    txtFontTex* font = BenchFont();
    const auto text = LongText();
    txtDrawParams params;
    params.flags = txtDrawParams::kWordWrap;
    params.clipRight = 2000;  // about 30 lines
    for (auto _ : state) {
        std::int32_t w, h;
        font->GetTextSize(&w, &h, text.data(), 1.0f, 1.0f, &params);
        bench::Hide(h);
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_MeasureWrapped);

std::vector<std::string> Keys() {
    std::vector<std::string> keys;
    for (int i = 0; i < 2000; ++i)
        keys.push_back("HUD_KEY_" + std::to_string(i));
    return keys;
}

void BM_StringTableGet(benchmark::State& state) {
    coreSetOutputMask(0);
    // Called for its side effect: the font must exist on disk before the table looks it up by the
    // name set below.
    BenchFont();
    const auto keys = Keys();
    STRINGTABLE.Unload();
    STRINGTABLE.Init();
    txtMissingStringMode = 0;
    txtTemporaryFontName = "benchfont";
    // The table starts empty, so this first pass makes a temporary entry for each of the 2000
    // keys. The timed loop then finds existing entries and does not measure their creation.
    for (const std::string& k : keys)
        STRINGTABLE.Get(k.c_str());  // temporary entries fill the table
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(STRINGTABLE.Get(keys[i++ % keys.size()].c_str()));
    }
    STRINGTABLE.Unload();
}
BENCHMARK(BM_StringTableGet);

// The baseline for BM_StringTableGet, with the same keys in the same order. Its find takes a
// std::string, so the time includes building one from the C string on each look-up.
void BM_UnorderedMapGet(benchmark::State& state) {
    const auto keys = Keys();
    std::unordered_map<std::string, int> map;
    for (std::size_t k = 0; k < keys.size(); ++k)
        map.emplace(keys[k], static_cast<int>(k));
    std::size_t i = 0;
    for (auto _ : state) {
        // Keys arrive as C strings, as the game passes them.
        benchmark::DoNotOptimize(map.find(keys[i++ % keys.size()].c_str()));
    }
}
BENCHMARK(BM_UnorderedMapGet);

} // namespace
