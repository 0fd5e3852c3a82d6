/*
 * Resolves a target name to a single part and passes the action's text on to the floating text
 * code, which decides between a local stack and a remote call.
 */
#include "rpg/ai/rendering/text/PrintFloatingTextAction.h"

#include "rpg/ai/rendering/text/AIFloatingText.h"
#include "rpg/core/properties/values/StringProperty.h"
#include "rpg/script/targets/TargetNameProperty.h"

IMPLEMENT_CLASS_INFO(CPrintFloatingTextAction, CAction, 1.0f)

void CPrintFloatingTextAction::RegisterProperties(CClassInfo& info)
{
    using C = CPrintFloatingTextAction;
    info.SetCategory("Action/Text");
    info.AddProperty(new CTargetNameProperty("Layer Part To Print Over", MemberOffset(&C::m_Target), sizeof(CStr), 1,
                                             "$Trigger", nullptr));
    // The field is a CLocalizedText and not a CStr, so it needs the localized kind of string
    // property and that type's size.
    info.AddProperty(CStringProperty::CStringPropertyLocalized("Text To Print", MemberOffset(&C::m_Text),
                                                               sizeof(CLocalizedText), 1, "", nullptr));
}

bool CPrintFloatingTextAction::Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator)
{
    if (CLayerPart* target =
            FindSingleTarget(map, m_Target, triggerPart, instigator, triggerAI, this, true, nullptr, nullptr))
        CAIFloatingText::AddLine(target, m_Text.GetText());
    // A missing target is not reported to the caller as a failure.
    return true;
}
