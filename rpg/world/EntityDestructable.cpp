/*
 * Keeps an entity's health as accumulated damage measured against the model's maximum, and drives
 * what happens when it is hit, healed or destroyed. TakeDamage runs the hit and damaged actions,
 * adds the damage, and then either sends a CDamagedMessage or calls Die. UpdateAIs catches
 * entities whose points ran out by another route. Die runs the destroyed actions and hands over to
 * OnDeath, with m_bDeathProcessed blocking a second death until Heal clears it. The five action
 * slots own their actions.
 */
#include "rpg/world/EntityDestructable.h"

#include "rpg/models/Model.h"
#include "rpg/rules/DeathBehaviors.h"
#include "rpg/script/Action.h"
#include "rpg/world/Layer.h"

#include <algorithm>

IMPLEMENT_CLASS_INFO(CEntityDestructable, CEntityBase, 1.0f)

void CEntityDestructable::RegisterProperties(CClassInfo&) {}

using LayerPartFlags::kHasHitPoints;

// The id is registered on the first call and kept, so messages of this type all share one number.
std::uint32_t CDamagedMessage::TypeId()
{
    static const std::uint32_t id = RegisterMessageType("CDamagedMessage");
    return id;
}

CDamagedMessage::CDamagedMessage(float amount, std::uint32_t damageType, CLayerPart* instigator)
    : CMessage(TypeId()), m_fAmount(amount), m_nDamageType(damageType), m_pInstigator(instigator)
{
}

namespace {
// The slot owns its action, so the old one is deleted. Setting the same pointer again must do
// nothing, or the slot would keep a deleted action.
void ReplaceAction(CAction*& slot, CAction* action)
{
    if (slot == action) return;
    delete slot;
    slot = action;
}

void Run(CAction* action, CEntityDestructable& entity, CLayerPart* instigator)
{
    if (action) action->Execute(entity.GetMap(), &entity, nullptr, instigator);
}
}  // namespace

// Slots are nulled as they are emptied, so no deleted action is left behind when DestroyOwnFields
// runs.
CEntityDestructable::~CEntityDestructable()
{
    for (CAction** slot : {&m_pDestroyedEffectAction, &m_pDestroyedScriptAction, &m_pDamagedEffectAction,
                           &m_pDamagedScriptAction, &m_pHitAction})
        ReplaceAction(*slot, nullptr);
    DestroyOwnFields();
}

void CEntityDestructable::SetHitAction(CAction* action) { ReplaceAction(m_pHitAction, action); }
void CEntityDestructable::SetDamagedEffectAction(CAction* action) { ReplaceAction(m_pDamagedEffectAction, action); }
void CEntityDestructable::SetDamagedScriptAction(CAction* action) { ReplaceAction(m_pDamagedScriptAction, action); }
void CEntityDestructable::SetDestroyedEffectAction(CAction* action) { ReplaceAction(m_pDestroyedEffectAction, action); }
void CEntityDestructable::SetDestroyedScriptAction(CAction* action) { ReplaceAction(m_pDestroyedScriptAction, action); }

float CEntityDestructable::GetMaxHitPoints() const
{
    const CModel* model = GetModel();
    return model ? model->GetMaxHitPoints() : 0.0f;
}

// Damage can be negative after healing, so this may exceed the model's maximum: with a maximum of
// 100, damage 30 gives 70 and damage -50 gives 150.
float CEntityDestructable::GetHitPoints() const { return std::max(GetMaxHitPoints() - m_fCurDamage, 0.0f); }

float CEntityDestructable::GetHealthFraction() const
{
    const float maximum = GetMaxHitPoints();
    // Without a model the maximum is 0, and this avoids dividing by it.
    if (maximum == 0.0f) return 0.0f;
    return std::max(maximum - m_fCurDamage, 0.0f) / maximum;
}

float CEntityDestructable::GetCollideDamage() const
{
    const CModel* model = GetModel();
    return model ? model->GetCollideDamage() : 0.0f;
}

bool CEntityDestructable::Activate()
{
    const bool handled = CEntityBase::Activate();
    if (GetMaxHitPoints() - m_fCurDamage > 0.0f) AddFlags(kHasHitPoints);
    return handled;
}

void CEntityDestructable::UpdateAIs(float timeStep)
{
    if (!(GetFlags() & LayerPartFlags::kActive)) return;
    CEntityBase::UpdateAIs(timeStep);
    const float maximum = GetMaxHitPoints();
    if (maximum - m_fCurDamage > 0.0f) {
        if (!(GetFlags() & kHasHitPoints)) AddFlags(kHasHitPoints);
        return;
    }
    // Reached when damage met the maximum outside TakeDamage, for example because the maximum
    // dropped. The flag shows the entity once had points, and a zero maximum (no model) never
    // counts as death.
    if ((GetFlags() & kHasHitPoints) && !m_bDeathProcessed && maximum != 0.0f) Die(nullptr);
}

// Answers the message handler's result when the entity survives, Die's result when it does not,
// and false when no damage was applied.
bool CEntityDestructable::TakeDamage(float amount, std::uint32_t damageType, CLayerPart* instigator, bool silent)
{
    if (instigator == this) instigator = nullptr;
    // Also turns away entities without a model, since 0 >= 0 holds.
    if (m_fCurDamage >= GetMaxHitPoints()) return false;
    // Runs before the adjustment, so a hit that is then reduced to nothing still triggers it.
    Run(m_pHitAction, *this, instigator);
    amount = AdjustIncomingDamage(amount, damageType);
    // Written so that NaN counts as no damage: it would otherwise stick in the damage for good.
    if (!(amount > 0.0f)) return false;

    if (!silent) {
        Run(m_pDamagedEffectAction, *this, instigator);
        Run(m_pDamagedScriptAction, *this, instigator);
    }
    // Read again because the adjustment and the actions have run since the first test.
    const float maximum = GetMaxHitPoints();
    // Capped at the maximum: with 50 points, damage 40 and a hit of 25, the result is 50 rather
    // than 65, and the entity dies.
    m_fCurDamage        = std::min(m_fCurDamage + amount, maximum);
    if (CLayer* map = GetMap(); map && GetModel()) map->PlaySoundAtPart(*this, GetModel()->GetPainSound());
    if (maximum > m_fCurDamage) {
        CDamagedMessage message(amount, damageType, instigator);
        return HandleMessage(&message);
    }
    return Die(instigator);
}

void CEntityDestructable::Heal(float amount)
{
    if (!(amount > 0.0f)) return;
    const float maximum = GetMaxHitPoints();
    // Healing may go past full, down to minus the maximum, which doubles the points at most. With
    // a maximum of 100 and damage 20, healing 50 leaves damage -30, or 130 points.
    m_fCurDamage        = std::max(m_fCurDamage - amount, -maximum);
    if (maximum - m_fCurDamage > 0.0f) {
        AddFlags(kHasHitPoints);
        // A revived entity can die again, but the destroyed actions used up by its earlier death
        // do not return by themselves.
        m_bDeathProcessed = 0;
    }
}

bool CEntityDestructable::Die(CLayerPart* instigator)
{
    if (m_bDeathProcessed) return false;
    // Set before any action runs, so an action that leads back here cannot start a second death.
    m_bDeathProcessed = 1;
    m_fCurDamage      = GetMaxHitPoints();
    // Each destroyed action runs once: it is taken out of its slot before it runs.
    for (CAction** slot : {&m_pDestroyedEffectAction, &m_pDestroyedScriptAction}) {
        CAction* action = *slot;
        *slot           = nullptr;
        Run(action, *this, instigator);
        delete action;
    }
    CObject* result = OnDeath();
    RemoveFlags(kHasHitPoints);
    // True only if OnDeath yields an object; the OnDeath below answers null, so such a death
    // reports false.
    return result != nullptr;
}

CObject* CEntityDestructable::OnDeath()
{
    RunDeathBehaviors(*this);
    return nullptr;
}
