/*
 * Exercises CStr's text, width and buffer behaviour under a fixture that also watches the pooled
 * allocator. The tests build strings as locals, edit them and check the text; where sharing or
 * reuse matters they compare the pointers GetCString returns, because equal text alone cannot show
 * it. Units exposes 16-bit contents for comparison, and SharedEmptyText supplies the address of
 * the common empty buffer. Differences in the allocator's running count show how many buffers an
 * operation took.
 */
#include "rpg/core/memory/PooledAllocator.h"
#include "rpg/core/text/Str.h"

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>

namespace {

// An 8-bit string yields an empty result, so an expectation of non-empty wide text also fails when
// the string never widened.
std::u16string Units(const CStr& s)
{
    return s.IsWide() ? std::u16string(s.GetWideCString()) : std::u16string();
}

// The static is first built inside a running test, after SetUp has counted, so the leak check
// holds only if a default CStr keeps no pooled block.
const char* SharedEmptyText() { static const CStr empty; return empty.GetCString(); }

// Every block a test's strings take from the pools must be back when they are gone.
class StrTest : public ::testing::Test {
protected:
    // The baseline is taken afresh per test, so blocks already held by longer-lived objects do not
    // count against it.
    void SetUp() override { m_nOutstanding = Outstanding(); }
    // Runs after the test body's locals are destroyed. A string kept in a static or a global would
    // still hold its block here and show up as a leak.
    void TearDown() override { EXPECT_EQ(Outstanding(), m_nOutstanding) << "pooled blocks leaked"; }
    static std::int64_t Outstanding()
    {
        const CPooledAllocator* a = CPooledAllocator::GetInstance();
        return static_cast<std::int64_t>(a->GetAllocationCount() - a->GetFreeCount());
    }
    // Frees do not lower this total, so tests read it before and after an operation and use the
    // difference.
    static std::uint64_t Allocations() { return CPooledAllocator::GetInstance()->GetAllocationCount(); }

    std::int64_t m_nOutstanding = 0;
};

TEST_F(StrTest, CopiesShareUntilOneIsWritten)
{
    CStr a("abc");
    CStr b(a);
    EXPECT_EQ(a.GetCString(), b.GetCString());
    // The buffer is shared at this point, so the write must first give b a buffer of its own;
    // otherwise a would read "aXc" too.
    b.SetAt(1, 'X');
    EXPECT_STREQ(a.GetCString(), "abc");
    EXPECT_STREQ(b.GetCString(), "aXc");
    EXPECT_NE(a.GetCString(), b.GetCString());

    CStr c;
    c = a;
    c.TrimRight(); // nothing to trim: stays shared
    EXPECT_EQ(c.GetCString(), a.GetCString());
    c.Append("  ");
    // The Append has already separated c from a, so this trim edits c's own buffer and a keeps its
    // text.
    c.TrimRight();
    EXPECT_STREQ(c.GetCString(), "abc");
    EXPECT_STREQ(a.GetCString(), "abc");
}

TEST_F(StrTest, EmptyResultsShareOneBuffer)
{
    const CStr fromEmptyText("");
    EXPECT_NE(fromEmptyText.GetCString(), SharedEmptyText()); // owns a buffer of capacity 0
    EXPECT_EQ(fromEmptyText.GetCapacity(), 0);

    CStr assigned("x");
    // Assigning empty text lets even an unshared buffer go for the common one, unlike Clear on an
    // unshared string, which keeps its buffer.
    assigned.Assign("");
    const CStr mid = CStr("abc").Mid(1, 0);
    // The cast picks the 8-bit text constructor; null text counts as empty.
    const CStr fromNull(static_cast<const char*>(nullptr));
    for (const CStr* s : std::initializer_list<const CStr*>{&fromEmptyText, &assigned, &mid, &fromNull}) EXPECT_TRUE(s->IsEmpty());
    // fromEmptyText is left out because it owns a buffer, although it is just as empty.
    for (const CStr* s : std::initializer_list<const CStr*>{&assigned, &mid, &fromNull}) EXPECT_EQ(s->GetCString(), SharedEmptyText());

    CStr cleared("abc");
    CStr other(cleared);
    cleared.Clear(); // shared: lets go for the empty buffer
    EXPECT_EQ(cleared.GetCString(), SharedEmptyText());
    // The order matters: the Clear above dropped the other reference, so this string is now the
    // sole holder and keeps its room for three characters.
    other.Clear(); // unshared: keeps its buffer
    EXPECT_TRUE(other.IsEmpty());
    EXPECT_EQ(other.GetCapacity(), 3);
}

TEST_F(StrTest, AppendsGrowByHalfAgainAndReservedRoomIsExact)
{
    // A text of ten thousand characters appended one by one takes a few dozen buffers, not ten
    // thousand, and keeps at most half its length spare.
    CStr s;
    std::uint64_t before = Allocations();
    for (int i = 0; i < 10000; ++i) s.AppendChar('a');
    // Growing by half from one character reaches 10000 in about 23 steps, since 1.5 to the 23rd
    // power is roughly 11000. The limit of 30 leaves room for the small sizes, where half rounds
    // to little.
    EXPECT_LE(Allocations() - before, 30u);
    EXPECT_EQ(s.GetLength(), 10000);
    EXPECT_LE(s.GetCapacity(), 15000);
    CStr wide;
    // The code does not fit in 8 bits, so the string is wide before counting starts and the loop
    // below measures growth alone.
    wide.AppendRepeated(0x25BC, 3);
    before = Allocations();
    for (int i = 0; i < 1000; ++i) wide.AppendRepeated(0x25BC, 1);
    EXPECT_LE(Allocations() - before, 20u);
    EXPECT_EQ(wide.GetLength(), 1003);

    CStr r;
    before = Allocations();
    r.Reserve(40);
    for (int i = 0; i < 20; ++i) r.AppendChar('a');
    // The 20 characters present plus the same 20 again fill the 40 reserved exactly. No new buffer
    // is needed, so the source pointer stays valid during the copy, and no room is left.
    r.Append(r.GetCString()); // its own text, in place
    EXPECT_EQ(Allocations() - before, 1u);
    EXPECT_EQ(r.GetFreeCapacity(), 0);
}

TEST_F(StrTest, AssignReusesAnUnsharedBufferThatIsLargeEnough)
{
    CStr s("abcdef");
    const char* buffer = s.GetCString();
    // Three characters fit the capacity of six, so the text is replaced in place and the capacity
    // stays.
    s.Assign("xyz");
    EXPECT_EQ(s.GetCString(), buffer);
    EXPECT_EQ(s.GetCapacity(), 6);
    // Source and destination overlap by one position, so the copy must cope with moving text down
    // within one buffer.
    s.Assign(s.GetCString() + 1); // text inside the buffer itself
    EXPECT_STREQ(s.GetCString(), "yz");
    // Eleven characters exceed the capacity of six. The new buffer fits exactly, without the spare
    // room that appending adds.
    s.Assign("longer text");
    EXPECT_STREQ(s.GetCString(), "longer text");
    EXPECT_EQ(s.GetCapacity(), 11);
}

TEST_F(StrTest, StoringAHighCodeWidens)
{
    CStr s("abc");
    // One code above 0xFF turns the whole string to 16-bit storage; the length stays three and the
    // other characters keep their codes.
    s.SetAt(0, 0x25BC);
    EXPECT_TRUE(s.IsWide());
    EXPECT_EQ(s.GetLength(), 3);
    EXPECT_EQ(s.GetAt(0), 0x25BC);
    EXPECT_EQ(s.GetAt(1), 'b');
    // Narrowing loses information: a code with no 8-bit form becomes '*', while 'b' and 'c'
    // survive.
    s.Narrow();
    EXPECT_FALSE(s.IsWide());
    EXPECT_STREQ(s.GetCString(), "*bc");
}

TEST_F(StrTest, AppendingWideTextWidensOnlyWhenNeeded)
{
    CStr s("a");
    // The width follows the codes and not the argument's type: both units fit in 8 bits, so the
    // string stays narrow.
    s.AppendWideChars(u"bc", 2);
    EXPECT_FALSE(s.IsWide());
    EXPECT_STREQ(s.GetCString(), "abc");
    s.AppendWideChar(0x221E);
    EXPECT_TRUE(s.IsWide());
    EXPECT_EQ(Units(s), u"abc\u221E");
    s.AppendChars("d\xE9", 2); // bytes are zero-extended into 16-bit storage
    EXPECT_EQ(Units(s), u"abc\u221Ed\u00E9");

    CStr narrow("x");
    // The receiver is 8-bit and the argument 16-bit, so the 'x' already held must be widened
    // before the rest is joined on.
    narrow.Concat(s);
    EXPECT_TRUE(narrow.IsWide());
    EXPECT_EQ(Units(narrow), u"xabc\u221Ed\u00E9");

    CStr repeated;
    repeated.AppendRepeated(0x25BC, 3);
    EXPECT_EQ(Units(repeated), u"\u25BC\u25BC\u25BC");
    const CStr stars('*', 2);
    EXPECT_STREQ(stars.GetCString(), "**");
    EXPECT_FALSE(stars.IsWide());

    s.Assign("plain"); // 8-bit text makes it 8-bit again
    EXPECT_FALSE(s.IsWide());
    // The old text had six units. A capacity of five shows that a fresh, exactly fitting 8-bit
    // buffer replaced the wide one.
    EXPECT_EQ(s.GetCapacity(), 5);
}

TEST_F(StrTest, AppendingTextOfItself)
{
    CStr s("ab");
    // Source and destination are one object, and growing from two to four characters needs a new
    // buffer, so the old text must stay readable until it is copied.
    s.Append(s);
    EXPECT_STREQ(s.GetCString(), "abab");
    // The argument points into the string's own buffer, at its last two characters, and must
    // survive a regrow in the same way.
    s.Append(s.GetCString() + 2);
    EXPECT_STREQ(s.GetCString(), "ababab");
    CStr t(s);
    // t still shares the buffer of s here. It takes the first two characters of s, and s must come
    // out unchanged.
    t.AppendString(s, 2);
    EXPECT_STREQ(t.GetCString(), "abababab");
    EXPECT_STREQ(s.GetCString(), "ababab");
}

TEST_F(StrTest, AppendWithSeparator)
{
    CStr list;
    // A separator goes in only between two non-empty parts. The list runs "a", still "a" after the
    // empty item, then "a, b" and "a, b + c".
    list.AppendWithSeparator(", ", "a");
    list.AppendWithSeparator(", ", "");
    list.AppendWithSeparator(", ", CStr("b"));
    list.AppendWithSeparator(CStr(" + "), CStr("c"));
    EXPECT_STREQ(list.GetCString(), "a, b + c");
}

TEST_F(StrTest, CharacterAccessWidths)
{
    const CStr s("\xE9x");
    // The same byte reads differently by accessor: GetAt zero-extends it to 0x00E9, while
    // operator[] sign-extends it to 0xFFE9.
    EXPECT_EQ(s.GetAt(0), 0x00E9);
    EXPECT_EQ(s[0], 0xFFE9);
    EXPECT_EQ(s.GetByteAt(0), 0xE9);
    // Index 2 equals the length, and reading there gives 0.
    EXPECT_EQ(s.GetAtChecked(2), 0);
    EXPECT_EQ(CStr().GetAt(5), 0);
}

TEST_F(StrTest, BufferControl)
{
    CStr s("abc");
    CStr shared(s);
    // GetBuffer separates the string from its sharer, keeps the text and makes room for ten
    // characters.
    char* p = s.GetBuffer(10);
    EXPECT_STREQ(p, "abc");
    p[3] = 'd';
    // ReleaseBuffer without an argument finds the length by the terminator, so one must be written
    // after the last character.
    p[4] = 0;
    s.ReleaseBuffer();
    EXPECT_STREQ(s.GetCString(), "abcd");
    EXPECT_STREQ(shared.GetCString(), "abc");
    EXPECT_EQ(s.GetCapacity(), 10);

    char* q = s.GetBufferDiscard(4); // unshared and large enough: the same buffer
    EXPECT_EQ(q, p);
    // No terminator is copied, so the length is passed to ReleaseBuffer, which cuts the four
    // characters to "wx".
    std::memcpy(q, "wxyz", 4);
    s.ReleaseBuffer(2);
    EXPECT_STREQ(s.GetCString(), "wx");

    CStr copy(s);
    char* fresh = copy.GetBufferDiscard(3); // shared: a fresh buffer
    EXPECT_NE(fresh, s.GetCString());
    std::memcpy(fresh, "new", 3);
    copy.ReleaseBuffer(3);
    EXPECT_STREQ(copy.GetCString(), "new");
    EXPECT_STREQ(s.GetCString(), "wx");
}

TEST_F(StrTest, Search)
{
    const CStr s("Fire Ball of fire");
    EXPECT_EQ(s.Find("fire"), 13);
    EXPECT_EQ(s.Find(CStr("Ball")), 5);
    // Starting at 1 skips the match at 0, and the "fire" at 13 differs in case.
    EXPECT_EQ(s.Find("Fire", 1), -1);
    // Empty and null patterns match at the start position itself.
    EXPECT_EQ(s.Find("", 3), 3);
    EXPECT_EQ(s.Find(static_cast<const char*>(nullptr), 2), 2);
    EXPECT_EQ(s.Find("e", 99), -1);
    EXPECT_EQ(s.FindNoCase("FIRE", 1), 13);
    EXPECT_EQ(s.FindChar('i'), 1);
    // With false the search runs backwards from index 16 and meets the 'i' at 14 before the one at
    // 1.
    EXPECT_EQ(s.FindChar('i', 16, false), 14);
    EXPECT_EQ(s.FindChar('F', 17), -1);

    CStr wide("a\xE9 ball");
    // This widens the string, so the 8-bit patterns below are matched against 16-bit units, with
    // the byte 0xE9 taken as code 0x00E9.
    wide.AppendWideChar(0x25BC);
    EXPECT_EQ(wide.Find("ball"), 3);
    EXPECT_EQ(wide.FindNoCase("BALL"), 3);
    EXPECT_EQ(wide.Find("\xE9"), 1);
    EXPECT_EQ(CStr("xx\xE9").Find(CStr(u"\u00E9", 1)), 2); // 8-bit against a 16-bit pattern

    // Two newlines make three lines; the last counts without a newline of its own.
    EXPECT_EQ(CStr("a\nb\nc").CountLines(), 3);
    EXPECT_EQ(CStr("a\nb\nc").CountLines(2), 2);
}

TEST_F(StrTest, Substrings)
{
    const CStr s("abc");
    // A start past the end gives an empty string, and a count past the end is cut: 99 becomes 2,
    // with a buffer of just that size.
    EXPECT_TRUE(s.Mid(5, 2).IsEmpty());
    EXPECT_STREQ(s.Mid(1, 99).GetCString(), "bc");
    EXPECT_EQ(s.Mid(1, 99).GetCapacity(), 2);
    EXPECT_TRUE(s.MidFrom(3).IsEmpty());

    CStr left, right;
    // The split is at the first '=', which goes to neither side; later ones stay in the right
    // part.
    CStr("key=value=x").SplitAtChar(left, right, '=');
    EXPECT_STREQ(left.GetCString(), "key");
    EXPECT_STREQ(right.GetCString(), "value=x");
    // Without a separator the left side shares the whole source, and the right side loses its
    // earlier "value=x".
    s.SplitAtChar(left, right, '=');
    EXPECT_EQ(left.GetCString(), s.GetCString());
    EXPECT_TRUE(right.IsEmpty());

    CStr t("abcdef");
    // Holding a second reference forces the first edit to work on a private copy; the last line of
    // the test checks that this text survived.
    CStr keep(t);
    t.Delete(1, 2);
    EXPECT_STREQ(t.GetCString(), "adef");
    t.Insert(1, "XY");
    EXPECT_STREQ(t.GetCString(), "aXYdef");
    t.ReplaceRange(0, 3, "-");
    EXPECT_STREQ(t.GetCString(), "-def");
    EXPECT_STREQ(keep.GetCString(), "abcdef");
}

TEST_F(StrTest, Replace)
{
    struct Case { const char* text; const char* find; const char* replacement; int start; int count; const char* result; };
    // start is where the search begins and count the replacements expected. In the first row the
    // search resumes behind the inserted text, so "aaa" gives three replacements and six letters
    // and not an endless run. In the third, starting at 2 passes over the dot at index 1.
    const Case cases[] = {
        {"aaa", "a", "aa", 0, 3, "aaaaaa"},
        {"a.b.c", ".", "/", 0, 2, "a/b/c"},
        {"a.b.c", ".", "", 2, 1, "a.bc"},
        {"abc", "x", "y", 0, 0, "abc"},
    };
    for (const Case& c : cases) {
        CStr s(c.text);
        EXPECT_EQ(s.ReplaceAll(c.find, CStr(c.replacement), c.start), c.count) << c.text;
        EXPECT_STREQ(s.GetCString(), c.result) << c.text;
    }

    CStr first("one two one");
    EXPECT_TRUE(first.ReplaceFirst("one", "1"));
    EXPECT_STREQ(first.GetCString(), "1 two one");
    EXPECT_FALSE(first.ReplaceFirst(CStr("three"), CStr("3")));

    CStr mixed("Path/PATH/path");
    EXPECT_EQ(mixed.ReplaceAllNoCase("path", CStr("p")), 3);
    EXPECT_STREQ(mixed.GetCString(), "p/p/p");

    CStr wide("a-b");
    // A 16-bit replacement widens the string it goes into.
    EXPECT_TRUE(wide.ReplaceFirst("-", CStr(u"\u2192", 1)));
    EXPECT_EQ(Units(wide), u"a\u2192b");

    CStr self("ab");
    // The replacement is the string being edited, so its text must be taken as it was before the
    // edit: 'b' becomes "ab", giving "aab".
    EXPECT_EQ(self.ReplaceAll("b", self), 1);
    EXPECT_STREQ(self.GetCString(), "aab");
}

TEST_F(StrTest, TrimsAndInPlaceEdits)
{
    CStr s(" \t name \r\n");
    s.TrimRight();
    EXPECT_STREQ(s.GetCString(), " \t name");
    s.TrimLeft();
    EXPECT_STREQ(s.GetCString(), "name");

    CStr lower("MiXeD");
    CStr shared(lower);
    lower.MakeLower();
    EXPECT_STREQ(lower.GetCString(), "mixed");
    EXPECT_STREQ(shared.GetCString(), "MiXeD");

    CStr path("a\\b\\c");
    path.ReplaceChar('\\', '/');
    EXPECT_STREQ(path.GetCString(), "a/b/c");
    path.KeepOnlyChars("abc");
    EXPECT_STREQ(path.GetCString(), "abc");

    CStr file("Data/Maps/Town.KIV");
    EXPECT_TRUE(file.RemovePrefixNoCase("data/"));
    // A failed removal leaves the text as it was, so the suffix test below still sees
    // "Maps/Town.KIV".
    EXPECT_FALSE(file.RemovePrefixNoCase(CStr("levels/")));
    EXPECT_TRUE(file.RemoveSuffixNoCase(".kiv"));
    // An empty suffix counts as nothing removed.
    EXPECT_FALSE(file.RemoveSuffixNoCase(""));
    EXPECT_STREQ(file.GetCString(), "Maps/Town");
}

TEST_F(StrTest, Comparisons)
{
    const CStr wideA(u"a", 1);
    const CStr wideUnderscore(u"_", 1);
    // '_' is 95, between 'Z' (90) and 'a' (97): folded to lower case 95 is below 97, folded to
    // upper case it is above 65. One 16-bit side is enough to bring in the upper-case rule.
    EXPECT_LT(CStr("_").CompareNoCase("a"), 0);     // 8-bit folding: to lower case
    EXPECT_GT(wideUnderscore.CompareNoCase("a"), 0); // 16-bit folding: to upper case
    EXPECT_GT(CStr("_").CompareNoCase(wideA), 0);

    struct Case { const char* a; const char* b; int compare; int noCase; };
    // For 8-bit text the results are exactly -1, 0 or 1. "abc" against "ABD" changes sign because
    // 'a' is above 'A', but once case is folded 'c' is below 'd'.
    const Case cases[] = {
        {"abc", "abc", 0, 0}, {"abc", "ABD", 1, -1}, {"", "", 0, 0}, {"", "x", -1, -1}, {"x", "", 1, 1},
        {"\xE9", "e", 1, 1},  // bytes compare unsigned
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CStr(c.a).Compare(c.b), c.compare) << c.a << " " << c.b;
        EXPECT_EQ(CStr(c.a).CompareNoCase(CStr(c.b)), c.noCase) << c.a << " " << c.b;
    }
    EXPECT_EQ(CStr("x").Compare(static_cast<const char*>(nullptr)), 1);
    // With 16-bit text the result is the difference of the first unequal units, here 0x25BC less
    // the terminator's 0.
    EXPECT_EQ(CStr(u"ab\u25BC", 3).Compare(CStr(u"ab", 2)), 0x25BC);

    EXPECT_EQ(CStr("abcX").CompareN("abcY", 3), 0);
    EXPECT_EQ(CStr("abcX").CompareN("abcY", 4), -1);
    EXPECT_EQ(CStr("").CompareN("abc", 0), -1); // the empty rules hold even for n = 0
    // The case-blind form has no such empty rule: with nothing to compare, the strings are equal.
    EXPECT_EQ(CStr("").CompareNoCaseN("abc", 0), 0);
    EXPECT_EQ(CStr("ABCx").CompareNoCaseN("abcy", 3), 0);
    EXPECT_EQ(CStr("ABCx").CompareNoCaseN("abcy", 4), 'X' - 'Y');
}

} // namespace
