#pragma once
// CAdditionArray, CInventoryAdditionGroup and the addition group list
//
// The additions that items of one kind may receive, sorted by rarity: one addition array per
// entry of the rarity list, rebuilt from the addition list by BuildInventoryAdditionGroups. A
// group may take in the additions of other groups; merging stops at a group already merged, so
// groups that include each other end. Group 0 of the list ("!Unknown") stands for none.
// Files are "<Name>.AdditionGroup.txt" in "Resources|Inventory".
//
// Contract: a group owns its arrays; arrays hold addition-list indexes. Main thread only.

#include "rpg/content/profile/ProfileArray.h"
#include "rpg/core/objects/Object.h"
#include "rpg/core/objects/classes/ClassInfo.h"
#include "rpg/core/objects/resources/NamedResourceList.h"

#include <cstdint>

class CR250Random;

class CAdditionArray : public CObject {
    DECLARE_CLASS_INFO(CAdditionArray)

public:
    ~CAdditionArray() override { DestroyOwnFields(); }

    std::uint32_t GetCount() const { return m_Additions.GetCount(); }
    std::uint32_t GetAt(std::uint32_t i) const { return m_Additions[i]; }
    void          Append(std::uint32_t addition);
    void          Clear();

private:
    TProfileArray<std::uint32_t> m_Additions;  // "Inventory Additions"
};

class CInventoryAdditionGroup : public CObject {
    DECLARE_CLASS_INFO(CInventoryAdditionGroup)

public:
    ~CInventoryAdditionGroup() override { DestroyOwnFields(); }

    void ResetToDefaults() override;

    // Empties every rarity's array and clears the merged flag.
    void ClearAdditions();
    void AddAddition(std::uint32_t addition, std::uint32_t rarity);
    void MergeOtherGroups();
    // An addition of the rarity, else of the next lower rarity that has one; -1 when none.
    std::int32_t PickRandomAddition(std::uint32_t rarity, CR250Random& random) const;
    const CAdditionArray* GetAdditions(std::uint32_t rarity) const;

private:
    TProfileArray<CObject*>      m_AdditionsInThisGroupPerRarity;       // "Debug/", owned
    TProfileArray<std::uint32_t> m_OtherGroupsThatArePartOfThisGroup;   // "Other Group that are part of this group"
    std::uint8_t                 m_bMerged = 0;
};

CNamedResourceList<CInventoryAdditionGroup>& GetInventoryAdditionGroupList();

// Sorts every addition of the addition list into its group by rarity, then merges the groups.
void BuildInventoryAdditionGroups();
// The first group whose name's last path component contains the word, ignoring case; -1 when
// none does.
std::int32_t FindInventoryAdditionGroupByWord(const char* word);
