/*
 * Lets one AI object play a sequence for many parts by giving each part its own clone of the
 * behavior template. Begin makes the clone through CSequencePlays, and Update and HandleMessage
 * look it up by part, doing nothing if Begin has not made one. When the clone's Update returns
 * false the play has ended and the stop action runs, with the part as both trigger and instigator.
 */
#include "rpg/ai/debug/PlaySequenceAIs.h"

#include "rpg/ai/base/control/SendAIDoneMessage.h"
#include "rpg/core/properties/references/EmbeddedObjectProperty.h"
#include "rpg/core/properties/references/ObjectPointerProperty.h"
#include "rpg/core/properties/values/BoolProperty.h"
#include "rpg/script/Action.h"
#include "rpg/world/entities/animated/EntityAnimated.h"
#include "rpg/world/parts/LayerPart.h"

#include <algorithm>

namespace {

CObjectPointerProperty* StopActionProperty(std::uint32_t offset)
{
    return new CObjectPointerProperty("Stop Action", offset, sizeof(CObject*), 1, CAction::GetStaticClassInfo(),
                                      CSendAIDoneMessage::GetStaticClassInfo(), nullptr);
}

// "Behavior": the embedded template of the play.
template <typename Behavior>
CEmbeddedObjectProperty* BehaviorProperty(std::uint32_t offset)
{
    return new CEmbeddedObjectProperty("Behavior", offset, sizeof(Behavior), 1, Behavior::GetStaticClassInfo());
}

}  // namespace

// The entries hold plain pointers, so the copies must be freed here. This is also why the class
// cannot be copied: two lists would delete the same behaviors.
CSequencePlays::~CSequencePlays()
{
    for (SPlay& play : m_Plays) delete play.behavior;
}

// A linear search by live part. The result points into the vector, so it must not be kept across a
// call to Start, which can move or erase entries.
CSequencePlays::SPlay* CSequencePlays::Find(const CLayerPart* part)
{
    for (SPlay& play : m_Plays)
        if (play.part.Get() == part) return &play;
    return nullptr;
}

// Leaves at most one entry for each part. The returned reference is valid only until the next
// Start.
CSequencePlays::SPlay& CSequencePlays::Start(CLayerPart* part, const CEntityBehavior& behaviorTemplate)
{
    // Deleting inside the predicate works because remove_if applies it exactly once to each
    // element. The leftover entries at the tail are then erased without their pointers being used
    // again.
    const auto gone = std::remove_if(m_Plays.begin(), m_Plays.end(), [&](SPlay& play) {
        CLayerPart* owner = play.part.Get();
        // A null owner means that the part is gone; an entry of this same part is dropped too, so
        // beginning again restarts its play.
        if (owner && owner != part) return false;
        delete play.behavior;
        return true;
    });
    m_Plays.erase(gone, m_Plays.end());
    auto* behavior = static_cast<CEntityBehavior*>(behaviorTemplate.Clone(0, 0));
    m_Plays.push_back({CCheckedRef<CLayerPart, CLayerPart>(part), behavior, false});
    return m_Plays.back();
}

IMPLEMENT_CLASS_INFO(CPlaySequenceLoopedAI, CFlyweightLayerPartAI, 5.0f)

void CPlaySequenceLoopedAI::RegisterProperties(CClassInfo& info)
{
    using C = CPlaySequenceLoopedAI;
    info.AddProperty(BehaviorProperty<CEntityBehaviorPlaySequenceLooped>(MemberOffset(&C::m_Behavior)));
    info.AddProperty(StopActionProperty(MemberOffset(&C::m_pStopAction)));
}

void CPlaySequenceLoopedAI::Begin(CLayerPart* part)
{
    CEntityAnimated* entity = AsAnimatedEntity(part);
    if (!entity) return;
    CSequencePlays::SPlay& play = m_Plays.Start(part, m_Behavior);
    if (play.behavior) play.behavior->Begin(entity);
}

// The result is tested on each call, so the action runs again at every update for which the clone
// reports its end.
void CPlaySequenceLoopedAI::Update(CLayerPart* part, float timeStep)
{
    CEntityAnimated* entity = AsAnimatedEntity(part);
    CSequencePlays::SPlay* play = entity ? m_Plays.Find(part) : nullptr;
    if (!play || !play->behavior) return;
    if (!play->behavior->Update(timeStep, entity)) ExecuteActionAsTrigger(part->GetMap(), m_pStopAction, part, part);
}

bool CPlaySequenceLoopedAI::HandleMessage(CLayerPart* part, CMessage* message)
{
    CSequencePlays::SPlay* play = AsAnimatedEntity(part) ? m_Plays.Find(part) : nullptr;
    if (!play || !play->behavior) return false;
    // The cast holds because the plays in this AI's list are clones of m_Behavior, which is the
    // looped type.
    return static_cast<CEntityBehaviorPlaySequenceLooped*>(play->behavior)->HandleMessage(part, message);
}

IMPLEMENT_CLASS_INFO(CPlaySequenceOnceAI, CFlyweightLayerPartAI, 5.0f)

void CPlaySequenceOnceAI::RegisterProperties(CClassInfo& info)
{
    using C = CPlaySequenceOnceAI;
    info.AddProperty(BehaviorProperty<CEntityBehaviorPlaySequenceOnce>(MemberOffset(&C::m_Behavior)));
    info.AddProperty(StopActionProperty(MemberOffset(&C::m_pStopAction)));
    info.AddProperty(
        new CBoolProperty("Execute Action Only Once", MemberOffset(&C::m_bActionOnlyOnce), 1, 1, false, nullptr));
    info.AddProperty(new CBoolProperty("Debug/Stop Action Executed", MemberOffset(&C::m_bActionExecuted), 1, 1, false,
                                       nullptr));
}

void CPlaySequenceOnceAI::Begin(CLayerPart* part)
{
    CEntityAnimated* entity = AsAnimatedEntity(part);
    if (!entity) return;
    CSequencePlays::SPlay& play = m_Plays.Start(part, m_Behavior);
    play.actionExecuted = m_bActionExecuted != 0;
    if (play.behavior) play.behavior->Begin(entity);
}

void CPlaySequenceOnceAI::Update(CLayerPart* part, float timeStep)
{
    CEntityAnimated* entity = AsAnimatedEntity(part);
    CSequencePlays::SPlay* play = entity ? m_Plays.Find(part) : nullptr;
    // The order matters: the clone is updated before the stop action is tested, so the sequence
    // still advances when there is no action to run.
    if (!play || !play->behavior || play->behavior->Update(timeStep, entity) || !m_pStopAction) return;
    // Reads the play's own flag, not the AI's, so two parts that began before either play ended
    // each get their one run.
    if (m_bActionOnlyOnce && play->actionExecuted) return;
    ExecuteActionAsTrigger(part->GetMap(), m_pStopAction, part, part);
    play->actionExecuted = true;
    m_bActionExecuted = 1;
}
