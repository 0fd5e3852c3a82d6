/*
 * Runs a straight sweep of a mover through its map, as a shape when it has a non-empty bounds
 * polygon and as a point otherwise. A scoped guard flags the mover for the length of the sweep.
 */
#include "rpg/ai/paths/StraightMove.h"

#include "rpg/core/properties/values/PairProperty.h"
#include "rpg/graphics2d/polygons/Poly2D.h"
#include "rpg/world/collision/SweepGeometry.h"
#include "rpg/world/map/Layer.h"
#include "rpg/world/parts/LayerPart.h"

CTemporaryExclusion::CTemporaryExclusion(CLayerPart* part)
    : m_pPart(part), m_bWasExcluded(part && part->HasFlags(LayerPartFlags::kTemporarilyExcluded))
{
    // Only a flag this guard set itself is removed later, so with two guards nested on one part
    // the inner one changes nothing.
    if (m_pPart && !m_bWasExcluded) m_pPart->AddFlags(LayerPartFlags::kTemporarilyExcluded);
}

CTemporaryExclusion::~CTemporaryExclusion()
{
    if (m_pPart && !m_bWasExcluded) m_pPart->RemoveFlags(LayerPartFlags::kTemporarilyExcluded);
}

bool TestStraightMove(const SIntPair& a, const SIntPair& b, CLayerPart& mover, CLineCollisionQuery& query,
                      SCollisionHit* hit)
{
    CLayer* map = mover.GetMap();
    // A mover on no map counts as not stopped.
    if (!map) return false;
    SFloatPoint mapPosition;
    SFloatPoint position;
    mover.GetMapPosition(mapPosition);
    mover.GetPosition(position);
    // With map position x 110 and own position x 10 the offset is 100, so a.first 150 becomes 50.
    const SVector2 from{static_cast<float>(a.first) - (mapPosition.x - position.x),
                        static_cast<float>(a.second) - (mapPosition.y - position.y)};
    const SVector2 to{static_cast<float>(b.first) - (mapPosition.x - position.x),
                      static_cast<float>(b.second) - (mapPosition.y - position.y)};
    CSweepSegment segment;
    segment.SetFromPoints(from, to);
    // Lives until the return expression has been evaluated, so the flag covers the whole sweep.
    const CTemporaryExclusion excluded(&mover);
    CLayerPart*               hitPart = nullptr;
    const CPoly2D* shape = mover.GetBoundsPolygon();
    if (shape && !shape->IsEmpty())
        return map->GetSaveData().SweepShape(*shape, {from.x, from.y}, segment, query, hit, &hitPart, &mover, 0, 0);
    return map->GetSaveData().SweepPoint({from.x, from.y}, segment, query, hit, &hitPart, 0, 0, &mover);
}
