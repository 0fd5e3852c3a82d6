/*
 * Resolves script target names to parts and attaches or releases a companion manager on them. The
 * presence of a manager on the companion is the only record of companionship: setting refuses when
 * one is found, and releasing needs one. The manager does the actual changes and their undoing.
 */
#include "rpg/ai/movement/companions/CompanionActions.h"

#include "rpg/ai/movement/companions/CompanionManagerAI.h"
#include "rpg/script/targets/TargetNameProperty.h"
#include "rpg/world/parts/LayerPart.h"

namespace {

CCompanionManagerAI* FindManager(const CLayerPart& companion)
{
    // The lookup is by class, so the cast holds; null means the part is no companion.
    return static_cast<CCompanionManagerAI*>(companion.FindAI(CCompanionManagerAI::GetStaticClassInfo(), false));
}

}  // namespace

IMPLEMENT_CLASS_INFO(CSetCompanionAction, CAction, 1.0f)

void CSetCompanionAction::RegisterProperties(CClassInfo& info)
{
    using C = CSetCompanionAction;
    info.AddProperty(new CTargetNameProperty("Player", MemberOffset(&C::m_Player), sizeof(CStr), 1, "$Instigator",
                                             nullptr));
    info.AddProperty(new CTargetNameProperty("Companion", MemberOffset(&C::m_Companion), sizeof(CStr), 1, "$Trigger",
                                             nullptr));
}

bool CSetCompanionAction::Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator)
{
    CLayerPart* player =
        FindSingleTarget(map, m_Player, triggerPart, instigator, triggerAI, this, true, nullptr, nullptr);
    CLayerPart* companion =
        FindSingleTarget(map, m_Companion, triggerPart, instigator, triggerAI, this, true, nullptr, nullptr);
    // A second manager would save the already changed state as the original, so a companion must
    // be released before it can be set again.
    if (!player || !companion || FindManager(*companion)) return false;
    auto* manager = new CCompanionManagerAI;
    // The property defaults are applied before StartFollowing, which would otherwise lose the
    // leader and the saved state to the reset.
    manager->ResetToDefaults();
    // Following is set up before the manager joins the part, so it already knows its leader and
    // companion once it is in the list.
    manager->StartFollowing(*companion, *player);
    companion->AddAI(manager);
    return true;
}

IMPLEMENT_CLASS_INFO(CReleaseCompanionAction, CAction, 1.0f)

void CReleaseCompanionAction::RegisterProperties(CClassInfo& info)
{
    info.AddProperty(new CTargetNameProperty("Companion To Release", MemberOffset(&CReleaseCompanionAction::m_Companion),
                                             sizeof(CStr), 1, "$Trigger", nullptr));
}

bool CReleaseCompanionAction::Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator)
{
    CLayerPart* companion =
        FindSingleTarget(map, m_Companion, triggerPart, instigator, triggerAI, this, true, nullptr, nullptr);
    CCompanionManagerAI* manager = companion ? FindManager(*companion) : nullptr;
    if (!manager) return false;
    // Release only marks the manager for deletion, so it is not deleted here.
    manager->Release();
    return true;
}
