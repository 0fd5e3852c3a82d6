/*
 * Implements a map as a thin owner of a sort list, which files the parts and answers area
 * searches, and an action queue for delayed actions. Both are created with the map and told about
 * it. The line test first narrows the candidates with an area query, then checks the segment
 * against each part's bounds, and finally asks the part itself by message.
 */
#include "rpg/world/Layer.h"

#include "rpg/ai/base/CollisionMessages.h"
#include "rpg/core/objects/ObjectList.h"
#include "rpg/script/ActionQueue.h"
#include "rpg/world/BoundedInts.h"

#include <algorithm>

namespace {

// Liang-Barsky clip of the segment against the rectangle (edges included).
bool SegmentCrossesRect(const SFloatPoint& a, const SFloatPoint& b, const RECT& r)
{
    // The part of the segment still inside the edges tested so far, as fractions of its length; it
    // only shrinks.
    float t0 = 0.0f, t1 = 1.0f;
    const float dx = b.x - a.x, dy = b.y - a.y;
    // One p/q pair per edge: left, right, top, bottom. For (0,5) to (10,5) against left 4, right
    // 6, top 0, bottom 10, the left edge gives -4/-10 = 0.4 and the right 6/10 = 0.6, so the
    // segment crosses between 0.4 and 0.6.
    const float p[4] = {-dx, dx, -dy, dy};
    const float q[4] = {a.x - r.left, r.right - a.x, a.y - r.top, r.bottom - a.y};
    for (int i = 0; i < 4; ++i) {
        // The segment runs parallel to this edge: it is either wholly outside or not limited by
        // it. A zero-length segment thus becomes a point test.
        if (p[i] == 0.0f) {
            if (q[i] < 0.0f) return false;
            continue;
        }
        const float t = q[i] / p[i];
        if (p[i] < 0.0f)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1) return false;
    }
    return true;
}

}  // namespace

CLayer::CLayer() : m_pTreeList(new CSortList2D), m_pActionQueue(new CActionQueue)
{
    m_pTreeList->SetMap(this);
    m_pActionQueue->ResetToDefaults();
    m_pActionQueue->SetMap(this);
}

// The queue goes first: its items let go of the parts they wait for.
CLayer::~CLayer()
{
    delete m_pActionQueue;
    delete m_pTreeList;
}

bool CLayer::SetSize(std::int32_t width, std::int32_t height) { return m_pTreeList->Init(width, height); }

void CLayer::AddLayerPart(CLayerPart* part)
{
    m_pTreeList->Insert(part, false);
    part->AttachPendingAIs();
}

void CLayer::RemoveLayerPart(CLayerPart* part)
{
    // Guards the sort list against being asked to remove a part filed on another map.
    if (part->GetMap() != this) return;
    m_pTreeList->Remove(part);
}

void CLayer::FindPartsInArea(CObjectList& result, const RECT& area, int kind)
{
    m_pTreeList->AreaQuery(result, &area, kind, 0, 0, 0);
}

bool CLayer::IsLineBlocked(const SFloatPoint& from, const SFloatPoint& to, CLineCollisionQuery& query,
                           std::uint32_t ignoredCategories)
{
    // One unit wider on each side, so a horizontal or vertical line still gives a box with area:
    // (10,5) to (20,5) searches 9,4 to 21,6.
    const RECT box{FloorToBoundedInt(std::min(from.x, to.x)) - 1, FloorToBoundedInt(std::min(from.y, to.y)) - 1,
                   CeilToBoundedInt(std::max(from.x, to.x)) + 1, CeilToBoundedInt(std::max(from.y, to.y)) + 1};
    CObjectList* found = AcquireTempObjectList();
    m_pTreeList->AreaQuery(*found, &box, RectKind::kBounds, LayerPartFlags::kCollideable,
                           LayerPartFlags::kTemporarilyExcluded | LayerPartFlags::kMarkedForDeletion, 0);
    bool blocked = false;
    // Ends through the blocked flag instead of returning, so the borrowed list is always cleared
    // and released below.
    for (std::uint32_t i = 0; i < found->GetCount() && !blocked; ++i) {
        auto* part = static_cast<CLayerPart*>((*found)[i]);
        if (part->GetFlags() & ignoredCategories) continue;
        RECT bounds;
        if (!part->GetScreenRect(bounds, RectKind::kBounds, nullptr) || !SegmentCrossesRect(from, to, bounds)) continue;
        // The geometric test comes first, so only parts the line really crosses are asked; the
        // answer comes back in the message.
        CCheckIfShouldCalculateCollision_Message check(nullptr, &query);
        part->HandleMessage(&check);
        blocked = check.ShouldCalculate();
    }
    found->Clear();
    ReleaseTempObjectList(found);
    return blocked;
}
