/*
 * Describes the points of interest on the world map and records which one each map belongs to. A
 * map's point is not a field but a dynamic property of its CLayerSaveData, holding an index into
 * the shared list of points. The property object is created while the save data's class is being
 * registered, so readers and writers reach it through Affiliation, which makes that registration
 * happen first. Index 0 doubles as the answer when nothing usable is stored.
 */
#include "rpg/world/travel/PointOfInterest.h"

#include "rpg/core/properties/arrays/ArrayProperty.h"
#include "rpg/core/properties/references/ListItemRefProperty.h"
#include "rpg/core/properties/values/BoolProperty.h"
#include "rpg/core/properties/values/StringProperty.h"
#include "rpg/graphics2d/lists/FrameList.h"
#include "rpg/world/holder/LayerHolder.h"
#include "rpg/world/map/Layer.h"
#include "rpg/world/map/LayerSaveData.h"
#include "rpg/world/map/MapFileList.h"

namespace {

CVirtualArrayItemProperty* g_pAffiliation = nullptr;  // borrowed: the save data's dynamic property

// The pointer is null until AddPointOfInterestAffiliationProperty has run, so using it directly
// could fail if no save data had been touched yet.
const CVirtualArrayItemProperty& Affiliation()
{
    CLayerSaveData::GetStaticClassInfo();  // registers the property
    return *g_pAffiliation;
}

}  // namespace

IMPLEMENT_CLASS_INFO(CPointOfInterest, CObject, 1.0f)

void CPointOfInterest::RegisterProperties(CClassInfo& info)
{
    using C = CPointOfInterest;
    info.AddProperty(CStringProperty::CStringPropertyLocalized("Display Name", MemberOffset(&C::m_DisplayName),
                                                               sizeof(CLocalizedText), 1, "", nullptr));
    info.AddProperty(new CVirtualArrayItemProperty("World Map Icon", MemberOffset(&C::m_nWorldMapIcon), 4, 1,
                                                   &GetFrameList(), nullptr, nullptr));
    info.AddProperty(new CIntPairProperty("Icon Position", MemberOffset(&C::m_IconPosition), sizeof(SIntPair), 1, 0, 0,
                                          nullptr));
    info.AddProperty(new CBoolProperty("Is Selectable", MemberOffset(&C::m_bIsSelectable), 1, 1, true, nullptr));
    info.AddProperty(new CVirtualArrayItemProperty("Main Map File Name", MemberOffset(&C::m_nMainMapFileName), 4, 1,
                                                   &GetMapFileList(), nullptr, nullptr));
    info.AddProperty(new CCharPtrProperty("Main Spawn Point", MemberOffset(&C::m_pszMainSpawnPoint), sizeof(char*), 1,
                                          "", nullptr));
    // Entry i is the spawn point for someone arriving from point i, so the entries depend on the
    // order of the list of points.
    auto* spawns = new CArrayProperty(
        "Spawn Points/Spawn Points", MemberOffset(&C::m_nSpawnPoints), 16, MemberOffset(&C::m_nSpawnPointCapacity),
        MemberOffset(&C::m_ppSpawnPoints), MemberOffset(&C::m_ppSpawnPoints), true,
        new CCharPtrProperty("Spawn Points/Spawn Point", 0, sizeof(char*), 1, "", nullptr), 1, &GetPointsOfInterest());
    spawns->SetSecondaryName("m_SpawnPointFromEachOtherPointOfInterest");
    info.AddProperty(spawns);
}

// Never returns null. An entry that is absent, null or empty falls back to the main spawn point,
// and that to "". With 3 entries, from = 5 gives the main spawn point. The text still belongs to
// this point, so callers must not free it.
const char* CPointOfInterest::GetSpawnPointFrom(std::uint32_t from) const
{
    // The editor keeps one entry per point, but a file may hold fewer: those read as empty.
    const char* spawn = from < m_nSpawnPoints ? m_ppSpawnPoints[from] : nullptr;
    if (spawn && *spawn) return spawn;
    return m_pszMainSpawnPoint ? m_pszMainSpawnPoint : "";
}

void AddPointOfInterestAffiliationProperty(CClassInfo& saveDataClass)
{
    g_pAffiliation = new CVirtualArrayItemProperty("Point of interest affiliation", 0, 4, 1, &GetPointsOfInterest(),
                                                   nullptr, nullptr);
    g_pAffiliation->AddAsDynamicProperty(&saveDataClass, 0);
}

CNamedResourceList<CPointOfInterest>& GetPointsOfInterest()
{
    // Made on first use, with its folder set before any caller sees it. The list is never deleted,
    // so it stays usable while other static objects are destroyed at exit.
    static auto* list = [] {
        auto* made = new CNamedResourceList<CPointOfInterest>("PointOfInterest.txt", "property");
        made->SetFolder("Points Of Interest", "Resources|Interface/World Map", 0);
        return made;
    }();
    return *list;
}

// Gives 0 for a null map, for a map with no stored value and for an index past the end of the
// list: a stored 7 with only 5 points reads as 0. With an empty list the result is still 0, so it
// is not proof that a point exists.
std::uint32_t GetPointOfInterestAffiliation(const CLayer* map)
{
    if (!map) return 0;
    const void* value = map->GetSaveData().GetDynamicValue(Affiliation());
    const std::uint32_t point = value ? *static_cast<const std::uint32_t*>(value) : 0;
    return point < GetPointsOfInterest().GetCount() ? point : 0;
}

// Creates the value if the map has none. The index is stored unchecked; the range test happens on
// reading.
void SetPointOfInterestAffiliation(CLayer& map, std::uint32_t point)
{
    *static_cast<std::uint32_t*>(map.GetSaveData().GetOrCreateDynamicValue(Affiliation())) = point;
}

std::uint32_t GetCurrentPointOfInterest()
{
    // With no session the map is null, which reads as point 0.
    const CLayerHolder* session = CLayerHolder::GetSession();
    return GetPointOfInterestAffiliation(session ? session->GetCurrentActiveLayer() : nullptr);
}
