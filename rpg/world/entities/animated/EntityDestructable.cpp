/*
 * Measures accumulated damage against a maximum that is looked up afresh on every query, and turns
 * the loss of the last hit point into a single death. Collisions and damaging ground both end in
 * TakeDamage, which scales and filters the amount, runs the actions, adds to the counter and then
 * either delivers a CDamagedMessage or calls Die. UpdateAIs covers the other route, a maximum that
 * sinks to the damage already taken. Die sets m_bDeathProcessed and Heal clears it; kHasHitPoints
 * records that the entity had hit points, and UpdateAIs lets nothing die without it.
 */
#include "rpg/world/entities/animated/EntityDestructable.h"

#include "rpg/ai/base/AIBase.h"
#include "rpg/ai/base/categories/CategoryDefinition.h"
#include "rpg/ai/base/categories/CollisionMessages.h"
#include "rpg/ai/paths/BehaviorActivity.h"
#include "rpg/content/profile/LevelOfDifficulty.h"
#include "rpg/core/properties/references/ListItemRefProperty.h"
#include "rpg/core/properties/references/ObjectPointerProperty.h"
#include "rpg/core/properties/values/BoolProperty.h"
#include "rpg/core/properties/values/FloatProperty.h"
#include "rpg/graphics2d/lists/GroundTextureFrame.h"
#include "rpg/models/Model.h"
#include "rpg/rules/damage/DamageTypeDefinition.h"
#include "rpg/rules/damage/DeathBehaviors.h"
#include "rpg/script/Action.h"
#include "rpg/world/BoundedInts.h"
#include "rpg/world/entities/characters/EntityCharacter.h"
#include "rpg/world/holder/LayerHolder.h"
#include "rpg/world/map/Layer.h"
#include "rpg/world/map/terrain/PlasmaTileMap.h"

#include <algorithm>
#include <cmath>
#include <utility>

IMPLEMENT_CLASS_INFO(CEntityDestructable, CEntityBase, 13.0f)

using LayerPartFlags::kHasHitPoints;

namespace {

// Hands out the pointer itself by reference, so that registration can fill it in. It stays null
// until RegisterProperties has run, so a reader must make sure of that first.
CBoolProperty*& WasDamagedByPlayerProperty()
{
    static CBoolProperty* property = nullptr;
    return property;
}

CObjectPointerProperty* ActionProperty(const char* name, std::uint32_t offset, const char* oldName)
{
    auto* property =
        new CObjectPointerProperty(name, offset, sizeof(CAction*), 1, CAction::GetStaticClassInfo(), nullptr, nullptr);
    if (oldName) property->SetDisplayName(oldName);
    return property;
}

}  // namespace

void CEntityDestructable::RegisterProperties(CClassInfo& info)
{
    using C = CEntityDestructable;
    info.AddProperty(new CFloatProperty("Cur Damage", "Hit Points", MemberOffset(&C::m_fCurDamage), 4, 1, 0.0f, nullptr,
                                        0.0f, 0.0f));
    info.AddProperty(ActionProperty("Destroyed Script Action", MemberOffset(&C::m_pDestroyedScriptAction), nullptr));
    info.AddProperty(
        ActionProperty("Destroyed Effect Action", MemberOffset(&C::m_pDestroyedEffectAction), "Destroyed Action"));
    info.AddProperty(ActionProperty("Damaged Script Action", MemberOffset(&C::m_pDamagedScriptAction), nullptr));
    info.AddProperty(ActionProperty("Damaged Effect Action", MemberOffset(&C::m_pDamagedEffectAction), "Damaged Action"));
    info.AddProperty(ActionProperty("Hit Action", MemberOffset(&C::m_pHitAction), nullptr));
    // A name the list lacks reads as no entry, which dies as entry 0 ("!None") does.
    auto* deathType = new CVirtualArrayItemProperty("Default Death Type", MemberOffset(&C::m_nDefaultDeathType), 4, 1,
                                                    &GetDeathBehaviorList(), nullptr, nullptr);
    deathType->SetDisplayName("Death Type");
    deathType->SetTolerant(true);
    info.AddProperty(deathType);
    info.AddProperty(new CBoolProperty("Debug/Has Done Death Processing", MemberOffset(&C::m_bDeathProcessed), 1, 3,
                                       false, nullptr));
    // No member backs this value, hence the offset 0: it is reached through the property object,
    // which is why the pointer is kept.
    auto* byPlayer = new CBoolProperty("Debug/Was Damaged By Player", 0, 1, 3, false, nullptr);
    byPlayer->AddAsDynamicProperty(&info, 0);
    WasDamagedByPlayerProperty() = byPlayer;
}

std::uint32_t CDamagedMessage::TypeId()
{
    static const std::uint32_t id = RegisterMessageType("CDamagedMessage");
    return id;
}

// The creator chain is not followed here: a projectile passed as instigator leaves
// m_pInstigatingCharacter null, even when a character shot it.
CDamagedMessage::CDamagedMessage(float amount, std::uint32_t damageType, CLayerPart* instigator)
    : CMessage(TypeId()),
      m_fAmount(amount),
      m_nDamageType(damageType),
      m_pInstigator(instigator),
      m_pInstigatingCharacter(AsCharacter(instigator))
{
}

namespace {

void ReplaceAction(CAction*& slot, CAction* action)
{
    // Setting the action already held must change nothing; without this test it would be deleted
    // and its dangling pointer stored again.
    if (slot == action) return;
    delete slot;
    slot = action;
}

// Leaves the action in its slot, so it runs again at the next hit, unlike RunOnce.
void Run(CAction*& slot, CEntityDestructable& entity, CLayerPart* instigator)
{
    if (slot) slot->ExecuteFromOwner(entity.GetMap(), &entity, nullptr, instigator, &entity, &slot);
}

bool IsInCategory(const CLayerPart& part, const char* category)
{
    // A category without a bit gives 0, and no part counts as its member.
    const std::uint32_t bit = GetCategoryBit(category);
    return bit != 0 && (part.GetFlags() & bit) != 0;
}

CLayerPart* CreatorOf(CLayerPart* part)
{
    const CEntityAnimated* animated = AsAnimatedEntity(part);
    return animated ? animated->GetCreatedBy() : nullptr;
}

// The part to credit with damage: the instigator, or the character that made it (a projectile
// leads to its shooter). The walk is bounded: creators that made each other would never end it.
CLayerPart* ResponsiblePart(CLayerPart* instigator)
{
    constexpr int kLongestCreatorChain = 32;
    CLayerPart* part = instigator;
    // With a projectile made by a character, the first step moves to the shooter and the loop ends
    // there. A chain that holds no character yields the last part reached, and a null instigator
    // stays null.
    for (int step = 0; step < kLongestCreatorChain && part && !AsCharacter(part); ++step) {
        CLayerPart* creator = CreatorOf(part);
        if (!creator) break;
        part = creator;
    }
    return part;
}

}  // namespace

std::uint32_t CEntityDestructable::UnavoidableDamageType()
{
    const std::uint32_t index = GetDamageTypeList().FindIndexByName("Unavoidable", 0);
    return index == kNoIndex ? 0 : index;
}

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

CAction* CEntityDestructable::DetachDestroyedScriptAction() { return std::exchange(m_pDestroyedScriptAction, nullptr); }

void CEntityDestructable::RunDestroyedEffectAction(CLayerPart* instigator) { RunOnce(m_pDestroyedEffectAction, instigator); }

void CEntityDestructable::RunOnce(CAction*& slot, CLayerPart* instigator)
{
    // Taken out of its slot before it runs, so that it runs once.
    CAction* action = std::exchange(slot, nullptr);
    // The slot is already empty here, so an action that stores a successor in it while running
    // does not lose it: the delete below reaches just the local pointer.
    if (action) action->ExecuteFromOwner(GetMap(), this, nullptr, instigator, this, &slot);
    delete action;
}

float CEntityDestructable::GetMaxHitPoints() const
{
    // The first AI that answers true decides, even with a value of 0, so the order of the AIs
    // matters; the model is asked when none answers.
    for (std::uint32_t i = 0; i < GetAICount(); ++i) {
        float value = 0.0f;
        if (CAIBase* ai = GetAI(i); ai && ai->GetMaxHitPoints(const_cast<CEntityDestructable*>(this), value))
            return value;
    }
    const CModel* model = GetModel();
    return model ? model->GetMaxHitPoints() : 0.0f;
}

// The clamp matters when the maximum shrinks: 80 damage against a maximum lowered from 100 to 60
// gives 0, not -20. Damage can also be negative after a heal, so -50 against 100 gives 150.
float CEntityDestructable::GetHitPoints() const { return std::max(GetMaxHitPoints() - m_fCurDamage, 0.0f); }

// Can exceed 1 after healing beyond the maximum: damage -50 with maximum 100 gives 1.5.
float CEntityDestructable::GetHealthFraction() const
{
    const float maximum = GetMaxHitPoints();
    if (maximum == 0.0f) return 0.0f;
    return std::max(maximum - m_fCurDamage, 0.0f) / maximum;
}

float CEntityDestructable::GetCollideDamage() const
{
    const CModel* model = GetModel();
    return model ? model->GetCollideDamage() : 0.0f;
}

bool CEntityDestructable::WasDamagedByPlayer() const
{
    GetStaticClassInfo();  // registers the property
    return WasDamagedByPlayerProperty()->GetValue(this);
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
    // Read after the AIs have run, since they may change what they answer for the maximum.
    const float maximum = GetMaxHitPoints();
    if (maximum - m_fCurDamage > 0.0f) {
        if (!(GetFlags() & kHasHitPoints)) AddFlags(kHasHitPoints);
        return;
    }
    // The flag shows that the entity had hit points before, and the test for 0 spares one whose
    // maximum is not supplied by any AI or model. No instigator is known on this route.
    if ((GetFlags() & kHasHitPoints) && !m_bDeathProcessed && maximum != 0.0f) Die(nullptr);
}

bool CEntityDestructable::TakeDamage(float amount, std::uint32_t damageType, CLayerPart* instigator, bool silent)
{
    // Damage an entity does to itself is credited to nobody.
    if (instigator == this) instigator = nullptr;
    CLayerHolder* session = CLayerHolder::GetSession();
    if (session && session->GetFirstPlayerCharacter() == this) session->OnPlayerDamaged(amount);
    // Equality refuses too, so a dead entity takes no more, and one with maximum 0 and no damage
    // cannot be hurt or killed here.
    if (m_fCurDamage >= GetMaxHitPoints()) return false;
    // The level's value is a plain factor: 10 damage at 0.5 becomes 5. Targets outside the
    // "Player" category keep the full amount.
    if (const CLevelOfDifficulty* level = session ? session->GetLevelOfDifficulty() : nullptr;
        level && IsInCategory(*this, "Player"))
        amount *= level->GetPlayerDamagePercent();

    // Runs ahead of the filters, so a hit that they reduce to nothing still triggers it, while the
    // damaged actions below do not run.
    Run(m_pHitAction, *this, instigator);
    amount = AdjustIncomingDamage(amount, damageType);
    // Each AI receives what the one before it left over.
    for (std::uint32_t i = 0; i < GetAICount(); ++i)
        if (CAIBase* ai = GetAI(i)) amount = ai->FilterDamage(this, amount, damageType);
    // The responsible part serves the AIs' notice and the player credit; the actions, the message
    // and Die receive the direct instigator.
    CLayerPart* responsible = ResponsiblePart(instigator);
    // Written so that NaN counts as no damage: it would otherwise stick in the damage for good.
    if (!(amount > 0.0f)) return false;

    // Silent damage skips the AIs' notice and the damaged actions, but not the hit action, the
    // pain sound or the message.
    if (!silent) {
        for (std::uint32_t i = 0; i < GetAICount(); ++i)
            if (CAIBase* ai = GetAI(i)) ai->OnDamaged(responsible, this, amount);
        Run(m_pDamagedEffectAction, *this, instigator);
        Run(m_pDamagedScriptAction, *this, instigator);
    }
    if (responsible && (IsInCategory(*responsible, "Player") || IsInCategory(*responsible, "Player Friend")))
        WasDamagedByPlayerProperty()->SetValue(*this, true);
    // Asked again because the AIs and actions above may have changed it. The cap turns 90 + 25 of
    // 100 into exactly 100, which fails the comparison below and leads to Die.
    const float maximum = GetMaxHitPoints();
    m_fCurDamage        = std::min(m_fCurDamage + amount, maximum);
    if (const CModel* model = GetModel()) PlaySound(model->GetPainSound());
    if (maximum > m_fCurDamage) {
        // The message lives on the stack, so handlers must not keep its address.
        CDamagedMessage message(amount, damageType, instigator);
        return HandleMessage(&message);
    }
    return Die(instigator);
}

void CEntityDestructable::Heal(float amount)
{
    if (!(amount > 0.0f)) return;
    CLayerHolder* session = CLayerHolder::GetSession();
    if (session && session->GetFirstPlayerCharacter() == this) session->OnPlayerHealed(amount);
    const float maximum = GetMaxHitPoints();
    // The floor lets healing at most double the hit points: damage 30 of 100 healed by 200 stops
    // at -100, which is 200 hit points.
    m_fCurDamage        = std::max(m_fCurDamage - amount, -maximum);
    // Clearing the mark allows a second death, so it waits until hit points really remain.
    if (maximum - m_fCurDamage > 0.0f) {
        AddFlags(kHasHitPoints);
        m_bDeathProcessed = 0;
    }
}

bool CEntityDestructable::Die(CLayerPart* instigator)
{
    if (m_bDeathProcessed) return false;
    // Set before any callback, so that damage or a kill caused by the destroyed actions cannot
    // start the death again.
    m_bDeathProcessed = 1;
    // A direct call may come while hit points remain; using them up makes TakeDamage refuse from
    // here on.
    m_fCurDamage      = GetMaxHitPoints();
    if (CLayerHolder* session = CLayerHolder::GetSession()) session->OnEntityKilled(instigator, this);
    // Both slots end up empty, so an entity healed and killed again runs just the actions set in
    // the meantime.
    for (CAction** slot : {&m_pDestroyedEffectAction, &m_pDestroyedScriptAction}) RunOnce(*slot, instigator);
    // OnDeath must leave the entity in existence, since its flags are changed right after.
    CObject* result = OnDeath();
    RemoveFlags(kHasHitPoints);
    return result != nullptr;
}

CObject* CEntityDestructable::OnDeath()
{
    // An activity already attached takes over the death: neither the death behaviours nor the
    // session's dying notice run, and Die answers true.
    if (CAIBase* activity = FindAI(CBehaviorActivity::GetStaticClassInfo(), false)) return activity;
    RunDeathBehaviors(*this);
    if (CLayerHolder* session = CLayerHolder::GetSession()) session->OnEntityDying(this);
    return nullptr;
}

bool CEntityDestructable::HandleMessage(CMessage* message)
{
    const bool handled = CEntityBase::HandleMessage(message);
    // The type must be checked before the cast below, as every kind of message passes through
    // here.
    if (message->m_nTypeId != CDoProcessCollision_Message::TypeId()) return handled;
    if (!(GetMaxHitPoints() - m_fCurDamage > 0.0f)) return handled;
    CLayerPart* other = static_cast<CDoProcessCollision_Message*>(message)->m_pOther;
    if (!other || !other->IsKindOf(GetStaticClassInfo())) return handled;
    auto*       hitter = static_cast<CEntityDestructable*>(other);
    const float damage = hitter->GetCollideDamage();
    if (damage == 0.0f) return handled;

    const CModel*       model      = hitter->GetModel();
    // Without a model the base GetCollideDamage gives 0, so the fallback serves classes that
    // override it.
    const std::uint32_t damageType = model ? model->GetCollideDamageType() : UnavoidableDamageType();
    // The creator is credited, not the colliding entity itself; without one the damage has no
    // instigator.
    CLayerPart*         creator    = CreatorOf(other);
    TakeDamage(damage, damageType, creator, false);
    if (CLayerHolder* session = CLayerHolder::GetSession()) session->OnCollisionDamage(creator, this, other);
    return true;
}

void CEntityDestructable::ApplyGroundDamage(float seconds)
{
    CLayer* map = GetMap();
    if (!map || !(GetMaxHitPoints() > 0.0f) || !(GetHitPoints() > 0.0f)) return;
    const CPlasmaTileMap* terrain = map->GetSaveData().GetTerrain();
    if (!terrain) return;
    const FloatPoint position = GetMapPosition();
    TakeGroundDamage(terrain->GetGroundTextureAt(RoundToBoundedInt(position.x), RoundToBoundedInt(position.y)), seconds);
}

void CEntityDestructable::TakeGroundDamage(const CFrame* ground, float seconds)
{
    if (!ground || !ground->IsKindOf(CGroundTextureFrame::GetStaticClassInfo())) return;
    const auto& texture = static_cast<const CGroundTextureFrame&>(*ground);
    // The texture's damage is a rate per second: 20 over 0.05 seconds costs 1 hit point before
    // scaling and filters. Damage type 0 marks ground that does no harm.
    if (texture.GetDamage() > 0.0f && texture.GetDamageType() != 0)
        TakeDamage(texture.GetDamage() * seconds, texture.GetDamageType(), nullptr, false);
}
