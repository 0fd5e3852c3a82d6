/*
 * Turns a guard's facing back and forth around the facing it began with, breaking off to walk home
 * or to its target. Begin sets up a first, shorter sweep; Update then either advances a walk under
 * way or hands over to UpdateScanning, which does one step of waiting or turning per call. WalkTo
 * orders both kinds of walk, and m_nState tells Update whether one is running. Sweep angles are in
 * degrees and facings in radians, so they are converted where they meet.
 */
#include "rpg/ai/movement/patrol/ScanAIs.h"

#include "rpg/ai/movement/MovementWalks.h"
#include "rpg/core/arrays/EnumNameTable.h"
#include "rpg/core/maths/MathTables.h"
#include "rpg/core/maths/R250Random.h"
#include "rpg/core/properties/references/EmbeddedObjectProperty.h"
#include "rpg/core/properties/references/ListItemRefProperty.h"
#include "rpg/core/properties/references/ObjectPointerProperty.h"
#include "rpg/core/properties/values/BoolProperty.h"
#include "rpg/core/properties/values/FloatProperty.h"
#include "rpg/core/properties/values/StringProperty.h"
#include "rpg/graphics2d/Color.h"
#include "rpg/script/Action.h"
#include "rpg/world/entities/animated/EntityAnimated.h"

#include <algorithm>
#include <cmath>

IMPLEMENT_CLASS_INFO(CScanAreaAI, CPatrolBaseAI, 4.0f)
IMPLEMENT_CLASS_INFO(CScanInvestigateAI, CInvestigateAreaAI, 1.0f)

using namespace ScanState;

namespace {

constexpr float kDebugAspect = 0.71276593f;

// The table is a function-local static, built on the first call, so it does not depend on the
// order in which other source files construct their static objects.
CEnumNameTable& GetScanStateList()
{
    static const SEnumNameRow rows[] = {{kScanning, "Scanning", nullptr},
                                        {kGoingHome, "Going Home", nullptr},
                                        {kPursuing, "Pursuing", nullptr},
                                        {0, nullptr, nullptr}};
    static CEnumNameTable names(rows);
    return names;
}

CFloatProperty* Float(const char* name, std::uint32_t offset, float value, float low = 0.0f, float high = 0.0f)
{
    return new CFloatProperty(name, offset, 4, 1, value, nullptr, low, high);
}

}  // namespace

// The defaults here repeat the member initialisers of the class, so a changed default has to be
// changed in both places. The exception is "Turn Sequence Name", whose "Idle" is set only here.
void CScanAreaAI::RegisterProperties(CClassInfo& info)
{
    using C = CScanAreaAI;
    info.AddProperty(Float("Play Ratio", MemberOffset(&C::m_fPlayRatio), 0.0f));
    info.AddProperty(Float("Next Try To Move", MemberOffset(&C::m_fNextTryToMove), 0.0f));
    info.AddProperty(new CVirtualArrayItemProperty("Debug/State", MemberOffset(&C::m_nState), 4, 3, &GetScanStateList(),
                                                   "Scanning", nullptr));
    info.AddProperty(Float("GoingHome/Go Home Range", MemberOffset(&C::m_fGoHomeRange), 300.0f));
    info.AddProperty(new CEmbeddedObjectProperty("GoingHome/Move To Behavior", MemberOffset(&C::m_Walk),
                                                 sizeof(CEntityBehaviorMoveToPos), 1,
                                                 CEntityBehaviorMoveToPos::GetStaticClassInfo()));
    info.AddProperty(Float("Starting Angle", MemberOffset(&C::m_fStartingAngle), -45.0f, -360.0f, 360.0f));
    info.AddProperty(Float("Ending Angle", MemberOffset(&C::m_fEndingAngle), 45.0f, -360.0f, 360.0f));
    info.AddProperty(Float("Turning Speed", MemberOffset(&C::m_fTurningSpeed), 10.0f, 0.0f, 100000.0f));
    info.AddProperty(Float("Time Between Turning", MemberOffset(&C::m_fTimeBetweenTurning), 0.0f, 0.0f, 100000.0f));
    info.AddProperty(new CBitFlagProperty("Start Out Waiting", MemberOffset(&C::m_nFlags), 4, 1, kStartOutWaiting, false,
                                          nullptr));
    info.AddProperty(new CBoolProperty("Start Counterclockwise", MemberOffset(&C::m_bStartCounterclockwise), 1, 1, false,
                                       nullptr));
    info.AddProperty(new CBitFlagProperty("Debug/Turning Flag", MemberOffset(&C::m_nFlags), 4, 3, kTurningFlag, false,
                                          nullptr));
    info.AddProperty(new CStringProperty("Turn Sequence Name", MemberOffset(&C::m_TurnSequence), sizeof(CStr), 1, "Idle",
                                         nullptr));
    info.AddProperty(new CObjectPointerProperty("End Turn Action", MemberOffset(&C::m_pEndTurnAction), sizeof(CObject*),
                                                1, CAction::GetStaticClassInfo(), nullptr, nullptr));
    info.AddProperty(new CBoolProperty("Execute Each Turn", MemberOffset(&C::m_bExecuteEachTurn), 1, 1, false, nullptr));
    info.AddProperty(new CBoolProperty("Reset Each Begin", MemberOffset(&C::m_bResetEachBegin), 1, 1, true, nullptr));
    info.AddProperty(Float("Current Time To Wait", MemberOffset(&C::m_fCurrentTimeToWait), 0.0f));
    info.AddProperty(Float("Current Start Angle", MemberOffset(&C::m_fCurrentStartAngle), 0.0f));
    info.AddProperty(Float("Current End Angle", MemberOffset(&C::m_fCurrentEndAngle), 0.0f));
    info.AddProperty(new CBoolProperty("Waiting", MemberOffset(&C::m_bWaiting), 1, 1, true, nullptr));
    info.AddProperty(Float("Starting Facing Angle", MemberOffset(&C::m_fStartingFacing), kNoFacing));
    info.AddProperty(Float("Complete Turn Time", MemberOffset(&C::m_fCompleteTurnTime), 0.0f));
    info.AddProperty(Float("Current Turn Time", MemberOffset(&C::m_fCurrentTurnTime), 0.0f));
    info.AddProperty(new CEmbeddedObjectProperty("Idle/Idle Behavior", MemberOffset(&C::m_Idle), sizeof(CEntityBehaviorIdle),
                                                 1, CEntityBehaviorIdle::GetStaticClassInfo()));
}

void CScanInvestigateAI::RegisterProperties(CClassInfo& info)
{
    info.AddProperty(new CEmbeddedObjectProperty("AI", MemberOffset(&CScanInvestigateAI::m_Scan), sizeof(CScanAreaAI), 1,
                                                 CScanAreaAI::GetStaticClassInfo()));
}

// Seconds for a sweep, with the speed in degrees per second: -45 to 45 at speed 10 takes 90 / 10 =
// 9 s, in either direction. Speed 0 gives 0 instead of dividing by zero, and UpdateScanning then
// leaves the facing alone.
float CScanAreaAI::SweepTime(float from, float to) const
{
    return m_fTurningSpeed != 0.0f ? std::abs(to - from) / m_fTurningSpeed : 0.0f;
}

void CScanAreaAI::OnAttached(CLayerPart* part)
{
    if (CEntityAnimated* entity = AsAnimatedEntity(part)) m_fStartingFacing = entity->GetFacingAngle();
}

void CScanAreaAI::Begin(CLayerPart* part)
{
    CEntityAnimated* entity = AsAnimatedEntity(part);
    // OnAttached has normally replaced kNoFacing by now, so "Reset Each Begin" decides. With it
    // off, the scan goes on with the angles and times it already holds, while the walk timer,
    // state and behaviours below are still started again.
    if ((m_fStartingFacing == kNoFacing || m_bResetEachBegin) && entity) {
        m_fCurrentStartAngle = 0.0f;
        const float end = m_bStartCounterclockwise ? m_fStartingAngle : m_fEndingAngle;
        // The first sweep starts at offset 0, the present facing, and stops at a random angle
        // short of the chosen limit: for an ending angle of 45, between 0 and 42.75.
        m_fCurrentEndAngle = g_SecondRandom.RandomFloat(0.0f, 0.95f * end);
        entity->RemoveFlags(LayerPartFlags::kStationary);
        m_fCurrentTimeToWait = m_fTimeBetweenTurning;
        m_bWaiting = (m_nFlags & kStartOutWaiting) ? 1 : 0;
        entity->SetSequence(m_TurnSequence.GetCString());
        entity->SetCurFrame(0.0f);
        m_fCompleteTurnTime = SweepTime(m_fCurrentStartAngle, m_fCurrentEndAngle);
        m_fCurrentTurnTime = m_fCompleteTurnTime;
        m_fStartingFacing = entity->GetFacingAngle();
    }
    m_fNextTryToMove = 1.0f;
    m_nState = kScanning;
    if (entity) {
        m_Idle.Begin(entity);
        m_Walk.Begin(entity);
    }
}

// The timer counts only the time steps passed in here, so it stands still while no walk is asked
// for. Begin sets it to 1, so the first order also has to wait.
bool CScanAreaAI::WalkTo(CLayerPart* part, float timeStep, const SFloatPoint& point)
{
    m_fNextTryToMove -= timeStep;
    if (m_fNextTryToMove > 0.0f) return false;
    m_fNextTryToMove = 1.0f;
    m_fPlayRatio = WalkPlayRatio(m_Walk, m_fPlayRatio);
    OrderWalk(m_Walk, AsAnimatedEntity(part), point, m_fPlayRatio, 0.0f, 0.0f, FindBlockingPartAt(*part, point));
    return true;
}

void CScanAreaAI::Update(CLayerPart* part, float timeStep)
{
    CEntityAnimated* entity = AsAnimatedEntity(part);
    // Going home and pursuing are handled alike: the destination was fixed when the walk was
    // ordered, so a target that moves on is not followed during the walk.
    if (m_nState != kScanning) {
        if (!entity) {
            m_Idle.Update(timeStep, nullptr);
            m_nState = kScanning;
            return;
        }
        if (m_Walk.Update(timeStep, entity)) return;
        if (m_Walk.HasFailedLastPath()) entity->ResetHomePosition();
        m_nState = kScanning;
        return;
    }
    if (entity) UpdateScanning(*part, *entity, timeStep);
}

void CScanAreaAI::UpdateScanning(CLayerPart& part, CEntityAnimated& entity, float timeStep)
{
    m_Idle.Update(timeStep, &entity);
    // Beyond the range there is no waiting or turning. A fidget may finish first, then WalkTo is
    // asked again on each update until it orders the walk.
    if (part.GetDistanceSquaredFromHome() > m_fGoHomeRange * m_fGoHomeRange) {
        if (m_Idle.IsFidgeting()) return;
        if (WalkTo(&part, timeStep, part.GetHomePosition())) m_nState = kGoingHome;
        return;
    }
    if (m_Idle.IsFidgeting()) return;
    if (m_bWaiting) {
        // The clamp lets the next line test for exactly 0. A pause of 0 still takes one update, so
        // the action below can run without any pause set.
        m_fCurrentTimeToWait = std::max(0.0f, m_fCurrentTimeToWait - timeStep);
        m_bWaiting = m_fCurrentTimeToWait != 0.0f ? 1 : 0;
        const bool turned = (m_nFlags & kTurningFlag) != 0;
        // The flag flips as a sweep ends, so without "Execute Each Turn" the action runs after
        // every other wait. Starting from a clear flag, a wait before the first sweep runs it, the
        // wait after that sweep does not, and the one after the second does.
        if (!m_bWaiting && m_pEndTurnAction && (!turned || m_bExecuteEachTurn))
            m_pEndTurnAction->ExecuteWithOwner(part.GetMap(), &part, this, &part, nullptr);
        return;
    }
    m_fCurrentTurnTime = std::max(0.0f, m_fCurrentTurnTime - timeStep);
    if (m_fTurningSpeed != 0.0f && m_fCompleteTurnTime != 0.0f) {
        // The cosine eases the turn in and out, so "Turning Speed" is an average. In a 9 s sweep
        // from -45 to 45, p is 0.25 after 2.25 s and the offset about -31.8 degrees, where an even
        // turn would be at -22.5; at p = 0.5 it is 0.
        const float p = (m_fCompleteTurnTime - m_fCurrentTurnTime) / m_fCompleteTurnTime;
        const float offset =
            m_fCurrentStartAngle + (m_fCurrentEndAngle - m_fCurrentStartAngle) * (1.0f - TableCos(kPi * p)) / 2.0f;
        entity.SetMovingAngle(m_fStartingFacing + offset * kPi / 180.0f, true);
    }
    if (m_fCurrentTurnTime > 0.0f) return;
    CLayerPart* target = part.GetTarget();
    if (target && part.GetDistanceSquaredFromHome() < m_fGoHomeRange * m_fGoHomeRange) {
        SFloatPoint position;
        target->GetMapPosition(position);
        // Returning on success leaves the turn time at 0 and the wait unset, so scanning comes
        // back to this same end of sweep after the walk. A refused order falls through and the
        // next sweep is prepared as usual.
        if (WalkTo(&part, timeStep, position)) {
            m_nState = kPursuing;
            return;
        }
    }
    m_fCurrentTimeToWait = m_fTimeBetweenTurning;
    m_bWaiting = 1;
    // The exact comparison works because a full sweep copies its end from a set angle. With -45
    // and 45, a sweep that ended at 45 is followed by 45 to -45, and one with another end by -45
    // to 45.
    if (m_fCurrentEndAngle == m_fEndingAngle) {
        m_fCurrentStartAngle = m_fEndingAngle;
        m_fCurrentEndAngle = m_fStartingAngle;
    } else {
        m_fCurrentStartAngle = m_fStartingAngle;
        m_fCurrentEndAngle = m_fEndingAngle;
    }
    m_fCompleteTurnTime = m_fCurrentTurnTime = SweepTime(m_fStartingAngle, m_fEndingAngle);
    m_nFlags ^= kTurningFlag;
}

void CScanAreaAI::DrawDebug(CLayerPart* part, CFrameInterface* frame)
{
    if (!part || !frame) return;
    static const CColor cyan(0, 255, 255, 255), yellow(255, 255, 0, 255), blue(0, 0, 255, 255),
        orange(255, 128, 0, 255);
    const FloatPoint position = part->GetMapPosition();
    const float      toRadians = kPi / 180.0f;
    // The set angles are offsets in degrees and need converting; the part's own facing is already
    // in radians.
    DrawDebugArrow(*frame, position, m_fStartingFacing + m_fStartingAngle * toRadians, kDebugAspect, &cyan);
    DrawDebugArrow(*frame, position, m_fStartingFacing + m_fEndingAngle * toRadians, kDebugAspect, &yellow);
    DrawDebugArrow(*frame, position, part->GetFacingAngle(), kDebugAspect, m_bWaiting ? &blue : &orange);
}
