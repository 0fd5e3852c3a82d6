/*
 * Runs the named-resource lists on small definition files written into a data folder, from
 * scanning and naming through loading, lookup and reloading to files that refer to themselves or
 * each other. Four tests share one list that outlives them and two share the user-defined class
 * list, so each sets the folder again before it reads entries. The level written into a file works
 * as a fingerprint: reading it back from an object tells which file, and which state of that file,
 * the object came from.
 */
#include "rpg/core/objects/Object.h"
#include "rpg/core/objects/classes/ClassInfo.h"
#include "rpg/core/objects/classes/Describer.h"
#include "rpg/core/objects/classes/UserDefinedClass.h"
#include "rpg/core/objects/resources/NamedResourceList.h"
#include "rpg/core/properties/references/ListItemRefProperty.h"
#include "rpg/core/properties/values/IntProperty.h"

#include "platform/win32/system/processes/Process.h"
#include "platform/win32/ui/MessageBox.h"

#include "rpg/core/tests/DataFolderTest.h"
#include "rpg/core/tests/ZipTestArchives.h"

#include <string>
#include <vector>

// The lists of these tests live until exit, as the game's lists do: the resource-list index
// keeps them.
CNamedResourceList<CObject>& TestList()
{
    // Built on the first call, so the property registration below can take its address no matter
    // which runs first.
    static CNamedResourceList<CObject> list("UDC", "property");
    return list;
}

// A plain item class, and one whose loading asks the test list for the definition it names.
class CUdcTestItem : public CObject {
    DECLARE_CLASS_INFO(CUdcTestItem)
public:
    ~CUdcTestItem() override { DestroyOwnFields(); }
    std::int32_t m_nLevel = 0;
};
class CUdcLoopProbe : public CObject {
    DECLARE_CLASS_INFO(CUdcLoopProbe)
public:
    ~CUdcLoopProbe() override { DestroyOwnFields(); }
    // Runs while the list is still loading this object, so a definition that names its own file
    // asks for the same entry again before the first load has ended.
    void OnLoaded(CLoadContext*) override { TestList().GetAt(m_nDefinition); }
    std::uint32_t m_nDefinition = 0;
};
IMPLEMENT_CLASS_INFO(CUdcTestItem, CObject, 1.0f)
IMPLEMENT_CLASS_INFO(CUdcLoopProbe, CObject, 1.0f)
void CUdcTestItem::RegisterProperties(CClassInfo& info)
{
    info.AddProperty(new CIntProperty("Level", MemberOffset(&CUdcTestItem::m_nLevel), 4, 0, 0, nullptr, 0, 0));
}
void CUdcLoopProbe::RegisterProperties(CClassInfo& info)
{
    // The file gives the definition by name; the property looks it up in the test list and keeps
    // the index that OnLoaded passes to GetAt.
    info.AddProperty(new CVirtualArrayItemProperty("Definition", MemberOffset(&CUdcLoopProbe::m_nDefinition), 4, 0,
                                                   &TestList(), nullptr, nullptr));
}

namespace {

// Item(3) gives the class name on one line, then a braced block with Level=3.
std::string Item(int level) { return "CUdcTestItem\r\n{\r\n\tLevel=" + std::to_string(level) + "\r\n}\r\n"; }

std::vector<std::string> NamesOf(CVirtualArrayBase& list)
{
    std::vector<std::string> names;
    for (std::uint32_t i = 0; i < list.GetCount(); ++i) names.emplace_back(list.GetItemName(i));
    return names;
}

// Gives -1 for null and for an object of another class, a value no test file holds, so a failed
// load cannot pass for a level.
int LevelOf(CObject* object)
{
    auto* item = dynamic_cast<CUdcTestItem*>(object);
    return item ? item->m_nLevel : -1;
}

using NamedResourceList = DataFolderTest;

TEST_F(NamedResourceList, ScansTheFolderBelowItsCategoryAndLoadsOnFirstUse)
{
    Put("Data/Resources/Classes/Goblin.UDC", Item(3));
    Put("Data/Resources/Classes/-goblin.udc", Item(4));  // the same name once the "-" is dropped
    Put("Data/Resources/Classes/Sub/Orc.udc", Item(5));
    Put("Data/Resources/Classes/Broken.UDC", Item(6));
    Put("Data/Resources/Classes/Notes.txt", "not a definition");

    CNamedResourceList<CObject>& list = TestList();
    // The part before the '|' becomes the folder and the part after it stays in the item names:
    // Resources/Classes/Broken.UDC is listed as "Classes/Broken", not "Broken".
    list.SetFolder("Test Classes", "Resources|Classes", 0);
    // Setting the folder only marks the list; the scan happens when the names are asked for on the
    // next line.
    EXPECT_TRUE(list.NeedsRescan());
    const std::vector<std::string> names = NamesOf(list);
    ASSERT_EQ(names.size(), 3u);
    EXPECT_EQ(names[0], "Classes/Broken");
    // Two files fold into this one entry, and either spelling may be the one kept, so case is
    // ignored here.
    EXPECT_EQ(CStr(names[1].c_str()).CompareNoCase("Classes/Goblin"), 0);
    EXPECT_EQ(names[2], "Classes/Sub/Orc");
    EXPECT_STREQ(list.GetFolder(), "Resources");
    CStr listName;
    list.GetListName(listName);
    EXPECT_STREQ(listName.GetCString(), "Test Classes");
    EXPECT_NE(GetResourceListIndex().FindByList(&list), nullptr);

    // Lookup ignores case. The entries are Broken, Goblin and Sub/Orc, which puts Orc at 2.
    const std::uint32_t orc = list.FindIndexByName("classes/sub/ORC", kNoIndex);
    ASSERT_EQ(orc, 2u);
    EXPECT_FALSE(list.IsItemLoaded(orc));
    CObject* object = list.GetAt(orc);
    EXPECT_EQ(LevelOf(object), 5);
    EXPECT_EQ(list.GetAt(orc), object);  // loaded once
    // Both GetAt calls count as uses, although only the first one read the file.
    EXPECT_EQ(list.GetUsageInfo(orc).m_nTotalUses, 2u);
    EXPECT_EQ(list.GetItemClass(orc), CUdcTestItem::GetStaticClassInfo());

    CStr path;
    EXPECT_TRUE(GetObjectSourceFileName(object, path));
    // The path is put together from the folder, the item name and the list's own extension,
    // without the data folder: the file was written as Orc.udc, yet the answer ends in ".UDC".
    EXPECT_STREQ(path.GetCString(), "Resources/Classes/Sub/Orc.UDC");

    // An index past the end loads nothing; a file that cannot be read gives null every time.
    EXPECT_EQ(list.GetAt(list.GetCount()), nullptr);
    EXPECT_EQ(list.GetAt(kNoIndex), nullptr);
    // Broken is entry 0 and has not been loaded yet. Removing its file after the scan leaves the
    // entry in place with nothing to read.
    std::filesystem::remove("Data/Resources/Classes/Broken.UDC");
    EXPECT_EQ(list.GetAt(0), nullptr);
    EXPECT_EQ(list.GetAt(0), nullptr);

    list.UnloadItem(orc);
    EXPECT_FALSE(list.IsItemLoaded(orc));
    EXPECT_EQ(list.GetUsageInfo(orc).m_nUnloadCount, 1u);
    EXPECT_EQ(LevelOf(list.GetAt(orc)), 5);

    // Without definitions in the folder, the cache's ".property" files are listed.
    Put("Data/Cache/Resources/Cached/-Ghost.property", Item(1));
    // Resources/Cached has no definitions of its own, so the scan turns to the same path below
    // Data/Cache. The leading "-" is dropped from those names as well.
    list.SetFolder(nullptr, "Resources|Cached", 0);
    EXPECT_EQ(NamesOf(list), (std::vector<std::string>{"Cached/Ghost"}));
}

TEST_F(NamedResourceList, AMissedNameIsFoundOnceTheEntriesChange)
{
    Put("Data/Resources/Classes/Goblin.UDC", Item(3));
    CNamedResourceList<CObject>& list = TestList();
    list.SetFolder("Test Classes", "Resources|Classes", 0);
    // Missed twice (the second time remembered), then found after a rescan or a new folder.
    EXPECT_EQ(list.FindIndexByName("Troll", 0), kNoIndex);
    EXPECT_EQ(list.FindIndexByName("Troll", 0), kNoIndex);
    EXPECT_EQ(list.FindIndexByName(nullptr, 0), kNoIndex);
    Put("Data/Resources/Classes/Troll.UDC", Item(4));
    // The rescan must also forget the remembered miss, or the new file would stay hidden behind
    // it.
    list.Refresh();
    const std::uint32_t troll = list.FindIndexByName("Troll", 0);
    ASSERT_NE(troll, kNoIndex);
    EXPECT_EQ(LevelOf(list.GetAt(troll)), 4);

    // Leaves a remembered miss for "Ogre" that the change of folder has to clear, since the last
    // check asks for the same name.
    EXPECT_EQ(list.FindIndexByName("Ogre", 0), kNoIndex);
    Put("Data/Resources/More/Ogre.UDC", Item(5));
    list.SetFolder(nullptr, "Resources|More", 0);
    EXPECT_NE(list.FindIndexByName("More/Ogre", 0), kNoIndex);
    EXPECT_NE(list.FindIndexByName("Ogre", 0), kNoIndex);   // by its file-name part
}

TEST_F(NamedResourceList, ReloadingReadsLoadedItemsAgainIntoTheSameObjects)
{
    Put("Data/Resources/Classes/Goblin.UDC", Item(3));
    Put("Data/Resources/Classes/Orc.UDC", Item(5));
    Put("Data/Resources/Classes/Troll.UDC", Item(7));
    CNamedResourceList<CObject>& list = TestList();
    list.SetFolder("Test Classes", "Resources|Classes", 0);
    // Entries 0 and 1 are loaded and Troll, entry 2, is not; the reload below must treat them
    // differently.
    CObject* goblin = list.GetAt(0);
    CObject* orc = list.GetAt(1);
    ASSERT_EQ(LevelOf(goblin), 3);

    Put("Data/Resources/Classes/Goblin.UDC", Item(30));
    Put("Data/Resources/Classes/Orc.UDC", "CUdcLoopProbe\r\n{\r\n}\r\n");  // now of another class
    Put("Data/Resources/Classes/Troll.UDC", Item(70));
    // Reaches the test list through its entry in the program-wide index, so this covers the
    // forwarding as well as the list's own reload.
    GetResourceListIndex().ReloadAllLoaded();

    EXPECT_EQ(list.GetAt(0), goblin);  // holders keep a good pointer
    EXPECT_EQ(LevelOf(goblin), 30);
    EXPECT_EQ(list.GetAt(1), orc);  // a changed class cannot be read in place: kept as it was
    EXPECT_EQ(LevelOf(orc), 5);
    EXPECT_FALSE(list.IsItemLoaded(2));  // only loaded items are read

    std::filesystem::remove("Data/Resources/Classes/Goblin.UDC");
    list.ReloadLoadedItems();
    EXPECT_EQ(LevelOf(list.GetAt(0)), 30);  // a file gone leaves the object alone
}

TEST_F(NamedResourceList, AFileThatNeedsItselfWhileLoadingEndsTheGame)
{
    Put("Data/Loops/Loop.UDC", "CUdcLoopProbe\r\n{\r\n\tDefinition=Loop\r\n}\r\n");
    CNamedResourceList<CObject>& list = TestList();
    list.SetFolder("Test Classes", "Loops", 0);
    // Clears earlier boxes, so the caption and text checked below can only come from this load.
    ResetMessageBoxRecord();
    // GetAt(0) starts reading Loop, whose definition is entry 0 again; OnLoaded then calls
    // GetAt(0) inside the unfinished load. The list must notice the nesting, since the calls would
    // otherwise go on without end.
    EXPECT_EQ(CatchProcessExit([&] { list.GetAt(0); }), static_cast<UINT>(-1));
    EXPECT_EQ(LastMessageBox().caption, "\"RuvaZuzur Explanation\" - Fatal Error");
    EXPECT_EQ(LastMessageBox().text,
              "Got stuck in an infinite loop while trying to load \"Loop\".  This is usually caused by that file "
              "refering to itself.  The actions in this file need to be re-scripted to go through a canned object or "
              "relay or some other indirect method");
}

TEST_F(NamedResourceList, ReferencesToDefinitionsThatNameEachOtherResolveToNothing)
{
    // A and B form a ring, while C leads to D, which holds a real item.
    Put("Data/Rings/A.UDC", "CUserDefinedClassRef\r\n{\r\n\tClass Definition=B\r\n}\r\n");
    Put("Data/Rings/B.UDC", "CUserDefinedClassRef\r\n{\r\n\tClass Definition=A\r\n}\r\n");
    Put("Data/Rings/C.UDC", "CUserDefinedClassRef\r\n{\r\n\tClass Definition=D\r\n}\r\n");
    Put("Data/Rings/D.UDC", Item(5));
    CUserDefinedClassList& list = CUserDefinedClassList::GetInstance();
    list.SetFolder("User Defined Classes", "Rings", 0);
    CUserDefinedClassRef ring, chain;
    ring.SetPropertyFromText("Class Definition", "A", nullptr);
    chain.SetPropertyFromText("Class Definition", "C", nullptr);
    // Following A gives B, then A again, so there is no object to end on. Following C gives D and
    // then its item with level 5.
    EXPECT_EQ(CUserDefinedClassRef::Resolve(&ring), nullptr);
    EXPECT_EQ(LevelOf(CUserDefinedClassRef::Resolve(&chain)), 5);
    // The list is a single instance shared with the next test, so the definitions loaded here are
    // let go.
    list.UnloadAll();
}

TEST_F(NamedResourceList, DefinitionsLoadFromArchivesAndReferencesShareThem)
{
    if (!HavePython()) GTEST_SKIP() << "python3 with zipfile is needed to make the test archive";
    UnmountAll();
    // The archive's name stands for the folder: Classes/Orc.UDC inside Resources.zip is found as
    // Resources/Classes/Orc.UDC.
    ASSERT_TRUE(MakeZipWithPython("Data/Resources.zip", {{"Classes/Goblin.UDC", Item(7)}, {"Classes/Orc.UDC", Item(8)}}));
    MountArchives("Data", true, false);

    CUserDefinedClassList& list = CUserDefinedClassList::GetInstance();
    list.SetFolder("User Defined Classes", "Resources|Classes", 0);
    EXPECT_EQ(NamesOf(list), (std::vector<std::string>{"Classes/Goblin", "Classes/Orc"}));

    CUserDefinedClassRef first, second;
    first.SetPropertyFromText("Class Definition", "Classes/Orc", nullptr);
    second.SetPropertyFromText("Class Definition", "classes/orc", nullptr);
    // Goblin is 0 and Orc is 1; the text was turned into an index when it was set.
    ASSERT_EQ(first.m_nDefinition, 1u);
    CObject* definition = first.GetDefinition();
    EXPECT_EQ(LevelOf(definition), 8);
    EXPECT_EQ(second.GetDefinition(), definition);
    // One use from each reference, both counted on the same entry.
    EXPECT_EQ(list.GetUsageInfo(1).m_nUsesSinceReset, 2u);
    list.UnloadAll();
    EXPECT_FALSE(list.IsItemLoaded(1));
}

} // namespace
