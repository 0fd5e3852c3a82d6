// Tokenizing and parsing a 5 MB tune file in memory, against a plain whitespace scanner that
// only splits the same bytes into words.

#include "racing/zel/src/file/Stream.h"
#include "racing/zel/src/math/Vector.h"
#include "racing/zel/src/parse/AsciiTokenizer.h"
#include "racing/zel/src/parse/Parser.h"

#include "platform/win32/system/output/Console.h"

#include "bench/Hide.h"
#include <benchmark/benchmark.h>

#include <cctype>
#include <string>

namespace {

// The text is built on the first call and kept, so both benchmarks run over the same bytes and
// neither builds them inside its timed loop.
const std::string& TuneText()
{
    static const std::string text = [] {
        std::string t = "car {\n";
        int i = 0;
        // The size is checked once per group of four lines, so the text passes 5 MiB (5,242,880
        // bytes) by less than one group plus the closing brace.
        while (t.size() < (5u << 20)) {
            t += "  gears " + std::to_string(i % 7) + "\n";
            t += "  ratios 3.5 2.25 1.125 ; a comment\n";
            t += "  centre 0.5\t1.25\t-2.0\n";
            t += "  label \"sport line\"\n";
            ++i;
        }
        return t + "}\n";
    }();
    return text;
}

void ParseTuneFile(benchmark::State& state)
{
    // A copy of its own, because OpenMemory takes a writable block and the shared text is const.
    std::string bytes = TuneText();
    int gears = 0;
    float ratios[3];
    Vector3 centre;
    char label[32];
    datParser parser("car");
    parser.AddField(parInt, "gears", &gears);
    parser.AddField(parFloat, "ratios", ratios, 3);
    parser.AddField(parVector3, "centre", &centre);
    parser.AddField(parString, "label", label)->capacity = sizeof label;
    for (auto _ : state) {
        // A new stream per pass starts again at the first byte, while the fields stay registered
        // from before the loop. The names repeat, so each group overwrites the values of the one
        // before.
        Stream* stream = Stream::OpenMemory(bytes.data(), static_cast<int>(bytes.size()), false);
        datAsciiTokenizer tokenizer("bench", stream);
        char className[64];
        // Read starts at the opening brace, so the class name "car" has to be taken first.
        tokenizer.GetToken(className, sizeof className);
        parser.Read(tokenizer);
        stream->Close();
        bench::Hide(gears);
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(ParseTuneFile)->Unit(benchmark::kMillisecond);

void WhitespaceScanner(benchmark::State& state)
{
    const std::string& bytes = TuneText();
    for (auto _ : state) {
        std::size_t words = 0;
        bool inWord = false;
        for (char c : bytes) {
            const bool blank = std::isspace(static_cast<unsigned char>(c)) != 0;
            // Counts only the step from blank to non-blank: "a  b" gives 2.
            words += !blank && !inWord;
            inWord = !blank;
        }
        bench::Hide(words);
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(WhitespaceScanner)->Unit(benchmark::kMillisecond);

} // namespace
