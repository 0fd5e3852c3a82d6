/*
 * Turns the string file into an array of pairs sorted by key and rewrites the registered captions
 * from it. Load drives the path: Read gathers one key and one text at a time through the two line
 * helpers, Sort orders the pairs once, and TranslateCaptions then hands each registered caption to
 * Translate. Translate finds its pair by binary search, so the array must be in order before a
 * look-up.
 */
#include "rpg/core/text/LocalizedStrings.h"

#include "rpg/core/files/devices/FileStream.h"

#include <algorithm>

// The two colons have the same English text, so only the context note keeps their translations
// apart.
CLocalizedCaption g_HoursMinutesSeparator(":", "Hours:Minutes separator");
CLocalizedCaption g_MinutesSecondsSeparator(":", "Minutes:Seconds separator");
CLocalizedCaption g_DaysSuffix("d", "\"d\" is short for the days");
CLocalizedCaption g_MinutesSuffix("m", "suffix indicating minutes");
CLocalizedCaption g_SecondsSuffix("s", "suffix indicating seconds");

namespace {

constexpr const char* kKeyPrefix      = "ENGLISH: ";
constexpr int         kKeyPrefixSize  = 9;
constexpr int         kTextPrefixSize = 11;  // "LOCALIZED: ", skipped unchecked
constexpr const char* kEnd            = "[END]";
constexpr int         kEndSize        = 5;
constexpr int         kMaxLineLength  = 4095;

// The next line; false at the end of the file or at a line too long to be part of the table.
bool NextLine(CFileStream& stream, CStr& line)
{
    return stream.ReadLine(line) && line.GetLength() <= kMaxLineLength;
}

// Appends the lines that continue `piece` until one containing "[END]" has been appended;
// false when the file ends first. `first` is the line that began the piece.
bool GatherUntilEnd(CFileStream& stream, const CStr& first, CStr& piece)
{
    CStr line;
    // The opening line is searched whole, so an entry that fits on one line reads nothing further
    // from the stream.
    bool ended = first.Find(kEnd) >= 0;
    while (!ended) {
        if (!NextLine(stream, line)) return false;
        piece.AppendChar('\n');
        piece.Append(line);
        ended = line.Find(kEnd) >= 0;
    }
    return true;
}

}  // namespace

bool CLocalizedStringTable::Load(const char* path, int)
{
    m_path = path;
    CFileStream stream;
    if (!stream.Open(path, kOpenRead | kOpenIntoMemory) && !stream.Open(path, kOpenRead)) {
        // Until a file has been opened this changes nothing, since Translate returns while
        // m_hasStorage is false.
        TranslateCaptions();
        return false;
    }
    Read(stream);
    stream.Close();
    TranslateCaptions();
    return true;
}

void CLocalizedStringTable::Read(CFileStream& stream)
{
    m_pairs.clear();
    m_pairs.reserve(10);
    m_hasStorage = true;

    CStr line, key, text;
    while (NextLine(stream, line)) {
        if (line.CompareN(kKeyPrefix, kKeyPrefixSize) != 0) continue;
        key = line.MidFrom(kKeyPrefixSize);
        if (!GatherUntilEnd(stream, line, key)) break;
        // "[END]" goes only from the very end; a context after it stays part of the key.
        if (key.GetLength() >= kEndSize && key.MidFrom(key.GetLength() - kEndSize).Compare(kEnd) == 0)
            key = key.Mid(0, key.GetLength() - kEndSize);

        if (!NextLine(stream, line)) break;
        // The line after the key is taken as the text whatever it begins with; one shorter than 11
        // characters gives an empty piece.
        text = line.MidFrom(std::min(kTextPrefixSize, line.GetLength()));
        if (!GatherUntilEnd(stream, line, text)) break;
        if (const int end = text.Find(kEnd); end >= 0) text = text.Mid(0, end);
        Add(key, text, false);
    }
    // A break out of the loop arrives here too, so the entries completed before it stay usable.
    Sort();
}

void CLocalizedStringTable::Add(const CStr& key, const CStr& text, bool sort)
{
    // With sort false the new pair stands out of order, and Translate may miss it until the table
    // is next sorted.
    m_pairs.push_back(Pair{key, text});
    if (sort) Sort();
}

int CompareLocalizedStringPairs(const SLocalizedStringPair& a, const SLocalizedStringPair& b)
{
    return a.m_key.Compare(b.m_key);
}

void CLocalizedStringTable::Sort()
{
    std::stable_sort(m_pairs.begin(), m_pairs.end(),
                     [](const Pair& a, const Pair& b) { return CompareLocalizedStringPairs(a, b) < 0; });
}

void CLocalizedStringTable::Translate(CStr& string, const char* context, int) const
{
    if (string.IsEmpty() || !m_hasStorage) return;
    CStr key(string);
    // A context gives the key the form it has in the file: ":" with "Hours:Minutes separator"
    // becomes ":[END] (Hours:Minutes separator)". There is no second search without the context,
    // so a miss leaves the string as it was.
    if (context && *context) {
        key.Append(kEnd);
        key.Append(" (");
        key.Append(context);
        key.Append(")");
    }
    int low = 0;
    int high = GetCount() - 1;
    while (low <= high) {
        const int middle = (low + high) / 2;
        const int order = m_pairs[static_cast<std::size_t>(middle)].m_key.Compare(key);
        if (order == 0) {
            string = m_pairs[static_cast<std::size_t>(middle)].m_text;
            return;
        }
        if (order < 0) low = middle + 1;
        else high = middle - 1;
    }
}

void CLocalizedStringTable::TranslateCaptions() const
{
    for (int i = 0; i < GetLocalizedCaptionCount(); ++i) {
        const CLocalizedCaptionEntry& entry = GetLocalizedCaptionEntry(i);
        Translate(*entry.m_pCaption, entry.m_pszContext);
    }
}

CLocalizedStringTable& GetLocalizedStringTable()
{
    static CLocalizedStringTable table;
    return table;
}
