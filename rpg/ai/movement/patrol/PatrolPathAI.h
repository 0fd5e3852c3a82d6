#pragma once
// CPatrolPathAI: walks along the points of a path polygon placed on the map (the part named by
// "Path Poly"), in one of the patrol orders: back and forth (flipping "Order" at each end),
// loop, random (points with a clear line first) or once to the end. A walk that stops more than
// 10 units from its point is ordered again, forced, no sooner than 0.5 s after the last order.
// "End of path action" runs at every end reached. CFollowPathAI: a patrol path that goes to the
// end once and, unless its data names another action, reports "AI Done" there.
//
// Bad input: a path part whose polygon walks fewer than 2 points, and a "Target Point" read
// outside the walked points, act as a missing path: the AI stands and looks the path up again
// each update. Every walked index stays inside the polygon and the random order draws a bounded
// number of times.
//
// Ownership: embeds its walking behaviour and owns its action; the path part is held by checked
// id and found again after loading. Main thread only.

#include "rpg/ai/paths/EntityBehaviorMoveToPos.h"
#include "rpg/ai/skeleton/SkeletonRoles.h"
#include "rpg/core/objects/links/CheckedId.h"
#include "rpg/core/properties/values/PairProperty.h"

class CAction;
class CPoly2D;

class CPatrolPathAI : public CPatrolBaseAI {
    DECLARE_CLASS_INFO(CPatrolPathAI)

public:
    ~CPatrolPathAI() override { DestroyOwnFields(); }

    void Begin(CLayerPart* part) override;
    void Update(CLayerPart* part, float timeStep) override;
    void DrawDebug(CLayerPart* part, CFrameInterface* frame) override;

    CStr                     m_PathPoly;                   // "Path Poly"
    std::uint32_t            m_nOrder = 0;                 // "Order"
    std::uint8_t             m_bIgnoreLastPoint = 0;       // "Ignore last point"
    CAction*                 m_pEndOfPathAction = nullptr; // "End of path action", owned
    float                    m_fTimeBeforeRevise = 0.0f;   // "TimeBeforCanReviseData"
    SFloatPair               m_RevisePoint;                // "Revise Point"
    std::uint8_t             m_bRevisingData = 0;          // "Revising Data"
    std::int32_t             m_nTargetPoint = 0;           // "Target Point"
    CEntityBehaviorMoveToPos m_Walk;                       // "Moving/Moving"

protected:
    void ChooseStartPoint(CLayerPart* part);
    void AdvanceToNextPoint(CLayerPart* part, bool runEndAction);

private:
    // The held path part, looked up by "Path Poly" when none is held; null for none or a path
    // too short to walk.
    CLayerPart*    FindPath(CLayerPart* part);
    const CPoly2D* PathPolygon(const CLayerPart& path) const;
    // The number of points walked: the polygon's count less its last point, less one more with
    // "Ignore last point".
    std::int32_t   WalkedCount(const CPoly2D& polygon) const;
    SFloatPoint    PointAt(const CLayerPart& path, std::int32_t index) const;
    void           WalkTo(CLayerPart* part, const SFloatPoint& point);

    SCheckedId<CLayerPart> m_Path;  // "Debug/PathPolygonLayerPart"
};

class CFollowPathAI : public CPatrolPathAI {
    DECLARE_CLASS_INFO(CFollowPathAI)

public:
    ~CFollowPathAI() override { DestroyOwnFields(); }
    bool HandleMessage(CLayerPart* part, CMessage* message) override;
};
