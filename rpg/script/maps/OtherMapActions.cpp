/*
 * Keeps actions meant for other maps until their map comes up, then runs or drops them. Execute
 * puts a clone of the action in the session's list; later RunActionsForMap or RemoveActionsForMap
 * looks up the map's index by name and has TakeActionsForMap move the matching entries into a
 * local vector, which the caller then has to delete. Adding and shrinking go through one shared
 * array property, so the class must be registered before a list is used.
 */
#include "rpg/script/maps/OtherMapActions.h"

#include "rpg/core/properties/arrays/ArrayProperty.h"
#include "rpg/core/properties/references/ListItemRefProperty.h"
#include "rpg/core/properties/references/ObjectPointerProperty.h"
#include "rpg/world/holder/LayerHolder.h"
#include "rpg/world/map/MapFileList.h"

#include <memory>

namespace {

// Set by COtherMapList::RegisterProperties and used by each list for Append, RemoveAll and the
// shrink after taking entries.
const CArrayProperty* g_pActionListProperty = nullptr;

}  // namespace

// ---- COtherMapAction ----------------------------------------------------------------------------

IMPLEMENT_CLASS_INFO(COtherMapAction, CAction, 1.0f)

void COtherMapAction::RegisterProperties(CClassInfo& info)
{
    using C = COtherMapAction;
    info.AddProperty(new CObjectPointerProperty("Action", MemberOffset(&C::m_pAction), sizeof(CObject*), 1,
                                                CAction::GetStaticClassInfo(), nullptr, nullptr));
    info.AddProperty(new CVirtualArrayItemProperty("Other Map Name", MemberOffset(&C::m_nOtherMap), 4, 1,
                                                   &GetMapFileList(), nullptr, nullptr));
}

COtherMapAction::~COtherMapAction() { DestroyOwnFields(); }

// Passing null just drops the held action.
void COtherMapAction::SetAction(CAction* action)
{
    delete m_pAction;
    m_pAction = action;
}

bool COtherMapAction::Execute(CMap*, CLayerPart*, CAI*, CLayerPart*)
{
    CLayerHolder* session = CLayerHolder::GetSession();
    if (!session) return false;
    // The list deletes its entries, so it gets a clone; this action stays with its script and can
    // store another on its next run.
    session->GetOtherMapList().Append(static_cast<COtherMapAction*>(Clone(0, 0)));
    return true;
}

// ---- COtherMapList ------------------------------------------------------------------------------

IMPLEMENT_CLASS_INFO(COtherMapList, CObject, 1.0f)

void COtherMapList::RegisterProperties(CClassInfo& info)
{
    using C = COtherMapList;
    auto* actions = new CArrayProperty(
        "ActionList", MemberOffset(&C::m_nActions), 16, MemberOffset(&C::m_nCapacity), MemberOffset(&C::m_ActionList),
        MemberOffset(&C::m_ActionList), true,
        new CObjectPointerProperty("ActionItem", 0, sizeof(CObject*), 1, COtherMapAction::GetStaticClassInfo(), nullptr,
                                   nullptr),
        1, nullptr);
    actions->SetSecondaryName("m_ActionList");
    info.AddProperty(actions);
    g_pActionListProperty = actions;
}

COtherMapList::~COtherMapList() { DestroyOwnFields(); }

void COtherMapList::Append(COtherMapAction* entry)
{
    *static_cast<CObject**>(g_pActionListProperty->AppendElement(this)) = entry;
}

void COtherMapList::RemoveAll() { g_pActionListProperty->Resize(this, 0); }

void COtherMapList::TakeActionsForMap(std::uint32_t mapIndex, std::vector<COtherMapAction*>& taken)
{
    // kNoIndex is also the default of m_nOtherMap, so without this test an unknown map name would
    // take the entries that have no map set.
    if (mapIndex == kNoIndex) return;
    // Compacts in place: with entries for maps 5, 7, 5 and mapIndex 5, the first and third are
    // taken, the second moves to slot 0 and kept ends as 1.
    std::uint32_t kept = 0;
    for (std::uint32_t i = 0; i < m_nActions; ++i) {
        COtherMapAction* entry = m_ActionList[i];
        if (entry && entry->GetOtherMap() == mapIndex)
            taken.push_back(entry);
        else
            m_ActionList[kept++] = entry;
    }
    // The slots past the kept entries now hold pointers that moved or were taken: clear them
    // before shrinking, so that the shrink deletes nothing.
    for (std::uint32_t i = kept; i < m_nActions; ++i) m_ActionList[i] = nullptr;
    g_pActionListProperty->Resize(this, kept);
}

void COtherMapList::RunActionsForMap(CMap* map, const char* mapName)
{
    // The matching entries leave the list before the first one runs, so an action that appends to
    // the list cannot disturb this loop or be run by it.
    std::vector<COtherMapAction*> taken;
    TakeActionsForMap(GetMapFileList().FindIndexByName(mapName, kNoIndex), taken);
    for (COtherMapAction* entry : taken) {
        // Deletes the entry, and with it its action, at the end of each turn; the result of the
        // run is not looked at.
        const std::unique_ptr<COtherMapAction> owned(entry);
        if (CAction* action = entry->GetAction()) action->ExecuteWithOwner(map, nullptr, nullptr, nullptr, "COtherMapList");
    }
}

std::uint32_t COtherMapList::CountActionsForMap(const char* mapName) const
{
    const std::uint32_t mapIndex = GetMapFileList().FindIndexByName(mapName, kNoIndex);
    std::uint32_t count = 0;
    if (mapIndex == kNoIndex) return 0;
    // Empty slots are skipped, but an entry without an action counts as long as its map matches.
    for (std::uint32_t i = 0; i < m_nActions; ++i)
        if (m_ActionList[i] && m_ActionList[i]->GetOtherMap() == mapIndex) ++count;
    return count;
}

void COtherMapList::RemoveActionsForMap(const char* mapName)
{
    std::vector<COtherMapAction*> taken;
    TakeActionsForMap(GetMapFileList().FindIndexByName(mapName, kNoIndex), taken);
    for (COtherMapAction* entry : taken) delete entry;
}
