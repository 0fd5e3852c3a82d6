/*
 * Moves an entity along a series of straight legs to a destination. MoveTo plans the path and sets
 * up the first leg; Update then measures the entity against that leg, takes the next path point
 * once the current one is reached, and otherwise turns the entity and moves it. A leg is described
 * by m_PosMovingFrom, m_CurDestMoveTo and a unit normal pointing back along it, so a change to one
 * calls for the others. Walkers travel by their animation, while flyers and projectiles get a
 * velocity. Once kFinished is set, a walker idles until another MoveTo clears it.
 */
#include "rpg/ai/paths/EntityBehaviorMoveToPos.h"

#include "rpg/ai/paths/WayPointMap.h"
#include "rpg/core/maths/MathTables.h"
#include "rpg/core/properties/references/EmbeddedObjectProperty.h"
#include "rpg/core/properties/references/ObjectReferenceProperty.h"
#include "rpg/core/properties/values/BoolProperty.h"
#include "rpg/core/properties/values/EnumProperty.h"
#include "rpg/core/properties/values/FloatProperty.h"
#include "rpg/core/properties/values/StringProperty.h"
#include "rpg/graphics2d/Color.h"
#include "rpg/graphics2d/FrameInterface.h"
#include "rpg/models/Model.h"
#include "rpg/models/sequences/RotationSequence.h"
#include "rpg/world/behaviors/SequencePlayback.h"
#include "rpg/world/collision/LineCollisionQuery.h"
#include "rpg/world/entities/animated/EntityMovable.h"
#include "rpg/world/entities/animated/EntityProjectile.h"
#include "rpg/world/entities/characters/EntityCharacter.h"
#include "rpg/world/entities/characters/EntityFlying.h"
#include "rpg/world/entities/characters/EntityWalking.h"
#include "rpg/world/map/Layer.h"
#include "rpg/world/map/PathPointListListCache.h"
#include "rpg/world/plugins/ModelPluginHooks.h"

#include <cmath>
#include <strings.h>

namespace {

using namespace MoveToPosFlags;

constexpr float kArrived = 16.0f;             // within 4 pixels, squared
constexpr float kRetargetAngle = 0.139626f;   // 8 degrees
constexpr float kQuarterTurn = kPi / 4.0f;
constexpr float kLostGroundOffset = 3.0f;
constexpr std::uint32_t kMaxLostGround = 6;

// Brings an angle into the range from 0 up to a full turn. std::fmod keeps the sign of its input,
// so a negative remainder needs the extra turn: -0.5 becomes about 5.783.
float Wrap(float angle)
{
    angle = std::fmod(angle, kTwoPi);
    return angle < 0.0f ? angle + kTwoPi : angle;
}

// Gives the shortest signed turn, between -pi and pi. Differences of two headings need this: from
// 350 to 10 degrees the raw difference is -340, which comes out as +20 (in radians here).
float Signed(float angle)
{
    angle = Wrap(angle);
    return angle > kPi ? angle - kTwoPi : angle;
}

SFloatPoint ToPoint(const SFloatPair& pair) { return {pair.first, pair.second}; }
SFloatPair  ToPair(const SFloatPoint& point) { return {point.x, point.y}; }

float SquaredLength(float x, float y) { return x * x + y * y; }

CEntityMovable* AsMovable(CEntityAnimated* entity)
{
    return entity && entity->IsKindOf(CEntityMovable::GetStaticClassInfo()) ? static_cast<CEntityMovable*>(entity)
                                                                           : nullptr;
}

CEntityWalking* AsWalking(CEntityAnimated* entity)
{
    return entity && entity->IsKindOf(CEntityWalking::GetStaticClassInfo()) ? static_cast<CEntityWalking*>(entity)
                                                                            : nullptr;
}

// Flyers and projectiles are not moved by their animation: they get a velocity along their
// facing at their model's speed (flyers scaled by the play ratio). False for other entities.
bool SteerByVelocity(CEntityAnimated& entity, float playRatio)
{
    const bool projectile = entity.IsKindOf(CEntityProjectile::GetStaticClassInfo());
    if (!projectile && !entity.IsKindOf(CEntityFlying::GetStaticClassInfo())) return false;
    const CModel* model = entity.GetModel();
    // Without a model the speed is 0 and the entity gets no velocity. At a model speed of 200 and
    // a play ratio of 0.5 a flyer gets 100, a projectile the full 200.
    const float   speed = (model ? model->GetMaxVelocity() : 0.0f) * (projectile ? 1.0f : playRatio);
    const float   facing = entity.GetFacingAngle();
    static_cast<CEntityMovable&>(entity).SetVelocityXY(speed * TableCos(facing), speed * TableSin(facing));
    return true;
}

bool ModelHas(const CEntityAnimated& entity, const char* sequence)
{
    const CModel* model = entity.GetModel();
    return model && model->FindSequenceIndex(sequence) >= 0;
}

bool IsEndOfScope(const char* eventName)
{
    return eventName && (strcasecmp(eventName, "Leaving Scope") == 0 || strcasecmp(eventName, "Delete") == 0 ||
                         strcasecmp(eventName, "Dying") == 0);
}

CLineCollisionQuery WalkerQuery(float radius, float scale, bool probe)
{
    CLineCollisionQuery query;
    if (probe) query.SetPathTest();
    else query.SetThirdFlag();
    query.SetSecondValue(radius);
    query.SetThirdValue(scale);
    return query;
}

}  // namespace

IMPLEMENT_CLASS_INFO(CEntityBehaviorMoveToPos, CEntityBehaviorTurnToAngle, 17.0f)

void CEntityBehaviorMoveToPos::RegisterProperties(CClassInfo& info)
{
    using C = CEntityBehaviorMoveToPos;
    info.AddProperty(new CEmbeddedObjectProperty("Debug/Idle Behavior", MemberOffset(&C::m_Idle),
                                                 sizeof(CEntityBehaviorIdle), 3,
                                                 CEntityBehaviorIdle::GetStaticClassInfo()));
    info.AddProperty(new CEmbeddedObjectProperty("Path Finding Params", MemberOffset(&C::m_Path), sizeof(CWayPointPath),
                                                 1, CWayPointPath::GetStaticClassInfo()));
    for (const auto& [name, member] : {std::pair{"Pos Moving From", &C::m_PosMovingFrom},
                                       std::pair{"Cur Dest Move To", &C::m_CurDestMoveTo},
                                       std::pair{"Final Dest", &C::m_FinalDest}})
        info.AddProperty(new CFloatPairProperty(name, MemberOffset(member), 8, 1, 0.0f, 0.0f, nullptr));
    info.AddProperty(new CFloatProperty("Dest Radius", MemberOffset(&C::m_fDestRadius), 4, 1, 0.0f, nullptr, 0.0f,
                                        0.0f));
    info.AddProperty(new CFloatProperty("Last Neg Dist", MemberOffset(&C::m_fLastNegDist), 4, 3, 0.0f, nullptr, 0.0f,
                                        0.0f));
    info.AddProperty(new CEnumProperty("Move To Rate", MemberOffset(&C::m_nMoveToRate), 4, 1, 0, nullptr, 0, 0));
    info.AddProperty(new CEnumProperty("NumTimesLostGound", MemberOffset(&C::m_nNumTimesLostGound), 4, 3, 0, nullptr,
                                       0, 0));
    info.AddProperty(new CFloatProperty("Play Ratio", MemberOffset(&C::m_fPlayRatio), 4, 1, 1.0f, nullptr, 0.0f, 0.0f));
    // These bits share m_nFlags, one mask per property. The two strayed bits have no row, so they
    // are not registered as properties.
    const struct {
        const char*   name;
        std::uint32_t mask;
        bool          set;
    } flags[] = {{"Smooth Turning", kSmoothTurning, false},          {"Do Path Finding", kDoPathFinding, true},
                 {"Debug/Finished", kFinished, true},                {"Debug/Failed Last Path", kFailedLastPath, false},
                 {"Debug/Idle Begin Called", kIdleBeginCalled, false}};
    for (const auto& flag : flags)
        info.AddProperty(new CBitFlagProperty(flag.name, MemberOffset(&C::m_nFlags), 4, 1, flag.mask, flag.set, nullptr));
    info.AddProperty(new CFloatProperty("CurTargetNormalX", MemberOffset(&C::m_fNormalX), 4, 3, 0.0f, nullptr, 0.0f,
                                        0.0f));
    info.AddProperty(new CFloatProperty("CurTargetNormalY", MemberOffset(&C::m_fNormalY), 4, 3, 0.0f, nullptr, 0.0f,
                                        0.0f));
    info.AddProperty(new CStringProperty("Sequence", MemberOffset(&C::m_Sequence), sizeof(CStr), 1, "", nullptr));
    info.AddProperty(new CObjectReferenceProperty("Debug/Planed Path For", MemberOffset(&C::m_pPlanedPathFor),
                                                  sizeof(CObject*), 3, CLayerPart::GetStaticClassInfo(), nullptr));
}

CEntityBehaviorMoveToPos::~CEntityBehaviorMoveToPos()
{
    Unsubscribe();
    m_Path.Release();
    DestroyOwnFields();
}

void CEntityBehaviorMoveToPos::SubscribeTo(CLayerPart* entity)
{
    // One entity is watched at a time. Returning early for the same one keeps repeated MoveTo
    // calls from adding a second subscription.
    if (m_pPlanedPathFor == entity) return;
    Unsubscribe();
    if (entity) entity->AddSubscriber(this, -1, "");
    m_pPlanedPathFor = entity;
}

void CEntityBehaviorMoveToPos::Unsubscribe()
{
    if (m_pPlanedPathFor) m_pPlanedPathFor->RemoveSubscriber(this);
    m_pPlanedPathFor = nullptr;
}

void CEntityBehaviorMoveToPos::Notify(CObject* sender, const char* eventName)
{
    if (!IsEndOfScope(eventName)) return;
    if (sender && sender == m_pPlanedPathFor) {
        // The list goes back to the cache: kept by a walker that is gone, it would never be reused.
        Stop();
        Unsubscribe();
        return;
    }
    if (sender && sender->IsKindOf(CLayerPart::GetStaticClassInfo()))
        static_cast<CLayerPart*>(sender)->RemoveSubscriber(this);
}

void CEntityBehaviorMoveToPos::ResolveReferences()
{
    CEntityBehaviorTurnToAngle::ResolveReferences();
    // A restored pointer is already set without a subscription behind it, and SubscribeTo would
    // return early on the matching pointer, so the subscription is made directly.
    if (m_pPlanedPathFor) m_pPlanedPathFor->SubscribeOnce(this);
}

void CEntityBehaviorMoveToPos::Stop()
{
    m_Path.Release();
    // Clearing the destination matters to MoveTo: its test for an unchanged request could
    // otherwise accept the same place again and return without planning, although the point list
    // is gone.
    m_FinalDest = {};
}

// Computes the unit vector from the leg's end back to its start. A leg from (0, 0) to (30, 40) has
// length 50 and gives (-0.6, -0.8). Equal points give (0, 0) instead of a division by zero.
void CEntityBehaviorMoveToPos::SetNormal(const SFloatPoint& from, const SFloatPoint& to)
{
    const float x = from.x - to.x;
    const float y = from.y - to.y;
    const float length = std::sqrt(x * x + y * y);
    if (length > 0.0f) {
        m_fNormalX = x / length;
        m_fNormalY = y / length;
    } else {
        m_fNormalX = m_fNormalY = 0.0f;
    }
}

bool CEntityBehaviorMoveToPos::Finish(const SFloatPoint& destination, const SFloatPoint& p)
{
    SetFlag(kFinished, true);
    if (SquaredLength(destination.x - p.x, destination.y - p.y) <= kArrived) return true;
    SetFlag(kFailedLastPath, true);
    return false;
}

// The return value comes from StartMoving, so flyers and projectiles without a fixed sequence
// yield false even though they have been given a velocity. Clearing kIdleBeginCalled lets Update
// start the idle behaviour afresh when the walk ends.
bool CEntityBehaviorMoveToPos::Begin(CEntityAnimated* entity)
{
    if (!entity) return false;
    entity->AddFlags(LayerPartFlags::kTriesToCollide);
    entity->RemoveFlags(LayerPartFlags::kStationary);
    const bool moving = StartMoving(entity);
    entity->SetPlayRatio(m_fPlayRatio);
    SetFlag(kIdleBeginCalled, false);
    return moving;
}

bool CEntityBehaviorMoveToPos::MoveTo(CEntityAnimated* entity, const SFloatPoint& destination, float playRatio,
                                      bool force, float radius, float radiusVerticalScale)
{
    if (!entity) return false;
    m_nNumTimesLostGound = 0;
    // Cleared before the test for an unchanged request, so asking again for the same destination
    // also wakes a finished walk: Update then measures the leg once more and finishes again if the
    // entity is still there.
    SetFlag(kFinished | kFailedLastPath, false);
    CEntityWalking*     walking = AsWalking(entity);
    const std::uint32_t rate = walking ? walking->GetMovementSpeed() : 0;
    // An unchanged request keeps the current path. Radii are compared after rounding, so 10.0 and
    // 10.4 count as equal, and the rate matters only for walkers. Callers that replan to the
    // stored destination must pass force, or they could end here.
    if (!force && m_FinalDest == ToPair(destination) && playRatio == m_fPlayRatio &&
        std::lround(radius) == std::lround(m_fDestRadius) && (!walking || rate == m_nMoveToRate))
        return true;

    m_FinalDest = ToPair(destination);
    m_fPlayRatio = playRatio;
    m_fDestRadius = radius;
    m_fRadiusScale = radiusVerticalScale;
    if (rate != m_nMoveToRate) {
        m_nMoveToRate = rate;
        StartMoving(entity);
    }
    entity->SetPlayRatio(m_fPlayRatio);
    SFloatPoint p;
    entity->GetMapPosition(p);
    CLayer*           map = entity->GetMap();

    if (!HasFlag(kDoPathFinding) || !map) {
        m_PosMovingFrom = ToPair(p);
        m_CurDestMoveTo = m_FinalDest;
        SetNormal(p, destination);
        SubscribeTo(entity);
        StartMoving(entity);
        entity->SetPlayRatio(m_fPlayRatio);
        return true;
    }

    using namespace LayerPartFlags;
    CLineCollisionQuery walker = WalkerQuery(m_fDestRadius, m_fRadiusScale, false);
    // Looks for a part that already blocks the destination. A character there may still be
    // approached, and so may other parts when a radius is given; any other occupant ends the
    // request, which succeeds only if the entity is already within 4 pixels.
    CLayerPart* occupant = map->FindBlockingPart(*entity, walker, destination, nullptr, kActive | kCollideable,
                                                 kTemporarilyExcluded);
    const bool  toCharacter = occupant && occupant->IsKindOf(CEntityCharacter::GetStaticClassInfo());
    if (!toCharacter && m_fDestRadius <= 0.0f && occupant) return Finish(destination, p);

    m_Path.Init(p, destination);
    if (!AsMovable(entity)) return Finish(destination, p);
    CWayPointMap&            graph = *map->GetSaveData().GetPathData();
    CPathPointListListCache& cache = *map->GetSaveData().GetActivePaths();
    CLineCollisionQuery      probe = WalkerQuery(m_fDestRadius, m_fRadiusScale, true);
    CLineCollisionQuery      second = WalkerQuery(m_fDestRadius, m_fRadiusScale, false);
    if (!graph.FindPath(m_Path, entity, cache, probe) || !graph.FindPath(m_Path, entity, cache, second)) {
        // The stored destination becomes the entity's own position, so a later request for the
        // same place is not mistaken for an unchanged one and searches again. Finish still judges
        // by the destination parameter.
        m_FinalDest = m_CurDestMoveTo = ToPair(p);
        m_fNormalX = 1.0f;
        m_fNormalY = 0.0f;
        return Finish(destination, p);
    }
    m_PosMovingFrom = ToPair(p);
    SFloatPoint next;
    if (!m_Path.GetNextPoint(next, *entity, second)) return Finish(destination, p);
    m_CurDestMoveTo = ToPair(next);
    m_Path.Advance();
    SetNormal(p, next);
    if (m_fNormalX == 0.0f && m_fNormalY == 0.0f) m_fNormalX = 1.0f;
    // 0 stands for not measured yet: MeasureLeg fills in the first distance, so the new path is
    // not compared with progress on the old one.
    m_fLastNegDist = 0.0f;
    StartMoving(entity);
    entity->SetPlayRatio(m_fPlayRatio);
    m_FinalDest = ToPair(destination);
    SubscribeTo(entity);
    return true;
}

// A name in m_Sequence overrides the choice by rate. Otherwise walkers get Run or Walk, and a
// model without Run falls back to Walk with m_nMoveToRate lowered to match; a rate other than
// these two changes no animation and gives false.
bool CEntityBehaviorMoveToPos::StartMoving(CEntityAnimated* entity)
{
    if (!entity) return false;
    if (m_Sequence.IsNotEmpty()) {
        entity->SetSequence(m_Sequence.GetCString());
        return true;
    }
    CEntityWalking* walking = AsWalking(entity);
    if (!walking) {
        SteerByVelocity(*entity, m_fPlayRatio);
        return false;
    }
    m_nMoveToRate = walking->GetMovementSpeed();
    if (m_nMoveToRate == CEntityWalking::kRun) {
        if (ModelHas(*entity, "Run")) return entity->SetSequence("Run");
        m_nMoveToRate = CEntityWalking::kWalk;
    }
    return m_nMoveToRate == CEntityWalking::kWalk && entity->SetSequence("Walk");
}

void CEntityBehaviorMoveToPos::PlayMoveSequence(CEntityAnimated* entity) { StartMoving(entity); }

// Works in leg coordinates: before the point is reached, proj is minus the distance still to go,
// and lat is the sideways offset. On a leg from (0, 0) to (100, 0) the normal is (-1, 0); an
// entity at (40, 15) has d = (60, -15), proj = -60 and lat = -15.
bool CEntityBehaviorMoveToPos::GetSteerPoint(CEntityAnimated*, float facing, const SFloatPoint& d, SFloatPoint& out,
                                             float proj, bool noReplanning)
{
    const float legLength2 =
        SquaredLength(m_PosMovingFrom.first - m_CurDestMoveTo.first, m_PosMovingFrom.second - m_CurDestMoveTo.second);
    const float lat = m_fNormalY * d.x - m_fNormalX * d.y;
    const float absLat = std::fabs(lat);
    const float alpha = Signed(GetAngleToTurnTo() - facing);
    bool        replan = false;
    if (!noReplanning) {
        // A strayed flag stays set until lat changes side, meaning the entity has crossed the leg.
        // While it is set, no lost ground is counted.
        if (HasFlag(kStrayedRight | kStrayedLeft)) {
            if (lat < 0.0f) SetFlag(kStrayedRight, false);
            else SetFlag(kStrayedLeft, false);
        } else if (std::fabs(alpha) < kQuarterTurn && proj < m_fLastNegDist) {
            // Reached when proj fell, as from -60 to -62, although the entity faces within 45
            // degrees of its turn angle: it has moved away from the point. Near the leg this is
            // counted, and after six counts the next one replans; farther off, the side is
            // recorded instead.
            if (absLat < kLostGroundOffset) {
                if (m_nNumTimesLostGound < kMaxLostGround) ++m_nNumTimesLostGound;
                else replan = true;
            } else {
                SetFlag(lat < 0.0f ? kStrayedLeft : kStrayedRight, true);
            }
        }
    }
    m_fLastNegDist = proj;
    if (replan && m_pPlanedPathFor && m_pPlanedPathFor->IsKindOf(CEntityAnimated::GetStaticClassInfo())) {
        if (!MoveTo(static_cast<CEntityAnimated*>(m_pPlanedPathFor), ToPoint(m_FinalDest), m_fPlayRatio, true, 0.0f,
                    0.0f))
            SetFlag(kFinished | kFailedLastPath, true);
    }
    // A strayed entity is steered back until it is almost on the line; otherwise the wider band of
    // 10 to 20 pixels lets small offsets pass.
    const bool  sideStep = HasFlag(kStrayedRight | kStrayedLeft);
    const float near = sideStep ? 0.1f : 10.0f;
    const float far = sideStep ? 0.2f : 20.0f;
    if (absLat <= near) return false;
    // Facing well away from its turn angle and at least a full leg length from the point, the
    // entity heads straight for that point instead of for the line.
    if (std::fabs(alpha) >= kQuarterTurn && proj * proj >= legLength2) {
        out = ToPoint(m_CurDestMoveTo);
        return true;
    }
    // k moves the steer point from the current point (0) to the spot on the leg beside the entity
    // (1). With an offset of 15 and the 10 to 20 band, k is 0.5; for proj = -60 and a leg ending
    // at (100, 0) the result is (70, 0).
    const float k = std::min((absLat - near) / (far - near), 1.0f);
    out = {m_CurDestMoveTo.first + m_fNormalX * (-k * proj), m_CurDestMoveTo.second + m_fNormalY * (-k * proj)};
    return true;
}

float CEntityBehaviorMoveToPos::MeasureLeg(const CEntityAnimated& entity, SFloatPoint& d)
{
    SFloatPoint p;
    entity.GetMapPosition(p);
    d = {m_CurDestMoveTo.first - p.x, m_CurDestMoveTo.second - p.y};
    const float proj = d.x * m_fNormalX + d.y * m_fNormalY;
    if (m_fLastNegDist == 0.0f) m_fLastNegDist = proj;
    return proj;
}

void CEntityBehaviorMoveToPos::AdvanceWalk(float timeStep, CEntityAnimated& entity)
{
    CRotationSequence* sequence = PrepareCurrentSequence(entity);
    if (!sequence || !sequence->HasMovement()) return;
    const float speed = (entity.IsPlayingBackwards() ? -1.0f : 1.0f) * std::fabs(entity.GetPlayRatio()) *
                        sequence->GetFramesPerSecond();
    const float from = entity.GetCurFrame();
    float       to = from + speed * timeStep;
    const auto  count = static_cast<float>(sequence->GetFramesPerRotation());
    // Past the end the frame wraps (one exactly at the count stays); a sequence without frames
    // has nothing to wrap into.
    if (count > 0.0f && to > count) {
        to = std::fmod(to, count);
        if (to == 0.0f) to = count;
    }
    // After a wrap the new frame can be smaller than the old one, as when 28 plus 5 in a 30 frame
    // sequence gives 3, so the direction is taken from speed and not from comparing the two
    // frames.
    if (speed >= 0.0f) sequence->FireTriggersForward(from, to, &entity);
    else sequence->FireTriggersBackward(from, to, &entity);
    entity.SetCurFrame(to);
    AddSequenceTravel(entity, from, to, speed >= 0.0f);
}

bool CEntityBehaviorMoveToPos::Update(float timeStep, CEntityAnimated* entity)
{
    CEntityMovable* movable = AsMovable(entity);
    if (!movable) return true;
    SelectEntityModelPlugin(entity);
    entity->SetPlayRatio(m_fPlayRatio);
    // A list named by a save that is not one of this map's (or by a walker off any map) is
    // dropped, never walked or handed back to another map's cache.
    if (m_Path.HasPath()) {
        CLayer* map = entity->GetMap();
        if (!map || !map->GetSaveData().GetActivePaths()->Holds(m_Path.GetList())) m_Path.Forget();
    }
    const bool flying = entity->IsKindOf(CEntityFlying::GetStaticClassInfo());
    // Flyers run the idle behaviour during the whole flight. A finished one does not return here
    // but goes on through the leg code below.
    if (flying) {
        m_Idle.Update(timeStep, entity);
    } else if (HasFlag(kFinished)) {
        if (!HasFlag(kIdleBeginCalled)) {
            m_Idle.Begin(entity);
            SetFlag(kIdleBeginCalled, true);
        }
        m_Idle.Update(timeStep, entity);
        return false;
    }

    SFloatPoint d;
    const float proj = MeasureLeg(*entity, d);

    bool done = false;
    // A positive proj means the point has been passed, even at some sideways distance, so the
    // entity need not turn back for a point it narrowly missed.
    if (proj > 0.0f || SquaredLength(d.x, d.y) < kArrived) {
        m_PosMovingFrom = m_CurDestMoveTo;
        CLineCollisionQuery walker = WalkerQuery(m_fDestRadius, m_fRadiusScale, false);
        SFloatPoint         next;
        if (m_Path.HasPath() && m_Path.GetNextPoint(next, *entity, walker)) {
            m_CurDestMoveTo = ToPair(next);
            m_Path.Advance();
            SetNormal(ToPoint(m_PosMovingFrom), next);
        } else if (SquaredLength(m_FinalDest.first - m_PosMovingFrom.first, m_FinalDest.second - m_PosMovingFrom.second) <
                   kArrived) {
            done = true;
        } else if (!MoveTo(entity, ToPoint(m_FinalDest), m_fPlayRatio, true, 0.0f, 0.0f)) {
            done = true;
            SetFlag(kFailedLastPath, true);
        }
    } else {
        PlayMoveSequence(entity);
        const float facing = entity->GetFacingAngle();
        SFloatPoint steer;
        const bool  steering = GetSteerPoint(entity, facing, d, steer, proj, false);
        const float a = Wrap(entity->GetAngleToPosition(ToPoint(m_CurDestMoveTo), nullptr, 1.0f));
        float       target = a;
        if (steering) {
            const float b = Wrap(entity->GetAngleToPosition(steer, nullptr, 1.0f));
            const float delta = Signed(b - a);
            // The correction may turn the entity at most 45 degrees off the direct heading a. With
            // a = 1.0 and b = 2.5 delta is 1.5, so the target is about 1.785.
            target = std::fabs(delta) > kQuarterTurn ? Wrap(delta < 0.0f ? a - kQuarterTurn : a + kQuarterTurn) : b;
        }
        // A target within 8 degrees of the present turn angle is ignored, so small shifts of the
        // steer point do not set a new angle at each update.
        if (std::fabs(Signed(GetAngleToTurnTo() - target)) > kRetargetAngle) SetAngleToTurnTo(target);
        CEntityBehaviorTurnToAngle::Update(timeStep, entity);
        // Comes after the turn step, since the velocity follows the facing which that step leaves
        // behind.
        SteerByVelocity(*entity, m_fPlayRatio);
    }

    // kFinished is tested besides done because MoveTo can succeed by finding the entity already
    // there, and the replanning in GetSteerPoint can fail; both set the flag but not done.
    if (done || HasFlag(kFinished)) {
        if (entity->GetCurrentSequence() && !HasFlag(kIdleBeginCalled)) {
            m_Idle.Begin(entity);
            SetFlag(kIdleBeginCalled, true);
        }
        SetFlag(kFinished, true);
        if (flying) movable->SetVelocityXY(0.0f, 0.0f);
        return false;
    }
    if (AsWalking(entity)) AdvanceWalk(timeStep, *entity);
    return true;
}

void CEntityBehaviorMoveToPos::DrawDebug(CEntityAnimated* entity, CFrameInterface* frame)
{
    if (!entity || !frame) return;
    m_Path.DrawDebug(frame);
    static const CColor blue(20, 20, 250, 255);
    static const CColor yellow(200, 205, 25, 255);
    static const CColor green(0, 115, 25, 255);
    const SFloatPoint   dest = ToPoint(m_CurDestMoveTo);
    // 60 pixels through the current point, across the leg.
    frame->DrawLineFloat(dest.x - m_fNormalY * 30.0f, dest.y + m_fNormalX * 30.0f, dest.x + m_fNormalY * 30.0f,
                         dest.y - m_fNormalX * 30.0f, &blue);
    const auto x = static_cast<std::int32_t>(dest.x);
    const auto y = static_cast<std::int32_t>(dest.y);
    frame->DrawRectXY(x - 1, y - 1, x + 2, y + 2, &yellow);
    if (!m_Path.HasPath()) return;
    const auto cross = [&](const SFloatPoint& at, const CColor& color) {
        frame->DrawLineFloat(at.x - 10.0f, at.y - 10.0f, at.x + 10.0f, at.y + 10.0f, &color);
        frame->DrawLineFloat(at.x + 10.0f, at.y - 10.0f, at.x - 10.0f, at.y + 10.0f, &color);
    };
    SFloatPoint d;
    const float proj = MeasureLeg(*entity, d);
    // Preset because GetSteerPoint leaves it untouched when it returns false.
    SFloatPoint steer = dest;
    // Passing true keeps drawing from counting lost ground, changing the strayed flags or planning
    // again.
    GetSteerPoint(entity, entity->GetFacingAngle(), d, steer, proj, true);
    cross(steer, blue);
    cross(ToPoint(m_PosMovingFrom), green);
}
