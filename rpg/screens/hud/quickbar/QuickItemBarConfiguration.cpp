/*
 * Keeps the quick slot assignments inside the saved-game data and repairs whatever a saved game
 * brought in. Registering the configuration class also adds its dynamic property to the saved-game
 * class, and SavedSlot gives the free functions the address of that pointer so that they can fill,
 * take or replace it. Access to a slot goes through Normalize first, so the code behind it can
 * count on seven present entries.
 */
#include "rpg/screens/hud/quickbar/QuickItemBarConfiguration.h"

#include "rpg/core/properties/arrays/ArrayProperty.h"
#include "rpg/core/properties/references/ListItemRefProperty.h"
#include "rpg/core/properties/references/ObjectPointerProperty.h"
#include "rpg/core/properties/values/IntProperty.h"
#include "rpg/rules/skills/SkillDescription.h"
#include "rpg/world/saves/SaveGameData.h"

#include <memory>

namespace {

// Both are set by RegisterProperties and are null until the class info has been built.
const CArrayProperty*         g_pSlots = nullptr;
const CObjectPointerProperty* g_pSaved = nullptr;  // the saved-game data's dynamic property
// The configuration carried across a new game on a network client.
std::unique_ptr<CObject> g_pDetached;

// Asks for the class info first, because that sets g_pSaved, which is dereferenced below. The
// result points at the pointer inside the saved data, not at the configuration.
CObject** SavedSlot()
{
    CQuickItemBarConfiguration::GetStaticClassInfo();
    CSaveGameData* data = CSaveGameData::GetInstance();
    return data ? static_cast<CObject**>(data->GetOrCreateDynamicValue(*g_pSaved)) : nullptr;
}

}  // namespace

IMPLEMENT_CLASS_INFO(CQuickItemBarSlotConfiguration, CObject, 1.0f)

void CQuickItemBarSlotConfiguration::RegisterProperties(CClassInfo& info)
{
    using C = CQuickItemBarSlotConfiguration;
    info.AddProperty(new CIntProperty("Inventory Item", MemberOffset(&C::m_nItem), 4, 1, -1, nullptr, -1, 0x7FFFFFFF));
    info.AddProperty(new CVirtualArrayItemProperty("Skill", MemberOffset(&C::m_nSkill), 4, 1, &GetSkillDescriptionList(),
                                                   nullptr, nullptr));
}

IMPLEMENT_CLASS_INFO(CQuickItemBarConfiguration, CObject, 1.0f)

void CQuickItemBarConfiguration::RegisterProperties(CClassInfo& info)
{
    using C = CQuickItemBarConfiguration;
    auto* slots = new CArrayProperty(
        "Slots", MemberOffset(&C::m_nSlots), 16, MemberOffset(&C::m_nCapacity), MemberOffset(&C::m_Slots),
        MemberOffset(&C::m_Slots), true,
        new CObjectPointerProperty("Slot", 0, sizeof(CObject*), 1, CQuickItemBarSlotConfiguration::GetStaticClassInfo(),
                                   nullptr, nullptr),
        1, nullptr);
    slots->SetSecondaryName("m_Slots");
    info.AddProperty(slots);
    g_pSlots = slots;
    // Hangs the configuration on the saved-game class from outside, so this class must be
    // registered before a saved game that holds one is read.
    auto* saved = new CObjectPointerProperty("Quick Item Bar Configuration", 0, sizeof(CObject*), 1, &info, nullptr,
                                             nullptr);
    saved->AddAsDynamicProperty(CSaveGameData::GetStaticClassInfo(), 0);
    g_pSaved = saved;
}

void CQuickItemBarConfiguration::Reset()
{
    ResetToDefaults();
    Normalize();
}

// A stored count of 3 or 9 becomes 7, a missing entry becomes an empty slot, and an id of -5
// becomes -1. Valid contents stay as they are, so calling it before each access is harmless.
void CQuickItemBarConfiguration::Normalize()
{
    if (m_nSlots != kSlotCount) g_pSlots->Resize(this, kSlotCount);
    for (std::uint32_t i = 0; i < kSlotCount; ++i) {
        CQuickItemBarSlotConfiguration& slot = Slot(i);
        if (slot.m_nItem < -1) slot.m_nItem = -1;
    }
}

// Does no range check: the caller must have the array at seven entries and pass an index below
// seven.
CQuickItemBarSlotConfiguration& CQuickItemBarConfiguration::Slot(std::uint32_t slot)
{
    if (!m_Slots[slot]) {
        m_Slots[slot] = new CQuickItemBarSlotConfiguration;
        m_Slots[slot]->ResetToDefaults();
    }
    return *m_Slots[slot];
}

// An index of 7 or more reads slot 0. The reference is to the live entry, so a later SetSlot shows
// through it.
const CQuickItemBarSlotConfiguration& CQuickItemBarConfiguration::GetSlot(std::uint32_t slot)
{
    Normalize();
    return Slot(slot < kSlotCount ? slot : 0);
}

void CQuickItemBarConfiguration::SetSlot(std::uint32_t slot, std::int32_t item, std::uint32_t skill)
{
    Normalize();
    if (slot >= kSlotCount) return;
    CQuickItemBarSlotConfiguration& chosen = Slot(slot);
    // Clamped before the comparison below, so that the stored pair is what gets compared.
    chosen.m_nItem = item < -1 ? -1 : item;
    chosen.m_nSkill = skill;
    for (std::uint32_t i = 0; i < kSlotCount; ++i) {
        CQuickItemBarSlotConfiguration& other = Slot(i);
        // Both halves must match: assigning (4200, 0) to slot 3 empties a slot 0 that holds (4200,
        // 0) but not one that holds (4200, 5). When a slot is being emptied, the other empty slots
        // match too and stay empty.
        if (i != slot && other.m_nItem == chosen.m_nItem && other.m_nSkill == chosen.m_nSkill) other.ResetToDefaults();
    }
}

CQuickItemBarConfiguration* GetQuickItemBarConfiguration()
{
    CObject** slot = SavedSlot();
    if (!slot) return nullptr;
    if (!*slot) {
        auto* configuration = new CQuickItemBarConfiguration;
        configuration->Reset();
        *slot = configuration;
    }
    auto* configuration = static_cast<CQuickItemBarConfiguration*>(*slot);
    // A configuration that came from a loaded game has not been through Reset, so it is repaired
    // here.
    configuration->Normalize();
    return configuration;
}

// Ownership moves to g_pDetached and the saved data's pointer is cleared, so resetting that data
// cannot delete the configuration. With nothing to take, one kept earlier stays.
void DetachQuickItemBarConfiguration()
{
    CObject** slot = SavedSlot();
    if (!slot || !*slot) return;
    g_pDetached.reset(*slot);
    *slot = nullptr;
}

// Without saved-game data the kept configuration is not lost but waits for a later call. Releasing
// it hands ownership back to the saved data.
void ReattachQuickItemBarConfiguration()
{
    CObject** slot = SavedSlot();
    if (!slot || !g_pDetached) return;
    delete *slot;
    *slot = g_pDetached.release();
}
