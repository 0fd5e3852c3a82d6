/*
 * The first two classes hold one child action and run it with other subjects than the ones they
 * received: each player's character in turn, or parts looked up by name. Both hand it over through
 * ExecuteFromOwner, together with themselves and the address of their m_pAction. The third class
 * has no child and works directly on the two parts it is given.
 */
#include "rpg/script/flow/SubjectActions.h"

#include "rpg/script/flow/FlowProperties.h"
#include "rpg/script/targets/TargetNameProperty.h"
#include "rpg/world/entities/animated/EntityMovable.h"
#include "rpg/world/holder/LayerHolder.h"

// ---- CForEachPlayerAction -----------------------------------------------------------------------

IMPLEMENT_CLASS_INFO(CForEachPlayerAction, CAction, 1.0f)

void CForEachPlayerAction::RegisterProperties(CClassInfo& info)
{
    info.SetCategory("Action/Script");
    AddHeldActionProperty(info, "Action", MemberOffset(&CForEachPlayerAction::m_pAction));
    info.GetLastProperty()->SetHelpText(
        "This action will be execute once for each play.  If there are 3 players in the game, this action will be "
        "executed 3 times.  Each time the action is executed as if it was instigated by the player.  In other words, "
        "the first time the action is executed, \"Player1\" is the $Instigator.  The second time \"Player2\" is the "
        "instigator.  The action should be something that checks and/or modifier $instigator.  This make cause it to "
        "check and/or modify each player one at a time.");
}

CForEachPlayerAction::~CForEachPlayerAction() { DestroyOwnFields(); }

bool CForEachPlayerAction::Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart*)
{
    if (!m_pAction) return false;
    bool result = false;
    // The player count is read again on each pass, so a child that changes it also changes how far
    // the loop goes.
    for (std::uint32_t i = 0; i < CLayerHolder::GetNumPlayers(); ++i) {
        CLayerPart* character = CLayerHolder::GetPlayerCharacter(i);
        // A slot without a character is skipped. One success is enough for a true answer but does
        // not end the loop: false, true, false runs three times and answers true.
        if (character && m_pAction->ExecuteFromOwner(map, triggerPart, triggerAI, character, this, &m_pAction))
            result = true;
    }
    return result;
}

// ---- CImpersonateAction -------------------------------------------------------------------------

IMPLEMENT_CLASS_INFO(CImpersonateAction, CAction, 1.0f)

void CImpersonateAction::RegisterProperties(CClassInfo& info)
{
    using C = CImpersonateAction;
    info.SetCategory("Action/Script");
    AddHeldActionProperty(info, "Action", MemberOffset(&C::m_pAction));
    info.AddProperty(new CTargetNameProperty("Trigger", MemberOffset(&C::m_TriggerName), sizeof(CStr), 1, "$Trigger",
                                             nullptr));
    info.AddProperty(new CTargetNameProperty("Instigator", MemberOffset(&C::m_InstigatorName), sizeof(CStr), 1,
                                             "$Instigator", nullptr));
}

CImpersonateAction::~CImpersonateAction() { DestroyOwnFields(); }

bool CImpersonateAction::Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator)
{
    // With nothing to run the answer is true, whereas CForEachPlayerAction answers false in that
    // case.
    if (!m_pAction) return true;
    // Both names are resolved against the subjects received, before either is replaced, so
    // "$Instigator" as trigger and "$Trigger" as instigator swap the two.
    CLayerPart* newTrigger =
        FindSingleTarget(map, m_TriggerName, triggerPart, instigator, triggerAI, this, true, nullptr, nullptr);
    CLayerPart* newInstigator =
        FindSingleTarget(map, m_InstigatorName, triggerPart, instigator, triggerAI, this, true, nullptr, nullptr);
    // A lookup that found nothing is passed on as null and the child still runs. The trigger AI
    // stays the one received, even when the trigger part changes.
    return m_pAction->ExecuteFromOwner(map, newTrigger, triggerAI, newInstigator, this, &m_pAction);
}

// ---- CRemoveVelocityAction ----------------------------------------------------------------------

IMPLEMENT_CLASS_INFO(CRemoveVelocityAction, CAction, 1.0f)

void CRemoveVelocityAction::RegisterProperties(CClassInfo&) {}

bool CRemoveVelocityAction::Execute(CMap*, CLayerPart* triggerPart, CAI*, CLayerPart* instigator)
{
    for (CLayerPart* part : {triggerPart, instigator}) {
        // Either subject may be null or not movable and is then skipped. The kind check has to
        // come before the static_cast, which checks nothing itself.
        if (!part || !part->IsKindOf(CEntityMovable::GetStaticClassInfo())) continue;
        auto* movable = static_cast<CEntityMovable*>(part);
        movable->SetAcceleration3({});
        movable->SetVelocity3({});
        movable->SetRenderingHeight(0);
    }
    // The answer is true even when neither part was movable.
    return true;
}
