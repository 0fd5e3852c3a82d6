/*
 * Exercises the file lists from filling to reading: the fixed-entry list over a caller's buffer,
 * the counting list, the string list, the playlist and the filters that accept list items. The
 * scanning tests write small files below Data, describe them with a search and compare what the
 * list then holds or hands out. Scans and searches leave out the Data folder, so
 * "Data/Sounds/Door.wav" is listed as "Sounds/Door.wav".
 */
#include "rpg/core/arrays/ListFilter.h"
#include "rpg/core/files/devices/VirtualFileSystem.h"
#include "rpg/core/files/lists/FileList.h"
#include "rpg/core/files/lists/FileListSink.h"
#include "rpg/core/files/lists/FileNameList.h"
#include "rpg/core/files/lists/FileSearch.h"
#include "rpg/core/objects/Object.h"
#include "rpg/core/objects/classes/ClassInfo.h"
#include "rpg/core/text/StringList.h"

#include "platform/win32/system/processes/Process.h"
#include "platform/win32/ui/MessageBox.h"

#include "rpg/core/tests/DataFolderTest.h"
#include "rpg/core/tests/ZipTestArchives.h"

#include <cstring>
#include <string>
#include <vector>

// Two reflected classes for the class filter.
class CFilterTestBase : public CObject {
    DECLARE_CLASS_INFO(CFilterTestBase)
};
class CFilterTestDerived : public CFilterTestBase {
    DECLARE_CLASS_INFO(CFilterTestDerived)
};
IMPLEMENT_CLASS_INFO(CFilterTestBase, CObject, 1.0f)
IMPLEMENT_CLASS_INFO(CFilterTestDerived, CFilterTestBase, 1.0f)
void CFilterTestBase::RegisterProperties(CClassInfo&) {}
void CFilterTestDerived::RegisterProperties(CClassInfo&) {}

namespace {

class FileLists : public DataFolderTest {
protected:
    // Collects `count` successive names. The wanted name goes to the first call alone; the later
    // calls follow the list's own order. The list must hold a name, because a string cannot be
    // built from the null that Next gives when empty.
    static std::vector<std::string> Draw(CFileList& list, int count, const char* wanted = nullptr)
    {
        std::vector<std::string> names;
        for (int i = 0; i < count; ++i) names.emplace_back(list.Next(i == 0 ? wanted : nullptr));
        return names;
    }
};

TEST_F(FileLists, FixedEntriesKeepNamesAndSizesInTheCallersBuffer)
{
    // Name and size share a row, so the list gets pointers to both fields of row 0 and sizeof(Row)
    // as the stride. Eleven characters and the terminator fill the name field.
    struct Row {
        char          name[12];
        std::uint32_t size;
    };
    Row rows[3] = {};
    CFileNameList list(11, rows[0].name, &rows[0].size, 3, sizeof(Row));
    // Each size is ten times the name's length, 50 for these five-letter names, which lets the
    // sort check see that sizes are still there after the rows move.
    for (const char* name : {"b.qvd", "A.QVD", "c.qvd", "d.qvd"}) list.AddIfNew(name, static_cast<std::uint32_t>(std::strlen(name)) * 10, 0);
    // The list is full by now, yet the refusal comes from the name search: AddIfNew would answer
    // true for a new name even when Add drops it.
    EXPECT_FALSE(list.AddIfNew("a.qvd", 1, 0));  // held already, in other case
    ASSERT_EQ(list.GetCount(), 3);                 // the fourth did not fit
    list.SortByName();
    EXPECT_STREQ(rows[0].name, "A.QVD");
    EXPECT_STREQ(rows[1].name, "b.qvd");
    EXPECT_STREQ(rows[2].name, "c.qvd");
    EXPECT_EQ(rows[1].size, 50u);

    // Without a buffer the list only counts; the counting list never rejects a name.
    CFileNameList counter(0, nullptr, nullptr, 10, 80);
    // Both lists take "x" twice, for different reasons: the first has no entries to search, the
    // second answers false to every Contains.
    CCountingFileList counting;
    for (const char* name : {"x", "x"}) {
        counter.AddIfNew(name, 0, 0);
        counting.AddIfNew(name, 0, 0);
    }
    EXPECT_EQ(counter.GetCount(), 2);
    EXPECT_EQ(counting.GetCount(), 2);
}

TEST_F(FileLists, NameLongerThanTheEntryEndsTheGame)
{
    std::vector<char> entries(80 * 2);
    CFileNameList list(79, entries.data(), nullptr, 2, 80);
    // The longest name that fits: 79 characters and the terminator take the whole 80-byte entry.
    list.AddIfNew(std::string(79, 'a').c_str(), 0, 0);
    const std::string tooLong(80, 'b');
    ResetMessageBoxRecord();
    // Add calls ExitProcess with -1 after showing the box; the catcher hands that code back so the
    // test can go on and read the recorded box.
    EXPECT_EQ(CatchProcessExit([&] { list.AddIfNew(tooLong.c_str(), 0, 0); }), static_cast<UINT>(-1));
    EXPECT_EQ(LastMessageBox().caption, "\"RuvaZuzur Explanation\" - Illegal file name");
    EXPECT_EQ(LastMessageBox().text, "\"" + tooLong + "\" is an illegal file name because it is more than 79 characters long");

    // Without a maximum the entry's own size is the limit: nothing is written past it.
    std::vector<char> small(8);
    CFileNameList unlimited(0, small.data(), nullptr, 1, 8);
    // A stride of 8 leaves 7 characters for the name, so these 8 are one too many.
    EXPECT_EQ(CatchProcessExit([&] { unlimited.AddIfNew("12345678", 0, 0); }), static_cast<UINT>(-1));
}

TEST_F(FileLists, StringListsFillStripAndHoldEachNameOnce)
{
    Put("Data/Sounds/Door.wav", "door");
    Put("Data/Sounds/Fx/Bell.OGG", "bell");
    // Matches neither extension, so the scan must pass over it.
    Put("Data/Sounds/Read.txt", "no");
    CFileSearchSpec spec;
    spec.SetFolderAndExtension("Sounds/", "wav");
    spec.AddExtension("ogg");
    CStringList list;
    // Added before the scan to show that Fill replaces the content instead of appending to it.
    list.AddItem("stale");
    EXPECT_EQ(list.Fill(spec, 0), 2);
    EXPECT_FALSE(list.Contains("stale"));
    EXPECT_TRUE(list.Contains("sounds/door.WAV"));
    // The size is that of the file's content, the four bytes of "door".
    EXPECT_EQ(list.GetFileSize(list.FindIndexByName("Sounds/Door.wav", kNoIndex)), 4u);

    // The folder goes first, then the extension: "Sounds/Fx/Bell.OGG" becomes "Fx/Bell.OGG" and
    // then "Fx/Bell". The subfolder stays, and the extension is recognised in either case.
    list.StripFolder(spec);
    list.StripExtensions(spec);
    std::vector<std::string> names;
    for (std::uint32_t i = 0; i < list.GetCount(); ++i) names.emplace_back(list.GetText(i));
    // Sorted so that the check does not depend on the order in which the scan finds the files.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Door", "Fx/Bell"}));
    // Past the end the two accessors differ: GetText gives an empty string, GetItemName null.
    EXPECT_STREQ(list.GetText(5), "");
    EXPECT_EQ(list.GetItemName(5), nullptr);
    list.UnloadAll();
    EXPECT_EQ(list.GetCount(), 0u);
}

TEST_F(FileLists, LooseFileAndArchiveMemberOfOneNameAreListedOnceButCountedTwice)
{
    if (!HavePython()) GTEST_SKIP() << "python3 with zipfile is needed to make the test archive";
    ASSERT_TRUE(MakeZipWithPython("Data/Pack.zip", {{"A.txt", "zip a"}, {"B.txt", "zip b"}}));
    // The members of Pack.zip are found under "Pack/", so this loose file and the member A.txt
    // share one name but for case.
    Put("Data/Pack/a.TXT", "loose a");
    MountArchives("Data", true, false);

    CFileSearchSpec spec;
    spec.SetFolderAndExtension("Pack/", "txt");
    CStringList list;
    EXPECT_EQ(list.Fill(spec, 0), 2);
    CCountingFileList counter;
    // Three deliveries: the loose a.TXT and the members A.txt and B.txt. The string list above
    // held two, since it refused the second "a.txt".
    EXPECT_EQ(ScanFolderForFiles(counter, spec, 0), 3);
}

TEST_F(FileLists, PlaylistsHandOutNamesInTheirOrder)
{
    // Written out of alphabetical order, so a sorted result cannot come from the order of
    // creation. The file in Sub must stay out, as the search covers the folder alone.
    for (const char* name : {"Music/b.ogg", "Music/c.ogg", "Music/a.ogg", "Music/Sub/d.ogg"}) Put(std::string("Data/") + name, name);
    CFileSearchSpec spec;
    spec.SetFolderAndExtension("Music/", "ogg");
    spec.SetMode(CFileSearchSpec::kModeFolderOnly);
    CFileList list;
    EXPECT_EQ(list.Next(nullptr), nullptr);  // empty
    ASSERT_EQ(list.Scan(spec, CFileList::kByName, nullptr, 0), 3);
    // Five draws from three names run past the end, and the second pass begins again at "a.ogg".
    EXPECT_EQ(Draw(list, 5), (std::vector<std::string>{"a.ogg", "b.ogg", "c.ogg", "a.ogg", "b.ogg"}));
    EXPECT_STREQ(list.GetCurrent(), "b.ogg");
    EXPECT_STREQ(list.NextFullPath(nullptr), "Music/c.ogg");
    EXPECT_EQ(list.GetNameChecked(3), nullptr);

    // A wanted name comes now; the names it passed over keep their order.
    ASSERT_EQ(list.Scan(spec, CFileList::kByName, nullptr, 0), 3);
    // The wanted name is found regardless of case and comes back in its stored spelling. The order
    // becomes c, a, b, and the fourth draw starts the next pass with c.
    EXPECT_EQ(Draw(list, 4, "C.OGG"), (std::vector<std::string>{"c.ogg", "a.ogg", "b.ogg", "c.ogg"}));
    EXPECT_EQ(Draw(list, 1), (std::vector<std::string>{"a.ogg"}));
    // The order is c, a, b and a was handed out last. Asking for c moves it behind a, giving a, c,
    // b, so the next draws are b and then a, c from the new pass.
    EXPECT_EQ(Draw(list, 1, "c.ogg"), (std::vector<std::string>{"c.ogg"}));  // stood before the cursor
    EXPECT_EQ(Draw(list, 3), (std::vector<std::string>{"b.ogg", "a.ogg", "c.ogg"}));

    // The caller's order, with the list at hand while it sorts.
    static CFileList* seen = nullptr;
    // The comparison is a plain function pointer, so the lambda can capture nothing; it reaches
    // the list through GetListBeingSorted and leaves it in the static `seen`. Its arguments point
    // to item indexes, and the negated comparison sorts the names in descending order.
    ASSERT_EQ(list.Scan(spec, CFileList::kByCaller,
                        [](const void* a, const void* b) {
                            seen = CFileList::GetListBeingSorted();
                            return -std::strcmp(seen->GetName(*static_cast<const std::uint32_t*>(a)),
                                                seen->GetName(*static_cast<const std::uint32_t*>(b)));
                        },
                        0),
              3);
    EXPECT_EQ(seen, &list);
    EXPECT_EQ(CFileList::GetListBeingSorted(), nullptr);
    EXPECT_EQ(Draw(list, 3), (std::vector<std::string>{"c.ogg", "b.ogg", "a.ogg"}));
    ASSERT_NE(list.GetNameTree(), nullptr);
}

TEST_F(FileLists, ShuffledPassesNeverStartWithTheLastName)
{
    // Two names are the tightest case: a pass that ended with b can only start with a, so every
    // pass repeats the first one's order.
    for (const int count : {2, 3}) {
        SCOPED_TRACE(count);
        const std::string folder = "Songs" + std::to_string(count) + "/";
        for (int i = 0; i < count; ++i) Put("Data/" + folder + char('a' + i) + ".ogg", "x");
        CFileSearchSpec spec;
        spec.SetFolderAndExtension(folder.c_str(), "ogg");
        CFileList list;
        ASSERT_EQ(list.Scan(spec, CFileList::kShuffled, nullptr, 0), count);
        std::string previous;
        for (int pass = 0; pass < 50; ++pass) {
            std::vector<std::string> names = Draw(list, count);
            // Before the first pass `previous` is empty, so the check starts to bite with the
            // second.
            EXPECT_NE(names.front(), previous);
            // Brings equal names together, as std::unique detects only neighbours.
            std::sort(names.begin(), names.end());
            EXPECT_EQ(std::unique(names.begin(), names.end()), names.end());  // each name once a pass
            // Asks the list for the last name, because `names` has been sorted and its back no
            // longer tells.
            previous = list.GetCurrent();
        }
    }
}

TEST_F(FileLists, FiltersAcceptByPrefixOrClass)
{
    CStringList names;
    names.AddItem("goblin");
    names.AddItem("Gob");
    names.AddItem("Go");
    CNamePrefixFilter prefix(CStr("Gob"));
    EXPECT_TRUE(prefix.Accept(names, 0));
    EXPECT_TRUE(prefix.Accept(names, 1));
    // As an item, "Go" is too short to carry the prefix "Gob".
    EXPECT_FALSE(prefix.Accept(names, 2));
    // AcceptName is more lenient than Accept: it also takes a text that is itself the beginning of
    // the prefix. "GO" can still grow into "Gob", while "got" already departs from it.
    EXPECT_TRUE(prefix.AcceptName("GO"));
    EXPECT_TRUE(prefix.AcceptName("gobbledygook"));
    EXPECT_FALSE(prefix.AcceptName("got"));

    // A list that answers classes: base, derived, none.
    class Classes : public CVirtualArray {
    public:
        const char*   GetItemName(std::uint32_t) const override { return "item"; }
        std::uint32_t GetCount() const override { return 3; }
        CClassInfo*   GetItemClass(std::uint32_t index) override
        {
            // Item 0 is of the base class, item 1 of the derived class, and item 2 has no class.
            return index == 0 ? CFilterTestBase::GetStaticClassInfo() : index == 1 ? CFilterTestDerived::GetStaticClassInfo() : nullptr;
        }
    } classes;
    CClassFilter derivedOnly(CFilterTestDerived::GetStaticClassInfo(), nullptr);
    EXPECT_FALSE(derivedOnly.Accept(classes, 0));
    EXPECT_TRUE(derivedOnly.Accept(classes, 1));
    // An item without a class passes the filter, whichever class is asked for.
    EXPECT_TRUE(derivedOnly.Accept(classes, 2));
    CClassFilter either(CFilterTestDerived::GetStaticClassInfo(), CFilterTestBase::GetStaticClassInfo());
    EXPECT_TRUE(either.Accept(classes, 0));
}

} // namespace
