/*
 * Turns a launch record into a flying projectile. The entity is made from the model and checked
 * for its class, then given its hit action and damage, placed on the user's map, and finally aimed
 * and set moving. The order matters, because the angle to the target can be taken only once
 * position and target are known. The record serves both ways: it brings in the user, target, item
 * and start, and takes back the projectile and the facing used.
 */
#include "rpg/ai/plugins/launch/PlugInBehaviorProjectile.h"

#include "rpg/ai/base/control/ScriptAISupport.h"
#include "rpg/core/properties/references/ListItemRefProperty.h"
#include "rpg/core/properties/references/ObjectPointerProperty.h"
#include "rpg/core/properties/values/BoolProperty.h"
#include "rpg/core/properties/values/FloatProperty.h"
#include "rpg/core/shell/GameBase.h"
#include "rpg/models/Model.h"
#include "rpg/models/ModelList.h"
#include "rpg/rules/combat/QURNProjectile.h"
#include "rpg/rules/damage/CanOfWhoopAss.h"
#include "rpg/script/Action.h"
#include "rpg/world/map/Layer.h"

IMPLEMENT_CLASS_INFO(CPlugInBehaviorProjectile, CPlugInBehavior, 1.0f)

void CPlugInBehaviorProjectile::RegisterProperties(CClassInfo& info)
{
    using C = CPlugInBehaviorProjectile;
    auto* model = new CVirtualArrayItemProperty("Projectile Model", MemberOffset(&C::m_nProjectileModel), 4, 1,
                                                &GetModelList(), nullptr, nullptr);
    model->SetTolerant(true);
    info.AddProperty(model);
    auto* stop = new CBoolProperty("Stop At Target Position", MemberOffset(&C::m_bStopAtTargetPosition), 1, 1, true,
                                   nullptr);
    stop->SetHelpText("Should be turned on for spells but off for inventory items such as arrows");
    info.AddProperty(stop);
    info.AddProperty(new CFloatProperty("Num Seconds Allowed To Live", MemberOffset(&C::m_fNumSecondsAllowedToLive), 4,
                                        1, -1.0f, nullptr, 0.0f, 0.0f));
    auto* hit = NewActionProperty("Hit Action", MemberOffset(&C::m_pHitAction));
    hit->SetHelpText("This action gets put on the projectile as it is launched & executes when the projectile hits its "
                     "designated target");
    info.AddProperty(hit);
    auto* direct = new CBoolProperty("Does Damage Directly", MemberOffset(&C::m_bDoesDamageDirectly), 1, 1, true,
                                     nullptr);
    direct->SetHelpText("Should be turned on projectiles that cause damage as a result of hitting, most all projectiles "
                        "we ever use need this property checked, but there are some which use oval managers & other "
                        "methods to cause damage in special ways & do not want any direct damage from the projectile "
                        "itself");
    info.AddProperty(direct);
}

void CPlugInBehaviorProjectile::CreateProjectile(CLaunchRequest& launch)
{
    CGameBase*   game = GetGame();
    CEntityBase* entity =
        CModel::CreateEntity(m_nProjectileModel, CQURNProjectile::GetStaticClassInfo(), launch.user);
    // On this and the next early return launch.projectile is left untouched, so a caller that
    // passed it as null can tell that no projectile was made.
    if (!entity) {
        if (game) game->ReportDebugText("CPlugInBehaviorProjectile created a entity failed to create anything");
        return;
    }
    // The model may name a default entity of its own, so the class has to be checked before the
    // static_cast below.
    if (!entity->IsKindOf(CQURNProjectile::GetStaticClassInfo())) {
        if (game)
            game->ReportDebugText("CPlugInBehaviorProjectile created a entity of the wrong type.  The models default "
                                  "entity should be left blank OR set to CQURNProjectile");
        // A new entity is on no map yet: no map's sweep would ever delete it.
        if (entity->GetMap())
            entity->FlagForDeletion();
        else
            delete entity;
        return;
    }
    auto* projectile = static_cast<CQURNProjectile*>(entity);
    // Each projectile gets a copy, because the plug-in keeps its own action for the next shot and
    // may be destroyed while a projectile is still flying.
    if (m_pHitAction) projectile->SetDestroyedScriptAction(static_cast<CAction*>(m_pHitAction->Clone(0, 0)));

    if (m_bDoesDamageDirectly) {
        // The damage is gathered in two steps: first the item's own plug-ins, then the extra
        // damages that the launcher passes along. A launch without an item still gets the second
        // part. The bundle lives only to the end of this block, so the projectile cannot rely on
        // its address later.
        CCanOfWhoopAss bundle;
        bundle.ResetToDefaults();
        ComputeLaunchDamage(launch, bundle);
        if (launch.additionalDamageCount > 0)
            bundle.AddDamages(launch.additionalDamages, launch.additionalDamageCount, launch.profile);
        projectile->PrepareDamage(launch.user, launch.target, &bundle, launch.item);
    }

    launch.projectile = projectile;
    SFloatPoint start{};
    // An explicit start wins over the user's position; with neither, the projectile starts at 0,
    // 0.
    if (launch.start)
        start = {launch.start->first, launch.start->second};
    else if (launch.user)
        launch.user->GetMapPosition(start);
    projectile->SetMapPosition(start);
    // The position is set before the projectile joins the map. Without a user, or with a user on
    // no map, it is added to none.
    if (launch.user && launch.user->GetMap()) launch.user->GetMap()->AddLayerPart(projectile);
    projectile->SetTarget(launch.target);
    projectile->SetCreatedBy(launch.user);
    projectile->SetStopAtTargetPosition(m_bStopAtTargetPosition != 0);
    projectile->SetRenderingHeightFloat(launch.height);

    // Must follow SetMapPosition and SetTarget, since the angle runs from the one to the other. It
    // is written back to the record, so the caller sees the direction really taken, and it
    // replaces any facing passed in.
    if (launch.aimAtTarget) launch.facing = projectile->GetAngleToTarget();
    projectile->SetAimingAngle(launch.facing, true);
    projectile->SetMovingAngle(launch.facing, true);
    const CModel* model = projectile->GetModel();
    // Without a model the projectile stands still, at speed 0.
    projectile->SetSpeedAlongMovingAngle(model ? model->GetMaxVelocity() : 0.0f);
    projectile->RemoveFlags(LayerPartFlags::kStationary);
    projectile->AddFlags(LayerPartFlags::kTriesToCollide);
    projectile->SetNumSecondsAllowedToLive(m_fNumSecondsAllowedToLive);
}
