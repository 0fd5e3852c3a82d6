/*
 * Sets up the scene the path tests run in: a 640 x 480 map to which walls, way-point outlines and
 * movers are added. Build then lays the graph over the parts present at that moment, so whatever
 * should shape the grid has to be added before it. A wall added afterwards leaves the way points
 * as they are and is met only by later searches.
 */
#include "rpg/ai/paths/tests/PathTestMap.h"

#include "rpg/ai/paths/WayPointMap.h"
#include "rpg/core/maths/MathTables.h"
#include "rpg/world/collision/LineCollisionQuery.h"
#include "rpg/world/parts/FreeRangePoly.h"
#include "rpg/world/parts/WayPointsPolygon.h"

namespace {

using namespace LayerPartFlags;

CPoly2D Box(float left, float top, float right, float bottom)
{
    CPoly2D polygon;
    polygon.AddPoint(left, top);
    polygon.AddPoint(right, top);
    polygon.AddPoint(right, bottom);
    polygon.AddPoint(left, bottom);
    polygon.Close();
    return polygon;
}

}  // namespace

IMPLEMENT_CLASS_INFO(CTestMoverPart, CSimpleLayerPart, 1.0f)

void CTestMoverPart::RegisterProperties(CClassInfo&) {}

const CPoly2D* CTestMoverPart::GetBoundsPolygon() const
{
    // One box centred on the origin serves every mover, so it must not depend on a mover's
    // position.
    static const CPoly2D s_Box = Box(-3.0f, -3.0f, 3.0f, 3.0f);
    return &s_Box;
}

CPathTestMap::CPathTestMap()
{
    BuildMathTables();
    map.SetSize(640, 480);
}

CFreeRangePoly* CPathTestMap::AddWall(float left, float top, float right, float bottom)
{
    auto* wall = new CFreeRangePoly;
    wall->ResetToDefaults();
    const CPoly2D box = Box(left, top, right, bottom);
    wall->SetBoundsPolygon(&box);
    wall->SetFlags(kActive | kCollideable | kStationary | kVisible);
    map.AddLayerPart(wall);
    return wall;
}

void CPathTestMap::AddLWall()
{
    // The column's left side and the foot's right end meet at x 300 from y 380 to 400, leaving no
    // gap.
    AddWall(300.0f, 100.0f, 320.0f, 400.0f);
    AddWall(100.0f, 380.0f, 300.0f, 400.0f);
}

CWayPointsPolygon* CPathTestMap::AddWayPointPolygon(std::initializer_list<Poly2DPoint> outline,
                                                    std::uint32_t priority, bool closing)
{
    auto* part = new CWayPointsPolygon;
    part->ResetToDefaults();
    CPoly2D polygon;
    polygon.SetPoints(outline.begin(), static_cast<std::uint32_t>(outline.size()));
    part->SetBoundsPolygon(&polygon);
    // Unlike a wall, the outline is not collideable.
    part->SetFlags(kStationary);
    // Any priority other than kPrimary becomes "Secondary".
    part->SetPropertyFromText("Insertion Priority", priority == CWayPointsPolygon::kPrimary ? "Primary" : "Secondary",
                              nullptr);
    part->SetPropertyFromText("Include Closing Segment", closing ? "1" : "0", nullptr);
    map.AddLayerPart(part);
    return part;
}

CTestMoverPart* CPathTestMap::AddMover(float x, float y)
{
    auto* mover = new CTestMoverPart;
    mover->ResetToDefaults();
    mover->SetFlags(kActive | kCollideable | kTriesToCollide | kHasHitPoints | kVisible);
    mover->SetPosition(x, y);
    map.AddLayerPart(mover);
    return mover;
}

void CPathTestMap::Build()
{
    CLineCollisionQuery query;
    query.SetPathTest();
    // 20 * 1.99 gives 39.8, which the graph keeps as 39.
    map.GetSaveData().GetPathData()->Build(map, 20.0f, 20.0f * 1.99f, query);
}
