/*
 * Keeps, for each addition group, arrays of addition-list indexes split by rarity, and draws
 * random additions from them. BuildInventoryAdditionGroups drives the rebuild: it empties the
 * groups, files each addition under its own group, then merges included groups; PickRandomAddition
 * reads the result. Arrays are resized through two file-level property pointers that the
 * RegisterProperties methods fill in, so both classes must be registered before a group is reset,
 * filled or cleared.
 */
#include "rpg/rules/items/InventoryAdditionGroup.h"

#include "rpg/content/inventory/InventoryItemRarity.h"
#include "rpg/core/maths/R250Random.h"
#include "rpg/core/properties/arrays/ArrayProperty.h"
#include "rpg/core/properties/references/ListItemRefProperty.h"
#include "rpg/core/properties/references/ObjectPointerProperty.h"
#include "rpg/core/properties/values/IntegerProperty.h"
#include "rpg/core/text/TextRoutines.h"
#include "rpg/rules/items/InventoryAddition.h"

#include <cstddef>
#include <cstring>

namespace {

CArrayProperty* g_pAdditionsProperty = nullptr;  // borrowed: CAdditionArray's registered property
CArrayProperty* g_pPerRarityProperty = nullptr;  // borrowed: the group's per-rarity arrays

// `member` is the offset of the whole TProfileArray in its owner; adding the offsets of count,
// capacity and data within the array gives the offsets the property needs, so they follow the
// array's layout.
template <typename T>
CArrayProperty* ArrayOf(const char* name, std::uint32_t member, CProperty* element, CVirtualArrayBase* itemNames)
{
    using A = TProfileArray<T>;
    return new CArrayProperty(name, member + offsetof(A, m_nCount), sizeof(A), member + offsetof(A, m_nCapacity),
                              member + offsetof(A, m_pData), member, true, element, 0, itemNames);
}

// The last component of a path ("Inventory/Rings" gives "Rings").
const char* LastComponent(const char* path)
{
    const char* last = path;
    // `last` starts at the whole path, so a name without a separator comes back unchanged, while a
    // path ending in a separator gives an empty string.
    for (const char* c = path; *c; ++c)
        if (*c == '/' || *c == '\\' || *c == '|') last = c + 1;
    return last;
}

}  // namespace

IMPLEMENT_CLASS_INFO(CAdditionArray, CObject, 1.0f)

void CAdditionArray::RegisterProperties(CClassInfo& info)
{
    g_pAdditionsProperty = ArrayOf<std::uint32_t>(
        "Inventory Additions", MemberOffset(&CAdditionArray::m_Additions),
        new CVirtualArrayItemProperty("Inventory Addition", 0, 4, 0, &GetInventoryAdditionList(), nullptr, nullptr),
        nullptr);
    info.AddProperty(g_pAdditionsProperty);
}

void CAdditionArray::Append(std::uint32_t addition)
{
    const std::uint32_t count = m_Additions.GetCount();
    // The old count is the index of the new element: with 3 entries the array grows to 4 and slot
    // 3 is written. The resize has to come first, as slot 3 does not exist before it.
    g_pAdditionsProperty->Resize(this, count + 1);
    m_Additions[count] = addition;
}

void CAdditionArray::Clear() { g_pAdditionsProperty->Resize(this, 0, kNoIndex, true); }

IMPLEMENT_CLASS_INFO(CInventoryAdditionGroup, CObject, 1.0f)

void CInventoryAdditionGroup::RegisterProperties(CClassInfo& info)
{
    using C = CInventoryAdditionGroup;
    g_pPerRarityProperty = ArrayOf<CObject*>(
        "Debug/", MemberOffset(&C::m_AdditionsInThisGroupPerRarity),
        new CObjectPointerProperty("Inventory Addition", 0, sizeof(CObject*), 0, CAdditionArray::GetStaticClassInfo(),
                                   nullptr, nullptr),
        &GetInventoryItemRarityList());
    info.AddProperty(g_pPerRarityProperty);
    info.AddProperty(ArrayOf<std::uint32_t>(
        "Other Group that are part of this group", MemberOffset(&C::m_OtherGroupsThatArePartOfThisGroup),
        new CVirtualArrayItemProperty("Inventory Addition Group", 0, 4, 1, &GetInventoryAdditionGroupList(), nullptr,
                                      nullptr),
        nullptr));
    info.AddIgnoredPropertyName("Inventory Additions");
}

void CInventoryAdditionGroup::ResetToDefaults()
{
    CObject::ResetToDefaults();
    const std::uint32_t rarities = GetInventoryItemRarityList().GetCount();
    // Emptying first means the loop below fills new slots instead of overwriting pointers left
    // from an earlier reset.
    g_pPerRarityProperty->Resize(this, 0);
    g_pPerRarityProperty->Resize(this, rarities, kNoIndex, true);
    for (std::uint32_t r = 0; r < rarities; ++r) {
        // Every rarity gets an array object, even if no addition ever lands in it; AddAddition
        // drops additions whose slot is null.
        auto* additions = new CAdditionArray;
        additions->ResetToDefaults();
        m_AdditionsInThisGroupPerRarity[r] = additions;
    }
    m_bMerged = 0;
}

const CAdditionArray* CInventoryAdditionGroup::GetAdditions(std::uint32_t rarity) const
{
    CObject* const* additions = m_AdditionsInThisGroupPerRarity.At(rarity);
    return additions ? static_cast<const CAdditionArray*>(*additions) : nullptr;
}

void CInventoryAdditionGroup::ClearAdditions()
{
    // Only the contents go; the array objects stay in their slots, ready for AddAddition. Clearing
    // the flag afterwards lets MergeOtherGroups run again, without which a rebuilt group would
    // hold just its direct additions.
    for (CObject* additions : m_AdditionsInThisGroupPerRarity)
        if (additions) static_cast<CAdditionArray*>(additions)->Clear();
    m_bMerged = 0;
}

void CInventoryAdditionGroup::AddAddition(std::uint32_t addition, std::uint32_t rarity)
{
    // A rarity without an array is ignored silently. Duplicates are not filtered: an index
    // appended twice fills two slots and is twice as likely to be drawn.
    if (CObject** additions = m_AdditionsInThisGroupPerRarity.At(rarity); additions && *additions)
        static_cast<CAdditionArray*>(*additions)->Append(addition);
}

void CInventoryAdditionGroup::MergeOtherGroups()
{
    if (m_bMerged) return;
    m_bMerged = 1;  // set before recursing: groups that include each other stop here
    CNamedResourceList<CInventoryAdditionGroup>& groups = GetInventoryAdditionGroupList();
    CNamedResourceList<CInventoryAddition>&      additions = GetInventoryAdditionList();
    for (std::uint32_t other : m_OtherGroupsThatArePartOfThisGroup) {
        CInventoryAdditionGroup* group = other < groups.GetCount() ? groups.GetAt(other) : nullptr;
        if (!group) continue;
        // The included group is completed first, so nested groups carry through: if A includes B
        // and B includes C, B takes in C's additions before A copies B's.
        group->MergeOtherGroups();
        for (const CObject* object : group->m_AdditionsInThisGroupPerRarity) {
            const auto* array = static_cast<const CAdditionArray*>(object);
            for (std::uint32_t i = 0; array && i < array->GetCount(); ++i) {
                const std::uint32_t index = array->GetAt(i);
                // The rarity is read from the addition itself, not from the position of the array
                // it was found in. Indexes whose list entry is null are passed over.
                if (const CInventoryAddition* addition = additions.GetAt(index))
                    AddAddition(index, addition->GetRarity());
            }
        }
    }
}

std::int32_t CInventoryAdditionGroup::PickRandomAddition(std::uint32_t rarity, CR250Random& random) const
{
    const std::uint32_t count = m_AdditionsInThisGroupPerRarity.GetCount();
    if (count == 0) return -1;
    if (rarity >= count) rarity = count - 1;
    // The search goes down only. With five rarities, a request for 7 is clamped to 4; if arrays 4
    // and 3 are empty and 2 has entries, the draw is made from 2. No random number is used when
    // nothing is found.
    const CAdditionArray* additions = GetAdditions(rarity);
    while ((!additions || additions->GetCount() == 0) && rarity > 0) additions = GetAdditions(--rarity);
    if (!additions || additions->GetCount() == 0) return -1;
    return static_cast<std::int32_t>(additions->GetAt(random.Random(additions->GetCount())));
}

CNamedResourceList<CInventoryAdditionGroup>& GetInventoryAdditionGroupList()
{
    static CNamedResourceList<CInventoryAdditionGroup> list("AdditionGroup.txt", nullptr);
    // The comma expression runs the folder and index registration once, when this static is first
    // initialized, which is after the list itself has been constructed.
    static const bool registered = (list.SetFolder("Inventory Addition Group", "Resources|Inventory", 0),
                                    list.RegisterInIndex("Inventory Addition Group", "Resources|Inventory"), true);
    (void)registered;
    return list;
}

void BuildInventoryAdditionGroups()
{
    CNamedResourceList<CInventoryAdditionGroup>& groups = GetInventoryAdditionGroupList();
    // All groups are emptied before any is filled, and all are filled before any is merged.
    // Merging earlier would copy arrays that are still incomplete, and the merged flag would keep
    // them from being completed later.
    for (std::uint32_t g = 0; g < groups.GetCount(); ++g)
        if (CInventoryAdditionGroup* group = groups.GetAt(g)) group->ClearAdditions();
    CNamedResourceList<CInventoryAddition>& additions = GetInventoryAdditionList();
    for (std::uint32_t a = 0; a < additions.GetCount(); ++a) {
        const CInventoryAddition* addition = additions.GetAt(a);
        // Group 0 means no group, so such additions are left out, as are those whose group index
        // lies past the end of the list.
        if (!addition || addition->GetGroup() == 0 || addition->GetGroup() >= groups.GetCount()) continue;
        if (CInventoryAdditionGroup* group = groups.GetAt(addition->GetGroup())) group->AddAddition(a, addition->GetRarity());
    }
    // Groups already merged through another group's recursion return at once here.
    for (std::uint32_t g = 0; g < groups.GetCount(); ++g)
        if (CInventoryAdditionGroup* group = groups.GetAt(g)) group->MergeOtherGroups();
}

std::int32_t FindInventoryAdditionGroupByWord(const char* word)
{
    if (!word || !*word) return -1;
    CNamedResourceList<CInventoryAdditionGroup>& groups = GetInventoryAdditionGroupList();
    // Only the last path component is searched, and list order decides between several matches:
    // "ring" finds "Inventory/Rings" but not "Rings/Magic".
    for (std::uint32_t g = 0; g < groups.GetCount(); ++g)
        if (const char* name = groups.GetItemName(g); name && StrFindNoCase(LastComponent(name), word))
            return static_cast<std::int32_t>(g);
    return -1;
}
