/*
 * Builds a small string-table file in memory, saves it and loads it through the global
 * STRINGTABLE. The tests cover the key hash, language and mask selection, temporary entries for
 * unknown keys, refusal of damaged files, and drawing through txtString. Since the table is
 * global, TearDown unloads it, and a test that needs entries loads the file itself.
 */
#include "racing/zel/src/text/StringTable.h"

#include <gtest/gtest.h>

#include "racing/zel/src/core/tests/ReportCapture.h"
#include "racing/zel/src/text/tests/TextTestSupport.h"

namespace {

struct Entry {
    std::string key;
    std::uint16_t mask;
    std::string font;
    std::string text;
    std::int8_t dx = 0, dy = 0;
};

// Writes one language block: an entry count, then for each entry the key's hash, mask, font name,
// text, two scales and two signed offsets. The key itself is not stored, so entries can be found
// only by hash. Lengths come before their strings, and the text length counts 16-bit units, not
// bytes.
void WriteEntries(ByteWriter& w, const std::vector<Entry>& entries) {
    w.U32(static_cast<std::uint32_t>(entries.size()));
    for (const Entry& e : entries) {
        w.U32(txtStringHash(e.key.c_str()));
        w.U16(e.mask);
        w.U32(static_cast<std::uint32_t>(e.font.size()));
        w.Text(e.font);
        w.U32(static_cast<std::uint32_t>(e.text.size()));
        for (char c : e.text) w.U16(static_cast<unsigned char>(c));
        w.F32(1.5f);
        w.F32(2.0f);
        w.U8(static_cast<std::uint8_t>(e.dx));
        w.U8(static_cast<std::uint8_t>(e.dy));
    }
}

// English and Spanish, a German slot with no entries, and the rest absent.
ByteWriter TwoLanguageTable() {
    ByteWriter w;
    w.U32(4);
    // The offsets are written as zeros first and patched once each block's position is known. Slot
    // 2 stays 0, which reads as no data, while slot 3 points to a block with a count of 0; the two
    // cases give different reports.
    const std::size_t offsets = w.bytes.size();
    for (int i = 0; i < 4; ++i) w.U32(0);
    w.U32(0);   // not used
    w.U32(1);   // font names
    w.U32(7);
    w.Text("arial12");
    w.U8(0);
    w.PatchU32(offsets, static_cast<std::uint32_t>(w.bytes.size()));
    WriteEntries(w, {{"CM_OK", 2, "", "OK", 2, -3}, {"CM_OK", 2, "", "Second", 0, 0}, {"HUD_LAP", 4, "", "Lap", 0, 0},
                     {"CM_BACK", 3, "ARIAL12", "Back", 0, 0}});
    w.PatchU32(offsets + 4, static_cast<std::uint32_t>(w.bytes.size()));
    WriteEntries(w, {{"CM_OK", 2, "", "Aceptar", 0, 0}});
    w.PatchU32(offsets + 12, static_cast<std::uint32_t>(w.bytes.size()));
    WriteEntries(w, {});
    return w;
}

std::string Narrow(const std::uint16_t* text) {
    std::string s;
    // Keeps the low byte of each unit, which is enough for the plain ASCII texts used here.
    for (; *text; ++text) s.push_back(static_cast<char>(*text));
    return s;
}

class StringTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        gfxRecordingReset();
        FontFile(1.02f, 20, 1, 6, {{'A', 0, 0, 5, 5, 0, 0}, {'O', 0, 0, 5, 5, 0, 0}, {'K', 0, 0, 5, 5, 0, 0}}, {3})
            .Save(scratch.Font("arial12"));
        path = scratch.folder + "/vlstrings.strtbl";
        TwoLanguageTable().Save(path);
        // Tests that change this global mode rely on its being set again here.
        txtMissingStringMode = 1;
    }
    void TearDown() override {
        STRINGTABLE.Unload();
        txtFreeAllFontTex();
    }
    TextScratch scratch;
    std::string path;
};

TEST_F(StringTableTest, KeyHash) {
    EXPECT_EQ(txtStringHash(""), 0u);
    EXPECT_EQ(txtStringHash("A"), 65u);
    // Each step multiplies by 16 and adds the next character.
    EXPECT_EQ(txtStringHash("AB"), 65u * 16 + 66);
    // A byte of 128 or more is added as a negative number.
    // -128 sets the top bits, which are then folded back: 0xFFFFFF80 ^ 0xF0 ^ 0xF0000000.
    EXPECT_EQ(txtStringHash("\x80"), 0x0FFFFF70u);
    EXPECT_EQ(txtLanguageName(3), std::string("de"));
    EXPECT_EQ(txtLanguageIndex("JP"), 6);
    EXPECT_EQ(txtLanguageIndex("xx"), -1);
}

TEST_F(StringTableTest, LoadsOneLanguageThroughTheFilter) {
    // An entry passes when its mask shares a bit with the filter: 2 and 3 both share bit 2 with
    // it, but 4 does not. The last argument asks for the font names to be read as well.
    ASSERT_TRUE(STRINGTABLE.Load(path.c_str(), 0, 2, true));
    txtStringEntry* ok = STRINGTABLE.Get("CM_OK");
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(Narrow(ok->text), "OK");  // the first of two equal hashes wins
    EXPECT_EQ(ok->offsetX, 2);
    EXPECT_EQ(ok->offsetY, -3);
    EXPECT_EQ(ok->scaleX, 1.5f);
    ASSERT_NE(ok->font, nullptr);
    EXPECT_STREQ(ok->font->GetName(), "arial12");  // no font name: the default
    EXPECT_TRUE(STRINGTABLE.Exists("CM_BACK"));
    EXPECT_FALSE(STRINGTABLE.Exists("HUD_LAP"));  // mask 4 is filtered out
    EXPECT_EQ(STRINGTABLE.GetFontNameCount(), 1);
    EXPECT_STREQ(STRINGTABLE.GetFontName(0), "arial12");
    STRINGTABLE.Unload();
    EXPECT_FALSE(STRINGTABLE.IsReady());

    ASSERT_TRUE(STRINGTABLE.Load(path.c_str(), 1, 2, false));
    EXPECT_EQ(Narrow(STRINGTABLE.Get("CM_OK")->text), "Aceptar");
}

TEST_F(StringTableTest, MissingKeysMakeTemporaryEntries) {
    ReportCapture capture;
    ASSERT_TRUE(STRINGTABLE.Load(path.c_str(), 0, 2, false));
    txtMissingStringMode = 2;
    txtStringEntry* abc = STRINGTABLE.Get("ABC");
    // Mode 2 puts marks around the key and reports it. The entry is kept, so the second Get
    // answers the same pointer without a new report.
    EXPECT_EQ(Narrow(abc->text), "!!ABC!!");
    EXPECT_NE(capture.debug.find("String 'ABC' not in stringtable (creating temporary entry)."), std::string::npos);
    capture.Clear();
    EXPECT_EQ(STRINGTABLE.Get("ABC"), abc);
    EXPECT_TRUE(capture.debug.empty());

    txtMissingStringMode = 0;
    // In mode 0 the text is the bare key and nothing is reported.
    EXPECT_EQ(Narrow(STRINGTABLE.Get("QM_QUIET")->text), "QM_QUIET");
    EXPECT_TRUE(capture.debug.empty());
}

TEST_F(StringTableTest, UseBeforeInitAndBadLanguages) {
    ReportCapture capture;
    // No Load has run in this test, so the table is not ready and the look-ups must fail without
    // an entry.
    EXPECT_EQ(STRINGTABLE.Get("CM_OK"), nullptr);
    EXPECT_FALSE(STRINGTABLE.Exists("CM_OK"));
    EXPECT_NE(capture.debug.find("Must call STRINGTABLE.Init() or STRINGTABLE.Load() before txtStringTable::Get()"),
              std::string::npos);
    EXPECT_FALSE(STRINGTABLE.Load(path.c_str(), 2, 2, false));
    EXPECT_NE(capture.debug.find("No data for language 2"), std::string::npos);
    EXPECT_FALSE(STRINGTABLE.Load(path.c_str(), 9, 2, false));  // beyond the file's languages
    EXPECT_NE(capture.debug.find("No data for language 9"), std::string::npos);
    EXPECT_FALSE(STRINGTABLE.Load(path.c_str(), -1, 2, false));
    // German has a block, but it is empty, and that counts as a failed load too.
    EXPECT_FALSE(STRINGTABLE.Load(path.c_str(), 3, 2, false));
    EXPECT_NE(capture.debug.find("No translations available for de"), std::string::npos);
    EXPECT_FALSE(STRINGTABLE.Load("nosuch.strtbl", 0, 2, false));
    EXPECT_NE(capture.debug.find("Failed to load stringtable nosuch.strtbl"), std::string::npos);
}

TEST_F(StringTableTest, RefusesLengthsTheFileCannotHold) {
    ReportCapture capture;
    ByteWriter w = TwoLanguageTable();
    // The text length of the first English entry: after count, hash, mask and font length.
    const std::size_t english = w.bytes[4] | (w.bytes[5] << 8);
    w.PatchU32(english + 4 + 4 + 2 + 4, 0x7FFFFFFF);
    w.Save(path);
    EXPECT_FALSE(STRINGTABLE.Load(path.c_str(), 0, 2, false));
    EXPECT_NE(capture.debug.find("Bad text length"), std::string::npos);
    // At four bytes per offset this count needs 2^32 bytes, which becomes 0 in 32-bit arithmetic,
    // so the count must be judged without relying on that product.
    w.PatchU32(0, 0x40000000);  // language count
    w.Save(path);
    EXPECT_FALSE(STRINGTABLE.Load(path.c_str(), 0, 2, false));
    EXPECT_NE(capture.debug.find("Bad language count"), std::string::npos);
}

TEST_F(StringTableTest, StringHandlesDrawWithTheEntryOffsets) {
    ASSERT_TRUE(STRINGTABLE.Load(path.c_str(), 0, 2, false));
    txtString unset;
    // A handle that was never set has no entry, and drawing it does nothing.
    unset.Draw(0, 0, nullptr, false);
    EXPECT_TRUE(gfxRecorded().draws.empty());
    txtString ok;
    ok.Set("CM_OK");
    EXPECT_EQ(ok.GetFont(), STRINGTABLE.Get("CM_OK")->font);
    ok.Draw(10, 20, nullptr, false);
    ASSERT_EQ(gfxRecorded().draws.size(), 1u);
    // The entry's offsets of 2 and -3 are added to the position: 10 + 2 and 20 - 3.
    EXPECT_EQ(gfxRecorded().draws[0].origin[0], 12.0f);
    EXPECT_EQ(gfxRecorded().draws[0].origin[1], 17.0f);
    std::int32_t w = 0, h = 0;
    ok.GetSize(&w, &h, nullptr);
    EXPECT_GT(w, 0);
}

} // namespace
