/*
 * Finds the nearest part that stops a straight move from one point to another, treating each part
 * as its bounds rectangle. The grid supplies candidates around the segment, messages to the
 * candidate and the mover rule some out, and a clipping test gives the fraction at which the
 * segment enters each remaining rectangle. The nearest blocking fraction so far is the limit for
 * the next candidate, so farther parts drop out before they are asked about passing through.
 */
#include "rpg/world/collision/SegmentCollision.h"

#include "rpg/ai/base/CollisionMessages.h"
#include "rpg/core/objects/ObjectList.h"
#include "rpg/world/BoundedInts.h"
#include "rpg/world/collision/LineCollisionQuery.h"
#include "rpg/world/sorting/SortList2D.h"

#include <algorithm>

namespace {

// Where the segment enters the rectangle, as a fraction of its length (Liang-Barsky); false
// when it misses or enters no nearer than `limit`. The normal is that of the side entered.
bool EnterRect(const SFloatPoint& a, const SFloatPoint& b, const RECT& r, float limit, float& entry, SVector2& normal)
{
    // The part of the segment inside the rectangle is kept as t0 to t1 and shrinks side by side. A
    // start inside the rectangle leaves t0 at 0 and the normal zero.
    float t0 = 0.0f, t1 = 1.0f;
    const float dx = b.x - a.x, dy = b.y - a.y;
    const float p[4] = {-dx, dx, -dy, dy};
    const float q[4] = {a.x - static_cast<float>(r.left), static_cast<float>(r.right) - a.x,
                        a.y - static_cast<float>(r.top), static_cast<float>(r.bottom) - a.y};
    const SVector2 sides[4] = {{-1.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, -1.0f}, {0.0f, 1.0f}};
    normal = {};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0.0f) {
            // The segment runs parallel to this side, so it misses entirely if it starts beyond
            // it; otherwise the side sets no bound.
            if (q[i] < 0.0f) return false;
            continue;
        }
        // From (0, 5) to (10, 5) against left 4, right 8, top 0, bottom 10, the left side gives -4
        // / -10 = 0.4 as entry and the right side 8 / 10 = 0.8 as exit.
        const float t = q[i] / p[i];
        if (p[i] < 0.0f) {
            if (t > t0) {
                t0 = t;
                normal = sides[i];
            }
        } else {
            t1 = std::min(t1, t);
        }
        if (t0 > t1) return false;
    }
    entry = t0;
    // The comparison is strict, so of two parts entered at the same fraction the first one found
    // wins, and a rectangle reached only at the very end is no hit.
    return t0 < limit;
}

bool AsksCalculate(CLayerPart& receiver, CLayerPart* other, CLineCollisionQuery& query)
{
    CCheckIfShouldCalculateCollision_Message check(other, &query);
    receiver.HandleMessage(&check);
    return check.ShouldCalculate();
}

}  // namespace

CLayerPart* TestSegment(CSortList2D& grid, CLayerPart* mover, const SFloatPoint& from, const SFloatPoint& to,
                        CLineCollisionQuery& query, SCollisionHit* hit)
{
    using namespace LayerPartFlags;
    // The extra pixel on each side keeps the box from being empty for a horizontal or vertical
    // segment.
    const RECT box{FloorToBoundedInt(std::min(from.x, to.x)) - 1, FloorToBoundedInt(std::min(from.y, to.y)) - 1,
                   CeilToBoundedInt(std::max(from.x, to.x)) + 1, CeilToBoundedInt(std::max(from.y, to.y)) + 1};
    CObjectList* found = AcquireTempObjectList();
    grid.AreaQuery(*found, &box, RectKind::kBounds, kActive | kCollideable, kTemporarilyExcluded, 0);

    const bool    notify = hit && mover && query.SendsCollisionMessages();
    SCollisionHit nearest;
    CLayerPart*   blocking = nullptr;
    for (std::uint32_t i = 0; i < found->GetCount(); ++i) {
        auto* candidate = static_cast<CLayerPart*>((*found)[i]);
        if (candidate == mover) continue;
        if (!AsksCalculate(*candidate, mover, query)) continue;
        if (mover && !query.IsPathTest() && !AsksCalculate(*mover, candidate, query)) continue;
        RECT     bounds;
        float    entry = 1.0f;
        SVector2 normal;
        if (!candidate->GetScreenRect(bounds, RectKind::kBounds, nullptr) ||
            !EnterRect(from, to, bounds, nearest.fraction, entry, normal))
            continue;
        SCollisionHit candidateHit;
        candidateHit.fraction = entry;
        candidateHit.displacement = {(to.x - from.x) * entry, (to.y - from.y) * entry};
        candidateHit.normal = normal;
        candidateHit.third = {from.x + candidateHit.displacement.x, from.y + candidateHit.displacement.y};
        CWasCollision_CheckIfShouldPassThrough_Message pass(mover, &query);
        candidate->HandleMessage(&pass);
        if (!pass.ShouldPassThrough()) {
            nearest = candidateHit;
            blocking = candidate;
        } else if (notify) {
            CDoProcessCollision_Message passed(mover, &query, &candidateHit, true);
            candidate->HandleMessage(&passed);
        }
    }
    found->Clear();
    ReleaseTempObjectList(found);

    // Written even when nothing blocks, so the caller never reads an old contact from its record.
    if (hit) *hit = nearest;
    if (blocking && notify) {
        CDoProcessCollision_Message stopped(mover, &query, &nearest, false);
        blocking->HandleMessage(&stopped);
    }
    return blocking;
}
