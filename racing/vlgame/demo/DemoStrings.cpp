// The demo's string table "fonts/vlstrings.strtbl": one language (English), every entry in
// the default font, for every key the start-up, the HUD and the pause menu read.

#include "racing/vlgame/demo/DemoContent.h"

#include "racing/zel/src/text/StringTable.h"

#include <cstdint>
#include <cstring>
#include <utility>

namespace {

// Key and English text.
constexpr std::pair<const char*, const char*> kStrings[] = {
    {"DEMO_SPRINT", "Demo Sprint"},
};

void Put16(std::string& out, std::uint32_t v) { out.append({char(v), char(v >> 8)}); }
void Put32(std::string& out, std::uint32_t v) { out.append({char(v), char(v >> 8), char(v >> 16), char(v >> 24)}); }

} // namespace

void vlAddDemoStrings(vlDemoFiles& files)
{
    std::string table;
    Put32(table, 1);    // languages
    Put32(table, 16);   // English starts after the header and the font list
    Put32(table, 0);    // not read
    Put32(table, 0);    // no font names: entries name their own
    Put32(table, sizeof kStrings / sizeof kStrings[0]);
    for (const auto& [key, text] : kStrings) {
        Put32(table, txtStringHash(key));
        Put16(table, 0xFFFF);   // every filter
        Put32(table, 0);        // the default font
        Put32(table, std::uint32_t(std::strlen(text)));
        for (const char* c = text; *c; ++c)
            Put16(table, std::uint8_t(*c));
        table += {0, 0, char(0x80), 0x3F, 0, 0, char(0x80), 0x3F};   // scale 1.0 across and down
        table += {0, 0};                                             // no offset
    }
    files["fonts/vlstrings.strtbl"] = table;
}
