/*
 * Supplies the neutral answers that a plug-in inherits for the events it does not override, so a
 * derived class writes just the hooks it needs. Beside them stand two helpers for derived classes:
 * one runs an action with the plug-in as its owner, the other lets the plug-ins of a launched item
 * add up the damage of a shot. The character currently using a plug-in is kept apart from the
 * objects, in one pointer shared by the whole program.
 */
#include "rpg/ai/plugins/PlugInBehavior.h"

#include "rpg/ai/base/AIBase.h"
#include "rpg/ai/plugins/ContainerForPlugInBehaviors.h"
#include "rpg/script/Action.h"

IMPLEMENT_ABSTRACT_CLASS_INFO(CPlugInBehavior, CObject, 1.0f)

void CPlugInBehavior::RegisterProperties(CClassInfo& info) { info.SetCategory("PlugInBehavior"); }

namespace {

// Borrowed, and not cleared by anything in this file: whoever sets it must set it back before the
// profile goes away, or readers get a dangling pointer.
CAICharacterProfile* g_pCurrentUser = nullptr;

}  // namespace

CAICharacterProfile* GetCurrentPlugInUser() { return g_pCurrentUser; }
void                 SetCurrentPlugInUser(CAICharacterProfile* profile) { g_pCurrentUser = profile; }

void         CPlugInBehavior::DrawDebug(CLayerPart*, CFrameInterface*) {}
void         CPlugInBehavior::AccumulateDamage(CPlugInUseContext&) {}
void         CPlugInBehavior::Use(CPlugInUseContext&) {}
bool         CPlugInBehavior::CanUseNow(CPlugInUseContext&) { return true; }
void         CPlugInBehavior::MergeInstances(std::int32_t, std::int32_t, std::int32_t) {}
void         CPlugInBehavior::OnSelected(PlugInSelectionRecord&) {}
void         CPlugInBehavior::OnDeselected(PlugInSelectionRecord&) {}
std::int32_t CPlugInBehavior::GetItemCount() { return 0; }
void         CPlugInBehavior::AddInstances(std::int32_t) {}
void         CPlugInBehavior::ConsumeInstances(SPlugInConsume&) {}
bool         CPlugInBehavior::IsSpell(std::int32_t) { return false; }
std::int32_t CPlugInBehavior::GetWeaponValue() { return 0; }
void         CPlugInBehavior::GetAttackParameters(PlugInAttackParameters&) {}
void         CPlugInBehavior::Strike(CPlugInUseContext&) {}
void         CPlugInBehavior::Launch(CLaunchRequest&) {}
bool         CPlugInBehavior::WouldLaunch(const CLaunchRequest&) { return true; }
void         CPlugInBehavior::CreateProjectile(CLaunchRequest&) {}
void         CPlugInBehavior::DescribeDamageRange(PlugInDamageRangeRecord&) {}
void         CPlugInBehavior::PlaySequence(SPlugInSequence&) {}
bool         CPlugInBehavior::HandleMessage(CMessage*) { return false; }
bool         CPlugInBehavior::MatchesInteractionFilter(SPlugInFilter&) { return false; }
void         CPlugInBehavior::Equip(SPlugInEquip&) {}
void         CPlugInBehavior::Unequip(SPlugInEquip&) {}
void         CPlugInBehavior::QueryEquipNeeds(SPlugInEquipNeeds&) {}

bool CPlugInBehavior::RunAction(CAction*& field, CLayer* map, CLayerPart* triggerPart, CAIBase* triggerAI,
                                CLayerPart* instigator)
{
    if (!field) return false;
    // The field comes in by reference so that &field is the address of the plug-in's own member,
    // not of a local copy. The result is the action's own, so false can also come from an action
    // that was run.
    return field->ExecuteFromOwner(map, triggerPart, triggerAI ? AsTriggerAI(triggerAI) : nullptr, instigator, this,
                                   &field);
}

void CPlugInBehavior::ComputeLaunchDamage(const CLaunchRequest& launch, CCanOfWhoopAss& bundle)
{
    // Without an item there is nobody to ask, and the bundle stays as the caller prepared it.
    // Callers reset it first, since the plug-ins add to what it holds.
    if (!launch.item) return;
    CPlugInUseContext context;
    context.user = launch.user, context.profile = launch.profile, context.target = launch.target;
    context.bundle = &bundle;
    launch.item->AccumulateDamage(context);
}
