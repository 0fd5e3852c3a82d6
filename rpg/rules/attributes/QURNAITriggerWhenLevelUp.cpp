/*
 * Polls the level in the attached part's profile on each update and runs the action when it
 * differs from the level stored earlier. Without an action or a profile the update returns before
 * touching the stored level, so a later comparison resumes from the last recorded value.
 */
#include "rpg/rules/attributes/QURNAITriggerWhenLevelUp.h"

#include "rpg/ai/base/control/ScriptAISupport.h"
#include "rpg/content/profile/AICharacterProfile.h"
#include "rpg/core/properties/references/ObjectPointerProperty.h"
#include "rpg/core/properties/values/BoolProperty.h"
#include "rpg/core/properties/values/IntProperty.h"
#include "rpg/script/Action.h"
#include "rpg/world/parts/LayerPart.h"

IMPLEMENT_CLASS_INFO(CQURNAITriggerWhenLevelUp, CFlyweightLayerPartAI, 1.0f)

void CQURNAITriggerWhenLevelUp::RegisterProperties(CClassInfo& info)
{
    using C = CQURNAITriggerWhenLevelUp;
    info.SetCategory("AI/Trigger");
    CObjectPointerProperty* action = NewActionProperty("Action", MemberOffset(&C::m_pAction));
    action->SetHelpText("Action is triggered when the layer part the AI is attached to levels up.\n"
                        "$trigger and $instigator are both the layer part that leveled up.");
    info.AddProperty(action);
    info.AddProperty(new CIntProperty("Debug/Last Level", MemberOffset(&C::m_nLastLevel), 4, 1, 0, nullptr, 0, 0));
    info.AddProperty(new CBoolProperty("Debug/Last Level Initialized", MemberOffset(&C::m_bLastLevelInitialized), 1, 1,
                                       false, nullptr));
}

void CQURNAITriggerWhenLevelUp::Update(CLayerPart* part, float)
{
    if (!m_pAction) return;
    const CAICharacterProfile* profile = CAICharacterProfile::GetFromLayerPart(part);
    if (!profile) return;
    const std::int32_t level = profile->GetCharacterLevel();
    // The flag keeps the default level 0 from counting as a change on the first recorded update.
    // After that, going from 3 to 5 differs once, and the next update compares 5 with 5. Since
    // `level` was read before the action runs, a level change made by the action itself is noticed
    // on the next update.
    if (m_bLastLevelInitialized && level != m_nLastLevel) m_pAction->Execute(part->GetMap(), part, nullptr, part);
    m_nLastLevel = level;
    m_bLastLevelInitialized = 1;
}
