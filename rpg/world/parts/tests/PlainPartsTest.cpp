/*
 * Checks how simple parts and way point polygons behave on their own, inside an entity and on a
 * map. Positions are sent through a message block and read into a second part, while the map tests
 * change a part and then look at its cells, redraw rectangles and query results. The polygon test
 * is one sequence: the same polygons are loaded from text, filed, queried, written and at last
 * updated, after which they no longer exist. The last test checks which parts a weapon's message
 * names.
 */
#include "rpg/core/objects/links/ObjectList.h"
#include "rpg/core/tests/ObjectStreamHelpers.h"
#include "rpg/session/net/messages/MessageBlock.h"
#include "rpg/world/map/Layer.h"
#include "rpg/world/parts/WayPointsPolygon.h"
#include "rpg/world/tests/WorldTestParts.h"

#include <gtest/gtest.h>

using namespace LayerPartFlags;

TEST(SimpleLayerPart, NetworkPositionsAreWholePixelsOfTheEntityChain)
{
    auto* entity = new CTestEntity;
    entity->m_position = {5.0f, 7.0f};
    auto* part = new CTestBoxPart;
    part->ResetToDefaults();
    part->SetPosition(10.9f, -2.5f);
    entity->AddChild(part);

    CMessageBlock block;
    // With true nothing is written and the answer is 0, so the block is still empty when the real
    // write follows.
    EXPECT_EQ(part->WriteToBlock(block, true), 0u);
    EXPECT_EQ(block.GetSize(), 0u);
    EXPECT_EQ(part->WriteToBlock(block, false), 1u);
    CTestBoxPart copy;
    copy.ReadFromBlock(block);
    // The part's fraction is cut toward zero before the entity's position is added. Adding first
    // would give -2.5 + 7 = 4.5 for Y, which is cut to 4 and not 5.
    EXPECT_EQ(copy.GetX(), 15.0f);  // 10 + 5
    EXPECT_EQ(copy.GetY(), 5.0f);   // -2 + 7

    CMessageBlock wrapped;
    wrapped.WriteBool(false);
    wrapped.WriteBool(false);
    // Positions are read back as signed 16-bit numbers, so 0xFFFF means -1 and 0x8000 means
    // -32768.
    wrapped.WriteU16(0xFFFF);
    wrapped.WriteU16(0x8000);
    copy.ReadFromBlock(wrapped);
    EXPECT_EQ(copy.GetX(), -1.0f);
    EXPECT_EQ(copy.GetY(), -32768.0f);
    delete entity;
}

TEST(SimpleLayerPart, PositionPropertiesRefileThePart)
{
    CLayer map;
    ASSERT_TRUE(map.SetSize(512, 512));
    auto* part = new CTestBoxPart;
    part->ResetToDefaults();
    map.AddLayerPart(part);
    // Adding the part may have marked redraw areas too; they are dropped so that only those of the
    // move are counted.
    map.ClearRedrawRects();
    part->SetPropertyFromText("X", "300", nullptr);
    EXPECT_EQ(part->GetCellRange(), (SCellRange{4, 0, 4, 0}));
    EXPECT_EQ(map.GetRedrawRects().size(), 2u);  // the old place and the new
    EXPECT_EQ(part->GetXInt(), 300);
    EXPECT_STREQ(part->GetTypeName(), "TestBoxPart");
}

namespace {

// A failed load is reported but the polygon is still returned, so the calling test goes on. The
// caller holds the polygon until it gives it to a map.
CWayPointsPolygon* MakeWayPoints(const char* text)
{
    auto* polygon = new CWayPointsPolygon;
    EXPECT_TRUE(LoadText(*polygon, text));
    return polygon;
}

}  // namespace

TEST(WayPointsPolygon, FlagsPriorityAndSelfRemoval)
{
    CWayPointsPolygon fresh;
    fresh.ResetToDefaults();
    EXPECT_EQ(fresh.GetFlags() & CWayPointsPolygon::kIgnoredFlags, 0u);
    EXPECT_TRUE(fresh.HasFlags(kStationary));
    EXPECT_EQ(fresh.GetInsertionPriority(), 1u);

    CLayer map;
    ASSERT_TRUE(map.SetSize(512, 512));
    CWayPointsPolygon* primary = MakeWayPoints(
        "CWayPointsPolygon\r\n{\r\n\tPolygon=10, 10, 100, 10, 100, 100, 10, 10\r\n\tInsertion Priority=Primary\r\n"
        "\tInclude Closing Segment=0\r\n}\r\n");
    EXPECT_EQ(primary->GetInsertionPriority(), 0u);
    EXPECT_FALSE(primary->IncludesClosingSegment());
    // The closed triangle: its position is the first point, its map position the centre.
    EXPECT_EQ(primary->GetX(), 10.0f);
    SFloatPoint centre;
    primary->GetMapPosition(centre);
    // The repeated closing point is left out of the mean: (10 + 100 + 100) / 3 = 70, while
    // counting it would give 220 / 4 = 55.
    EXPECT_FLOAT_EQ(centre.x, 70.0f);
    // The triangle covers the side of the diagonal where x is greater than y, so (90, 20) is
    // inside and (20, 90) is not.
    EXPECT_TRUE(primary->HitTest(90, 20, 0));
    EXPECT_FALSE(primary->HitTest(20, 90, 0));
    primary->SetPosition(20, 10);
    primary->GetMapPosition(centre);
    // Moving the first point from 10 to 20 shifts the whole polygon, so the centre moves by 10 as
    // well.
    EXPECT_FLOAT_EQ(centre.x, 80.0f);
    map.AddLayerPart(primary);
    CWayPointsPolygon* active = MakeWayPoints("CWayPointsPolygon\r\n{\r\n\tPolygon=200, 200, 300, 300\r\n}\r\n");
    active->AddFlags(kActive);
    map.AddLayerPart(active);

    // The builder's query finds the inactive polygon only.
    CObjectList found;
    map.GetSortList().ClassQuery(found, CWayPointsPolygon::GetStaticClassInfo(), kStationary,
                                 CWayPointsPolygon::kIgnoredFlags, 0);
    ASSERT_EQ(found.GetCount(), 1u);
    EXPECT_EQ(found[0], static_cast<CObjectListElement*>(primary));

    // Hidden inherited names are neither written nor needed to read the polygon back.
    const std::string text = WriteText(*primary);
    EXPECT_EQ(text.find("Name="), std::string::npos);
    EXPECT_EQ(text.find("Visible="), std::string::npos);
    EXPECT_NE(text.find("Insertion Priority=Primary"), std::string::npos);

    // In play each deletes itself on its first update and is gone after the step.
    CObjectList all;
    all.Append(primary);
    all.Append(active);
    // The primary polygon was left inactive for the query above. Both pointers are dead after the
    // update and must not be used again.
    primary->AddFlags(kActive);
    map.GetSortList().UpdateParts(all, 1.0f / 30);
    map.GetSortList().AreaQuery(found, nullptr, RectKind::kSorting, 0, 0, 0);
    EXPECT_EQ(found.GetCount(), 0u);
}

TEST(WayPointsPolygon, WeaponDischargeNamesTheOutermostPartAndItsTarget)
{
    CTestEntity shooter;
    CTestEntity target;
    auto* gun = new CTestBoxPart;
    shooter.AddChild(gun);
    shooter.SetTarget(&target);
    CWeaponDischargedMessage message(*gun);
    // The gun is a child of the shooter, so the message names the shooter and takes the target
    // from it.
    EXPECT_EQ(message.m_pDischarger, &shooter);
    EXPECT_EQ(message.m_pTarget, &target);
    // Locals are destroyed in reverse order, the target before the shooter, so the shooter lets go
    // of it first.
    shooter.SetTarget(nullptr);
}
