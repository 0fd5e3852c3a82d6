/*
 * Small script actions that change or test one trait of the parts a name stands for: flags, model,
 * name or category. Execute resolves the target name and ExecuteOnTarget does the work on one
 * part; actions that need a delay, a class filter or a single target write Execute out themselves.
 * The flag actions share three helpers whose results differ: AddMissing and RemovePresent answer
 * whether something changed, while SetOrClear answers whether there was a part. The two check
 * actions for model and category change nothing and serve as conditions through their return
 * value.
 */
#include "rpg/script/parts/StateActions.h"

#include "rpg/ai/base/categories/CategoryDefinition.h"
#include "rpg/core/properties/arrays/ArrayProperty.h"
#include "rpg/core/properties/references/ListItemRefProperty.h"
#include "rpg/core/properties/references/ObjectPointerProperty.h"
#include "rpg/core/properties/values/BoolProperty.h"
#include "rpg/core/properties/values/FlagsProperty.h"
#include "rpg/core/properties/values/FloatProperty.h"
#include "rpg/models/Model.h"
#include "rpg/models/ModelList.h"
#include "rpg/models/effects/RenderEffect.h"
#include "rpg/script/parts/CreateLayerPartActions.h"
#include "rpg/script/targets/TargetNameProperty.h"
#include "rpg/world/entities/characters/EntityWalking.h"
#include "rpg/world/parts/LayerPart.h"

namespace {

using namespace LayerPartFlags;

constexpr const char* kManipulation = "Action/LayerPart Manipulation";
// Not the same text as kManipulation: the "p" of "Layerpart" is in lower case. The category
// actions for adding, removing and checking register under this one.
constexpr const char* kCategoryManipulation = "Action/Layerpart Manipulation";

// The offset has to be that of a CStr member, as the size is fixed to it. The default name is
// empty, so the target has to be filled in for each action.
CTargetNameProperty* NewTargetProperty(const char* name, std::uint32_t offset)
{
    return new CTargetNameProperty(name, offset, sizeof(CStr), 1, "", nullptr);
}

CFlagsProperty* NewCategoriesProperty(const char* name, std::uint32_t offset)
{
    // The size 4 fits the 32-bit masks; the names of the bits come from the category definitions.
    return new CFlagsProperty(name, offset, 4, 1, &GetCategoryDefinitions(), nullptr, nullptr);
}

CVirtualArrayItemProperty* NewModelProperty(const char* name, std::uint32_t offset)
{
    auto* model = new CVirtualArrayItemProperty(name, offset, 4, 1, &GetModelList(), nullptr, nullptr);
    // Index 0 stands for "no model", which CSetModelAction relies on to leave a child as it is.
    model->SetZeroMeansNone(true);
    model->SetTolerant(true);
    return model;
}

// Sets the flags when the part lacks them; false when it has them already.
bool AddMissing(CLayerPart* part, std::uint32_t bits)
{
    if (!part || part->HasFlags(bits)) return false;
    part->AddFlags(bits);
    return true;
}

// The counterpart of AddMissing: false for a null part and for one that lacks the flags, so a
// second run on the same part reports failure.
bool RemovePresent(CLayerPart* part, std::uint32_t bits)
{
    if (!part || !part->HasFlags(bits)) return false;
    part->RemoveFlags(bits);
    return true;
}

// Unlike the two helpers above, this answers true even when the flags already had the wanted
// state; false means there was no part.
bool SetOrClear(CLayerPart* part, std::uint32_t bits, bool on)
{
    if (!part) return false;
    if (on) part->AddFlags(bits);
    else part->RemoveFlags(bits);
    return true;
}

}  // namespace

IMPLEMENT_CLASS_INFO(CShowAction, CAction, 1.0f)
void CShowAction::RegisterProperties(CClassInfo& info)
{
    info.SetCategory(kManipulation);
    info.AddProperty(NewTargetProperty("Target Name", MemberOffset(&CShowAction::m_TargetName)));
}
// Showing a part that is already visible answers false, which a script can use to tell whether
// this run made the difference.
TARGETED_ACTION_EXECUTE(CShowAction)
bool CShowAction::ExecuteOnTarget(CLayerPart*, CAI*, CLayerPart*, CLayerPart* target) { return AddMissing(target, kVisible); }

IMPLEMENT_CLASS_INFO(CHideAction, CAction, 1.0f)
void CHideAction::RegisterProperties(CClassInfo& info)
{
    info.SetCategory(kManipulation);
    info.AddProperty(NewTargetProperty("Target Name", MemberOffset(&CHideAction::m_TargetName)));
}
// Hiding clears the visible flag alone; the part stays active and keeps its other flags.
TARGETED_ACTION_EXECUTE(CHideAction)
bool CHideAction::ExecuteOnTarget(CLayerPart*, CAI*, CLayerPart*, CLayerPart* target) { return RemovePresent(target, kVisible); }

IMPLEMENT_CLASS_INFO(CSetStationaryFlagAction, CAction, 1.0f)
void CSetStationaryFlagAction::RegisterProperties(CClassInfo& info)
{
    info.SetCategory(kManipulation);
    info.AddProperty(NewTargetProperty("Target Name", MemberOffset(&CSetStationaryFlagAction::m_TargetName)));
}
// This works in one direction: there is no setting to clear the flag, as CSetCollidableAction has
// for its own.
TARGETED_ACTION_EXECUTE(CSetStationaryFlagAction)
bool CSetStationaryFlagAction::ExecuteOnTarget(CLayerPart*, CAI*, CLayerPart*, CLayerPart* target)
{
    return AddMissing(target, kStationary);
}

IMPLEMENT_CLASS_INFO(CSetCollidableAction, CAction, 1.0f)
void CSetCollidableAction::RegisterProperties(CClassInfo& info)
{
    using C = CSetCollidableAction;
    info.SetCategory(kManipulation);
    info.AddProperty(NewTargetProperty("Target Name", MemberOffset(&C::m_TargetName)));
    // The registered default is true, so an action left at its defaults turns collision on.
    info.AddProperty(new CBoolProperty("Collidable", MemberOffset(&C::m_bCollidable), 1, 1, true, nullptr));
}
TARGETED_ACTION_EXECUTE(CSetCollidableAction)
bool CSetCollidableAction::ExecuteOnTarget(CLayerPart*, CAI*, CLayerPart*, CLayerPart* target)
{
    // The byte is compared with 0, so a value other than 1 also counts as on.
    return SetOrClear(target, kCollideable, m_bCollidable != 0);
}

IMPLEMENT_CLASS_INFO(CSetTriesToCollideAction, CAction, 1.0f)
void CSetTriesToCollideAction::RegisterProperties(CClassInfo& info)
{
    using C = CSetTriesToCollideAction;
    info.SetCategory(kManipulation);
    info.AddProperty(NewTargetProperty("Target Name", MemberOffset(&C::m_TargetName)));
    info.AddProperty(new CBoolProperty("Tries To Collide", MemberOffset(&C::m_bTriesToCollide), 1, 1, true, nullptr));
}
// Handles a flag separate from the one CSetCollidableAction sets, so changing one of them leaves
// the other as it was.
TARGETED_ACTION_EXECUTE(CSetTriesToCollideAction)
bool CSetTriesToCollideAction::ExecuteOnTarget(CLayerPart*, CAI*, CLayerPart*, CLayerPart* target)
{
    return SetOrClear(target, kTriesToCollide, m_bTriesToCollide != 0);
}

IMPLEMENT_CLASS_INFO(CActivateAction, CAction, 3.0f)
void CActivateAction::RegisterProperties(CClassInfo& info)
{
    using C = CActivateAction;
    info.SetCategory(kManipulation);
    info.AddProperty(NewTargetProperty("Target Name", MemberOffset(&C::m_TargetName)));
    info.AddProperty(new CBoolProperty("Play Activate Sound", MemberOffset(&C::m_bPlayActivateSound), 1, 1, false,
                                       nullptr));
    info.AddProperty(new CFloatProperty("Delay Between Activations", "Seconds",
                                        MemberOffset(&C::m_fDelayBetweenActivations), 4, 1, 0.0f, nullptr, 0.0f,
                                        100000000.0f));
    info.AddProperty(new CObjectPointerProperty("Warp Behavior", MemberOffset(&C::m_pWarpBehavior), sizeof(CObject*), 1,
                                                CRenderEffectBehavior::GetStaticClassInfo(), nullptr, nullptr));
}

// Written out because the delay from the property has to reach ExecuteOnTargets; the other
// multi-target actions written out here pass 0.0f in that place.
bool CActivateAction::Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator)
{
    return ExecuteOnTargets(map, m_TargetName, triggerPart, triggerAI, instigator, m_fDelayBetweenActivations, nullptr);
}

bool CActivateAction::ExecuteOnTarget(CLayerPart*, CAI*, CLayerPart*, CLayerPart* target)
{
    // The gate for everything below: a part that is already active gets neither the sound nor the
    // warp again, and the action answers false for it.
    if (!AddMissing(target, kActive)) return false;
    auto* entity = dynamic_cast<CEntityBase*>(target);
    // The sound belongs to the model, so an entity without a model, or a part that is no entity,
    // is activated silently.
    if (m_bPlayActivateSound && entity && entity->GetModel()) target->PlaySound(entity->GetModel()->GetActivateSound());
    // The warp needs an animated entity. Other parts are still activated, and the result is true
    // either way.
    if (auto* animated = dynamic_cast<CEntityAnimated*>(target); animated && m_pWarpBehavior)
        CCreateLayerPartAction::StartWarpIn(*animated, *m_pWarpBehavior);
    return true;
}

IMPLEMENT_CLASS_INFO(CDeactivateAction, CAction, 1.0f)
void CDeactivateAction::RegisterProperties(CClassInfo& info)
{
    info.SetCategory(kManipulation);
    info.AddProperty(NewTargetProperty("Target Name", MemberOffset(&CDeactivateAction::m_TargetName)));
}
// Answers false for a part that is already inactive. No sound or warp accompanies this direction.
TARGETED_ACTION_EXECUTE(CDeactivateAction)
bool CDeactivateAction::ExecuteOnTarget(CLayerPart*, CAI*, CLayerPart*, CLayerPart* target)
{
    return RemovePresent(target, kActive);
}

IMPLEMENT_CLASS_INFO(CSetModelAction, CAction, 1.0f)
void CSetModelAction::RegisterProperties(CClassInfo& info)
{
    using C = CSetModelAction;
    info.SetCategory(kManipulation);
    info.AddProperty(NewTargetProperty("Target Name", MemberOffset(&C::m_TargetName)));
    info.AddProperty(NewModelProperty("New Model", MemberOffset(&C::m_nNewModel)));
    info.AddProperty(NewModelProperty("New Child Model", MemberOffset(&C::m_nNewChildModel)));
}

// The class argument limits the search to entities, since other parts have no model to replace.
bool CSetModelAction::Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator)
{
    return ExecuteOnTargets(map, m_TargetName, triggerPart, triggerAI, instigator, 0.0f,
                            CEntityBase::GetStaticClassInfo());
}

bool CSetModelAction::ExecuteOnTarget(CLayerPart*, CAI*, CLayerPart*, CLayerPart* target)
{
    // The cast gives null for a null target as well, so this one test covers both cases.
    auto* entity = dynamic_cast<CEntityBase*>(target);
    if (!entity) return false;
    // The main model is set even when the index is 0, while a child index of 0 below means that
    // the child keeps its model.
    entity->SetModel(m_nNewModel);
    // Just the first child is changed: with a child model of 12 and three children, child 0 gets
    // model 12 and the other two stay as they were.
    if (m_nNewChildModel != 0 && entity->GetNumChildren() > 0)
        if (auto* child = dynamic_cast<CEntityBase*>(entity->GetChild(0))) child->SetModel(m_nNewChildModel);
    // A walker may be swapped in the middle of a shot; clearing both flags keeps that
    // half-finished state from carrying over to the new model.
    if (auto* walker = dynamic_cast<CEntityWalking*>(entity)) {
        walker->SetAnimationFlag(AnimationFlags::kStillShooting, false);
        walker->SetAnimationFlag(AnimationFlags::kWaitingForDischarge, false);
    }
    return true;
}

IMPLEMENT_CLASS_INFO(CSetName, CAction, 1.0f)
void CSetName::RegisterProperties(CClassInfo& info)
{
    info.SetCategory(kManipulation);
    // The property called "Old Name" fills m_TargetName: it is the search name, resolved like the
    // target of the other actions.
    info.AddProperty(NewTargetProperty("Old Name", MemberOffset(&CSetName::m_TargetName)));
    info.AddProperty(NewTargetProperty("New Name", MemberOffset(&CSetName::m_NewName)));
}

bool CSetName::Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator)
{
    return ExecuteOnTargets(map, m_TargetName, triggerPart, triggerAI, instigator, 0.0f,
                            CEntityBase::GetStaticClassInfo());
}

bool CSetName::ExecuteOnTarget(CLayerPart*, CAI*, CLayerPart*, CLayerPart* target)
{
    if (!target) return false;
    // The same new name goes to each target found, so an old name shared by several parts is
    // replaced on all of them.
    target->SetNameFromString(m_NewName);
    return true;
}

IMPLEMENT_CLASS_INFO(CCheckModelAction, CAction, 1.0f)
void CCheckModelAction::RegisterProperties(CClassInfo& info)
{
    using C = CCheckModelAction;
    info.SetCategory(kManipulation);
    info.AddProperty(NewTargetProperty("Target Name", MemberOffset(&C::m_TargetName)));
    // The count, the capacity and the pointer are three separate members that the property keeps
    // in step. The element property has offset 0 because it is measured from the start of an
    // element and not from the action.
    auto* models = new CArrayProperty("Allowable Models", MemberOffset(&C::m_nAllowedModels), 16,
                                      MemberOffset(&C::m_nAllowedCapacity), MemberOffset(&C::m_pAllowedModels),
                                      MemberOffset(&C::m_pAllowedModels), true,
                                      NewModelProperty("Model", 0), 1, nullptr);
    models->SetSecondaryName("m_AllowedModelIndex");
    info.AddProperty(models);
}

bool CCheckModelAction::Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator)
{
    // A check needs one answer, so a single part is looked up instead of running over several.
    // When none is found the null goes on to ExecuteOnTarget, which answers false.
    CLayerPart* target = FindSingleTarget(map, m_TargetName, triggerPart, instigator, triggerAI, this, true,
                                          CEntityBase::GetStaticClassInfo(), nullptr);
    return ExecuteOnTarget(triggerPart, triggerAI, instigator, target);
}

bool CCheckModelAction::ExecuteOnTarget(CLayerPart*, CAI*, CLayerPart*, CLayerPart* target)
{
    const auto* entity = dynamic_cast<const CEntityBase*>(target);
    if (!entity) return false;
    // One match is enough: with allowed models 3 and 7, an entity with model 7 passes at the
    // second step. An empty list lets nothing pass.
    for (std::uint32_t i = 0; i < m_nAllowedModels; ++i)
        if (m_pAllowedModels[i] == entity->GetModelIndex()) return true;
    return false;
}

IMPLEMENT_CLASS_INFO(COldBad_S_e_t__C_a_t_e_g_o_r_y_Action, CAction, 1.0f)
void COldBad_S_e_t__C_a_t_e_g_o_r_y_Action::RegisterProperties(CClassInfo& info)
{
    using C = COldBad_S_e_t__C_a_t_e_g_o_r_y_Action;
    info.SetCategory("Action/Depreciated legacy junk");
    // The alias ties the name "CSetCategoryAction" to this class, so it should not be dropped
    // while scripts still use that name.
    info.AddAlias("CSetCategoryAction");
    info.AddProperty(NewTargetProperty("Target Name", MemberOffset(&C::m_TargetName)));
    info.AddProperty(NewCategoriesProperty("New Category", MemberOffset(&C::m_nNewCategory)));
}
TARGETED_ACTION_EXECUTE(COldBad_S_e_t__C_a_t_e_g_o_r_y_Action)
bool COldBad_S_e_t__C_a_t_e_g_o_r_y_Action::ExecuteOnTarget(CLayerPart*, CAI*, CLayerPart*, CLayerPart* target)
{
    if (!target) return false;
    // Old categories go first, so the new ones replace them instead of joining them. Masking with
    // kCategoryBits on both lines keeps flags such as visible and active out of it; a new category
    // of 0 leaves the part with none.
    target->RemoveFlags(kCategoryBits);
    target->AddFlags(m_nNewCategory & kCategoryBits);
    return true;
}

IMPLEMENT_CLASS_INFO(CAddCategoryAction, CAction, 1.0f)
void CAddCategoryAction::RegisterProperties(CClassInfo& info)
{
    info.SetCategory(kCategoryManipulation);
    info.AddProperty(NewTargetProperty("Target Name", MemberOffset(&CAddCategoryAction::m_TargetName)));
    info.AddProperty(NewCategoriesProperty("Categories to add", MemberOffset(&CAddCategoryAction::m_nCategories)));
}
TARGETED_ACTION_EXECUTE(CAddCategoryAction)
bool CAddCategoryAction::ExecuteOnTarget(CLayerPart*, CAI*, CLayerPart*, CLayerPart* target)
{
    // The new bits join those already set: a part with category bits 0100 given 0010 ends with
    // 0110. The mask stops a stray bit in m_nCategories from switching an unrelated flag.
    return SetOrClear(target, m_nCategories & kCategoryBits, true);
}

IMPLEMENT_CLASS_INFO(CRemoveCategoryAction, CAction, 1.0f)
void CRemoveCategoryAction::RegisterProperties(CClassInfo& info)
{
    info.SetCategory(kCategoryManipulation);
    info.AddProperty(NewTargetProperty("Target Name", MemberOffset(&CRemoveCategoryAction::m_TargetName)));
    info.AddProperty(NewCategoriesProperty("Categories To Remove", MemberOffset(&CRemoveCategoryAction::m_nCategories)));
}
TARGETED_ACTION_EXECUTE(CRemoveCategoryAction)
bool CRemoveCategoryAction::ExecuteOnTarget(CLayerPart*, CAI*, CLayerPart*, CLayerPart* target)
{
    // Clears just the listed categories: 0110 with 0010 removed leaves 0100. Removing a category
    // the part does not have still answers true.
    return SetOrClear(target, m_nCategories & kCategoryBits, false);
}

IMPLEMENT_CLASS_INFO(CCheckCategoryAction, CAction, 1.0f)
void CCheckCategoryAction::RegisterProperties(CClassInfo& info)
{
    info.SetCategory(kCategoryManipulation);
    info.AddProperty(NewTargetProperty("Target Name", MemberOffset(&CCheckCategoryAction::m_TargetName)));
    info.AddProperty(NewCategoriesProperty("Category to check for", MemberOffset(&CCheckCategoryAction::m_nCategories)));
}
TARGETED_ACTION_EXECUTE(CCheckCategoryAction)
bool CCheckCategoryAction::ExecuteOnTarget(CLayerPart*, CAI*, CLayerPart*, CLayerPart* target)
{
    // One shared category is enough: asking for 0110 passes a part that has 0100. An empty
    // selection fails for whatever part is tested, and so does a missing target.
    return target && (target->GetFlags() & m_nCategories & kCategoryBits) != 0;
}
