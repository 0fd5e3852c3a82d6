/*
 * Checks how a translation table is read, how it looks up single strings and how loading it
 * rewrites the registered captions. The tests feed one shared sample either through a file in the
 * temporary folder, into the program's global table, or from memory into a local table. Loading
 * the global table changes static captions that outlive a test, so the fixture's TearDown must
 * restore them or later tests would start from translated text. The last test needs none of this
 * and checks the ordering of keys alone.
 */
#include "rpg/core/files/devices/FileBuf.h"
#include "rpg/core/files/devices/FileStream.h"
#include "rpg/core/text/LocalizedCaption.h"
#include "rpg/core/text/LocalizedStrings.h"

#include "rpg/core/tests/TempFolder.h"

#include <string>

namespace {

// Captions are static objects in the program, and so they are here.
CLocalizedCaption s_Plain("Sword of Kings");
CLocalizedCaption s_ThreeLines("Line one\nLine two\nLine three");
// Shares its English text with the separator captions checked below, so that the context has to
// tell them apart.
CLocalizedCaption s_Colon(":");
CLocalizedCaption s_OtherCase("sword of kings");
CLocalizedCaption s_Unlisted("Untranslated");
CLocalizedCaption s_Empty("");

// The sample mixes both line endings, a stray note, text after [END], and a key and text that span
// several lines. The key ":" stands in it twice, once with a context in parentheses after [END]
// and once without. Entries are not in key order, so the sorting is tested as well.
const char* const kLocalTxt =
    "; translators' notes may stand anywhere\r\n"
    "ENGLISH: Sword of Kings[END]\r\n"
    "LOCALIZED: Schwert der Koenige[END] dropped\r\n"
    "\r\n"
    "ENGLISH: Line one\n"
    "Line two\n"
    "Line three[END]\n"
    "LOCALIZED: Zeile eins\n"
    "Zeile zwei[END]\n"
    "ENGLISH: :[END] (Hours:Minutes separator)\r\n"
    "LOCALIZED: h[END]\r\n"
    "ENGLISH: :[END]\r\n"
    "LOCALIZED: Doppelpunkt[END]\r\n";

class LocalizedStrings : public TempFolderTest {
protected:
    void TearDown() override
    {
        // Leave no table loaded and give every caption its English text back, for the tests that follow.
        GetLocalizedStringTable() = CLocalizedStringTable();
        // Walks the whole register, so the program's own captions are restored along with those
        // defined here.
        for (int i = 0; i < GetLocalizedCaptionCount(); ++i) {
            CLocalizedCaption& caption = *GetLocalizedCaptionEntry(i).m_pCaption;
            // Assigns through the CStr base, so the text is replaced while the caption keeps its
            // key and its place in the register.
            static_cast<CStr&>(caption) = caption.GetKey();
        }
        TempFolderTest::TearDown();
    }

    // Reads from memory with no file involved. The outcome is judged by the table alone, so broken
    // input can be passed in as well.
    static CLocalizedStringTable ReadText(const std::string& text)
    {
        CLocalizedStringTable table;
        CFileStream stream;
        stream.Attach(new CFileBuf(const_cast<char*>(text.data()), static_cast<int>(text.size()), false), kOpenRead);
        table.Read(stream);
        return table;
    }
    // Translate works on the string in place and leaves it alone when nothing matches, so a failed
    // lookup shows as the input coming back.
    static std::string Translated(const CLocalizedStringTable& table, const char* text, const char* context = nullptr)
    {
        CStr string(text);
        table.Translate(string, context);
        return string.GetCString();
    }
};

TEST_F(LocalizedStrings, LoadTranslatesExactlyTheRegisteredCaptionsItLists)
{
    Put("Local.txt", kLocalTxt);
    ASSERT_TRUE(GetLocalizedStringTable().Load("Local.txt"));
    // Both ":" entries count, since the context makes them separate pairs.
    EXPECT_EQ(GetLocalizedStringTable().GetCount(), 4);

    EXPECT_STREQ(s_Plain.GetCString(), "Schwert der Koenige");
    EXPECT_STREQ(s_ThreeLines.GetCString(), "Zeile eins\nZeile zwei");
    EXPECT_STREQ(g_HoursMinutesSeparator.GetCString(), "h");         // served by the entry with its context
    EXPECT_STREQ(g_MinutesSecondsSeparator.GetCString(), ":");       // no entry for this context
    EXPECT_STREQ(s_Colon.GetCString(), "Doppelpunkt");               // not served by the entry with context
    EXPECT_STREQ(s_OtherCase.GetCString(), "sword of kings");        // keys differ in case
    EXPECT_STREQ(s_Unlisted.GetCString(), "Untranslated");
    // The key stays English after translation; TearDown relies on this to restore the text.
    EXPECT_STREQ(s_Plain.GetKey(), "Sword of Kings");
}

TEST_F(LocalizedStrings, ACaptionMadeForAMomentLeavesTheRegisterAndALaterLoadPassesItBy)
{
    const int registered = GetLocalizedCaptionCount();
    {
        // The inner scope ends the caption's life before the load below, so the count must go up
        // by one and fall back again.
        const CLocalizedCaption momentary("Sword of Kings");
        EXPECT_EQ(GetLocalizedCaptionCount(), registered + 1);
    }
    EXPECT_EQ(GetLocalizedCaptionCount(), registered);
    Put("Local.txt", kLocalTxt);
    ASSERT_TRUE(GetLocalizedStringTable().Load("Local.txt"));  // would write into the gone caption
    EXPECT_STREQ(s_Plain.GetCString(), "Schwert der Koenige");
}

TEST_F(LocalizedStrings, MissingFileLeavesEnglish)
{
    CLocalizedStringTable table;
    // The test puts no Local.txt into its folder, so the load must fail and leave the captions as
    // they were.
    EXPECT_FALSE(table.Load("Local.txt"));
    EXPECT_STREQ(s_Plain.GetCString(), "Sword of Kings");
    EXPECT_STREQ(g_HoursMinutesSeparator.GetCString(), ":");
}

TEST_F(LocalizedStrings, ReadsEntriesAndLooksUpSingleStrings)
{
    const CLocalizedStringTable table = ReadText(kLocalTxt);
    EXPECT_EQ(Translated(table, "Sword of Kings"), "Schwert der Koenige");
    EXPECT_EQ(Translated(table, ":", "Hours:Minutes separator"), "h");
    EXPECT_EQ(Translated(table, ":", ""), "Doppelpunkt");  // an empty context is none
    EXPECT_EQ(Translated(table, "SWORD OF KINGS"), "SWORD OF KINGS");
    EXPECT_EQ(Translated(table, ""), "");

    // Sorted by key, case-sensitively, so the binary search finds every key.
    for (int i = 1; i < table.GetCount(); ++i) EXPECT_LT(table.GetKey(i - 1).Compare(table.GetKey(i)), 0);

    // A text with no key before it makes no pair.
    const CLocalizedStringTable empty = ReadText("no entries here\r\nLOCALIZED: orphan[END]\r\n");
    EXPECT_EQ(empty.GetCount(), 0);
    EXPECT_EQ(Translated(empty, "Sword of Kings"), "Sword of Kings");
    EXPECT_EQ(Translated(CLocalizedStringTable(), "Sword of Kings"), "Sword of Kings");  // never loaded
}

TEST_F(LocalizedStrings, MalformedFilesEndCleanly)
{
    // A pair counts once its text is complete: an open key or an open text at the end of the file
    // adds nothing, and pairs read earlier stay. A line of 4095 characters is still read, while
    // one of 4096 ends the reading, so the "c" entry after it is lost.
    const struct { const char* name; std::string text; int pairs; } cases[] = {
        {"file ends inside a key", "ENGLISH: a[END]\nLOCALIZED: b[END]\nENGLISH: open key\nmore", 1},
        {"file ends inside a text", "ENGLISH: a[END]\nLOCALIZED: open text\n", 0},
        {"file ends after a key", "ENGLISH: a[END]", 0},
        {"short text line", "ENGLISH: a[END]\nLOC[END]\n", 1},
        {"line too long stops reading",
         "ENGLISH: a[END]\nLOCALIZED: b[END]\n" + std::string(4096, 'x') + "\nENGLISH: c[END]\nLOCALIZED: d[END]\n", 1},
        {"longest line still read",
         std::string(4095, 'x') + "\nENGLISH: c[END]\nLOCALIZED: d[END]\n", 1},
    };
    for (const auto& c : cases) EXPECT_EQ(ReadText(c.text).GetCount(), c.pairs) << c.name;
    // The short line is taken as the text of "a" and leaves it empty, so "a" translates to an
    // empty string instead of staying "a".
    EXPECT_EQ(Translated(ReadText("ENGLISH: a[END]\nLOC[END]\n"), "a"), "");
}

}  // namespace

TEST(LocalizedStringPairs, KeysCompareByByteValueWithPrefixesAndTheEmptyKeyFirst)
{
    const auto order = [](const char* a, const char* b) {
        // The texts "x" and "y" differ on purpose: the equal "Exit" keys below must still give 0,
        // which shows that the text plays no part in the order.
        const int result = CompareLocalizedStringPairs({CStr(a), CStr("x")}, {CStr(b), CStr("y")});
        return result < 0 ? -1 : result > 0 ? 1 : 0;
    };
    EXPECT_EQ(order("Apple", "apple"), -1) << "upper case has the lower value";
    EXPECT_EQ(order("", "A"), -1);
    EXPECT_EQ(order("Load", "Load Game"), -1);
    // 0xE9 is 233 and 'z' is 122; compared as signed characters, 0xE9 would be -23 and sort first.
    EXPECT_EQ(order("\xE9t\xE9", "zoo"), 1) << "bytes compare unsigned";
    EXPECT_EQ(order("Exit", "Exit"), 0);
}
