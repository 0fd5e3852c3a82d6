/*
 * Runs string properties through their text, binary, network, copy and default paths and checks
 * the member each one changes. A property holds no value itself: it gets an object pointer and
 * finds the string by byte offset, so one property serves several sample objects. Round trips go
 * through helpers that write from one object and read into a second, which shows that the stored
 * form alone carries the value. The localized tests also load a string table shared beyond the
 * test, so they load it before the lookups and read an empty stream into it at the end.
 */
#include "rpg/core/properties/values/StringProperty.h"

#include "rpg/core/objects/Object.h"
#include "rpg/core/objects/classes/ClassInfo.h"
#include "rpg/core/objects/dynamic/DynamicPropertyList.h"
#include "rpg/core/text/LocalizedStrings.h"
#include "rpg/core/text/LocalizedText.h"

#include "rpg/core/tests/PropertyTestSupport.h"
#include "rpg/core/tests/TempFolder.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <memory>

namespace {

// One member per storage form: a string object, a localized text and a raw pointer. The destructor
// frees the pointer with delete[], so a property that stores text there must allocate it with
// new[] and leave null or a block that no other object owns.
struct STexts {
    CStr           m_Name;
    CLocalizedText m_Title;
    char*          m_pszNote = nullptr;

    ~STexts() { delete[] m_pszNote; }
};

constexpr std::uint32_t kName  = offsetof(STexts, m_Name);
constexpr std::uint32_t kTitle = offsetof(STexts, m_Title);
constexpr std::uint32_t kNote  = offsetof(STexts, m_pszNote);

// Const and shared by several tests; a test that changes a setting, such as SetAlwaysWrite, builds
// its own property.
const CStringProperty g_Name("Name", kName, sizeof(CStr), 1, "Nobody", nullptr);

TEST(StringProperty, LineBreaksMakeAMultiLineBlockWhoseLinesStartAtColumnZero)
{
    STexts sample;
    sample.m_Name = "first line\n\tsecond line";
    CMemoryStream stream;
    // One indent level shows which lines get a tab: the name and both braces do, the value's lines
    // don't, since a tab added there would read back as part of the text. The value's own breaks
    // stay "\n" while the block's lines end in "\r\n".
    stream.Indent();
    g_Name.WriteName(&sample, stream);
    g_Name.WriteValueText(&sample, stream);
    EXPECT_EQ(stream.GetText(), "\tName=multi-line\r\n\t{\r\nfirst line\n\tsecond line\r\n\t}\r\n\t");

    STexts back;
    ReadLineInto(g_Name, &back, WriteLineOf(g_Name, &sample));
    EXPECT_STREQ(back.m_Name.GetCString(), "first line\n\tsecond line");
}

TEST(StringProperty, EveryStringReadsBackAsWritten)
{
    // Values that could be taken for block syntax: the marker word itself, lines holding only a
    // brace with or without blanks, and breaks at the start or end that a line-based reader could
    // lose.
    const char* const texts[] = {
        "plain", "", "multi-line", "MULTI-LINE", "multi-line 2", "a\n}\nb", "a\n  }\t\nb", "}", "\nleading",
        "\n\nleading twice", "trailing\n", "\n", "x\n\n\ny", "multi-line\n}",
    };
    for (const char* text : texts) {
        STexts sample, back;
        sample.m_Name = text;
        // The old text makes a read that leaves the member untouched fail, above all for the empty
        // string.
        back.m_Name = "old";
        // A following line is added so that a reader running past the end of the value would pick
        // up "Next=1".
        ReadLineInto(g_Name, &back, WriteLineOf(g_Name, &sample) + "Next=1\r\n");
        EXPECT_STREQ(back.m_Name.GetCString(), text);
    }
}

TEST(StringProperty, PlainMultiLineBlocksReadAsTheyAlwaysHave)
{
    struct Case {
        const char* file;
        const char* value;
    } const cases[] = {
        {"Name=multi-line\r\n{\r\none\r\n  two\r\n}\r\n", "one\n  two"},
        {"Name=Multi-Line\r\n{\r\none\r\n } \r\ntwo\r\n}\r\n", "one"},    // a "}" line ends the block
        {"Name=multi-line\r\n{\r\n\r\nafter empty\r\n}\r\n", "after empty"},
        {"Name=multi-line\r\n{\r\nno end\r\nto the block", "no end\nto the block"},
        {"Name=multi-line 3x\r\n", "multi-line 3x"},
        {"Name=\r\n", ""},
    };
    for (const Case& c : cases) {
        STexts sample;
        ReadLineInto(g_Name, &sample, c.file);
        EXPECT_STREQ(sample.m_Name.GetCString(), c.value) << c.file;
    }
    STexts sample;
    g_Name.ReadValueText(&sample, "multi-line", nullptr);  // no stream: nothing to read
    EXPECT_STREQ(sample.m_Name.GetCString(), "");
}

TEST(StringProperty, DefaultsEmptinessAndComparison)
{
    CStringProperty name("Name", kName, sizeof(CStr), 0, "Nobody", nullptr);
    STexts sample, other;
    name.SetToDefault(&sample);
    EXPECT_STREQ(sample.m_Name.GetCString(), "Nobody");
    EXPECT_TRUE(name.IsDefault(&sample));
    other.m_Name = "nobody";
    EXPECT_FALSE(name.IsEqual(&sample, &other, name));  // case matters
    // Emptiness, not equality with the default, decides here: the empty string differs from
    // "Nobody", yet it is skipped once always-write is off.
    other.m_Name.Empty();
    EXPECT_TRUE(name.ShouldWrite(&other));
    name.SetAlwaysWrite(false);
    EXPECT_FALSE(name.ShouldWrite(&other));
    name.CopyValue(&other, &sample, name);
    EXPECT_STREQ(other.m_Name.GetCString(), "Nobody");
}

TEST(StringProperty, BinaryLengthsPastTheEndFailAndKeepTheString)
{
    STexts sample, back;
    sample.m_Name = "Sword of Fire";
    EXPECT_TRUE(BinaryThrough(g_Name, &sample, &back));
    EXPECT_STREQ(back.m_Name.GetCString(), "Sword of Fire");

    // The explicit length 7 keeps the zero bytes in the std::string. The first four bytes give a
    // length of 32, but only three bytes follow, so the read must fail before it touches the
    // target.
    CMemoryStream lying(std::string("\x20\0\0\0abc", 7));
    EXPECT_FALSE(g_Name.ReadBinary(&back, lying));
    EXPECT_STREQ(back.m_Name.GetCString(), "Sword of Fire");

    sample.m_Name.Empty();
    CMemoryStream empty;
    g_Name.WriteBinary(&sample, empty);
    // An empty string is its four-byte zero length and nothing more, without a terminator.
    EXPECT_EQ(empty.GetText(), std::string(4, '\0'));
}

TEST(StringProperty, NetworkStringsAndUnterminatedOnes)
{
    STexts sample, back;
    sample.m_Name = "Ann";
    SendThrough(g_Name, &sample, &back);
    EXPECT_STREQ(back.m_Name.GetCString(), "Ann");
    // Three bytes with no terminating zero: the read gives an empty string, neither the partial
    // "abc" nor the earlier "Ann".
    CMessageBlock cut;
    cut.WriteBytes("abc", 3);
    g_Name.ReadFromMessage(&back, cut);
    EXPECT_STREQ(back.m_Name.GetCString(), "");
}

class LocalizedStringProperty : public TempFolderTest {};

TEST_F(LocalizedStringProperty, KeysAreStoredAndTranslationsShown)
{
    Put("Local.txt", "ENGLISH: Long Sword[END]\r\nLOCALIZED: Langschwert[END]\r\n");
    ASSERT_TRUE(GetLocalizedStringTable().Load("Local.txt"));
    // The factory returns a raw pointer that the caller must delete, hence the unique_ptr.
    std::unique_ptr<CStringProperty> title(
        CStringProperty::CStringPropertyLocalized("Title", kTitle, sizeof(CLocalizedText), 0, "Long Sword", nullptr));
    STexts sample;
    title->SetToDefault(&sample);
    EXPECT_STREQ(sample.m_Title.GetText().GetCString(), "Langschwert");
    // The file gets the key, not the translation, so it reads back the same under another string
    // table.
    EXPECT_EQ(WriteLineOf(*title, &sample), "Title=Long Sword\r\n");

    title->ReadValueText(&sample, "Short Bow", nullptr);  // not in the table: the key is shown
    EXPECT_STREQ(sample.m_Title.GetText().GetCString(), "Short Bow");

    STexts copy;
    // Only the key changes here and the shown text is still "Short Bow", so "Langschwert" in the
    // copy proves that copying looks the key up again.
    sample.m_Title.m_key = "Long Sword";
    title->CopyValue(&copy, &sample, *title);
    EXPECT_STREQ(copy.m_Title.GetText().GetCString(), "Langschwert");
    EXPECT_TRUE(BinaryThrough(*title, &sample, &copy));
    EXPECT_STREQ(copy.m_Title.GetText().GetCString(), "Langschwert");

    // A network read stores the key only.
    STexts received;
    received.m_Title.m_text = "stale";
    SendThrough(*title, &sample, &received);
    EXPECT_STREQ(received.m_Title.GetKey().GetCString(), "Long Sword");
    EXPECT_STREQ(received.m_Title.GetText().GetCString(), "stale");
    CMemoryStream noEntries;
    GetLocalizedStringTable().Read(noEntries);
}

TEST(CharPtrProperty, NullIsEmptyAndTextsAreOwnedCopies)
{
    const CCharPtrProperty note("Note", kNote, sizeof(char*), 0, nullptr, nullptr);
    STexts sample, other;
    EXPECT_EQ(WriteLineOf(note, &sample), "Note=\r\n");
    EXPECT_TRUE(note.IsDefault(&sample));
    note.ReadValueText(&sample, "hello", nullptr);
    EXPECT_STREQ(sample.m_pszNote, "hello");
    EXPECT_FALSE(note.IsEqual(&sample, &other, note));
    note.CopyValue(&other, &sample, note);
    // Two distinct blocks are required, since both destructors free their pointer.
    EXPECT_NE(other.m_pszNote, sample.m_pszNote);
    EXPECT_TRUE(note.IsEqual(&sample, &other, note));
    // Freeing the target's old text before duplicating the source would destroy the source here.
    note.CopyValue(&other, &other, note);  // a copy onto itself keeps the text
    EXPECT_STREQ(other.m_pszNote, "hello");

    STexts back;
    EXPECT_TRUE(BinaryThrough(note, &sample, &back));
    EXPECT_STREQ(back.m_pszNote, "hello");
    const STexts empty;
    // Null and empty look alike on the wire: a null pointer arrives as an allocated empty string.
    SendThrough(note, &empty, &back);
    EXPECT_STREQ(back.m_pszNote, "");
    note.SetToDefault(&back);
    EXPECT_EQ(back.m_pszNote, nullptr);
    // The pointer must be null afterwards, because the destructor of the sample still runs
    // delete[] on it.
    note.DestroyValue(&sample);
    EXPECT_EQ(sample.m_pszNote, nullptr);
}

TEST(StringProperty, ValueArraysHoldConstructedStrings)
{
    // The array comes back as void*, so it must be released through the property, which knows the
    // element type. Element 0 is never assigned; reading it as "" shows that the constructors ran.
    void* values = g_Name.NewValueArray(3);
    CStr* strings = static_cast<CStr*>(values);
    strings[1] = "middle";
    strings[2] = "last";
    EXPECT_STREQ(strings[0].GetCString(), "");
    g_Name.DeleteValueArray(values);  // the sanitizers see the strings freed
}

TEST(CommentProperty, EveryClassOffersTheComment)
{
    CStringProperty& comment = GetCommentProperty();
    EXPECT_TRUE(comment.IsDynamic());
    // Compares addresses: the root class must list the very same shared object, found under the
    // lower-case name.
    EXPECT_EQ(CObject::GetStaticClassInfo()->GetDynamicProperties().Find("comment"), &comment);
}

}  // namespace
