/*
 * Prints a localized line in the combat part of the event log when a script runs the action.
 * Execute settles who is addressed: with no character named it calls ExecuteOnTarget once with a
 * null target, otherwise it hands the name to the inherited ExecuteOnTargets. ExecuteOnTarget then
 * picks the event type and passes the text to the CGameEventLog facade, which does the logging and
 * sending.
 */
#include "rpg/content/log/PrintCombatTextAction.h"

#include "rpg/content/log/GameEventLog.h"
#include "rpg/core/properties/values/BoolProperty.h"
#include "rpg/core/properties/values/StringProperty.h"
#include "rpg/script/targets/TargetNameProperty.h"

IMPLEMENT_CLASS_INFO(CPrintCombatTextAction, CAction, 1.0f)

void CPrintCombatTextAction::RegisterProperties(CClassInfo& info)
{
    using C = CPrintCombatTextAction;
    info.SetCategory("Action/Text");
    auto* text = CStringProperty::CStringPropertyLocalized("Text to print", MemberOffset(&C::m_Text),
                                                           sizeof(CLocalizedText), 1, "", nullptr);
    text->SetHelpText("This is the text that will be localized and then displayed in the combat log window");
    info.AddProperty(text);
    // The default is "$Instigator", not blank, so an action left as created does not address every
    // player; the name has to be cleared for that.
    auto* character = new CTargetNameProperty("Character to show text to", MemberOffset(&C::m_Character), sizeof(CStr),
                                              0, "$Instigator", nullptr);
    character->SetHelpText("This specifies which player character will see the text. Leave this blank (don't specify "
                           "any specific character) to have the text shown to all players");
    info.AddProperty(character);
    auto* emphasize = new CBoolProperty("Emphasize", MemberOffset(&C::m_bEmphasize), 1, 0, false, nullptr);
    emphasize->SetHelpText("Make this event stand out by making it bold or red or underlined or something");
    info.AddProperty(emphasize);
    auto* duplicates = new CBoolProperty("Suppress Duplicates", MemberOffset(&C::m_bSuppressDuplicates), 1, 0, false,
                                         nullptr);
    duplicates->SetHelpText("Do not print this message if the last message printed was the same as this one");
    info.AddProperty(duplicates);
}

bool CPrintCombatTextAction::Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator)
{
    // A null target is how AddEvent is told "every player", so this path makes one call and needs
    // no lookup by name.
    if (m_Character.IsEmpty()) return ExecuteOnTarget(triggerPart, triggerAI, instigator, nullptr);
    return ExecuteOnTargets(map, m_Character, triggerPart, triggerAI, instigator, 0.0f, nullptr);
}

bool CPrintCombatTextAction::ExecuteOnTarget(CLayerPart*, CAI*, CLayerPart*, CLayerPart* target)
{
    // Both types end in the combat list. The source only chooses among dialogue lists, so -1 has
    // no effect here.
    CGameEventLog::GetInstance().AddEvent(m_bEmphasize ? kEventTypeEmphasized : kEventTypeEvent,
                                          m_Text.GetText().GetCString(), target, -1);
    return false;
}
