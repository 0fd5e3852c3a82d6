/*
 * Turns comma-separated text into a flat list of entries numbered by page and row. Load fetches
 * the bytes and hands them to Read, which cuts them into lines; SplitLine fills an entry from each
 * and Add numbers and stores it. The page count, row and heading carry over from line to line, so
 * Read resets them before it starts.
 */
#include "racing/vlgame/frontend/options/CreditsFile.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/dat/AssetManager.h"
#include "racing/zel/src/file/Stream.h"

namespace {

constexpr int kMaxFileBytes = 16 * 1024 * 1024;

// A decimal count: leading blanks, a sign, then digits up to the first other character; no
// digits give 0, and a count beyond 32 bits saturates.
std::int32_t ReadCount(const char* text)
{
    while (*text == ' ' || *text == '\t')
        ++text;
    const bool negative = *text == '-';
    if (*text == '-' || *text == '+')
        ++text;
    long long value = 0;
    // Holding the value at INT_MAX + 1 keeps a long run of digits from overflowing, and the extra
    // one lets "-2147483648" reach INT_MIN; without the sign the clamp gives 2147483647.
    for (; *text >= '0' && *text <= '9'; ++text)
        value = std::min<long long>(value * 10 + (*text - '0'), static_cast<long long>(INT_MAX) + 1);
    value = negative ? -value : value;
    return static_cast<std::int32_t>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

bool EndsLine(char c) { return c == '\n' || c == '\r' || c == 0; }

} // namespace

void vlCreditsFile::SplitLine(const char* line, vlCreditEntry& entry)
{
    char  count[vlCreditEntry::kFieldSize] = {};
    char* fields[] = {entry.heading, entry.main, count, entry.second, entry.third};
    for (char* field : fields)
        field[0] = 0;
    const char* c = line;
    for (char* field : fields) {
        bool quoted = false;
        int  length = 0;
        // Music,"Drums, bass",2 gives heading Music, main text Drums, bass and count 2, with the
        // last two fields left empty. Characters that do not fit are still consumed, so the next
        // field starts in the right place.
        for (; !EndsLine(*c) && (quoted || *c != ','); ++c) {
            if (*c == '"')
                quoted = !quoted;
            else if (length < kFieldChars)
                field[length++] = *c;
        }
        field[length] = 0;
        if (*c != ',')
            break;
        ++c;
    }
    entry.extraLines = ReadCount(count);
}

bool vlCreditsFile::Add(vlCreditEntry& entry)
{
    const std::size_t headingLength = std::strlen(entry.heading);
    // Only the entry's own heading length is compared, so an entry with an empty heading stays on
    // the current page, as does "Prog" under "Programmers".
    if (m_pageCount == 0 || m_row > kRowsPerPage || std::strncmp(entry.heading, m_heading, headingLength) != 0) {
        if (m_pageCount == kMaxPages) {
            coreErrorf("vlCreditsFile::Read - more than %d pages: the rest of the credits is left out", kMaxPages);
            return false;
        }
        ++m_pageCount;
        m_row = 1;
        std::memcpy(m_heading, entry.heading, sizeof m_heading);
        m_pageStarts.push_back(static_cast<int>(m_entries.size()));
    }
    entry.row = static_cast<std::uint8_t>(m_row);
    entry.page = static_cast<std::uint8_t>(m_pageCount);
    // A two-row entry at row 10 stays on its page and moves m_row to 12, so the next entry opens a
    // new page.
    m_row += entry.extraLines != 0 ? 2 : 1;
    m_entries.push_back(entry);
    return true;
}

bool vlCreditsFile::Read(const char* text, std::size_t size)
{
    m_entries.clear();
    m_pageStarts.clear();
    m_pageCount = 0;
    m_row = 1;
    m_heading[0] = 0;
    char        line[kLineBytes + 1];
    std::size_t at = 0;
    while (at < size) {
        // Up to and including the next line feed, at most kLineBytes bytes.
        int length = 0;
        while (at < size && length < kLineBytes) {
            const char c = text[at++];
            line[length++] = c;
            if (c == '\n')
                break;
        }
        line[length] = 0;
        vlCreditEntry entry;
        SplitLine(line, entry);
        if (!Add(entry))
            return false;
    }
    return true;
}

// A file that is missing or has a refused size clears the old entries and still returns true;
// false means too many pages.
bool vlCreditsFile::Load()
{
    datAssetManager* assets = datAssetManager::GetCurrent();
    StreamHolder     stream(assets ? assets->Open("tune", "credits", "csv") : nullptr);
    if (!stream) {
        coreWarningf("vlCreditsFile::Load - tune/credits.csv cannot be opened: no credits");
        return Read("", 0);
    }
    const int size = stream->Size();
    if (size < 0 || size > kMaxFileBytes) {
        coreErrorf("vlCreditsFile::Load - tune/credits.csv: %d bytes is not a credits file", size);
        return Read("", 0);
    }
    std::vector<char> text(static_cast<std::size_t>(size));
    const int         read = size > 0 ? stream->Read(text.data(), size) : 0;
    return Read(text.data(), read > 0 ? static_cast<std::size_t>(read) : 0);
}

int vlCreditsFile::FirstOfPage(int page) const
{
    return page >= 1 && page <= m_pageCount ? m_pageStarts[static_cast<std::size_t>(page - 1)] : -1;
}
