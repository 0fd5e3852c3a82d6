/*
 * Registers the two script actions that show and take away a status icon, and runs them on a
 * character. Execute hands m_Target to ExecuteOnTargets, and the work on one character is done in
 * ExecuteOnTarget, which fetches that character's list of items and changes it. Showing first
 * works out a time in seconds and a text, while removing needs only the icon's index in the frame
 * list. Neither action changes its own fields when it runs, so the same action can run again and
 * again.
 */
#include "rpg/screens/hud/status/AffectingPlayerIconActions.h"

#include "rpg/ai/plugins/CharacterContext.h"
#include "rpg/core/properties/references/ListItemRefProperty.h"
#include "rpg/core/properties/references/ObjectPointerProperty.h"
#include "rpg/core/properties/values/StringProperty.h"
#include "rpg/graphics2d/lists/FrameList.h"
#include "rpg/screens/hud/status/AffectingPlayerArray.h"
#include "rpg/screens/hud/status/AffectingPlayerItem.h"
#include "rpg/script/expressions/Expression.h"
#include "rpg/script/targets/TargetNameProperty.h"
#include "rpg/world/parts/LayerPart.h"

#include <cmath>

namespace {

CTargetNameProperty* Target(const char* name, std::uint32_t offset, const char* help)
{
    auto* target = new CTargetNameProperty(name, offset, sizeof(CStr), 1, "", nullptr);
    target->SetHelpText(help);
    return target;
}

// The property takes the address of the shared frame list, the same list the strip window looks
// pictures up in, so the stored number has meaning only as an index into that list.
CVirtualArrayItemProperty* Icon(std::uint32_t offset)
{
    return new CVirtualArrayItemProperty("Icon", offset, 4, 1, &GetFrameList(), nullptr, nullptr);
}

}  // namespace

IMPLEMENT_CLASS_INFO(CDisplayAffectingPlayerIconAction, CAction, 1.0f)

void CDisplayAffectingPlayerIconAction::RegisterProperties(CClassInfo& info)
{
    using C = CDisplayAffectingPlayerIconAction;
    info.SetCategory("Action/Text");
    // The property names are the keys of the action's text form, as in "Icon=Bless", so changing
    // one cuts existing text off from its field.
    info.AddProperty(Target("Character Being Affected", MemberOffset(&C::m_Target), "The player who will see the icon"));
    auto* description = CStringProperty::CStringPropertyLocalized("Affect Description", MemberOffset(&C::m_Description),
                                                                  sizeof(CLocalizedText), 1, "", nullptr);
    description->SetHelpText("Tool tip to display next to the icon when hovered over. ");
    info.AddProperty(description);
    info.AddProperty(Icon(MemberOffset(&C::m_nIcon)));
    auto* duration = new CObjectPointerProperty("Duration", MemberOffset(&C::m_pDuration), sizeof(CObject*), 1,
                                                CExpression::GetStaticClassInfo(), nullptr, nullptr);
    duration->SetHelpText("How long the icon should be displayed (how long the player will be affected. Leave empty "
                          "(null/no value) for affects that do not timeout on their own");
    info.AddProperty(duration);
    info.AddProperty(Target("Expression Context", MemberOffset(&C::m_ExpressionContext),
                            "If the duration is a variable, this is the name of the character why the variable will "
                            "be calculated for.  This should usually be the CREATING crating the affect rather than "
                            "the character being affected."));
}

bool CDisplayAffectingPlayerIconAction::Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI,
                                                CLayerPart* instigator)
{
    ExecuteOnTargets(map, m_Target, triggerPart, triggerAI, instigator, 0.0f, nullptr);
    return false;
}

bool CDisplayAffectingPlayerIconAction::ExecuteOnTarget(CLayerPart* triggerPart, CAI* triggerAI,
                                                        CLayerPart* instigator, CLayerPart* target)
{
    CAffectingPlayerArray* items = GetAffectingPlayerArray(target);
    // A null target or a character without a profile has no list. Leaving here also keeps
    // target->GetMap() below from running on null.
    if (!items) return false;
    float seconds = CAffectingPlayerItem::kNeverRunsOut;
    if (m_pDuration) {
        // triggerPart is null when the action is run directly on a target, and the target's map
        // then serves for finding the context.
        CLayer* map = triggerPart ? triggerPart->GetMap() : target->GetMap();
        CAICharacterProfile* context =
            ResolveCharacterContext(map, m_ExpressionContext, triggerPart, instigator, triggerAI, this);
        float value = 0.0f;
        // A failed evaluation or a NaN leaves the icon without a time limit. NaN is caught here
        // because every ordered comparison with it is false: Refresh would ignore it, and a new
        // item would keep 0 seconds and run out at its next count-down. A plain 0 does pass and
        // gives just such a short-lived item.
        if (m_pDuration->Evaluate(context, value) && !std::isnan(value)) seconds = value;
    }
    items->AddOrRefresh(m_nIcon, seconds, m_Description.GetText());
    return false;
}

IMPLEMENT_CLASS_INFO(CRemoveAffectingPlayerIconAction, CAction, 1.0f)

void CRemoveAffectingPlayerIconAction::RegisterProperties(CClassInfo& info)
{
    using C = CRemoveAffectingPlayerIconAction;
    info.SetCategory("Action/Text");
    info.AddProperty(
        Target("Character Being Affected", MemberOffset(&C::m_Target), "The player who will no longer see the icon"));
    info.AddProperty(Icon(MemberOffset(&C::m_nIcon)));
}

bool CRemoveAffectingPlayerIconAction::Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI,
                                               CLayerPart* instigator)
{
    ExecuteOnTargets(map, m_Target, triggerPart, triggerAI, instigator, 0.0f, nullptr);
    return false;
}

bool CRemoveAffectingPlayerIconAction::ExecuteOnTarget(CLayerPart*, CAI*, CLayerPart*, CLayerPart* target)
{
    // The icon alone decides what goes, whatever its text or time. Without a list or a matching
    // item nothing changes.
    if (CAffectingPlayerArray* items = GetAffectingPlayerArray(target)) items->Remove(m_nIcon);
    return false;
}
