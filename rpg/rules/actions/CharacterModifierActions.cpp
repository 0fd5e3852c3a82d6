/*
 * Applies a list of modifiers to a character and takes it away again, at once or after a time.
 * Both actions end in ApplyModifiers, the add action with factor 1 and the remove action with -1.
 * For a timed change, the add action first builds a remove action with the amounts fixed as
 * constants and hands it to a wait AI on the character, then applies its own modifiers. The
 * current plug-in user takes precedence over the named target when adding and is the fallback when
 * removing.
 */
#include "rpg/rules/actions/CharacterModifierActions.h"

#include "rpg/ai/base/control/WaitAI.h"
#include "rpg/ai/plugins/PlugInBehavior.h"
#include "rpg/content/profile/AICharacterProfile.h"
#include "rpg/core/properties/arrays/ArrayProperty.h"
#include "rpg/core/properties/references/ObjectPointerProperty.h"
#include "rpg/core/properties/values/BoolProperty.h"
#include "rpg/core/properties/values/StringProperty.h"
#include "rpg/rules/modifiers/CharacterModifier.h"
#include "rpg/script/expressions/Expression.h"
#include "rpg/script/targets/TargetNameProperty.h"
#include "rpg/world/parts/LayerPart.h"

namespace {

// Set when the remove action registers its properties; AddModifier grows the list through it, so
// registration must come first.
CArrayProperty* g_pRemovalModifiers = nullptr;  // the remove action's "Modifiers"

// Both actions hold their modifiers as a bare pointer, count and capacity; this describes the
// three as one array property, with offsets taken from the class being registered.
CArrayProperty* ModifierArray(std::uint32_t countOffset, std::uint32_t allocOffset, std::uint32_t pointerOffset)
{
    return new CArrayProperty("Modifiers", countOffset, 16, allocOffset, pointerOffset, pointerOffset, true,
                              new CObjectPointerProperty("Modifier", 0, sizeof(CObject*), 0,
                                                         CCharacterModifier::GetStaticClassInfo(), nullptr, nullptr),
                              0, nullptr);
}

const char kContextHelp[] = "If the duraction uses an expression which references a character's attributes, this "
                            "property will specify which character's attributes to check";

// A part without a profile falls back on the current plug-in user; the result is null when there
// is neither.
CAICharacterProfile* ProfileOf(CLayerPart* part)
{
    CAICharacterProfile* profile = CAICharacterProfile::GetFromLayerPart(part);
    return profile ? profile : GetCurrentPlugInUser();
}

}  // namespace

IMPLEMENT_CLASS_INFO(CAddCharacterModifierToCharacterAction, CAction, 1.0f)

void CAddCharacterModifierToCharacterAction::RegisterProperties(CClassInfo& info)
{
    using C = CAddCharacterModifierToCharacterAction;
    info.SetCategory("Action/RPG Stats");
    info.AddAlias("CAddCharacterAttributeModifierToCharacterAction");
    info.AddProperty(new CStringProperty("Modifier Description", MemberOffset(&C::m_Description), sizeof(CStr), 1, "",
                                         nullptr));
    auto* permanent = new CBoolProperty("Modification is permanent", MemberOffset(&C::m_bPermanent), 1, 1, false, nullptr);
    permanent->SetHelpText("Checing this box makes the \"base\" value change rather than the modified value.  It is still "
                           "posiable to be removed this modification later even if it is defined as a \"permanent\" "
                           "change.");
    info.AddProperty(permanent);
    info.AddProperty(new CTargetNameProperty("Character to modify", MemberOffset(&C::m_Character), sizeof(CStr), 1,
                                             "$Instigator", nullptr));
    info.AddProperty(ModifierArray(MemberOffset(&C::m_nModifiers), MemberOffset(&C::m_nModifiersAlloc),
                                      MemberOffset(&C::m_ppModifiers)));
    auto* duration = NewOperandProperty("OPTIONAL Duration", MemberOffset(&C::m_pDuration));
    duration->SetHelpText("If a duration is specified, the modification will automaticaly be removed when the duration "
                          "is over.  Should only be used with non-permanent modifiers");
    info.AddProperty(duration);
    auto* context = new CTargetNameProperty("Expression Context", MemberOffset(&C::m_ExpressionContext), sizeof(CStr), 1,
                                            "$Instigator", nullptr);
    context->SetHelpText(kContextHelp);
    info.AddProperty(context);
}

bool CAddCharacterModifierToCharacterAction::Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI,
                                                     CLayerPart* instigator)
{
    // While a plug-in runs, its user is the one target and "Character to modify" is not looked at.
    if (CAICharacterProfile* user = GetCurrentPlugInUser())
        return ExecuteOnTarget(triggerPart, triggerAI, instigator, user->GetActor());
    return ExecuteOnTargets(map, m_Character, triggerPart, triggerAI, instigator, 0.0f, nullptr);
}

// A target without a profile is no failure: nothing is changed and the answer is still true. The
// steps must keep their order, with the context found first, the removal built next and the
// modifiers applied last.
bool CAddCharacterModifierToCharacterAction::ExecuteOnTarget(CLayerPart* triggerPart, CAI* triggerAI,
                                                             CLayerPart* instigator, CLayerPart* target)
{
    CAICharacterProfile* user = GetCurrentPlugInUser();
    CAICharacterProfile* profile = user ? user : CAICharacterProfile::GetFromLayerPart(target);
    if (!profile) return true;
    // No map is passed in, so it comes from the trigger part; without one the search runs with a
    // null map.
    CLayerPart* contextPart = FindSingleTarget(triggerPart ? triggerPart->GetMap() : nullptr, m_ExpressionContext,
                                               triggerPart, instigator, triggerAI, this, false, nullptr, nullptr);
    CAICharacterProfile* context = ProfileOf(contextPart);

    // The wait AI needs a part to live on: the profile's actor, or the target when the profile has
    // none. If both are null, the change is applied with no timed removal.
    CLayerPart* character = profile->GetActor() ? profile->GetActor() : target;
    if (m_pDuration && character) {
        // Prepared before anything changes, so that it takes away exactly what is added now.
        auto* removal = new CRemoveCharacterModifierFromCharacterAction;
        removal->ResetToDefaults();
        // The removal runs from the wait AI attached to this character, so "$trigger" names the
        // character itself and not whatever set off the add action.
        removal->Prepare(m_Description, "$trigger", m_bPermanent != 0);
        for (std::uint32_t i = 0; i < m_nModifiers; ++i) {
            const auto* modifier = static_cast<CCharacterModifier*>(m_ppModifiers[i]);
            if (!modifier) continue;
            auto* copy = static_cast<CCharacterModifier*>(modifier->Clone(0, 0));
            if (!copy) continue;
            // The amount is worked out now and frozen. If an expression gives 2 * level and the
            // level is 5, the copy holds 10 and takes 10 away later, even if the level has risen
            // to 6 by then.
            copy->SetAmount(new CConstant(copy->ComputeAmount(context, *profile)), false);
            removal->AddModifier(copy);
        }
        // Evaluated before the modifiers are applied, so a duration that reads an attribute sees
        // its value from before the change.
        const float seconds = CExpression::EvaluateOrZero(m_pDuration, context);
        character->AddAI(new CWaitAI(seconds, removal, true, false));  // the character's from now on
    }
    ApplyModifiers(m_ppModifiers, m_nModifiers, context, *profile, 1.0f, m_Description.GetCString(), m_bPermanent != 0);
    return true;
}

IMPLEMENT_CLASS_INFO(CRemoveCharacterModifierFromCharacterAction, CAction, 1.0f)

void CRemoveCharacterModifierFromCharacterAction::RegisterProperties(CClassInfo& info)
{
    using C = CRemoveCharacterModifierFromCharacterAction;
    info.SetCategory("Action/RPG Stats");
    info.AddProperty(new CStringProperty("Modifier Description", MemberOffset(&C::m_Description), sizeof(CStr), 1, "",
                                         nullptr));
    info.AddProperty(new CTargetNameProperty("Character to modify", MemberOffset(&C::m_Character), sizeof(CStr), 1,
                                             "$Instigator", nullptr));
    g_pRemovalModifiers = ModifierArray(MemberOffset(&C::m_nModifiers), MemberOffset(&C::m_nModifiersAlloc),
                                           MemberOffset(&C::m_ppModifiers));
    info.AddProperty(g_pRemovalModifiers);
    info.AddProperty(new CBoolProperty("Debug/Modification was permanent", MemberOffset(&C::m_bWasPermanent), 1, 1, false,
                                       nullptr));
}

// The description and the permanence must match those used when adding, since ApplyModifiers gets
// them again to take the change away.
void CRemoveCharacterModifierFromCharacterAction::Prepare(const CStr& description, const char* character,
                                                          bool permanent)
{
    m_Description = description;
    m_Character = character;
    m_bWasPermanent = permanent ? 1 : 0;
}

// AppendElement makes room for one more entry in this action's list and yields its address, into
// which the pointer is written.
void CRemoveCharacterModifierFromCharacterAction::AddModifier(CCharacterModifier* modifier)
{
    *static_cast<CObject**>(g_pRemovalModifiers->AppendElement(this)) = modifier;
}

bool CRemoveCharacterModifierFromCharacterAction::Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI,
                                                          CLayerPart* instigator)
{
    CLayerPart* part = FindSingleTarget(map, m_Character, triggerPart, instigator, triggerAI, this, true, nullptr, nullptr);
    // The character serves as its own context, which makes no difference to the constants of a
    // timed removal but can to expressions written in the action itself. Factor -1 turns an amount
    // of 10 into -10.
    if (CAICharacterProfile* profile = ProfileOf(part))
        ApplyModifiers(m_ppModifiers, m_nModifiers, profile, *profile, -1.0f, m_Description.GetCString(),
                       m_bWasPermanent != 0);
    return true;
}
