/*
 * Plays a sequence for a computed time instead of watching its frames. Create finds the sequence
 * and works out the seconds one pass takes, Begin shows it, and Update counts the time down and
 * then switches to the done sequence.
 */
#include "rpg/world/EntityBehaviorPlaySequenceOnce.h"

#include "rpg/models/Model.h"
#include "rpg/models/RotationSequence.h"
#include "rpg/world/EntityAnimated.h"

#include <cmath>

IMPLEMENT_CLASS_INFO(CEntityBehaviorPlaySequenceOnce, CEntityBehavior, 1.0f)

void CEntityBehaviorPlaySequenceOnce::RegisterProperties(CClassInfo&) {}

CEntityBehaviorPlaySequenceOnce* CEntityBehaviorPlaySequenceOnce::Create(CEntityAnimated* entity,
                                                                         const char* sequence, float speed,
                                                                         const char* doneSequence, std::int32_t)
{
    const CModel* model = entity ? entity->GetModel() : nullptr;
    const std::int32_t index = model ? model->FindSequenceIndex(sequence) : -1;
    // Also covers a null entity or a missing model, as the index is then -1; nothing has been
    // allocated yet.
    if (index < 0) return nullptr;
    // One pass over the frames of a rotation at the sequence's rate, scaled by the speed.
    const CRotationSequence* played = model->GetSequence(static_cast<std::uint32_t>(index));
    const float rate = played ? played->GetFramesPerSecond() * std::fabs(speed) : 0.0f;
    auto* behavior = new CEntityBehaviorPlaySequenceOnce;
    behavior->ResetToDefaults();
    behavior->m_Sequence = model->GetSequenceName(static_cast<std::uint32_t>(index));
    behavior->m_DoneSequence = doneSequence;
    // 20 frames at 10 per second with speed -2 give a rate of 20 and so 1 second. A rate of 0
    // leaves no time, and the first Update with a step of 0 or more already shows the done
    // sequence.
    behavior->m_fSecondsLeft = rate > 0.0f ? static_cast<float>(played->GetFramesPerRotation()) / rate : 0.0f;
    return behavior;
}

bool CEntityBehaviorPlaySequenceOnce::Begin(CEntityAnimated* entity)
{
    entity->SetSequence(m_Sequence.GetCString());
    return true;
}

bool CEntityBehaviorPlaySequenceOnce::Update(float timeStep, CEntityAnimated* entity)
{
    m_fSecondsLeft -= timeStep;
    if (m_fSecondsLeft > 0.0f) return true;
    entity->SetSequence(m_DoneSequence.GetCString());
    return false;
}
