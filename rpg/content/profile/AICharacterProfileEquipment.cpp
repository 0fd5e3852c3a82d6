// The character profile's equipment slots, skill selection and the weapon in use.
#include "rpg/content/profile/AICharacterProfile.h"

#include "rpg/content/inventory/AIInventory.h"
#include "rpg/content/inventory/InventoryItem.h"
#include "rpg/content/inventory/InventoryItemSlotArray.h"
#include "rpg/content/inventory/InventoryMessages.h"
#include "rpg/core/properties/arrays/ArrayProperty.h"
#include "rpg/rules/character/CharacterSlotType.h"
#include "rpg/rules/skills/SkillDescription.h"
#include "rpg/world/entities/animated/EntityAnimated.h"
#include "rpg/world/parts/LayerPart.h"

namespace {

// Slot type indexes by name, kept until the list changes.
std::uint32_t SlotType(const char* name, bool report)
{
    static SKeptIndex weapon;
    static SKeptIndex hand;
    // The first letter picks the kept index: W uses the weapon's, any other name the hand's. A
    // third slot name needs an SKeptIndex of its own, or it would share the hand's.
    return GetCharacterSlotTypeList().FindKept(name, name[0] == 'W' ? weapon : hand, report);
}

void Unequip(CInventoryItem* item, CLayerPart* actor)
{
    if (item) item->OnUnequipped(actor);
}

}  // namespace

// The outer array is indexed by slot type. Null means that this profile has no slots of that type,
// and callers have to check for it.
CInventoryItemSlotArray* CAICharacterProfile::GetSlotArray(std::uint32_t slotType) const
{
    CObject* const* slots = m_InventoryItemSlotArrayArray.At(slotType);
    return slots ? static_cast<CInventoryItemSlotArray*>(*slots) : nullptr;
}

// ---- equipment ---------------------------------------------------------------------------------

bool CAICharacterProfile::EquipItem(CAIInventory& inventory, std::uint32_t itemIndex, std::uint32_t slot)
{
    CInventoryItem* item = inventory.GetItemAt(itemIndex);
    if (!item) return false;
    // A slot type of 0 marks an item that can't be equipped. This and the checks below return
    // before any slot has changed, so a refused item leaves the equipment as it was.
    const std::uint32_t type = item->GetSlotUsedIn();
    CInventoryItemSlotArray* slots = type != 0 ? GetSlotArray(type) : nullptr;
    if (!slots || slots->GetSlotCount() == 0) return false;
    if (slot == kFirstEmptySlot) {
        slot = slots->FirstEmptySlot();
        // With all slots taken, slot 0 is reused and its occupant is replaced below.
        if (slot == CInventoryItemSlotArray::kNoSlot) slot = 0;
    }
    if (slot >= slots->GetSlotCount()) return false;

    CLayerPart* actor = GetActor();
    // The old occupant is told before the slot is overwritten, since the slot is where its pointer
    // is read from. Equipping an item again in its own slot therefore runs OnUnequipped and then
    // OnEquipped on it.
    Unequip(slots->GetAt(slot), actor);
    slots->SetAt(slot, item);
    item->OnEquipped(slot, actor);

    const std::uint32_t weapon = SlotType("Weapon", true);
    const std::uint32_t hand = SlotType("Hand", true);
    CInventoryItemSlotArray* hands = GetSlotArray(hand);
    // A weapon that needs two hands empties all the hand slots. The block after it keeps the same
    // rule from the other side, so a two-handed weapon and a hand item aren't left equipped
    // together.
    if (type == weapon && item->GetHandsNeeded() == 2 && hands) {
        for (std::uint32_t i = 0; i < hands->GetSlotCount(); ++i) {
            Unequip(hands->GetAt(i), actor);
            hands->SetAt(i, nullptr);
        }
    }
    if (type == hand) {
        if (const CInventoryItemSlotArray* weapons = GetSlotArray(weapon)) {
            for (std::uint32_t i = 0; i < weapons->GetSlotCount(); ++i) {
                CInventoryItem* held = weapons->GetAt(i);
                if (!held || held->GetHandsNeeded() != 2) continue;
                // ClearItemFromSlots only edits the slots, so the item has to be told separately.
                // The loop stops at the first two-handed weapon it finds.
                ClearItemFromSlots(held);
                held->OnUnequipped(actor);
                break;
            }
        }
    }
    inventory.SetChanged();
    return true;
}

CInventoryItem* CAICharacterProfile::GetEquippedItem(std::uint32_t slotType, std::uint32_t slot) const
{
    const CInventoryItemSlotArray* slots = GetSlotArray(slotType);
    return slots ? slots->GetAt(slot) : nullptr;
}

// itemIndex is a position in the inventory, not a slot. The item stays in the inventory, and
// OnUnequipped runs even if it was in no slot.
void CAICharacterProfile::UnequipItem(CAIInventory& inventory, std::uint32_t itemIndex)
{
    CInventoryItem* item = inventory.GetItemAt(itemIndex);
    if (!item) return;
    ClearItemFromSlots(item);
    item->OnUnequipped(GetActor());
}

void CAICharacterProfile::ClearItemFromSlots(const CInventoryItem* item)
{
    if (!item) return;
    // The position in the outer array is the slot type, so this covers slots of all types. The
    // item itself isn't notified here; callers that need OnUnequipped call it themselves.
    for (std::uint32_t i = 0; i < m_InventoryItemSlotArrayArray.GetCount(); ++i)
        if (CInventoryItemSlotArray* slots = GetSlotArray(i)) slots->Clear(item);
}

bool CAICharacterProfile::DropItem(std::uint32_t itemIndex, CLayer* map, CLayerPart* part)
{
    CAIInventory* inventory = CAIInventory::GetFromLayerPart(part);
    if (!inventory) return false;
    // The slots hold plain pointers, so they let go of the item first, while the index still finds
    // it in the inventory. After the drop the same index may name another item or none.
    ClearItemFromSlots(inventory->GetItemAt(itemIndex));
    inventory->DropItemAt(itemIndex, map, part);
    CPutDownMessage putDown(part, nullptr);
    return part->HandleMessage(&putDown);
}

bool CAICharacterProfile::UseItem(std::uint32_t itemIndex, CLayerPart* part)
{
    CAIInventory* inventory = CAIInventory::GetFromLayerPart(part);
    CInventoryItem* item = inventory ? inventory->GetItemAt(itemIndex) : nullptr;
    if (!item) return false;
    CPlugInUseContext context;
    // The user is set only for an animated entity, whereas the target is the part itself whatever
    // its class.
    if (part && part->IsKindOf(CEntityAnimated::GetStaticClassInfo())) context.user = part;
    context.profile = GetFromLayerPart(part);
    context.value = static_cast<std::int32_t>(itemIndex);
    context.target = part;
    // The use's own action may take the item out of the inventory: it then stays alive, and out
    // of every slot, until the use has returned, and counts as used up.
    const bool outerUse = item->IsInUse();
    item->SetInUse(true);
    item->Use(context);
    // Puts back the earlier flag instead of false: when a use triggers another use of the same
    // item, the inner call must not end the protection the outer one still relies on.
    item->SetInUse(outerUse);
    if (item->IsDiscarded()) {
        // Only the outermost use deletes the item. An inner one returns and leaves that to the
        // outer call, which still reads the item after Use. Returning here also keeps a discarded
        // item away from RemoveInstances.
        if (!outerUse) delete item;
        return true;
    }
    // Consuming the last instance deletes the item, and the inventory clears it from the slots.
    return inventory->RemoveInstances(item, 1, part);
}

// ---- skill selection and shooting -------------------------------------------------------------

std::int32_t CAICharacterProfile::SelectSkill(std::uint32_t skill)
{
    // The value is returned whether or not the skill is taken, so a result below 1 for a nonzero
    // skill tells the caller it was refused. Skill 0 is exempt from that test.
    const std::int32_t value = GetSkillValue(skill);
    if (value < 1 && skill != 0) {
        m_nSkillAfterShot = 0;
        return value;
    }
    // While a skill is being cast the choice waits in m_nSkillAfterShot, so the shot finishes with
    // the skill it began with. EndShooting then makes the switch.
    if (m_bIsShooting && m_nWeaponMode == kSecondaryWeapon) {
        m_nSkillAfterShot = skill;
    } else {
        m_nSelectedSkill = skill;
        m_nSkillAfterShot = 0;
    }
    return value;
}

void CAICharacterProfile::SelectDefaultSkill()
{
    if (m_nSelectedSkill != 0) return;
    CSkillDescriptionList& skills = GetSkillDescriptionList();
    // The order is the preference: the first of these names with a value of at least 1 wins. Only
    // the fallback loop below looks at spells in list order, and it also tests their requirements.
    for (const char* name : {"Healing", "Magical Shield", "Absorb Spirit"}) {
        const std::uint32_t skill = skills.FindIndexByName(name, 0);
        if (skill != kNoIndex && GetSkillValue(skill) >= 1) {
            SelectSkill(skill);
            return;
        }
    }
    for (std::uint32_t skill = 0; skill < skills.GetCount(); ++skill) {
        CSkillDescription* description = skills.GetAt(skill);
        if (!description || GetSkillValue(skill) <= 0 || !description->IsSpell(0)) continue;
        if (!MeetsRequirements(description->GetCastAndDisplayRequirements(),
                               description->GetCastAndDisplayRequirementCount()))
            continue;
        SelectSkill(skill);
        return;
    }
}

void CAICharacterProfile::EndShooting()
{
    m_bIsShooting = 0;
    // The value is tested again because the waiting skill may have lost it while the shot was
    // under way. The current selection then stays.
    if (m_nSkillAfterShot != 0 && m_nSkillAfterShot != m_nSelectedSkill && GetSkillValue(m_nSkillAfterShot) > 0)
        m_nSelectedSkill = m_nSkillAfterShot;
    m_nSkillAfterShot = 0;
}

// ---- what a character attacks with ------------------------------------------------------------

CInventoryItem* CAICharacterProfile::GetEquippedWeapon(CLayerPart* part)
{
    const CAICharacterProfile* profile = GetFromLayerPart(part);
    // A negative index means no weapon is selected. It has to be caught here, because the cast
    // below would turn it into a huge slot number.
    if (!profile || profile->m_nSelectedWeaponIndex < 0) return nullptr;
    const std::uint32_t weapon = SlotType("Weapon", false);
    return profile->GetEquippedItem(weapon, static_cast<std::uint32_t>(profile->m_nSelectedWeaponIndex));
}

CSkillDescription* CAICharacterProfile::GetSelectedSkillDescription(CLayerPart* part)
{
    const CAICharacterProfile* profile = GetFromLayerPart(part);
    CSkillDescriptionList& skills = GetSkillDescriptionList();
    if (!profile || skills.GetCount() == 0) return nullptr;
    return skills.GetAt(profile->m_nSelectedSkill);
}

// In secondary mode the answer is the selected skill, even when that is null. Otherwise it is the
// equipped weapon, and with none equipped the inventory's default weapon. GetWeaponInUseValue and
// GetWeaponInUseData branch on the same mode, so change the three together.
CContainerForPlugInBehaviors* CAICharacterProfile::GetWeaponInUse(CLayerPart* part)
{
    const CAICharacterProfile* profile = GetFromLayerPart(part);
    if (profile && profile->m_nWeaponMode == kSecondaryWeapon) return GetSelectedSkillDescription(part);
    if (CInventoryItem* weapon = GetEquippedWeapon(part)) return weapon;
    return CAIInventory::GetDefaultWeapon(part);
}

std::int32_t CAICharacterProfile::GetWeaponInUseValue(CLayerPart* part)
{
    const CAICharacterProfile* profile = GetFromLayerPart(part);
    if (!profile) return 0;
    if (profile->m_nWeaponMode == kSecondaryWeapon) return static_cast<std::int32_t>(profile->m_nSelectedSkill);
    CInventoryItem* weapon = GetEquippedWeapon(part);
    // The default weapon has no value of its own here: with nothing equipped the result is 0.
    return weapon ? weapon->GetWeaponValue() : 0;
}

// Gives the equipped item itself; null stands for a skill as well as for the default weapon.
CObject* CAICharacterProfile::GetWeaponInUseData(CLayerPart* part)
{
    const CAICharacterProfile* profile = GetFromLayerPart(part);
    if (!profile || profile->m_nWeaponMode == kSecondaryWeapon) return nullptr;
    return GetEquippedWeapon(part);
}

void CAICharacterProfile::DrawDebug(CLayerPart* part, CFrameInterface* frame)
{
    if (!part || !part->IsKindOf(CEntityAnimated::GetStaticClassInfo())) return;
    // Both are drawn whatever the weapon mode is.
    if (CInventoryItem* weapon = GetEquippedWeapon(part)) weapon->DrawDebug(part, frame);
    if (CSkillDescription* skill = GetSelectedSkillDescription(part)) skill->DrawDebug(part, frame);
}
