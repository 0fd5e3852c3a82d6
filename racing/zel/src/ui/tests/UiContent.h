#pragma once
// Content the UI tests make: a font whose glyphs cover the test texts, a string table in English
// and German, and UI tune files, all under the test's own scratch folder.

#include <filesystem>
#include <fstream>
#include <string>

#include "racing/zel/src/text/StringTable.h"
#include "racing/zel/src/text/tests/TextTestSupport.h"

struct uiContent {
    TextScratch scratch;

    uiContent()
    {
        std::vector<TestGlyph> glyphs;
        for (char c : std::string("ABEKLNOPSTacegiklnoprstuw "))
            glyphs.push_back({static_cast<std::uint32_t>(c), 0, 0, 5, 5, 0, 0});
        FontFile(1.02f, 20, 1, 6, glyphs, {static_cast<std::uint32_t>(glyphs.size())}).Save(scratch.Font("arial12"));
        StringTable({{"OPT_TITLE", "Options"}}, {{"OPT_TITLE", "Optionen"}}).Save(scratch.folder + "/fonts/uistrings.strtbl");
    }
    ~uiContent()
    {
        STRINGTABLE.Unload();
        txtFreeAllFontTex();
    }
    // "<scratch>/tune/ui/<language>/<name>.ui" holding `fields` (lines of "<name> <value>").
    void Tune(const char* language, const char* name, const std::string& fields) const
    {
        const auto folder = std::filesystem::path(scratch.folder) / "tune" / "ui" / language;
        std::filesystem::create_directories(folder);
        std::ofstream(folder / (std::string(name) + ".ui")) << "type: a\nui {\n" << fields << "}\n";
    }
    // Found in the asset folder "fonts" (the record of a root holds 31 characters of its name).
    static const char* Table() { return "uistrings"; }

    using Entries = std::vector<std::pair<std::string, std::string>>;
    // Languages 0 (en) and 3 (de); es and fr are present and empty.
    static ByteWriter StringTable(const Entries& english, const Entries& german)
    {
        ByteWriter w;
        w.U32(4);
        const std::size_t offsets = w.bytes.size();
        for (int i = 0; i < 4; ++i)
            w.U32(0);
        w.U32(0);
        w.U32(1);
        w.U32(7);
        w.Text("arial12");
        w.U8(0);
        const Entries none;
        const Entries* languages[4] = {&english, &none, &none, &german};
        for (int i = 0; i < 4; ++i) {
            w.PatchU32(offsets + 4 * i, static_cast<std::uint32_t>(w.bytes.size()));
            w.U32(static_cast<std::uint32_t>(languages[i]->size()));
            for (const auto& [key, text] : *languages[i]) {
                w.U32(txtStringHash(key.c_str()));
                w.U16(1);
                w.U32(0);
                w.U32(static_cast<std::uint32_t>(text.size()));
                for (char c : text)
                    w.U16(static_cast<unsigned char>(c));
                w.F32(1.0f);
                w.F32(1.0f);
                w.U8(0);
                w.U8(0);
            }
        }
        return w;
    }
};
