/*
 * Advances the entity's idle animation by hand on each update and counts down to the next fidget.
 * When the time runs out, Update sets the fidgeting flag, GetSequenceToPlay picks a sequence and
 * remembers it, and once its last frame is passed ScheduleNextFidget clears both and draws a new
 * waiting time. The flag and the remembered name belong together: the name counts only while the
 * flag is set, and must be emptied before a new fidget so that a fresh choice is made. The base
 * class decides how long the whole behaviour lasts.
 */
#include "rpg/world/behaviors/EntityBehaviorIdle.h"

#include "rpg/core/maths/R250Random.h"
#include "rpg/core/properties/references/ObjectPointerProperty.h"
#include "rpg/core/properties/values/BoolProperty.h"
#include "rpg/core/properties/values/FloatProperty.h"
#include "rpg/models/Model.h"
#include "rpg/models/sequences/RotationSequence.h"
#include "rpg/world/behaviors/SequencePlayback.h"
#include "rpg/world/entities/animated/EntityAnimated.h"
#include "rpg/world/entities/animated/FidgetSettings.h"
#include "rpg/world/entities/characters/EntityWalking.h"

#include <cmath>

IMPLEMENT_CLASS_INFO(CEntityBehaviorIdle, CEntityBehaviorWait, 2.0f)

namespace {

constexpr const char* kIdle = "Idle";

bool HasFidgetSettings(const CEntityAnimated& entity)
{
    const CModel* model = entity.GetModel();
    return model && model->GetFidgetSettings();
}

// Plays the sequence when the model has it; a missing name leaves the entity as it was.
void ApplySequence(CEntityAnimated& entity, const char* name)
{
    const CModel* model = entity.GetModel();
    // The lookup comes before any change, so a failed one leaves the flags, sequence and play
    // ratio alone.
    if (!model || model->FindSequenceIndex(name) < 0) return;
    entity.RemoveFlags(LayerPartFlags::kStationary);
    entity.SetSequence(name);
    entity.SetPlayRatio(1.0f);
}

}  // namespace

void CEntityBehaviorIdle::RegisterProperties(CClassInfo& info)
{
    using C = CEntityBehaviorIdle;
    info.AddProperty(new CBoolProperty("Debug/Fidgeting", MemberOffset(&C::m_bFidgeting), 1, 3, false, nullptr));
    info.AddProperty(new CFloatProperty("Debug/Time Until Next Fidget", "seconds", MemberOffset(&C::m_fTimeUntilNextFidget),
                                        4, 3, 0.0f, nullptr, 0.0f, 0.0f));
    info.AddProperty(new CObjectPointerProperty("Override Fidget Options", MemberOffset(&C::m_pOverrideFidgetOptions),
                                                sizeof(CFidgetSettings*), 1, CFidgetSettings::GetStaticClassInfo(),
                                                nullptr, nullptr));
    info.AddProperty(new CObjectPointerProperty("Current Fidget Data", MemberOffset(&C::m_pCurrentFidgetData),
                                                sizeof(CFidgetData*), 3, CFidgetData::GetStaticClassInfo(), nullptr,
                                                nullptr));
    // Older files carry a playback ratio the behaviour no longer keeps.
    info.AddIgnoredPropertyName("FPS Play Ratio");
}

void CEntityBehaviorIdle::ResetToDefaults()
{
    CEntityBehaviorWait::ResetToDefaults();
    // The chosen name is not a registered property, so it is cleared by hand here and in OnLoaded;
    // an empty name makes GetSequenceToPlay choose again.
    m_ChosenFidget = "";
}

void CEntityBehaviorIdle::OnLoaded(CLoadContext* context)
{
    CEntityBehaviorWait::OnLoaded(context);
    m_ChosenFidget = "";
}

void CEntityBehaviorIdle::SetOverrideFidgetOptions(CFidgetSettings* settings)
{
    // Handing back the override already held must not delete it.
    if (settings == m_pOverrideFidgetOptions) return;
    delete m_pOverrideFidgetOptions;
    m_pOverrideFidgetOptions = settings;
}

const CFidgetSettings* CEntityBehaviorIdle::SettingsInUse(const CEntityAnimated& entity) const
{
    const CModel* model = entity.GetModel();
    // An override alone does not make an entity fidget: the model must have settings of its own
    // before the override can take their place.
    if (!model || !model->GetFidgetSettings()) return nullptr;
    return m_pOverrideFidgetOptions ? m_pOverrideFidgetOptions : model->GetFidgetSettings();
}

CStr CEntityBehaviorIdle::GetSequenceToPlay(const CEntityAnimated& entity)
{
    const CFidgetSettings* settings = SettingsInUse(entity);
    if (!settings || !m_bFidgeting) return CStr(kIdle);
    if (!m_pCurrentFidgetData) {
        m_pCurrentFidgetData = new CFidgetData;
        m_pCurrentFidgetData->ResetToDefaults();
    }
    // The choice is kept for the whole fidget. Update asks again on each call for walking
    // entities, and without the stored name they could switch to another fidget halfway through.
    if (m_ChosenFidget.IsEmpty()) m_ChosenFidget = m_pCurrentFidgetData->ChooseFidgetSequence(*settings, entity, kIdle);
    return m_ChosenFidget;
}

void CEntityBehaviorIdle::ScheduleNextFidget(const CEntityAnimated& entity)
{
    m_bFidgeting   = false;
    m_ChosenFidget = "";
    const CFidgetSettings* settings = SettingsInUse(entity);
    if (!settings) {
        // Zero does not start a fidget here, because Update also requires the model to have fidget
        // settings.
        m_fTimeUntilNextFidget = 0.0f;
        return;
    }
    const float average    = settings->GetAvgTimeBetweenFidgets();
    // With an average of 8 seconds the fixed part is 6 and the random part runs from 0 to 2, so
    // the wait is between 6 and 8 seconds.
    m_fTimeUntilNextFidget = 0.75f * average + g_FirstRandom.RandomFloat(0.0f, 0.25f * average);
}

bool CEntityBehaviorIdle::Begin(CEntityAnimated* entity)
{
    MarkStacked();
    if (!entity) return false;
    // The name is fetched before ScheduleNextFidget, which clears the fidgeting flag and the
    // chosen name it depends on.
    const CStr    name  = GetSequenceToPlay(*entity);
    const CModel* model = entity->GetModel();
    const bool    known = model && model->FindSequenceIndex(name.GetCString()) >= 0;
    if (known) ApplySequence(*entity, name.GetCString());
    ScheduleNextFidget(*entity);
    return known;
}

bool CEntityBehaviorIdle::Update(float timeStep, CEntityAnimated* entity)
{
    m_fTimeUntilNextFidget -= timeStep;
    if (!entity) return CEntityBehaviorWait::Update(timeStep, entity);
    // Walking entities get their idle or fidget sequence applied again on each update, which also
    // puts the play ratio back to 1; other entities keep the sequence set at Begin or at a
    // fidget's start or end.
    if (entity->IsKindOf(CEntityWalking::GetStaticClassInfo()))
        ApplySequence(*entity, GetSequenceToPlay(*entity).GetCString());
    if (HasFidgetSettings(*entity) && !m_bFidgeting && m_fTimeUntilNextFidget <= 0.0f) {
        // The flag has to be set before GetSequenceToPlay is called, which otherwise answers
        // "Idle"; emptying the name forces a new choice.
        m_bFidgeting   = true;
        m_ChosenFidget = "";
        ApplySequence(*entity, GetSequenceToPlay(*entity).GetCString());
        entity->SetCurFrame(0.0f);
    }
    CRotationSequence* sequence = PrepareCurrentSequence(*entity);
    // Without a usable sequence the behaviour ends here, before the base class gets to count its
    // time.
    if (!sequence) return false;
    float rate = entity->GetPlayRatio();
    if (entity->IsPlayingBackwards()) rate = -rate;
    const float previous = entity->GetCurFrame();
    // The ratio's sign is dropped, so the frame moves forward: at 10 frames per second, ratio 1
    // and a step of 0.1 seconds it goes from 3 to 4.
    const float next     = previous + sequence->GetFramesPerSecond() * std::fabs(rate) * timeStep;
    const auto  count    = static_cast<float>(sequence->GetFramesPerRotation());
    if (m_bFidgeting && next >= count) {
        // Triggers run only up to the fidget's end, and before the switch to "Idle". In a fidget
        // of 8 frames, a step from 7.5 to 8.5 fires those from 7.5 to 8, and "Idle" then starts at
        // 0 without the extra half frame.
        sequence->FireTriggersForward(previous, count, entity);
        ScheduleNextFidget(*entity);
        ApplySequence(*entity, kIdle);
        entity->SetCurFrame(0.0f);
    } else {
        entity->SetCurFrame(next);
        sequence->FireTriggersForward(previous, next, entity);
    }
    return CEntityBehaviorWait::Update(timeStep, entity);
}
