/*
 * Exercises what a resource list adds to a plain named list: alias names, usage records and the
 * unloading of items. CTestResourceList replaces real resources with a loaded flag and a usage
 * record per item, so a test can set up times, holds and flags directly and then read back which
 * items went. Unloading runs through the list's own UnloadItem, which clears the flag and notes
 * the unload in the record.
 */
#include "rpg/core/arrays/TypedVirtualArray.h"

#include "platform/win32/system/Clock.h"
#include "platform/win32/system/processes/Process.h"
#include "platform/win32/ui/MessageBox.h"
#include "rpg/core/text/Str.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A resource list whose items are "loaded" flags.
class CTestResourceList : public CTypedVirtualArray {
public:
    explicit CTestResourceList(std::vector<const char*> names, bool onDemand = true)
        : m_Names(std::move(names)), m_Loaded(m_Names.size(), true), m_Usage(m_Names.size()), m_bOnDemand(onDemand)
    {
        for (CResourceUsageInfo& usage : m_Usage)
            usage.Clear();
    }

    const char* GetItemName(std::uint32_t index) const override
    {
        return index < m_Names.size() ? m_Names[index] : nullptr;
    }
    std::uint32_t       GetCount() const override { return static_cast<std::uint32_t>(m_Names.size()); }
    // Neither this nor GetUsageInfo checks the index, so it must be below GetCount().
    bool                IsItemLoaded(std::uint32_t index) const override { return m_Loaded[index]; }
    CResourceUsageInfo& GetUsageInfo(std::uint32_t index) override { return m_Usage[index]; }
    void                UnloadItem(std::uint32_t index) override
    {
        m_Loaded[index] = false;
        m_Usage[index].NoteUnloaded();
    }
    bool IsLoadedOnDemand() const override { return m_bOnDemand; }

    // Must stay declared before m_Loaded and m_Usage: members are initialised in declaration
    // order, and those two take their size from m_Names after the names have been moved into it.
    std::vector<const char*>        m_Names;
    std::vector<bool>               m_Loaded;
    std::vector<CResourceUsageInfo> m_Usage;
    bool                            m_bOnDemand;
};

TEST(ResourceUsageInfo, CountsUsesResetsAndUnloads)
{
    CResourceUsageInfo usage;
    usage.Clear();
    EXPECT_EQ(usage.Touch(), 1u);
    EXPECT_EQ(usage.Touch(), 2u);
    EXPECT_EQ(usage.m_nUsesSinceReset, 2u);
    EXPECT_EQ(usage.m_nLastUseTime, GetTickCount());
    usage.ResetUses();
    EXPECT_EQ(usage.m_nUsesSinceReset, 0u);
    EXPECT_EQ(usage.m_nResetCount, 1u);
    // Unloading clears flags 0 and 2 and counts itself, while the total of 2 uses from the two
    // Touch calls survives both the reset and the unload.
    usage.m_bUsageFlags[0] = usage.m_bUsageFlags[2] = 1;
    usage.NoteUnloaded();
    EXPECT_EQ(usage.m_bUsageFlags[0] + usage.m_bUsageFlags[2], 0);
    EXPECT_EQ(usage.m_nUnloadCount, 1u);
    EXPECT_EQ(usage.m_nTotalUses, 2u);
}

TEST(TypedVirtualArray, AliasNamesAreFoundAfterTheRealOnes)
{
    CTestResourceList list({"Sword", "Axe", "Bow"});
    // The target of an alias is itself looked up without regard to case, so "sword" means item 0.
    list.AddAliasName("Blade", "sword");
    // As an alias "Axe" would lead to item 2, but the look-up below answers 1, the item really
    // named so.
    list.AddAliasName("Axe", "Bow");  // a real name wins over an alias of the same spelling
    EXPECT_EQ(list.FindIndexByName("BLADE", kNoIndex), 0u);
    EXPECT_EQ(list.FindIndexByName("axe", kNoIndex), 1u);
    EXPECT_EQ(list.FindIndexByName("Spear", kNoIndex), kNoIndex);
    EXPECT_EQ(list.FindIndexByNameString(CStr("blade"), kNoIndex), 0u);
}

TEST(TypedVirtualArray, AliasOfAMissingItemIsFatal)
{
    CTestResourceList list({"Sword"});
    ResetMessageBoxRecord();
    // The lambda would end the process; CatchProcessExit hands back the exit code instead, so the
    // list can still be examined afterwards.
    auto code = CatchProcessExit([&] { list.AddAliasName("Blade", "Spear"); });
    EXPECT_EQ(code, std::optional<UINT>(static_cast<UINT>(-1)));
    EXPECT_NE(LastMessageBox().text.find("\"Spear\""), std::string::npos);
    // The failed call leaves no alias behind.
    EXPECT_EQ(list.FindIndexByName("Blade", kNoIndex), kNoIndex);
}

TEST(TypedVirtualArray, UsageFlags)
{
    CTestResourceList list({"a", "b"});
    list.SetItemUsageFlag(1, true);
    // Flags 1 and 2 are set through the record. GetSecondItemUsageFlag reads flag 1, and
    // ClearUsageFlags below clears these two but not flag 0, which SetItemUsageFlag set.
    list.GetUsageInfo(1).m_bUsageFlags[1] = list.GetUsageInfo(1).m_bUsageFlags[2] = 1;
    EXPECT_TRUE(list.GetItemUsageFlag(1));
    EXPECT_TRUE(list.GetSecondItemUsageFlag(1));
    list.ClearUsageFlags();
    EXPECT_TRUE(list.GetItemUsageFlag(1));  // the first flag stays
    EXPECT_FALSE(list.GetSecondItemUsageFlag(1));
    EXPECT_EQ(list.GetUsageInfo(1).m_bUsageFlags[2], 0);
}

TEST(TypedVirtualArray, IdleItemsAreUnloadedExceptTheFirstHeldAndFlagged)
{
    // The names tell why an item should stay or go: item 0 is never dropped for being idle, and a
    // recent use, a hold or the first usage flag protects the others.
    CTestResourceList list({"default", "idle", "recent", "held", "flagged", "idle too"});
    const std::uint32_t now = GetTickCount();
    // 200 s is past the 180 s limit used first, so without its own protection an item would be
    // unloaded.
    for (CResourceUsageInfo& usage : list.m_Usage)
        usage.m_nLastUseTime = now - 200000;  // 200 s ago
    list.m_Usage[2].m_nLastUseTime = now - 1000;
    list.m_Usage[3].m_nHoldCount   = 1;
    list.SetItemUsageFlag(4, true);

    list.UnloadIdleItems(0.0f);  // 180 s
    EXPECT_EQ(list.m_Loaded, (std::vector<bool>{true, false, true, true, true, false}));
    EXPECT_EQ(list.m_Usage[1].m_nUnloadCount, 1u);

    // The larger argument shortens the permitted idle time to less than the 1 s that item 2 has
    // waited.
    list.UnloadIdleItems(0.5f);  // the recent one has waited 1 s
    EXPECT_FALSE(list.m_Loaded[2]);
    // Item 0 stays even now, although it was last used 200 s ago.
    EXPECT_TRUE(list.m_Loaded[0]);
}

TEST(TypedVirtualArray, UnloadAllOnlyForListsLoadedOnDemand)
{
    CTestResourceList fixed({"a", "b"}, false);
    fixed.UnloadAllItems();
    EXPECT_EQ(fixed.m_Loaded, (std::vector<bool>{true, true}));
    CTestResourceList onDemand({"a", "b"}, true);
    // Unlike the idle pass, this unloads item 0 as well.
    onDemand.UnloadAllItems();
    EXPECT_EQ(onDemand.m_Loaded, (std::vector<bool>{false, false}));
}

TEST(TypedVirtualArray, DescriptionWithoutCommentIsEmpty)
{
    CTestResourceList list({"a"});
    EXPECT_TRUE(list.GetItemDescription(0).IsEmpty());
}

}  // namespace
