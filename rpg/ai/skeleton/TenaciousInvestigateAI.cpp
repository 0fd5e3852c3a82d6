/*
 * Keeps a walk pointed at a moving target without re-aiming on every update: a countdown decides
 * when the target's position is read again. Begin comes first, since it readies the walk that
 * Update steps.
 */
#include "rpg/ai/skeleton/TenaciousInvestigateAI.h"

#include "rpg/core/properties/references/EmbeddedObjectProperty.h"
#include "rpg/core/properties/values/FloatProperty.h"
#include "rpg/world/entities/animated/EntityAnimated.h"

IMPLEMENT_CLASS_INFO(CTenaciousInvestigateAI, CInvestigateAI, 1.0f)

void CTenaciousInvestigateAI::RegisterProperties(CClassInfo& info)
{
    using C = CTenaciousInvestigateAI;
    info.AddProperty(new CFloatProperty("Move Revision Frequency", "Seconds", MemberOffset(&C::m_fRevisionFrequency), 4,
                                        1, 2.0f, nullptr, 0.0f, 0.0f));
    info.AddProperty(new CEmbeddedObjectProperty("Move Behavior", MemberOffset(&C::m_Walk), sizeof(CEntityBehaviorMoveToPos),
                                                 1, CEntityBehaviorMoveToPos::GetStaticClassInfo()));
    info.AddProperty(new CFloatProperty("Time To Next Move Revision", "Seconds", MemberOffset(&C::m_fTimeToRevision), 4,
                                        3, 0.0f, nullptr, 0.0f, 0.0f));
}

void CTenaciousInvestigateAI::Begin(CLayerPart* part)
{
    m_fTimeToRevision = 0.0f;
    m_Walk.SetPathFinding(true);
    m_Walk.Begin(AsAnimatedEntity(part));
}

void CTenaciousInvestigateAI::Update(CLayerPart* part, float timeStep)
{
    CEntityAnimated* entity = AsAnimatedEntity(part);
    // Aiming and counting down exclude each other within one update. With a frequency of 2.0 and
    // steps of 0.5, update 1 aims, updates 2 to 5 bring the timer to 0.0 and update 6 aims again.
    if (m_fTimeToRevision <= 0.0f) {
        // Without a target the timer stays expired, so the check repeats on each update until one
        // appears.
        if (CLayerPart* target = part ? part->GetTarget() : nullptr) {
            SFloatPoint position;
            target->GetMapPosition(position);
            m_Walk.MoveTo(entity, position, 1.0f, true, 0.0f, 0.0f);
            m_fTimeToRevision = m_fRevisionFrequency;
        }
    } else {
        m_fTimeToRevision -= timeStep;
    }
    m_Walk.Update(timeStep, entity);
}
