/*
 * Tests the shared look-up rules of named lists on small fixed lists, then the lists built on
 * them: named values, enumeration names and index views. CTestArray counts each read of a name, so
 * the tests can check the cost of a look-up as well as its answer, which is how hints, remembered
 * answers and kept indices are shown to work. Other tests follow network indices as lists come and
 * go, and compare the text of the fatal not-found box. The message box record, the current file
 * name and the network indices are shared by the whole process, so tests reset them or measure
 * from a starting value.
 */
#include "rpg/core/arrays/VirtualArray.h"

#include "platform/win32/system/processes/Process.h"
#include "platform/win32/ui/MessageBox.h"
#include "rpg/core/arrays/EnumNameTable.h"
#include "rpg/core/arrays/IndexView.h"
#include "rpg/core/arrays/NamedValueArray.h"
#include "rpg/core/files/CurrentFileName.h"
#include "rpg/core/shell/AppShell.h"
#include "rpg/core/shell/messages/Messages.h"
#include "rpg/core/text/Str.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

// A list over fixed names that counts how often its names are read.
class CTestArray : public CVirtualArray {
public:
    // The names are kept as pointers, so the strings must outlive the list. By default the list
    // has neither a name nor a folder.
    CTestArray(std::vector<const char*> names, const char* listName = "", const char* folder = nullptr)
        : m_Names(std::move(names)), m_ListName(listName), m_pFolder(folder) {}

    const char* GetItemName(std::uint32_t index) const override
    {
        // Counted before the range check, so a read past the end counts too. The counter is
        // mutable because look-ups are const.
        ++m_nReads;
        return index < m_Names.size() ? m_Names[index] : nullptr;
    }
    std::uint32_t GetCount() const override { return static_cast<std::uint32_t>(m_Names.size()); }
    void          GetListName(CStr& name) const override { name = m_ListName; }
    const char*   GetFolder() const override { return m_pFolder; }

    mutable int m_nReads = 0;

protected:
    // Changes the name without telling the base class, so a list that remembers answers must
    // forget them itself, as CRememberingArray::Rename does.
    void SetName(std::uint32_t index, const char* name) { m_Names[index] = name; }

private:
    std::vector<const char*> m_Names;
    const char*              m_ListName;
    const char*              m_pFolder;
};

TEST(VirtualArray, LinearLookUpWithHintAndFileNameFallBack)
{
    // The entries mix names with and without folders, because the fall-back compares the last part
    // of both the asked name and the stored one.
    CTestArray list({"Units/Knight", "Archer", "units/Mage", "Sword"});
    struct Case { const char* name; std::uint32_t hint, expected; };
    const Case cases[] = {
        {"archer", kNoIndex, 1},
        {"UNITS/MAGE", 0, 2},
        {"Knight", kNoIndex, 0},           // a bare name finds the entry stored with folders
        {"Weapons/Sword", kNoIndex, 3},    // a path finds the entry stored without one
        {"Shield", kNoIndex, kNoIndex},
        {"Archer", 99, 1},                 // a hint past the end is ignored
        {nullptr, 0, kNoIndex},
    };
    for (const Case& c : cases)
        EXPECT_EQ(list.FindIndexByName(c.name, c.hint), c.expected) << (c.name ? c.name : "(null)");

    // Earlier look-ups have raised the counter, so it is zeroed before each measurement.
    list.m_nReads = 0;
    EXPECT_EQ(list.FindIndexByName("sword", 3), 3u);
    EXPECT_EQ(list.m_nReads, 1);  // the right hint costs one comparison
    list.m_nReads = 0;
    EXPECT_EQ(list.FindIndexByName("sword", 0), 3u);
    // One read for the wrong hint 0, then items 0 to 3 in order. Item 0 is read a second time, as
    // the linear pass does not skip the hint.
    EXPECT_EQ(list.m_nReads, 1 + 4);  // a wrong one costs that comparison only

    EXPECT_EQ(list.FindIndexByNameString(CStr("MAGE"), kNoIndex), 2u);
    CStr wide("Archer");
    // A wide string must find the same item, as the string form converts the name to 8-bit text
    // first.
    wide.Widen();
    EXPECT_EQ(list.FindIndexByNameString(wide, kNoIndex), 1u);
}

TEST(VirtualArray, BinarySearchInSortedLists)
{
    // In order once case is folded: "apple" comes before "Banana", which plain byte order would
    // reverse, and '!' sorts before the letters.
    CTestArray list({"!First", "apple", "Banana", "cherry", "Folder/Date", "grape"});
    list.SetSorted(true);
    for (std::uint32_t i = 0; i < list.GetCount(); ++i) {
        // The hint merely chooses the first probe, so each item must be found from no hint, from
        // either end and from the middle.
        for (std::uint32_t hint : {kNoIndex, 0u, 3u, 5u})
            EXPECT_EQ(list.BinarySearch(list.GetItemName(i), hint), i) << i << " from " << hint;
    }
    EXPECT_EQ(list.FindIndexByName("CHERRY", kNoIndex), 3u);
    // Binary search compares full names, so "Date" does not match "Folder/Date" here.
    EXPECT_EQ(list.BinarySearch("Date", kNoIndex), kNoIndex);
    EXPECT_EQ(list.FindIndexByName("Date", kNoIndex), 4u);  // through the file-name fall-back
    EXPECT_EQ(list.FindIndexByName("kiwi", kNoIndex), kNoIndex);

    // A '!' name is looked for at the front first, whatever the hint.
    list.m_nReads = 0;
    EXPECT_EQ(list.BinarySearch("!first", 4), 0u);
    EXPECT_EQ(list.m_nReads, 1);

    // One item needs one probe, and an empty list must answer without finding anything to probe.
    CTestArray one({"Only"});
    one.m_nReads = 0;
    EXPECT_EQ(one.BinarySearch("only", kNoIndex), 0u);
    EXPECT_EQ(one.m_nReads, 1);
    CTestArray none({});
    EXPECT_EQ(none.BinarySearch("x", kNoIndex), kNoIndex);
}

// A sorted list that remembers its file-name answers and forgets them when told its names changed.
class CRememberingArray : public CTestArray {
public:
    explicit CRememberingArray(std::vector<const char*> names) : CTestArray(std::move(names))
    {
        SetSorted(true);
        // Switching this on is a promise to call ForgetFileNameAnswers whenever an item changes;
        // Rename keeps it.
        RememberFileNameAnswers();
    }
    void Rename(std::uint32_t index, const char* name)
    {
        SetName(index, name);
        // Without this call a renamed item would still be found under its old file name, and a
        // remembered miss would hide the new one. It also makes indices kept through FindKept
        // stale.
        ForgetFileNameAnswers();
    }
};

TEST(VirtualArray, RememberedMissesMissAtOnceUntilTheItemsChange)
{
    CRememberingArray list({"Armour/Helm", "Boots", "Cloak", "Gloves"});
    // Measures the binary search alone. "Missing" sorts after "Gloves", as do the numbered names
    // below, so they take the same probes and cost the same number of reads.
    list.BinarySearch("Missing", kNoIndex);
    const int binarySearch = list.m_nReads;   // what every missing name below costs at least
    // Far more names than a frame's rules ask for: each is remembered on its first miss.
    std::vector<std::string> missing;
    // 40 names fit well within the 256 that a list remembers.
    for (int i = 0; i < 40; ++i)
        missing.push_back("Missing " + std::to_string(i));
    // The first pass scans the file-name parts and stores a miss for each name; the second pass,
    // after the reset, is the one measured.
    for (const std::string& name : missing)
        EXPECT_EQ(list.FindIndexByName(name.c_str(), kNoIndex), kNoIndex);
    list.m_nReads = 0;
    for (const std::string& name : missing)
        EXPECT_EQ(list.FindIndexByName(name.c_str(), kNoIndex), kNoIndex);
    EXPECT_EQ(list.m_nReads, 40 * binarySearch);   // no file-name scan any more

    EXPECT_EQ(list.FindIndexByName("Helm", kNoIndex), 0u);   // the fall-back still finds
    list.m_nReads = 0;
    // The sorted search still runs first and misses on the full name "Armour/Helm". Its cost is
    // taken alone, to show below that a remembered hit adds no reads to it.
    list.BinarySearch("Helm", kNoIndex);
    const int helmSearch = list.m_nReads;
    list.m_nReads = 0;
    EXPECT_EQ(list.FindIndexByName("Helm", kNoIndex), 0u);   // and asked again finds at once
    EXPECT_EQ(list.m_nReads, helmSearch);
    // Stores a miss for "Ring" on purpose, so that the rename has both an outdated miss and an
    // outdated hit to clear.
    EXPECT_EQ(list.FindIndexByName("Ring", kNoIndex), kNoIndex);
    // "Armour/Ring" still sorts before "Boots", so the sorted promise holds after the rename.
    list.Rename(0, "Armour/Ring");
    EXPECT_EQ(list.FindIndexByName("Ring", kNoIndex), 0u);
    EXPECT_EQ(list.FindIndexByName("Helm", kNoIndex), kNoIndex);   // the old hit is forgotten too

    // A list that does not say when it changes keeps scanning.
    CTestArray plain({"Boots", "Cloak"});
    plain.SetSorted(true);
    EXPECT_EQ(plain.FindIndexByName("Ring", kNoIndex), kNoIndex);
    plain.m_nReads = 0;
    EXPECT_EQ(plain.FindIndexByName("Ring", kNoIndex), kNoIndex);
    // More than two reads on the repeated look-up of a two-item list show that the file-name scan
    // ran again.
    EXPECT_GT(plain.m_nReads, 2);
}

TEST(VirtualArray, AKeptIndexAnswersWithoutReadingNamesUntilTheListChanges)
{
    // "Multiplier" is found only by its file-name part: a check of the kept index against the
    // item's full name would never match and would look it up on every call.
    CRememberingArray list({"Boots", "Derived/Multiplier", "Gloves"});
    // A kept index does not record which name it belongs to, so each name needs its own.
    SKeptIndex multiplier, ring;
    EXPECT_EQ(list.FindKept("Multiplier", multiplier), 1u);
    EXPECT_EQ(list.FindKept("Ring", ring), kNoIndex);
    list.m_nReads = 0;
    EXPECT_EQ(list.FindKept("Multiplier", multiplier), 1u);
    EXPECT_EQ(list.FindKept("Ring", ring), kNoIndex);   // a kept miss
    EXPECT_EQ(list.m_nReads, 0);

    // Raises the change count, which outdates both kept answers: the hit must turn into a miss and
    // the miss into a hit. The new name keeps its place between "Boots" and "Gloves".
    list.Rename(1, "Derived/Ring");
    EXPECT_EQ(list.FindKept("Multiplier", multiplier), kNoIndex);
    EXPECT_EQ(list.FindKept("Ring", ring), 1u);

    // A list that does not say when it changes is asked every time.
    CTestArray plain({"Boots", "Cloak"});
    // This list's change count stays 0, meaning it does not count changes, so the kept index
    // serves as a first guess and the name is read again.
    SKeptIndex cloak;
    EXPECT_EQ(plain.FindKept("Cloak", cloak), 1u);
    plain.m_nReads = 0;
    EXPECT_EQ(plain.FindKept("Cloak", cloak), 1u);
    EXPECT_GT(plain.m_nReads, 0);
}

TEST(VirtualArray, NetworkIndicesAreReusedLastFreedFirst)
{
    // Held by pointer so that the test decides when each list is destroyed and gives its index
    // back.
    auto a = std::make_unique<CTestArray>(std::vector<const char*>{});
    auto b = std::make_unique<CTestArray>(std::vector<const char*>{});
    auto c = std::make_unique<CTestArray>(std::vector<const char*>{});
    auto d = std::make_unique<CTestArray>(std::vector<const char*>{});
    // Other lists in the process may already hold indices, so the test compares with the first one
    // it gets instead of assuming a number.
    const std::uint32_t first = a->GetNetworkIndex();
    EXPECT_EQ(a->GetNetworkIndex(), first);  // kept once taken
    EXPECT_EQ(b->GetNetworkIndex(), first + 1);
    EXPECT_EQ(c->GetNetworkIndex(), first + 2);
    EXPECT_EQ(d->GetNetworkIndex(), first + 3);

    // The order matters: first is given back before first + 2, so e takes first + 2, f takes
    // first, and g, with none left to reuse, gets the new first + 4.
    a.reset();
    c.reset();
    CTestArray e({}), f({}), g({});
    EXPECT_EQ(e.GetNetworkIndex(), first + 2);
    EXPECT_EQ(f.GetNetworkIndex(), first);
    EXPECT_EQ(g.GetNetworkIndex(), first + 4);

    // Giving back the highest index lets the counter fall back to it.
    d.reset();
    CTestArray h({});
    EXPECT_EQ(h.GetNetworkIndex(), first + 3);
}

// In the child, a holds first and b first + 1. Once shutdown has begun, destroying a must not
// release its index, so c gets first + 2; had it been released, c would get first and the child
// would exit with 1.
TEST(VirtualArrayDeathTest, NetworkIndicesAreKeptWhileShuttingDown)
{
    // Shutting down cannot be undone, so this runs in a child process.
    EXPECT_EXIT(
        {
            auto a = std::make_unique<CTestArray>(std::vector<const char*>{});
            CTestArray b({});
            const std::uint32_t first = a->GetNetworkIndex();
            b.GetNetworkIndex();
            SetShuttingDown();
            a.reset();
            CTestArray c({});
            std::exit(c.GetNetworkIndex() == first + 2 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// Each test starts with an empty message box record and sets the current file name it needs, which
// the report names as the source of the reference. The name is process-wide, so TearDown puts
// "Program.EXE" in its place for the tests that follow.
class FatalNotFound : public ::testing::Test {
protected:
    void SetUp() override { ResetMessageBoxRecord(); }
    void TearDown() override { SetCurrentFileName("Program.EXE"); }

    // Runs a look-up that must end the process; answers the text of its error box.
    static std::string ReportOf(const CVirtualArrayBase& list, const char* name)
    {
        // The look-up does not return on a miss; CatchProcessExit brings control back with the
        // exit code. That code is unsigned, so -1 is compared as 0xFFFFFFFF.
        auto code = CatchProcessExit([&] { list.FindOrReport(name, kNoIndex); });
        EXPECT_EQ(code, std::optional<UINT>(static_cast<UINT>(-1)));
        EXPECT_EQ(LastMessageBox().caption, "\"RuvaZuzur Explanation\" - Fatal Not Found Error");
        return LastMessageBox().text;
    }

    // Builds the closing part of the report, which depends on the source and the missing name
    // alone. The comparison is exact, so the misspellings and double spaces are part of the
    // expected text and must match what the report writes.
    static std::string Tail(const std::string& source, const std::string& name)
    {
        const std::string q = "\"" + name + "\"", s = "\"" + source + "\"";
        return "\r\n\r\nThis could mean:"
               "\r\n\r\n   A) You recently got a new file, some art or a new proram EXE, possible " + s +
               ", and the new file requires some other new file, " + q +
               ", to make them work.  You should be able to get these other files by doing a get.  It is also "
               "possable that someone else did not check these files in yet.  If doing a get doesn't fix the "
               "problem them find out who changed " + s + " and ask them to add the new " + q + " files."
               "\r\n\r\n or"
               "\r\n\r\n   B) You (or someone else) deleted " + q + " but it is being used by " + s +
               ".  You need to un-delete " + q + " or manually edit the text for " + s +
               " to make it no longer reference " + q;
    }
};

TEST_F(FatalNotFound, FoundNamesAnswerTheirIndex)
{
    CTestArray list({"a", "b"});
    // A hit returns as an ordinary look-up does and shows no box.
    EXPECT_EQ(list.FindOrReport("B", kNoIndex), 1u);
    EXPECT_EQ(LastMessageBox().count, 0u);
}

TEST_F(FatalNotFound, ReportListsTenItemsAndTheSource)
{
    // Twelve items, two more than the report lists, so the cut-off and its "..." line appear.
    CTestArray list({"i0", "i1", "i2", "i3", "i4", "i5", "i6", "i7", "i8", "i9", "i10", "i11"},
                    "Sounds", "Sound Effects");
    SetCurrentFileName("Maps/Town.txt");
    std::string expected =
        "The game is looking for some data or a file but can not find it.  The item we are looking for is "
        "\"Bell\" which should be in the \"Sounds\" list located in the \"Sound Effects\" folder"
        "\r\n\r\nThat list does contain the following items but \"Bell\" is missing:";
    // The lines run from "0) i0" to "9) i9"; i10 and i11 are covered by the "..." line.
    for (int i = 0; i < 10; ++i)
        expected += "\r\n " + std::to_string(i) + ") i" + std::to_string(i);
    expected += "\r\n ...\r\n\r\nThe item was referenced by \"Maps/Town.txt\"" + Tail("Maps/Town.txt", "Bell");
    EXPECT_EQ(ReportOf(list, "Bell"), expected);
}

TEST_F(FatalNotFound, ReportOfAnEmptyListFromAnUnknownSource)
{
    struct Case { const char* listName; const char* folder; std::string where; };
    // The wording depends on what the list knows about itself. A folder that equals the list name
    // apart from case is left out, and with neither known the whole clause disappears.
    const Case cases[] = {
        {"", "Sounds", " which should be in the \"Sounds\" folder"},
        {"Sounds", "SOUNDS", " which should be in the \"Sounds\" list"},  // folder named like the list
        {"", nullptr, ""},
    };
    // With an empty name the report says "an unknown source", yet its closing part still quotes
    // the empty name, hence Tail("", "Bell").
    SetCurrentFileName("");
    for (const Case& c : cases) {
        CTestArray list({}, c.listName, c.folder);
        EXPECT_EQ(ReportOf(list, "Bell"),
                  "The game is looking for some data or a file but can not find it.  The item we are looking "
                  "for is \"Bell\"" + c.where +
                  "\r\n\r\n***List contains no items*** "
                  "\r\n\r\nThe item was referenced by an unknown source" + Tail("", "Bell"));
    }
}

TEST(VirtualArray, ItemAddedMessageTypeIsRegistered)
{
    // Registering the same type name again answers the number it got at start-up.
    EXPECT_EQ(RegisterMessageType("CItemAddedToVirtualArrayMessage"), g_nItemAddedToVirtualArrayMessage);
}

TEST(NamedValueArray, AddFindAndValues)
{
    CNamedValueArray list;
    // Add answers the new item's index, which is what GetValue takes below.
    EXPECT_EQ(list.Add("Normal", 10), 0u);
    EXPECT_EQ(list.Add(CStr("Blend Test Light"), 20), 1u);
    EXPECT_EQ(list.GetCount(), 2u);
    EXPECT_EQ(list.GetValue(list.FindIndexByName("blend test light", kNoIndex)), 20u);
    EXPECT_STREQ(list.GetItemName(0), "Normal");
    EXPECT_EQ(list.GetItemName(2), nullptr);
    // Starts non-empty to prove that asking past the end clears the string.
    CStr name("x");
    list.GetItemNameString(name, 5);
    EXPECT_TRUE(name.IsEmpty());
}

TEST(EnumNameTable, FindsByHintNameSecondNameAndFileName)
{
    // The row with a null name ends the table, so these four rows make three items. The third
    // column is an optional second name.
    static const SEnumNameRow rows[] = {
        {5, "Walk", "Move"}, {6, "Run", nullptr}, {7, "Anim/Jump", "Leap"}, {0, nullptr, nullptr},
    };
    CEnumNameTable table(rows);
    EXPECT_EQ(table.GetCount(), 3u);
    struct Case { const char* name; std::uint32_t hint, expected; };
    // The rows cover a right hint, a wrong hint, second names in other case, and "Jump" found as
    // the last part of "Anim/Jump".
    const Case cases[] = {
        {"run", 1, 1}, {"RUN", 0, 1}, {"move", kNoIndex, 0}, {"LEAP", kNoIndex, 2}, {"Jump", kNoIndex, 2},
        {"Swim", kNoIndex, kNoIndex},
    };
    for (const Case& c : cases)
        EXPECT_EQ(table.FindIndexByName(c.name, c.hint), c.expected) << c.name;
    EXPECT_EQ(table.FindIndexByNameString(CStr("leap"), kNoIndex), 2u);
}

TEST(IndexView, ShowsChosenItemsInItsOwnOrder)
{
    // The view maps its own positions to source indices: 0 shows item 3, "d", and 1 shows item 1,
    // "b".
    CTestArray source({"a", "b", "c", "d"});
    CIndexView view;
    view.GetIndices().Append(3);
    view.GetIndices().Append(1);
    // Indices may be added before the source is set, but the view counts as empty until then.
    EXPECT_EQ(view.GetCount(), 0u);  // no source yet
    view.SetSource(&source);
    EXPECT_EQ(view.GetCount(), 2u);
    EXPECT_STREQ(view.GetItemName(0), "d");
    EXPECT_EQ(view.FindIndexByName("B", kNoIndex), 1u);
    // Position 2 is past the end of the view, although the source does have an item 2.
    EXPECT_EQ(view.GetItemName(2), nullptr);
}

}  // namespace
