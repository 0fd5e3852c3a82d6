#pragma once
// CLocalizedStringTable
//
// The program-wide table of (English key, translated text) pairs, loaded from "Local.txt" at
// start-up and kept sorted by key (case-sensitive). Loading translates every registered caption;
// Translate looks a single string up on request.
//
// File format: a line beginning "ENGLISH: " starts an entry; its key is the rest of the line,
// continued over the following lines (joined with line feeds) until a line containing "[END]".
// The next line is the text: its first 11 characters ("LOCALIZED: ") are skipped, and it
// continues the same way. The key loses "[END]" only where it stands at its very end, so
// "ENGLISH: :[END] (Hours:Minutes separator)" is the key of ":" in that context; the text is cut
// at its first "[END]". Other lines are skipped. Reading stops at a line longer than 4095
// characters; an entry that the file ends inside is dropped.
//
// Contract: duplicate keys are kept (a look-up finds one of them); a missing file is silent and
// leaves every text in English. Main thread only.

#include "rpg/core/text/LocalizedCaption.h"
#include "rpg/core/text/Str.h"

#include <cstddef>
#include <vector>

class CFileStream;

// One entry of the table: the English key and its translated text.
struct SLocalizedStringPair {
    CStr m_key;
    CStr m_text;
};

// The table's order: the keys compared case-sensitively by unsigned character value, a key that
// is a prefix of another (the empty key included) first. Negative, 0 or positive.
int CompareLocalizedStringPairs(const SLocalizedStringPair& a, const SLocalizedStringPair& b);

class CLocalizedStringTable {
public:
    // Reads the file (as a whole into memory when it can), sorts, and translates every registered
    // caption. False when the file cannot be opened; the captions are then translated by the
    // table as it was.
    bool Load(const char* path, int unused = 0);
    // Reads entries from an open stream into the table (replacing what it held) and sorts them.
    void Read(CFileStream& stream);

    void Add(const CStr& key, const CStr& text, bool sort);
    // Replaces the string by the translation of its text (in the context, when one is given).
    void Translate(CStr& string, const char* context, int unused = 0) const;

    int         GetCount() const    { return static_cast<int>(m_pairs.size()); }
    const CStr& GetKey(int i) const { return m_pairs[static_cast<std::size_t>(i)].m_key; }
    const CStr& GetText(int i) const { return m_pairs[static_cast<std::size_t>(i)].m_text; }

private:
    using Pair = SLocalizedStringPair;

    void Sort();
    void TranslateCaptions() const;

    CStr              m_path;
    std::vector<Pair> m_pairs;
    bool              m_hasStorage = false;  // set by the first load that opened a file
};

CLocalizedStringTable& GetLocalizedStringTable();

// The captions that durations are written with.
extern CLocalizedCaption g_HoursMinutesSeparator;   // ":" (context "Hours:Minutes separator")
extern CLocalizedCaption g_MinutesSecondsSeparator; // ":" (context "Minutes:Seconds separator")
extern CLocalizedCaption g_DaysSuffix;              // "d"
extern CLocalizedCaption g_MinutesSuffix;           // "m"
extern CLocalizedCaption g_SecondsSuffix;           // "s"
