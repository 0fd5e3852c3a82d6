#pragma once
// vlCreditsFile: the credits text ("tune/credits.csv") read into entries grouped into pages.
//
// One entry a line, up to five comma-separated fields: the page's heading, the main line, the
// count of extra lines (a decimal number; no digits read as 0), the second and the third line.
// A double quote switches quoting on and off and is dropped, so a comma inside quotes is text.
// Lines are taken at most kLineBytes bytes at a time (the rest of a longer line is read as the
// next one) and each field keeps at most kFieldChars characters. A new page begins after ten
// rows, and where an entry's heading differs from the page's over the entry's heading's length;
// an entry with extra lines takes two rows.
//
// Bad input: the file is data, so it never ends the game: a text with more pages than the 8-bit
// page number holds keeps the first 255 pages and reports the rest as refused; an empty text
// gives no entries. Not thread-safe; the result owns its entries.

#include <cstddef>
#include <cstdint>
#include <vector>

struct vlCreditEntry {
    static constexpr int kFieldSize = 64;

    std::uint8_t row = 0;    // 1 to 10
    std::uint8_t page = 0;   // from 1
    char         main[kFieldSize] = {};
    char         heading[kFieldSize] = {};
    std::int32_t extraLines = 0;
    char         second[kFieldSize] = {};
    char         third[kFieldSize] = {};
};

class vlCreditsFile {
public:
    static constexpr int kLineBytes = 319;
    static constexpr int kFieldChars = vlCreditEntry::kFieldSize - 1;
    static constexpr int kRowsPerPage = 10;
    static constexpr int kMaxPages = 255;

    // Reads the whole text; false (with a report) when it held more pages than kMaxPages.
    bool Read(const char* text, std::size_t size);
    // Reads "tune/credits.csv" through the asset manager; a missing file gives no entries.
    bool Load();

    const std::vector<vlCreditEntry>& Entries() const { return m_entries; }
    int PageCount() const { return m_pageCount; }
    // The index of the first entry of `page` (1 to PageCount), or -1.
    int FirstOfPage(int page) const;

    // One line's fields into `entry` (row and page untouched).
    static void SplitLine(const char* line, vlCreditEntry& entry);

private:
    bool Add(vlCreditEntry& entry);

    std::vector<vlCreditEntry> m_entries;
    std::vector<int>           m_pageStarts;   // index of each page's first entry
    int                        m_pageCount = 0;
    int                        m_row = 1;
    char                       m_heading[vlCreditEntry::kFieldSize] = {};
};
