#pragma once
// txtStringTable: the player-visible texts of one language, found by the 32-bit hash of their
// key. The global instance is STRINGTABLE. It loads from a binary "strtbl" file that carries all
// languages, keeping only entries whose mask meets the caller's filter. A missing key makes a
// temporary entry (its own key as text) so the game keeps running. txtString is the handle
// through which screens draw an entry.
//
// Contract: main thread only. Counts, lengths, offsets and the language index read from a file
// are checked against the file before use; a bad file is refused with an error report. Entries
// own their text and hold a counted reference to their font.

#include <cstdint>

#include "racing/zel/src/text/FontTex.h"
#include "racing/zel/src/text/HashTable.h"

struct txtStringEntry {
    std::uint32_t  keyHash = 0;
    txtFontTex*    font = nullptr;  // borrowed: fonts live for the run
    std::uint16_t* text = nullptr;  // owned
    float          scaleX = 1.0f;
    float          scaleY = 1.0f;
    std::int8_t    offsetX = 0;
    std::int8_t    offsetY = 0;
    std::uint16_t  mask = 1;

    txtStringEntry() = default;
    ~txtStringEntry();
    txtStringEntry(const txtStringEntry&) = delete;
    txtStringEntry& operator=(const txtStringEntry&) = delete;
};

class txtStringTable {
public:
    txtStringTable() = default;
    ~txtStringTable() { Unload(); }

    void            Init();
    bool            Load(const char* fileName, int language, std::uint32_t filterMask, bool readFontNames);
    // Parses a table from a stream that is already open (Load's work after opening).
    bool            Read(Stream* stream, int language, std::uint32_t filterMask, bool readFontNames);
    txtStringEntry* Get(const char* key);
    bool            Exists(const char* key);
    void            Unload();

    int         GetFontNameCount() const { return m_fontNameCount; }
    const char* GetFontName(int i) const { return m_fontNames[i]; }
    bool        IsReady() const { return m_table != nullptr; }

private:
    txtHashTable* m_table = nullptr;  // owned
    char**        m_fontNames = nullptr;  // owned
    std::int32_t  m_fontNameCount = 0;
};

extern txtStringTable STRINGTABLE;

// 0 silent, 1 warning, 2 warning and "!!" around the key, 3 fatal; others as 0.
extern int txtMissingStringMode;
// The font of temporary entries (set by the game).
extern const char* txtTemporaryFontName;

std::uint32_t txtStringHash(const char* text);
const char*   txtLanguageName(int index);   // null outside 0..9
int           txtLanguageIndex(const char* code);

// A screen's handle on one entry; unset handles draw and measure nothing.
class txtString {
public:
    void            Set(const char* key) { m_entry = STRINGTABLE.Get(key); }
    void            Draw(float x, float y, txtDrawParams* params, bool measure) const;
    void            GetSize(std::int32_t* width, std::int32_t* height, const txtDrawParams* params) const;
    txtFontTex*     GetFont() const { return m_entry ? m_entry->font : nullptr; }
    txtStringEntry* GetEntry() const { return m_entry; }

private:
    txtStringEntry* m_entry = nullptr;  // borrowed: the table's
};
