#pragma once
// CEntityBehaviorMoveToPos: walks an entity to a map position. MoveTo asks the path search for
// a path (unless path finding is off), then every Update steers the entity along the leg from
// the point it last left to the current path point: it keeps the entity on the line, turns it
// smoothly (the inherited turning step), notices when it falls back and plans again after the
// seventh time, and moves on to the next point once the entity has passed the current one.
// Walking characters move by their walk or run animation's root movement.
//
// Ownership: embeds its idle behaviour and its path; the path's point list belongs to the map's
// path cache and goes back to it when the walk stops, the walker dies or leaves scope, or the
// behaviour is destroyed. The behaviour subscribes to the entity it planned for (a weak
// reference: the subscription clears it when the entity goes away).
//
// Bad input: a point list that a save names but the walker's map does not hold is dropped when
// the map's references resolve (and at the next update); the entity a save names is subscribed
// to then; a walk sequence without frames does not wrap.
//
// Callers read IsFinished and HasFailedLastPath to learn how a walk ended. Main thread only.

#include "rpg/ai/paths/WayPointPath.h"
#include "rpg/core/properties/values/PairProperty.h"
#include "rpg/core/text/Str.h"
#include "rpg/world/behaviors/EntityBehaviorIdle.h"
#include "rpg/world/behaviors/EntityBehaviorTurn.h"

#include <cstdint>

class CLayerPart;

namespace MoveToPosFlags {
constexpr std::uint32_t kSmoothTurning = 8;
constexpr std::uint32_t kDoPathFinding = 16;
constexpr std::uint32_t kFinished = 32;
constexpr std::uint32_t kFailedLastPath = 64;
constexpr std::uint32_t kStrayedRight = 128;  // lateral offset >= 0
constexpr std::uint32_t kStrayedLeft = 256;   // lateral offset < 0
constexpr std::uint32_t kIdleBeginCalled = 512;
}  // namespace MoveToPosFlags

class CEntityBehaviorMoveToPos : public CEntityBehaviorTurnToAngle {
    DECLARE_CLASS_INFO(CEntityBehaviorMoveToPos)

public:
    ~CEntityBehaviorMoveToPos() override;

    void Notify(CObject* sender, const char* eventName) override;
    void ResolveReferences() override;
    bool Begin(CEntityAnimated* entity) override;
    bool Update(float timeStep, CEntityAnimated* entity) override;
    void DrawDebug(CEntityAnimated* entity, CFrameInterface* frame) override;

    // Starts or redirects the walk. True: walking, or already within 4 of the destination
    // (finished). False: no way found and farther than 4 (finished, failed).
    bool MoveTo(CEntityAnimated* entity, const SFloatPoint& destination, float playRatio, bool force, float radius,
                float radiusVerticalScale);
    // Ends the walk where it stands: the point list goes back to the cache.
    void Stop();
    bool StartMoving(CEntityAnimated* entity);
    void PlayMoveSequence(CEntityAnimated* entity);
    // The point to steer towards to get back on the leg; false when the entity is close enough
    // to the line to head for the current point itself.
    bool GetSteerPoint(CEntityAnimated* entity, float facing, const SFloatPoint& d, SFloatPoint& out, float proj,
                       bool noReplanning);

    bool IsFinished() const { return HasFlag(MoveToPosFlags::kFinished); }
    bool HasFailedLastPath() const { return HasFlag(MoveToPosFlags::kFailedLastPath); }
    void SetPathFinding(bool on) { SetFlag(MoveToPosFlags::kDoPathFinding, on); }
    const CWayPointPath& GetPath() const { return m_Path; }
    const SFloatPair& GetFinalDest() const { return m_FinalDest; }
    float GetPlayRatio() const { return m_fPlayRatio; }
    void  SetFinished() { SetFlag(MoveToPosFlags::kFinished, true); }
    void  SetSmoothTurning(bool on) { SetFlag(MoveToPosFlags::kSmoothTurning, on); }

private:
    bool HasFlag(std::uint32_t bit) const { return (m_nFlags & bit) != 0; }
    void SetFlag(std::uint32_t bit, bool on) { m_nFlags = on ? m_nFlags | bit : m_nFlags & ~bit; }
    void SubscribeTo(CLayerPart* entity);
    void Unsubscribe();
    void SetNormal(const SFloatPoint& from, const SFloatPoint& to);
    // Walk finished with the entity at p: true within 4 of the destination, else failed.
    bool Finish(const SFloatPoint& destination, const SFloatPoint& p);
    // d = the current point minus the entity's map position; answers the signed distance past
    // the current point along the leg ("Last Neg Dist" takes it when it is 0).
    float MeasureLeg(const CEntityAnimated& entity, SFloatPoint& d);
    // The walk animation's step: frames advanced by the rate, the root movement applied.
    void AdvanceWalk(float timeStep, CEntityAnimated& entity);

    CEntityBehaviorIdle m_Idle;                       // "Debug/Idle Behavior"
    CWayPointPath       m_Path;                       // "Path Finding Params"
    SFloatPair          m_PosMovingFrom;              // "Pos Moving From"
    SFloatPair          m_CurDestMoveTo;              // "Cur Dest Move To"
    SFloatPair          m_FinalDest;                  // "Final Dest"
    float               m_fDestRadius = 0.0f;         // "Dest Radius"
    float               m_fRadiusScale = 1.0f;        // vertical scale of the radius
    float               m_fLastNegDist = 0.0f;        // "Last Neg Dist"
    std::uint32_t       m_nMoveToRate = 0;            // "Move To Rate": 0 walk, 1 run
    std::uint32_t       m_nNumTimesLostGound = 0;     // "NumTimesLostGound"
    float               m_fPlayRatio = 1.0f;          // "Play Ratio"
    std::uint32_t       m_nFlags = 0;                 // MoveToPosFlags
    float               m_fNormalX = 0.0f;            // "CurTargetNormalX"
    float               m_fNormalY = 0.0f;            // "CurTargetNormalY"
    CStr                m_Sequence;                   // "Sequence"
    CLayerPart*         m_pPlanedPathFor = nullptr;   // "Debug/Planed Path For", subscribed
};
