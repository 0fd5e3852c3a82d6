#pragma once
// Text for the HUD's and popups' fonts: a text of the game's own widened for a font, and the
// text that a string-table key stands for (the key itself, widened, when the table is not
// loaded or lacks the key). A key of digits alone, such as the countdown's "3", is a number
// and shows as itself without asking the table.

#include "racing/zel/src/text/StringTable.h"
#include "racing/zel/src/text/WString.h"

#include <cstdint>

class hudWideText {
public:
    explicit hudWideText(const char* text) { WidenLatin1(m_units, kUnits, text); }
    const std::uint16_t* Units() const { return m_units; }

private:
    static constexpr int kUnits = 64;
    std::uint16_t        m_units[kUnits];
};

// Borrowed from the string table, or from `fallback`, which then holds the widened key.
inline const std::uint16_t* hudKeyText(const char* key, hudWideText& fallback)
{
    bool number = key[0] != 0;
    for (const char* c = key; *c && number; ++c)
        number = *c >= '0' && *c <= '9';
    if (!number && STRINGTABLE.IsReady())
        if (const txtStringEntry* entry = STRINGTABLE.Get(key); entry && entry->text)
            return entry->text;
    fallback = hudWideText(key);
    return fallback.Units();
}
