// CEntityAnimated: its creator, its end by playing a sequence once, and its death.
#include "rpg/world/entities/animated/EntityAnimated.h"

#include "rpg/ai/base/AIBase.h"
#include "rpg/ai/paths/BehaviorActivity.h"
#include "rpg/core/shell/messages/Messages.h"
#include "rpg/models/Model.h"
#include "rpg/rules/damage/ExplosionDamage.h"
#include "rpg/script/Action.h"
#include "rpg/world/behaviors/EntityBehaviorInstant.h"
#include "rpg/world/behaviors/EntityBehaviorPlaySequenceOnce.h"
#include "rpg/world/holder/Explosions.h"
#include "rpg/world/map/Layer.h"

#include <strings.h>

namespace {

// Letter case is ignored, and a null name counts as no leaving event.
bool IsLeavingEvent(const char* eventName)
{
    return eventName && (strcasecmp(eventName, "Leaving Scope") == 0 || strcasecmp(eventName, "Delete") == 0 ||
                         strcasecmp(eventName, "Dying") == 0);
}

}  // namespace

std::uint32_t CEntityAnimated::DiedMessageTypeId()
{
    // The static registers the type on the first call; later calls return the same id.
    static const std::uint32_t id = RegisterMessageType("EntityAnimatedDiedMessageID");
    return id;
}

void CEntityAnimated::Notify(CObject* sender, const char* eventName)
{
    // A leaving event from the creator is used up here and does not reach the base; its other
    // events do.
    if (m_pCreatedBy && sender == static_cast<CObject*>(m_pCreatedBy) && IsLeavingEvent(eventName)) {
        m_pCreatedBy->RemoveSubscriber(this);
        m_pCreatedBy = nullptr;
        return;
    }
    CEntityDestructable::Notify(sender, eventName);
}

void CEntityAnimated::ResolveReferences()
{
    CEntityDestructable::ResolveReferences();
    if (m_pCreatedBy) m_pCreatedBy->SubscribeOnce(this);
}

void CEntityAnimated::SetCreatedBy(CLayerPart* creator)
{
    // The old subscription goes first, so setting the same creator again does not leave two. A
    // null creator just ends the old one.
    if (m_pCreatedBy) m_pCreatedBy->RemoveSubscriber(this);
    m_pCreatedBy = creator;
    if (creator) creator->AddSubscriber(this, -1, "");
}

bool CEntityAnimated::PlaySequenceThenDelete(const char* sequence, float speed)
{
    CEntityBehavior* play = CEntityBehaviorPlaySequenceOnce::Create(this, sequence, speed, "Idle", -1);
    if (!play) {
        FlagForDeletion();
        return false;
    }
    auto* activity = new CBehaviorActivity;
    activity->ResetToDefaults();
    // The order matters: the sequence has to play before the behaviour that marks the entity for
    // deletion gets its turn.
    activity->AddBehavior(play);
    activity->AddBehavior(CEntityBehaviorMarkForDeletion::Create());
    AddAI(activity);
    return true;
}

void CEntityAnimated::ApplyExplosionDamage()
{
    const CModel* model = GetModel();
    CLayer*       map   = GetMap();
    // Written as a negated comparison so that NaN is turned away along with 0 and negative damage.
    if (!model || !map || !(model->GetExplosionRadialDamage() > 0.0f)) return;
    const float damage = model->GetExplosionRadialDamage();
    SFloatPoint centre;
    GetMapPosition(centre);
    // A model damage of 50 passes 50 and 100. The creator is passed along too and may be null.
    ApplyExplosionRadialDamage(map->GetSortList(), map->GetActionQueue(), centre, this, damage,
                               2.0f * damage, model->GetCollideDamageType(), m_pCreatedBy, false, nullptr);
}

CObject* CEntityAnimated::OnDeath()
{
    ApplyExplosionDamage();
    if (const CModel* model = GetModel()) {
        if (model->GetExplosionModel() != 0)
            BroadcastExplosionAtPart(GetMap(), model->GetExplosionModel(), this, true, 0);
        if (CAction* action = model->GetDeathAction())
            action->ExecuteWithOwner(GetMap(), this, nullptr, this, model->GetCompiledName());
    }
    // Sent while the AIs and behaviours are still in place, so they exist while the message is
    // handled; they are flagged and cleared only afterwards.
    CMessage died(DiedMessageTypeId());
    HandleMessage(&died);
    for (std::uint32_t i = 0; i < GetAICount(); ++i)
        if (CAIBase* ai = GetAI(i); ai && ai->RemoveWhenOwnerDies()) MarkAIForDeletion(ai);
    m_Behaviors.Clear(*this);
    return CEntityDestructable::OnDeath();
}
