/*
 * Runs a shot as a sequence of phases: aiming, the shoot animation, then an idle filler. The phase
 * is not stored as such but follows from which animations are held and from the flag for a shot
 * without one. Update picks the phase, Aim decides whether to fire, DoShootSequence starts the
 * shot and EndShot closes it. BeginShooting on the profile is matched by EndShooting only through
 * EndShot.
 */
#include "rpg/ai/attack/ShootEntityBehavior.h"

#include "rpg/ai/attack/PointWeaponAtTargetEntityBehavior.h"
#include "rpg/ai/plugins/ContainerForPlugInBehaviors.h"
#include "rpg/content/profile/AICharacterProfile.h"
#include "rpg/core/maths/MathTables.h"
#include "rpg/core/properties/references/ObjectPointerProperty.h"
#include "rpg/core/sound/SoundList.h"
#include "rpg/models/sequences/RotationSequence.h"
#include "rpg/world/behaviors/EntityBehaviorPlaySequenceOnce.h"
#include "rpg/world/entities/characters/EntityFlying.h"
#include "rpg/world/entities/characters/EntityStationaryCharacter.h"
#include "rpg/world/entities/characters/EntityWalking.h"

#include <cmath>

namespace {

// Below this the entity faces its target closely enough to fire.
constexpr float kAimTolerance = 1.0f;  // radians

// The message lives on the stack for this call only, so a handler must not keep a pointer to it.
void SendNamed(CEntityAnimated& entity, const char* name)
{
    CMessage message(name);
    entity.HandleMessage(&message);
}

}  // namespace

IMPLEMENT_CLASS_INFO(CShootEntityBehavior, CEntityBehavior, 1.0f)

void CShootEntityBehavior::RegisterProperties(CClassInfo& info)
{
    using C = CShootEntityBehavior;
    CClassInfo* play = CEntityBehaviorPlaySequenceOnce::GetStaticClassInfo();
    info.AddProperty(new CObjectPointerProperty("Play Sequence", MemberOffset(&C::m_pPlaySequence), sizeof(CObject*), 0,
                                                play, nullptr, nullptr));
    auto* reload = new CObjectPointerProperty("Play Reload Sequence", MemberOffset(&C::m_pPlayReloadSequence),
                                              sizeof(CObject*), 0, play, nullptr, nullptr);
    reload->SetHelpText("The reload sequence gets played immediately after the main sequence, the total time taken for "
                        "the main shoot sequence & this reload sequence is determined by the 'loops per second' "
                        "playback rate defined in the main shoot sequence.");
    info.AddProperty(reload);
}

bool CShootEntityBehavior::Begin(CEntityAnimated*)
{
    delete m_pPlaySequence;
    delete m_pPlayReloadSequence;
    m_pPlaySequence = m_pPlayReloadSequence = nullptr;
    m_fRemainingShotTime = 0.0f;
    // A full turn is larger than any aim error, which is at most half a turn, so the first
    // measurement never counts as having grown.
    m_fLastAimError = kTwoPi;
    m_bShotWithoutAnimation = false;
    return true;
}

bool CShootEntityBehavior::Update(float timeStep, CEntityAnimated* entity)
{
    if (!entity) return false;
    // The filler is tested first because the shoot animation stays held until the shot ends; in
    // the other order its finished animation would be updated again.
    if (m_pPlayReloadSequence) {
        m_fRemainingShotTime -= timeStep;
        // Zero still counts as time left: 0.5 s of filler in steps of 0.25 leaves 0.25, then 0,
        // and the third update ends the shot.
        if (m_pPlayReloadSequence->Update(timeStep, entity) && m_fRemainingShotTime >= 0.0f) return true;
        EndShot(*entity);
        return false;
    }
    if (m_pPlaySequence || m_bShotWithoutAnimation) {
        if (m_pPlaySequence && m_pPlaySequence->Update(timeStep, entity)) return true;
        m_bShotWithoutAnimation = false;
        // The step that finds the animation over only starts the filler and takes nothing off its
        // time. If no filler can be made, as for a model without "Idle", the shot ends now.
        if (m_fRemainingShotTime > 0.0f) {
            m_pPlayReloadSequence = CEntityBehaviorPlaySequenceOnce::Create(entity, "Idle", 1.0f, "Idle", 0.0f);
            if (m_pPlayReloadSequence) {
                m_pPlayReloadSequence->Begin(entity);
                return true;
            }
        }
        EndShot(*entity);
        return false;
    }
    return Aim(*entity);
}

// Checks run from weapon to target to angle, and the first that fails ends the attempt for this
// update. The weapon is asked before the aim is measured, so a refusal is reported even while the
// entity is still turning, and again on every update that it lasts.
bool CShootEntityBehavior::Aim(CEntityAnimated& entity)
{
    CAICharacterProfile*          profile = CAICharacterProfile::GetFromLayerPart(&entity);
    CContainerForPlugInBehaviors* weapon = profile ? CAICharacterProfile::GetWeaponInUse(&entity) : nullptr;
    if (!weapon) return false;

    CPlugInUseContext context;
    context.user = &entity;
    context.profile = profile;
    context.weaponData = CAICharacterProfile::GetWeaponInUseData(&entity);
    context.target = entity.GetTarget();
    context.skill = profile->GetSkillBeingCast();
    context.flags = PlugInUseFlags::kShooting;
    if (!weapon->CanUseNow(context)) {
        // The weapon reports its reasons by setting bits in the context's flags. When several are
        // set, only the first match here is sent, so a missing line of sight hides a missing ammo
        // type.
        if (context.flags & PlugInUseFlags::kNoLineOfSight) SendNamed(entity, "Weapon Has No Line Of Sight");
        else if (context.flags & PlugInUseFlags::kNoAmmoSelected) SendNamed(entity, "No Ammo Type Selected");
        else SendNamed(entity, "Weapon Can't Be Used Now");
        return false;
    }
    CLayerPart* target = entity.GetTarget();
    if (!target) return false;

    // Still turning: the error shrinks from update to update. Once it grows the target moves
    // faster than the entity turns, and waiting longer would not help.
    const float error = std::fabs(GetAimErrorToPart(entity, *target));
    // Errors of 1.5 and then 1.3 wait, and 1.4 fires because it grew; 0.9 fires at once, being
    // under the tolerance. An error that stays the same keeps waiting.
    if (error >= kAimTolerance && error <= std::fabs(m_fLastAimError)) {
        m_fLastAimError = error;
        return false;
    }
    // Forgets the old error so that the next shot waits afresh. A leftover 1.3 would make a first
    // error of 1.4 look like growth and fire too early.
    m_fLastAimError = kTwoPi;

    if (entity.HasUpperBody()) {
        if (entity.IsKindOf(CEntityWalking::GetStaticClassInfo())) {
            SendNamed(entity, "CUpperBodyFirePrimaryMessage");
            return false;
        }
        // Of the other entities with an upper body, only flying and stationary ones fire from
        // here; the rest never shoot through this behaviour.
        if (!entity.IsKindOf(CEntityFlying::GetStaticClassInfo()) &&
            !entity.IsKindOf(CEntityStationaryCharacter::GetStaticClassInfo()))
            return false;
    }
    DoShootSequence(&entity, 0);
    return true;
}

void CShootEntityBehavior::DoShootSequence(CEntityAnimated* entity, std::int32_t)
{
    CContainerForPlugInBehaviors* weapon = CAICharacterProfile::GetWeaponInUse(entity);
    if (!weapon) {
        GetSoundList().PlayByName("Player Error.wav");
        return;
    }
    CAICharacterProfile* profile = CAICharacterProfile::GetFromLayerPart(entity);
    if (profile) profile->BeginShooting();
    SPlugInSequence sequence;
    sequence.entity = entity;
    sequence.startPartWay = m_bStartPartWay;
    weapon->PlaySequence(sequence);
    delete m_pPlaySequence;
    m_pPlaySequence = sequence.created;
    // Marks the shot as under way although no animation is held. Without it the next update would
    // go back to aiming and could fire again at once.
    m_bShotWithoutAnimation = sequence.created == nullptr;
    m_fRemainingShotTime = sequence.duration;
}

// Measures the sequence the entity is currently in, not the held animation itself. On frame 1 of 4
// it is 25 percent through, which must be strictly above the action point. An empty or missing
// sequence counts as 0.01 frames to avoid dividing by zero.
bool CShootEntityBehavior::HasShootSequence(CEntityAnimated* entity) const
{
    if (!m_pPlaySequence || !entity) return false;
    const CSequence* sequence = entity->GetCurrentSequence();
    float frames = sequence ? static_cast<float>(sequence->GetFrameCount()) : 0.0f;
    if (frames == 0.0f) frames = 0.01f;
    const float percent = entity->GetCurFrame() / frames * 100.0f;
    return percent > (sequence ? sequence->GetActionPointPercent() : 0.0f);
}

void CShootEntityBehavior::EndShot(CEntityAnimated& entity)
{
    delete m_pPlayReloadSequence;
    m_pPlayReloadSequence = nullptr;
    if (CEntityBehaviorPlaySequenceOnce* shot = m_pPlaySequence) {
        // The field is cleared before the release, which deletes the object, so it never points at
        // a destroyed animation.
        m_pPlaySequence = nullptr;
        shot->Release(&entity);  // deletes it
    }
    if (CAICharacterProfile* profile = CAICharacterProfile::GetFromLayerPart(&entity)) profile->EndShooting();
}
