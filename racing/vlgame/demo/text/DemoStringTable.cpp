// The demo's string table file in two languages. German holds every English entry, with German
// texts for the main menu's rows and options, the option screens and the controller
// configuration's headings; the rest reads as in English. The demo's fonts hold ASCII only, so
// the German texts spell umlauts out. Spanish, French and Italian, which the language screen
// also offers, read the English block.

#include "racing/vlgame/demo/DemoContent.h"

#include "racing/zel/src/text/StringTable.h"

#include <cstdint>
#include <cstring>

namespace {

// Languages by index: English, Spanish, French, German, Italian.
constexpr int kLanguages = 5;
constexpr int kGerman = 3;

constexpr std::pair<const char*, const char*> kGermanTexts[] = {
    {"CM_Career", "Karriere"}, {"CM_Arcade", "Spielhalle"}, {"CM_Networking", "Netzwerkspiel"},
    {"CM_Race_Editor", "Streckeneditor"}, {"CM_Options", "Optionen"}, {"CM_Controller_Setup", "Steuerung"},
    {"CM_Game", "Spiel"}, {"CM_Audio", "Ton"}, {"CM_Video", "Bild"}, {"CM_Credits", "Mitwirkende"},
    {"CM_Cheat_Codes", "Cheats"}, {"CM_Language_Select", "Sprache"}, {"CM_OK", "OK"}, {"CM_BACK", "Zurueck"},
    {"cc_col_button", "Steuerung"}, {"cc_col_keyboard", "Tastatur"}, {"cc_col_alt", "Geraet"},
    {"BT_map_control", "Aendern"}, {"BT_save_and_back", "Speichern"},
    {"BT_ok_to_change_language_de", "Sprache wechseln"}, {"CheatCodes_Heading", "Code eingeben"},
};

void Put16(std::string& out, std::uint32_t v) { out.append({char(v), char(v >> 8)}); }
void Put32(std::string& out, std::uint32_t v) { out.append({char(v), char(v >> 8), char(v >> 16), char(v >> 24)}); }

// One language's block: its entry count, then each entry in the default font at scale 1.
std::string LanguageBlock(const std::vector<std::pair<std::string, std::string>>& entries)
{
    std::string block;
    Put32(block, std::uint32_t(entries.size()));
    for (const auto& [key, text] : entries) {
        Put32(block, txtStringHash(key.c_str()));
        Put16(block, 0xFFFF);   // every filter
        Put32(block, 0);        // the default font
        Put32(block, std::uint32_t(text.size()));
        for (const char c : text)
            Put16(block, std::uint8_t(c));
        block += {0, 0, char(0x80), 0x3F, 0, 0, char(0x80), 0x3F};   // scale 1.0 across and down
        block += {0, 0};                                             // no offset
    }
    return block;
}

std::vector<std::pair<std::string, std::string>> InGerman(std::vector<std::pair<std::string, std::string>> entries)
{
    for (auto& [key, text] : entries)
        for (const auto& [germanKey, german] : kGermanTexts)
            if (key == germanKey)
                text = german;
    return entries;
}

} // namespace

std::string vlDemoStringTable(const std::vector<std::pair<std::string, std::string>>& english)
{
    const std::string englishBlock = LanguageBlock(english);
    const std::string germanBlock = LanguageBlock(InGerman(english));
    // The header: the language count, each language's offset, a word not read and no font names.
    const std::uint32_t englishAt = 4 * (kLanguages + 3);
    std::string         table;
    Put32(table, kLanguages);
    for (int language = 0; language < kLanguages; ++language)
        Put32(table, language == kGerman ? englishAt + std::uint32_t(englishBlock.size()) : englishAt);
    Put32(table, 0);
    Put32(table, 0);
    return table + englishBlock + germanBlock;
}
