/*
 * Lets script actions branch, succeed or wait according to a formula computed for one character.
 * An Execute that has an expression turns the character name into a context through
 * ResolveContext, evaluates the expression against it, and then picks a branch, answers a truth
 * value or queues a delayed copy. The name is resolved again at each run and the context is not
 * kept, so the same action can read a different character each time. The property helpers keep
 * registration alike across the three actions.
 */
#include "rpg/script/expressions/ExpressionActions.h"

#include "rpg/content/profile/AICharacterProfile.h"
#include "rpg/core/properties/references/ObjectPointerProperty.h"
#include "rpg/script/ActionQueue.h"
#include "rpg/script/expressions/Expression.h"
#include "rpg/script/targets/TargetNameProperty.h"
#include "rpg/world/map/Map.h"
#include "rpg/world/parts/LayerPart.h"

namespace {

// Describes a single object-pointer field at the given offset. The caller still has to add the
// returned property to its class info; help text is optional and skipped when null.
CObjectPointerProperty* NewHeldProperty(const char* name, std::uint32_t fieldOffset, CClassInfo* requiredClass,
                                        const char* help = nullptr)
{
    auto* property = new CObjectPointerProperty(name, fieldOffset, sizeof(CObject*), 1, requiredClass, nullptr, nullptr);
    if (help) property->SetHelpText(help);
    return property;
}

// Registers "Character to get attributes from", the character whose statistics the expression reads.
void AddCharacterProperty(CClassInfo& info, std::uint32_t fieldOffset)
{
    auto* property = new CTargetNameProperty("Character to get attributes from", fieldOffset, sizeof(CStr), 1,
                                             "$Instigator", nullptr);
    property->SetHelpText("Many (but not all) expressions check attributes of characters, this parameter controls "
                          "which character's attributes will be used if the expression refers to character attributes");
    info.AddProperty(property);
}

// The statistics of the character that the text names among the subjects, or null.
CAICharacterProfile* ResolveContext(const CStr& characterName, CAction* action, CMap* map, CLayerPart* triggerPart,
                                    CAI* triggerAI, CLayerPart* instigator)
{
    // The trigger part and the instigator have the same type and stand side by side here, in
    // another order than in Execute. Swapping them would compile and read the statistics of the
    // wrong character.
    CLayerPart* part = CAction::FindSingleTarget(map, characterName, triggerPart, instigator, triggerAI, action, true,
                                                 CLayerPart::GetStaticClassInfo(), nullptr);
    return CAICharacterProfile::GetFromLayerPart(part);
}

}  // namespace

// ---- CIfExpressionAction ----------------------------------------------------------------------------

IMPLEMENT_CLASS_INFO(CIfExpressionAction, CAction, 1.0f)

void CIfExpressionAction::RegisterProperties(CClassInfo& info)
{
    using C = CIfExpressionAction;
    info.SetCategory("Action/Script/Condition");
    info.AddProperty(NewHeldProperty("If Expression", MemberOffset(&C::m_pIfExpression), CExpression::GetStaticClassInfo()));
    AddCharacterProperty(info, MemberOffset(&C::m_CharacterName));
    info.AddProperty(NewHeldProperty("Then", MemberOffset(&C::m_pThen), CAction::GetStaticClassInfo(),
                                     "Executed if expression is true (has a non-zero value)"));
    info.AddProperty(NewHeldProperty("Else", MemberOffset(&C::m_pElse), CAction::GetStaticClassInfo(),
                                     "Executed if expression is false (has a zero value)"));
}

// The held pointers are raw, so destroying the members frees nothing by itself. The call belongs
// in this destructor's body, where the fields still exist.
CIfExpressionAction::~CIfExpressionAction() { DestroyOwnFields(); }

bool CIfExpressionAction::Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator)
{
    // Starts as false so that a missing expression and a failed evaluation both reach the else
    // branch without a case of their own.
    bool truth = false;
    if (m_pIfExpression) {
        CAICharacterProfile* context =
            ResolveContext(m_CharacterName, this, map, triggerPart, triggerAI, instigator);
        float value = 0.0f;
        // The success test comes first, since a failed evaluation need not have written a value.
        // IsTrueValue then applies its tolerance: -1 is true, while 0.005 counts as false although
        // it is not zero.
        truth = m_pIfExpression->Evaluate(context, value) && IsTrueValue(value);
    }
    // The address of the field goes along with the call, so the callee can reach the slot itself;
    // the field is not read again afterwards.
    if (truth) return !m_pThen || m_pThen->ExecuteFromOwner(map, triggerPart, triggerAI, instigator, this, &m_pThen);
    if (m_pElse) m_pElse->ExecuteFromOwner(map, triggerPart, triggerAI, instigator, this, &m_pElse);
    return false;
}

// ---- CExpressionAction ------------------------------------------------------------------------------

IMPLEMENT_CLASS_INFO(CExpressionAction, CAction, 1.0f)

void CExpressionAction::RegisterProperties(CClassInfo& info)
{
    using C = CExpressionAction;
    info.SetCategory("Action/Script/Condition");
    info.AddProperty(NewHeldProperty("Expression", MemberOffset(&C::m_pExpression), CExpression::GetStaticClassInfo(),
                                     "This action will succeed if the expression is true (has a non-zero value) and "
                                     "the action will fail if the expression is false (has a zero value)"));
    AddCharacterProperty(info, MemberOffset(&C::m_CharacterName));
}

CExpressionAction::~CExpressionAction() { DestroyOwnFields(); }

bool CExpressionAction::Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator)
{
    // Leaves before the character is looked up, as there is nothing to evaluate.
    if (!m_pExpression) return false;
    CAICharacterProfile* context = ResolveContext(m_CharacterName, this, map, triggerPart, triggerAI, instigator);
    float value = 0.0f;
    return m_pExpression->Evaluate(context, value) && IsTrueValue(value);
}

// ---- CDelayWithExpressionAction ---------------------------------------------------------------------

IMPLEMENT_CLASS_INFO(CDelayWithExpressionAction, CAction, 1.0f)

void CDelayWithExpressionAction::RegisterProperties(CClassInfo& info)
{
    using C = CDelayWithExpressionAction;
    info.SetCategory("Action/Script");
    info.AddProperty(NewHeldProperty("Next Action", MemberOffset(&C::m_pNextAction), CAction::GetStaticClassInfo()));
    info.AddProperty(NewHeldProperty("Seconds To Delay", MemberOffset(&C::m_pSecondsToDelay),
                                     CExpression::GetStaticClassInfo()));
    AddCharacterProperty(info, MemberOffset(&C::m_CharacterName));
}

CDelayWithExpressionAction::~CDelayWithExpressionAction() { DestroyOwnFields(); }

bool CDelayWithExpressionAction::Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator)
{
    // Both parts are required. Testing them first means that an incomplete action evaluates
    // nothing, which matters for expressions that keep state or run an action.
    if (!m_pSecondsToDelay || !m_pNextAction) return false;
    CAICharacterProfile* context = ResolveContext(m_CharacterName, this, map, triggerPart, triggerAI, instigator);
    float seconds = 0.0f;
    // This evaluation comes before the map test, so an expression with side effects acts even when
    // nothing can be queued.
    if (!m_pSecondsToDelay->Evaluate(context, seconds)) return false;
    // Without a map there is no queue to hold the copy: nothing is queued.
    if (!map) return false;
    // The queue gets a clone because this action goes on owning its Next Action and can be
    // executed again. Running it twice queues two independent copies.
    auto* copy = static_cast<CAction*>(m_pNextAction->Clone(0, 0));
    // The instigator comes before the trigger part here, the reverse of Execute's parameters, and
    // both have the same type, so the compiler will not catch a swap. The seconds are passed on as
    // computed, fractions included.
    map->GetActionQueue().AddAction(seconds, instigator, triggerPart, triggerAI, nullptr, copy);
    return false;
}
