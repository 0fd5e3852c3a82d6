#pragma once
// CInventoryItem and the item list
//
// An item definition, and every copy of one that a character carries, a merchant stocks or the
// map shows on the ground. The item holds its names and description, the per-grade inventory
// pictures, its equipment slot and the bookkeeping of inventories; what it does lives in its
// plug-in behaviours.
//
// Names and descriptions: the whole display name is the display name with the names of the
// applied additions; the whole description is built once, and only its damage text (the plug-ins'
// answer for the viewing character, standing where "%s[damage]" was) is rebuilt, at most once per
// description stamp. The session advances the stamp (AdvanceItemDescriptionStamp) every frame,
// at most every half second.
//
// Contract: an item is owned by exactly one holder; one in use is deleted by its user. A saved
// "Debug/Damage Location" or "Debug/Damage Length" that does not lie inside the cached
// description makes the description rebuild; a grade outside the pictures reads as picture 0.
// Main thread only.

#include "rpg/content/inventory/InventoryItemBase.h"
#include "rpg/core/objects/resources/NamedResourceList.h"
#include "rpg/core/properties/values/EnumProperty.h"
#include "rpg/core/text/LocalizedText.h"
#include "rpg/core/text/Str.h"

#include <cstdint>

class CAICharacterProfile;
class CInventoryAddition;
class CLayer;
class CLayerPart;
struct SFloatPair;

class CInventoryItem : public CInventoryItemBase {
    DECLARE_CLASS_INFO(CInventoryItem)

public:
    enum EGrade : std::uint32_t { kBasic = 0, kBetter = 1, kSpecial = 2, kGradeCount = 3 };
    static constexpr std::uint32_t kUnequippedSubSlot = 9999;

    CInventoryItem();
    ~CInventoryItem() override { DestroyOwnFields(); }

    CStr GetDisplayName() const { return m_DisplayName.GetText(); }
    const CStr& GetWholeItemDisplayName();
    // The whole description for the viewer (null: no viewer); the damage text follows the stamp.
    CStr GetWholeItemDescription(CAICharacterProfile* profile);
    // The whole description, then a line "Weight = <Encumbrance>".
    CStr GetDescriptionWithWeight(CAICharacterProfile* profile);

    std::uint32_t GetSlotUsedIn() const { return m_nSlotUsedIn; }
    std::uint32_t GetSubSlotUsedIn() const { return m_nSubSlotUsedIn; }
    std::uint32_t GetHandsNeeded() const { return m_nHandsNeeded; }
    std::uint32_t GetGroupingCategory() const { return m_nGroupingCategory; }
    void          SetGroupingCategory(std::uint32_t index) { m_nGroupingCategory = index; }
    std::uint32_t GetItemGrade() const { return m_nItemGrade; }
    std::uint32_t GetOriginalItem() const { return m_nOriginalItem; }
    void          SetOriginalItem(std::uint32_t index) { m_nOriginalItem = index; }
    std::int32_t  GetUniqueSelectID() const { return m_nUniqueSelectID; }
    void          SetUniqueSelectID(std::int32_t id) { m_nUniqueSelectID = id; }
    std::uint32_t GetInventoryWindowImage() const;
    bool          IsCurrentlyUsedByPlayer() const { return m_bIsCurrentlyUsedByPlayer != 0; }
    bool          IsQuestItem() const;
    bool          IsMergedAway() const { return m_bMergedAway != 0; }
    void          SetMergedAway() { m_bMergedAway = 1; }
    // While its use runs an item may leave its inventory by its own action; the inventory then
    // only marks it discarded and the user deletes it when the use has returned.
    bool          IsInUse() const { return m_bInUse != 0; }
    void          SetInUse(bool on) { m_bInUse = on ? 1 : 0; }
    bool          IsDiscarded() const { return m_bDiscarded != 0; }
    void          SetDiscarded() { m_bDiscarded = 1; }

    // Equip hooks of the equipment slots: the first OnEquipped wins until OnUnequipped.
    void OnEquipped(std::uint32_t subSlot, CLayerPart* character);
    void OnUnequipped(CLayerPart* character);

    // Spreads the value over the stack's instances, then gives the stack `count` instances; does
    // nothing for items with fewer than two instances (or an unlimited count).
    void SetStackSize(std::int32_t count);

    // Applies a priced magic addition: its plug-ins, value, weight (the sum floored at 0), magic
    // flag, higher grade, models, requirements, name and filled description. `numberToAdd` is the
    // number of additions the caller means the item to end up with; it picks the joint of the
    // name ("X of A, B and C"; 0 joins every later one with " and ").
    void  AddAddition(const CInventoryAddition& addition, std::int32_t numberToAdd);
    // Apply a copy priced at its minimum value, resp. with the money; the latter answers the cost.
    void  AddAdditionAtMinimum(const CInventoryAddition& addition, std::int32_t numberToAdd);
    float AddAdditionForMoney(const CInventoryAddition& addition, float money, std::int32_t numberToAdd);
    // Priced with the money the item level is worth.
    void  AddAdditionForItemLevel(const CInventoryAddition& addition, std::int32_t level, std::int32_t numberToAdd);
    // "Inventory Addition Group": the group of additions the item may receive; 0 none.
    std::uint32_t GetAdditionGroup() const { return m_nAdditionGroup; }
    // After the item list loads the entry: an item left at "!Unknown" takes the first addition
    // group whose last name component holds the last component of the entry's name, else of
    // its slot type's name ("Weapon" finds "Weapons"), ignoring case.
    void          AssignGroupFromEntry(const char* entryName);

    // Makes the entity of the ground model that stands for the item on the map, at a free place
    // near the character's map position plus the offset, with a pick-up interaction whose action
    // takes this item. Null (the caller keeps the item) when the item has no ground model or
    // there is no map or character; otherwise the entity's action owns the item.
    CLayerPart* DropOnGround(CLayer* map, CLayerPart* character, const SFloatPair& offset, float radius,
                             float yxRatio);

    void ReadCustomProperties(const char* name, const char* value, CFileStream* stream) override;
    void ResetToDefaults() override;

private:
    CStr BuildDamageText(CAICharacterProfile* profile);

    CLocalizedText          m_DisplayName;  // "Display Name"
    CLocalizedText          m_Description;  // "Description"
    TProfileArray<std::uint32_t> m_InventoryWindowModelIndexPerGrade;  // "Model/Inventory Window Images"
    CStr                    m_WholeItemDisplayName;    // "Debug/Whole Item Display Name"
    CStr                    m_WholeItemDescription;    // "Debug/Whole Item Description"
    std::int32_t            m_nDamageLocation = -1;    // "Debug/Damage Location"
    std::int32_t            m_nDamageLength = 0;       // "Debug/Damage Length"
    std::int32_t            m_nAdditionsAdded = 0;     // "Debug/Number Of Additions Added"
    std::uint32_t           m_nSlotUsedIn = 0;         // "Slot Used In": 0 cannot be equipped
    std::uint32_t           m_nSubSlotUsedIn = 0;      // "Debug/Sub Slot Used In"
    std::uint32_t           m_nHandsNeeded = 0;        // "Number Hands Needed"
    std::int32_t            m_nUniqueSelectID = 0;     // "Debug/Unique Select ID"
    std::uint8_t            m_bIsCurrentlyUsedByPlayer = 0;  // "Debug/IsCurrentlyUsedByPlayer"
    std::uint32_t           m_nGroupingCategory = 0;   // "Catagory for display Grouping"
    std::uint32_t           m_nItemGrade = kBasic;     // "Debug/Item Grade"
    std::uint32_t           m_nOriginalItem = 0;       // "Origonal Item"
    std::uint32_t           m_nAdditionGroup = 0;      // "Inventory Addition Group"
    std::uint32_t           m_nDescriptionStamp = 0;
    std::uint8_t            m_bMergedAway = 0;
    std::uint8_t            m_bInUse = 0;
    std::uint8_t            m_bDiscarded = 0;
};

// Names the grades ("Basic", "Better", "Special") on a property that reads one.
void AddItemGradeNames(CEnumProperty& property);

// The items ("<Name>.InventoryItem" in "Resources"); an item it loads names itself as its own
// original.
class CInventoryItemList : public CNamedResourceList<CInventoryItem> {
public:
    using CNamedResourceList<CInventoryItem>::CNamedResourceList;

protected:
    // An item read from its file names itself as its original and takes the addition group its
    // name or slot type gives, before the file is written back.
    void CompleteReadItem(const char* entryName, CObject& object) override;
};
CInventoryItemList& GetInventoryItemList();

// The frame update's share of the description stamp: the first call and then one call every
// half second of elapsed time advance it.
void          AdvanceItemDescriptionStamp(double elapsedSeconds);
std::uint32_t GetItemDescriptionStamp();
