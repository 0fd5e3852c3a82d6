/*
 * Builds small maps by hand and runs two passes over them. FixEntityTypes swaps an entity for one
 * of the class its model's default entity has and drops parts wholly outside the map;
 * PrepareClientSideData thins out a client's map. AddPart fills a map and Parts reads it back as
 * text, so one comparison covers names, classes and walk order. The network state is shared by the
 * whole program, so the second test sets it back after its call.
 */
#include "rpg/core/objects/links/ObjectList.h"
#include "rpg/models/ModelList.h"
#include "rpg/session/multiplayer/GameNetwork.h"
#include "rpg/world/map/Layer.h"
#include "rpg/world/map/tests/LoadingLogCapture.h"
#include "rpg/world/parts/FreeRangePoly.h"
#include "rpg/world/parts/WayPointsPolygon.h"
#include "rpg/world/tests/EntityTestModels.h"
#include "rpg/world/tests/WorldTestParts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// The entity class a test model makes now.
class CTestNewerEntity : public CTestEntity {
    DECLARE_CLASS_INFO(CTestNewerEntity)

public:
    ~CTestNewerEntity() override { DestroyOwnFields(); }
};

IMPLEMENT_CLASS_INFO(CTestNewerEntity, CTestEntity, 1.0f)
void CTestNewerEntity::RegisterProperties(CClassInfo&) {}

namespace {

template <typename Part>
Part* AddPart(CLayer& map, const char* name, float x, float y)
{
    // Defaults come first, since they would overwrite a name or position set before them.
    auto* part = new Part;
    part->ResetToDefaults();
    part->SetName(name);
    part->SetPosition(x, y);
    map.AddLayerPart(part);
    return part;
}

// "name:class" of every part of the map, in walk order.
std::vector<std::string> Parts(CLayer& map)
{
    CObjectList found;
    // Without a rectangle or flag masks the query takes every part. The order is the sort list's,
    // not that of adding: "across the edge" comes before the goblin, which was added first.
    map.GetSortList().AreaQuery(found, nullptr, RectKind::kSorting, 0, 0, 0);
    std::vector<std::string> names;
    for (std::uint32_t i = 0; i < found.GetCount(); ++i) {
        const auto* part = static_cast<const CLayerPart*>(found[i]);
        names.push_back(std::string(part->GetName()) + ":" + part->GetClassInfo()->GetName());
    }
    found.Clear();
    return names;
}

class MapLoadFixUps : public EntityModels {};

}  // namespace

TEST_F(MapLoadFixUps, EntitiesTakeTheirModelsClassAndPartsOutsideTheMapGo)
{
    AddModel("Goblin", {{"Stand", 1, 1}});
    // The goblin below is a plain CTestEntity while its model's default entity has this class;
    // that mismatch is what the pass repairs.
    auto* prototype = new CTestNewerEntity;
    prototype->ResetToDefaults();
    GetModelList().GetAt(FindModel("Goblin"))->SetDefaultEntity(prototype);

    CLayer map;
    ASSERT_TRUE(map.SetSize(256, 256));
    auto* goblin = AddPart<CTestEntity>(map, "goblin", 100, 100);
    goblin->SetModel(FindModel("Goblin"));
    goblin->AddFlags(LayerPartFlags::kHasHitPoints);
    AddPart<CTestBoxPart>(map, "left of the map", -20, 50);   // covers -20 .. -10
    AddPart<CTestBoxPart>(map, "below the map", 50, 256);     // starts on the bottom edge
    AddPart<CTestBoxPart>(map, "across the edge", -5, 50);    // partly inside: kept

    {
        CLoadingLogCapture log;
        map.GetSaveData().FixEntityTypes();
        EXPECT_EQ(log.m_Texts, (std::vector<std::string>{"Fixing entity types", "Fixed a Goblin to use CTestNewerEntity.",
                                                         "Done fixing entity types"}));
    }

    EXPECT_EQ(Parts(map), (std::vector<std::string>{"across the edge:CTestBoxPart", "goblin:CTestNewerEntity"}));
    CObjectList found;
    // The entity is looked up anew by class: a changed class means a new object, so the pointer
    // from AddPart is not used after the pass.
    map.GetSortList().ClassQuery(found, CTestNewerEntity::GetStaticClassInfo(), 0, 0, 0);
    ASSERT_EQ(found.GetCount(), 1u);
    EXPECT_TRUE(static_cast<CLayerPart*>(found[0])->HasFlags(LayerPartFlags::kHasHitPoints));  // values copied
    found.Clear();

    map.GetSaveData().FixEntityTypes();  // nothing left to fix
    EXPECT_EQ(Parts(map).size(), 2u);
}

TEST(MapClientSideData, OnlyTheFourMapFileClassesStayOnAClient)
{
    for (const bool client : {false, true}) {
        SetGameNetworkState(client, !client);
        CLayer map;
        ASSERT_TRUE(map.SetSize(256, 256));
        AddPart<CFreeRangePoly>(map, "poly", 10, 10);
        AddPart<CWayPointsPolygon>(map, "way", 20, 20);
        AddPart<CTestBoxPart>(map, "box", 30, 30);
        map.PrepareClientSideData();
        SetGameNetworkState(false, true);

        EXPECT_EQ(map.GetSaveData().IsClientCopy(), client);
        CObjectList found;
        // Both runs flag the poly and the way polygon, hence 2 either way. Only the client run
        // also drops the box, which leaves 2 parts instead of 3.
        map.GetSortList().AreaQuery(found, nullptr, RectKind::kSorting, LayerPartFlags::kClientSideData, 0, 0);
        EXPECT_EQ(found.GetCount(), 2u);
        found.Clear();
        EXPECT_EQ(Parts(map).size(), client ? 2u : 3u) << client;
    }
}
