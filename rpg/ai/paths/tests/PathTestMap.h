#pragma once
// A map for the path tests: 640 x 480, walls as solid polygons, way-point polygons, and a
// small square mover (a creature, so the way-point build does not see it as an obstacle).

#include "rpg/graphics2d/polygons/Poly2D.h"
#include "rpg/world/map/Layer.h"
#include "rpg/world/parts/SimpleLayerPart.h"

#include <initializer_list>
#include <memory>

class CFreeRangePoly;
class CWayPointsPolygon;

class CTestMoverPart : public CSimpleLayerPart {
    DECLARE_CLASS_INFO(CTestMoverPart)

public:
    ~CTestMoverPart() override { DestroyOwnFields(); }
    const CPoly2D* GetBoundsPolygon() const override;
};

struct CPathTestMap {
    CPathTestMap();

    // A wall filling the rectangle.
    CFreeRangePoly* AddWall(float left, float top, float right, float bottom);
    // The L-shaped wall: a column from (300, 100) down to (320, 400) and a foot from (100, 380).
    void            AddLWall();
    CWayPointsPolygon* AddWayPointPolygon(std::initializer_list<Poly2DPoint> outline, std::uint32_t priority,
                                          bool closing);
    CTestMoverPart* AddMover(float x, float y);
    // Builds the graph with the game's spacing (20, 39.8).
    void            Build();

    // The map, owned here until a test hands it to a session (owned.release()), which then owns
    // it; `map` stays valid while that session lives.
    std::unique_ptr<CLayer> owned = std::make_unique<CLayer>();
    CLayer&                 map = *owned;
};
