/*
 * Keeps one found flag per point of interest, reached through a saved-game object that is created
 * on first use. Registering the classes also fills two file-wide property pointers, which later
 * resize the slot array and locate the states inside the saved-game data, so registration has to
 * come before either use. Writers go through a slot accessor that grows and fills the array, while
 * readers tolerate short or empty slots.
 */
#include "rpg/world/travel/PointsOfInterestStates.h"

#include "rpg/core/properties/arrays/ArrayProperty.h"
#include "rpg/core/properties/references/ListItemRefProperty.h"
#include "rpg/core/properties/references/ObjectPointerProperty.h"
#include "rpg/core/properties/values/BoolProperty.h"
#include "rpg/world/saves/SaveGameData.h"
#include "rpg/world/travel/PointOfInterest.h"

namespace {

const CArrayProperty*         g_pSlots = nullptr;
const CObjectPointerProperty* g_pSavedStates = nullptr;  // the saved-game data's dynamic property

}  // namespace

IMPLEMENT_CLASS_INFO(CPointOfInterestStateData, CObject, 1.0f)

void CPointOfInterestStateData::RegisterProperties(CClassInfo& info)
{
    info.AddProperty(new CBoolProperty("Has Been Found", MemberOffset(&CPointOfInterestStateData::m_bHasBeenFound), 1,
                                       1, false, nullptr));
}

IMPLEMENT_CLASS_INFO(CPointsOfInterestStates, CObject, 1.0f)

void CPointsOfInterestStates::RegisterProperties(CClassInfo& info)
{
    using C = CPointsOfInterestStates;
    auto* slots = new CArrayProperty(
        "Slots", MemberOffset(&C::m_nPoints), 16, MemberOffset(&C::m_nCapacity), MemberOffset(&C::m_Points),
        MemberOffset(&C::m_Points), true,
        new CObjectPointerProperty("Slot", 0, sizeof(CObject*), 1, CPointOfInterestStateData::GetStaticClassInfo(),
                                   nullptr, nullptr),
        1, &GetPointsOfInterest());
    slots->SetSecondaryName("m_Points");
    info.AddProperty(slots);
    // Kept because resizing goes through the property, which is told where the count, capacity and
    // storage members lie.
    g_pSlots = slots;
    info.AddProperty(new CVirtualArrayItemProperty("Point Player Is Near", MemberOffset(&C::m_nPointPlayerIsNear), 4, 1,
                                                   &GetPointsOfInterest(), nullptr, nullptr));
    auto* saved = new CObjectPointerProperty("Points of interest states", 0, sizeof(CObject*), 1, &info, nullptr,
                                             nullptr);
    saved->AddAsDynamicProperty(CSaveGameData::GetStaticClassInfo(), 0);
    g_pSavedStates = saved;
}

void CPointsOfInterestStates::ResetToDefaults()
{
    CObject::ResetToDefaults();
    g_pSlots->Resize(this, GetPointsOfInterest().GetCount());
    // Called for its side effect: each empty slot gets a state object. With three points, slots 0
    // to 2 end up filled.
    for (std::uint32_t i = 0; i < m_nPoints; ++i) Slot(i);
}

bool CPointsOfInterestStates::HasBeenFound(std::uint32_t point) const
{
    // The order matters: the range is tested before the slot is read, and the slot before its
    // flag.
    return point < m_nPoints && m_Points[point] && m_Points[point]->m_bHasBeenFound;
}

CPointOfInterestStateData& CPointsOfInterestStates::Slot(std::uint32_t point)
{
    // Flagging point 5 with three slots resizes to six, yet only slot 5 is given an object here;
    // readers must therefore accept null slots in between.
    if (point >= m_nPoints) g_pSlots->Resize(this, point + 1);
    if (!m_Points[point]) {
        m_Points[point] = new CPointOfInterestStateData;
        m_Points[point]->ResetToDefaults();
    }
    return *m_Points[point];
}

void CPointsOfInterestStates::SetFound(std::uint32_t point) { Slot(point).m_bHasBeenFound = 1; }

CPointsOfInterestStates* CPointsOfInterestStates::GetSaved()
{
    CSaveGameData* data = CSaveGameData::GetInstance();
    return data ? &GetFrom(*data) : nullptr;
}

CPointsOfInterestStates& CPointsOfInterestStates::GetFrom(CSaveGameData& data)
{
    // The result is dropped: the call is there so that registration has set g_pSavedStates before
    // the next line dereferences it.
    GetStaticClassInfo();
    // A reference to the stored pointer, so assigning `slot` below puts the new object into the
    // saved-game data itself.
    CObject*& slot = *static_cast<CObject**>(data.GetOrCreateDynamicValue(*g_pSavedStates));
    if (!slot) {
        auto* states = new CPointsOfInterestStates;
        states->ResetToDefaults();
        slot = states;
    }
    return *static_cast<CPointsOfInterestStates*>(slot);
}

void CPointsOfInterestStates::FlagFound(std::uint32_t point)
{
    if (CPointsOfInterestStates* saved = GetSaved()) saved->SetFound(point);
}

void CPointsOfInterestStates::RefreshFromSaveGame()
{
    if (const CPointsOfInterestStates* saved = GetSaved()) CopyPropertiesFrom(*saved);
    // Set after the copy, so that the saved object's own value for this property cannot replace
    // the current one.
    m_nPointPlayerIsNear = GetCurrentPointOfInterest();
}
