/*
 * Checks the index with fake lists that write each forwarded request into one shared log, so both
 * the choice of lists and their order can be compared as text. The first test works on an index of
 * its own; the second needs the program-wide one, because that is where the describer looks. The
 * log is emptied between steps, or calls from an earlier step would show up in the next
 * comparison.
 */
#include "rpg/core/arrays/TypedVirtualArray.h"
#include "rpg/core/objects/Object.h"
#include "rpg/core/objects/classes/Describer.h"
#include "rpg/core/objects/resources/ResourceListIndex.h"
#include "rpg/core/text/Str.h"

#include "platform/win32/system/Clock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> g_calls;  // what the lists were asked, in order

// A list of two loaded items, idle for ten minutes, that answers for one object.
class FakeList : public CTypedVirtualArray, public CIndexedResourceList {
public:
    explicit FakeList(const char* name, CObject* owned = nullptr) : m_name(name), m_pOwned(owned)
    {
        for (CResourceUsageInfo& usage : m_Usage) {
            usage.Clear();
            // In milliseconds: 600 s lies above the default limit of 180 s and below the 3600 s
            // used later, so the same items count as idle in one sweep and not in the other.
            usage.m_nLastUseTime = GetTickCount() - 600000;
        }
    }

    const char*         GetItemName(std::uint32_t index) const override { return index < 2 ? "item" : nullptr; }
    std::uint32_t       GetCount() const override { return 2; }
    bool                HoldsObjects() const override { return true; }
    bool                IsItemLoaded(std::uint32_t index) const override { return m_bLoaded[index]; }
    CResourceUsageInfo& GetUsageInfo(std::uint32_t index) override { return m_Usage[index]; }
    void                UnloadItem(std::uint32_t index) override
    {
        m_bLoaded[index] = false;
        g_calls.push_back(m_name + " unload " + std::to_string(index));
    }
    bool IsLoadedOnDemand() const override { return true; }

    void Refresh() override { g_calls.push_back(m_name + " refresh"); }
    void ReloadLoadedItems() override { g_calls.push_back(m_name + " reload"); }
    void SetFolder(const char* displayName, const char* folderText, UINT scanFlags) override
    {
        // A null display name is logged as "-", which keeps it visible in the expected text.
        g_calls.push_back(m_name + " folder " + (displayName ? displayName : "-") + " " + folderText + " " + std::to_string(scanFlags));
    }
    void RegisterInIndex(const char* typeName, const char* editorPath) override
    {
        g_calls.push_back(m_name + " register " + typeName + " " + editorPath);
    }
    bool GetSourceFileOf(CObject* object, CStr& path) override
    {
        // Without the first test a list that owns nothing would claim a null object, since the two
        // nulls compare equal.
        if (!m_pOwned || object != m_pOwned) return false;
        path = (m_name + "/Item.txt").c_str();
        return true;
    }

    bool m_bLoaded[2] = {true, true};

private:
    std::string        m_name;
    CObject*           m_pOwned;
    CResourceUsageInfo m_Usage[2];
};

TEST(ResourceListIndex, IndexesListsOnceAndForwardsTheirRequests)
{
    FakeList hues("Hues"), fonts("Fonts"), plain("Plain");
    CResourceListIndex index;
    const std::uint32_t first = index.Add("Hue Remappers", "Resources|Player Data/Hue Remappers", &hues, 7, true);
    // Offers an empty path, 0 and false for a list already held. The later checks on the value 7,
    // the folder and the idle sweep show that none of them was taken.
    EXPECT_EQ(index.Add("Again", "", &hues, 0, false), first);
    EXPECT_EQ(index.Add("Fonts", "", &fonts, 0, false), first + 1);
    EXPECT_EQ(index.Add("Plain", nullptr, &plain, 0, false), first + 2);
    EXPECT_EQ(index.GetCount(), 3u);
    EXPECT_STREQ(index.GetTypeName(first), "Hue Remappers");
    EXPECT_STREQ(index.GetItemName(2), "Plain");
    EXPECT_EQ(index.GetTypeName(3), nullptr);
    EXPECT_EQ(index.FindByList(&hues)->m_nValue, 7u);
    EXPECT_EQ(index.FindIndexByName("FONTS", kNoIndex), 1u);

    g_calls.clear();
    // Fonts and Plain have no editor path yet, so Hues alone is given a folder.
    index.ApplyEditorPaths();
    index.RegisterList(&fonts, "Fonts", "Resources|Fonts");
    EXPECT_EQ(g_calls, (std::vector<std::string>{"Hues folder - Resources|Player Data/Hue Remappers 0",
                                                 "Fonts register Fonts Resources|Fonts"}));

    // Idle items of flagged lists go, never the first; unloading all goes from the last list.
    index.SetUnloadFlag(&fonts, true);
    g_calls.clear();
    // Zero selects the 180 s default. Plain is just as idle but not flagged, so it keeps its
    // items.
    index.UnloadIdle(0);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"Hues unload 1", "Fonts unload 1"}));
    // The sweep above unloaded item 1 of both lists. Marking it loaded again gives the 3600 s
    // sweep something it could wrongly take, and lets UnloadAll report both items.
    for (FakeList* list : {&hues, &fonts}) list->m_bLoaded[1] = true;
    g_calls.clear();
    index.UnloadIdle(3600);  // not idle that long
    EXPECT_TRUE(g_calls.empty());
    index.UnloadAll();
    // Only the lists go backwards; within a list the items go from 0 up.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"Plain unload 0", "Plain unload 1", "Fonts unload 0", "Fonts unload 1",
                                                 "Hues unload 0", "Hues unload 1"}));
    g_calls.clear();
    index.RefreshAll();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"Hues refresh", "Fonts refresh", "Plain refresh"}));
    g_calls.clear();
    index.ReloadAllLoaded();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"Hues reload", "Fonts reload", "Plain reload"}));
}

TEST(ResourceListIndex, AnswersForTheObjectsOfItsListsThroughTheDescribers)
{
    // The program-wide index keeps its lists until exit.
    static CObject owned;
    static FakeList list("Rules", &owned);
    CObject stranger;
    GetResourceListIndex().Add("Rules", "", &list, 0, false);
    CStr path;
    // Asks the describer registries instead of the index, so it also depends on the registration
    // made when a first list is added.
    EXPECT_TRUE(GetObjectSourceFileName(&owned, path));
    EXPECT_STREQ(path.GetCString(), "Rules/Item.txt");
    EXPECT_FALSE(GetResourceListIndex().DescribeSourceFile(&stranger, path));
}

} // namespace
