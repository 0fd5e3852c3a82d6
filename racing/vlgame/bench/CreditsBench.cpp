// The credits reader on the largest file it takes whole, against libcsv reading the same fields
// into the same entries. The reader keeps 255 pages of ten rows, so the file is 2,550 lines of
// the longest fields (63 characters; every third main line quoted around a comma): 0.66 MB,
// where a 1 MB file would be cut at its 255th page. Both sides fill a vector of the reader's
// entries, each field cut to 63 characters and the count read as a decimal number; the two
// alternate which goes first (PairTimer.h).

#include "bench/PairTimer.h"
#include "racing/vlgame/frontend/options/CreditsFile.h"

#include "bench/Hide.h"
#include <benchmark/benchmark.h>
#include <csv.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kLines = vlCreditsFile::kMaxPages * vlCreditsFile::kRowsPerPage;

std::string Field(char letter, int line)
{
    std::string text = std::to_string(line) + " ";
    text.resize(vlCreditsFile::kFieldChars, letter);
    return text;
}

std::string CreditsText()
{
    std::string text;
    const std::string heading(vlCreditsFile::kFieldChars, 'H');
    for (int line = 0; line < kLines; ++line) {
        const std::string main = Field('m', line);
        text.append(heading).append(",");
        if (line % 3 == 0)
            text.append("\"").append(main, 0, 30).append(",").append(main, 31).append("\"");
        else
            text.append(main);
        text.append(",0,").append(Field('s', line)).append(",").append(Field('t', line)).append("\n");
    }
    return text;
}

// libcsv's callbacks fill the entry under way and end it at each record.
struct CsvEntries {
    std::vector<vlCreditEntry> entries;
    vlCreditEntry              entry;
    int                        field = 0;
};

void CopyField(char (&out)[vlCreditEntry::kFieldSize], const void* text, std::size_t length)
{
    const std::size_t kept = std::min<std::size_t>(length, vlCreditsFile::kFieldChars);
    std::memcpy(out, text, kept);
    out[kept] = 0;
}

void OnField(void* text, std::size_t length, void* data)
{
    auto&       csv = *static_cast<CsvEntries*>(data);
    const char* chars = static_cast<const char*>(text);
    switch (csv.field++) {
    case 0: CopyField(csv.entry.heading, text, length); break;
    case 1: CopyField(csv.entry.main, text, length); break;
    case 2:
        csv.entry.extraLines = 0;
        for (std::size_t i = 0; i < length && chars[i] >= '0' && chars[i] <= '9'; ++i)
            csv.entry.extraLines = csv.entry.extraLines * 10 + (chars[i] - '0');
        break;
    case 3: CopyField(csv.entry.second, text, length); break;
    case 4: CopyField(csv.entry.third, text, length); break;
    default: break;
    }
}

void OnRecord(int, void* data)
{
    auto& csv = *static_cast<CsvEntries*>(data);
    csv.entries.push_back(csv.entry);
    csv.entry = vlCreditEntry{};
    csv.field = 0;
}

BENCH_OUT_OF_LINE void ReadWithLibcsv(const std::string& text, CsvEntries& csv)
{
    csv.entries.clear();
    csv_parser parser;
    csv_init(&parser, 0);
    csv_parse(&parser, text.data(), text.size(), OnField, OnRecord, &csv);
    csv_fini(&parser, OnField, OnRecord, &csv);
    csv_free(&parser);
}

void BM_CreditsRead(benchmark::State& state)
{
    std::string text = CreditsText();
    bench::Hide(text);
    vlCreditsFile ours;
    CsvEntries    reference;
    ComparePair(
        state, 1.0,
        [&] {
            bool read = ours.Read(text.data(), text.size());
            bench::Hide(read);
        },
        [&] { ReadWithLibcsv(text, reference); }, "libcsv");
    // Both read every line.
    if (ours.Entries().size() != std::size_t(kLines) || reference.entries.size() != std::size_t(kLines))
        state.SkipWithError("a side did not read every line");
    state.counters["bytes"] = double(text.size());
}
BENCHMARK(BM_CreditsRead)->Unit(benchmark::kMillisecond);

} // namespace
