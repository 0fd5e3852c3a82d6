#pragma once
// CEntityAnimated
//
// A destructable entity that animates: it plays a sequence of its model frame by frame at a
// play ratio (backwards while it walks backwards), faces a moving direction with an aiming
// direction for an upper body, fades through four factors, and runs a stack of small
// behaviours that drive its animation from scripts and AIs.

#include "rpg/world/behaviors/EntityBehaviorStack.h"
#include "rpg/world/entities/animated/EntityDestructable.h"
#include "rpg/world/render/RenderEffectList.h"

#include <cstdint>

namespace AnimationFlags {
constexpr std::uint32_t kFacingBackwards      = 1;
constexpr std::uint32_t kLastFacingBackwards  = 2;
constexpr std::uint32_t kUpperBodyPresent     = 4;
constexpr std::uint32_t kSynchAimingAndMoving = 8;
constexpr std::uint32_t kFrameIndexLocked     = 16;
constexpr std::uint32_t kWaitingForDischarge  = 32;
constexpr std::uint32_t kStillShooting        = 64;
constexpr std::uint32_t kTryingToMove         = 128;
constexpr std::uint32_t kTrackingRelocation   = 256;
}  // namespace AnimationFlags

class CFrame;

class CEntityAnimated : public CEntityDestructable {
    DECLARE_CLASS_INFO(CEntityAnimated)

public:
    ~CEntityAnimated() override;

    // The type of the message an animated entity hands itself when it dies.
    static std::uint32_t DiedMessageTypeId();

    // "Leaving Scope", "Delete" or "Dying" from the creator makes the entity forget it.
    void Notify(CObject* sender, const char* eventName) override;
    // A creator read from a save is subscribed to, as SetCreatedBy does.
    void ResolveReferences() override;
    // Asks its children whether one is an upper body, then activates as a destructable.
    bool Activate() override;
    void DrawDebug(CFrameInterface* frame) override;
    // The network forms (EntityAnimatedNetwork.cpp): with a header the children's blocks, then
    // the entity's own block in the simple form when it shows nothing but its place, facing and
    // frame, else the complete form; without one the complete fields only.
    std::uint32_t WriteToBlock(CMessageBlock& block, bool withHeader) override;
    // Reads the form that the block reader being run names.
    void          ReadFromBlock(CMessageBlock& block) override;

    // Also starts the model's "Seq./Default Sequence" at frame 0 and faces angle 0.
    void  SetModel(std::uint32_t modelIndex) override;
    void  SetCreator(CLayerPart* creator) override { SetCreatedBy(creator); }
    // The moving angle, turned half round while playing backwards.
    float GetFacingAngle() const override;

    // False when the model has no sequence of that name; no change when it is current; else
    // the sequence restarts at frame 0 and the play ratio turns negative while backwards.
    bool  SetSequence(const char* name);
    // Wraps the position into the sequence's frames per direction (one frame: keeps the
    // fraction); answers the whole frame. A locked frame keeps its place.
    std::int32_t SetCurFrame(float position);
    float GetCurFrame() const { return m_fCurFrame; }
    void  SetFrameIndex(std::int32_t index);
    std::int32_t GetFrameIndex() const { return m_nFrameIndex; }
    // 1.0 shows the last frame, not the first.
    void  SetFrameFraction(float fraction);
    float GetFrameFraction() const;
    void  SetPlayRatio(float ratio) { m_fPlayRatio = ratio; }
    float GetPlayRatio() const { return m_fPlayRatio; }

    // The hold-frame flag ("Debug/Frame Index Locked").
    void SetHoldFrame(bool hold) { SetAnimationFlag(AnimationFlags::kFrameIndexLocked, hold); }
    bool IsFrameHeld() const { return HasAnimationFlag(AnimationFlags::kFrameIndexLocked); }
    bool HasAnimationFlag(std::uint32_t bit) const { return (m_nAnimationFlags & bit) != 0; }
    void SetAnimationFlag(std::uint32_t bit, bool on) { m_nAnimationFlags = on ? m_nAnimationFlags | bit : m_nAnimationFlags & ~bit; }
    // Flag 4 here; stationary and flying characters always answer true.
    virtual bool HasUpperBody() const { return HasAnimationFlag(AnimationFlags::kUpperBodyPresent); }

    // Angles in radians, kept in [0, 2pi); with `propagate` animated children turn along.
    // Without an upper body the two angles stay equal. NaN and infinities change nothing.
    void  SetAimingAngle(float angle, bool propagate);
    void  SetMovingAngle(float angle, bool propagate);
    float GetAimingAngle() const { return m_fAimingAngle; }
    float GetMovingAngle() const { return m_fMovingAngle; }
    void  SetMovementAngle(float angle) { SetMovingAngle(angle, true); }
    float GetMovementAngle() const { return m_fMovingAngle; }
    // Turns the whole entity to the angle and makes it the start facing angle (the setter of
    // both angle properties, so reading either from a file turns the entity).
    void  SetAngleProperty(float angle);
    float GetStartFacingAngle() const { return m_fStartFacingAngle; }
    // The upper body turns towards the moving direction while this is on (the default).
    void  SetSynchAimingAndMoving(bool on) { SetAnimationFlag(AnimationFlags::kSynchAimingAndMoving, on); }
    bool  GetSynchAimingAndMoving() const { return HasAnimationFlag(AnimationFlags::kSynchAimingAndMoving); }
    // True when the moving and aiming angles are more than 95 degrees apart (85 while it was
    // already backwards), or when backwards playing is forced.
    bool  IsPlayingBackwards() const;

    // Factor 0 to 3; the entity is hidden while any of them is 0. Animated children follow.
    void  SetFadeFactor(std::uint32_t index, float value);
    float GetFadeFactor(std::uint32_t index) const { return index < kFadeFactors ? m_fFadeFactors[index] : 1.0f; }
    // The product of the fade factors.
    float GetOpacity() const;

    CLayerPart* GetCreatedBy() const { return m_pCreatedBy; }
    // Unsubscribes from the old creator and subscribes to the new one.
    void        SetCreatedBy(CLayerPart* creator);

    // The sequence's direction for the facing angle; -1 without a sequence.
    std::int32_t GetDirectionIndex(const CRotationSequence* sequence) const;
    // The number of the sequence's frame to show now: the direction's frame at the frame index,
    // or the clock's frame for auto-animated sequences; -1 (nothing) for a frame index past the
    // direction's frames.
    std::int32_t GetFrameNumberToDraw(const CRotationSequence& sequence) const;
    CFrame*      GetFrameToDraw(CSequence* sequence) override;

    // Counts the updates since the entity moved to another map, up to 10; past that (or set to
    // 11 or more) the count is dropped. 0 while it does not run.
    std::int32_t GetNumUpdatesSinceRelocate() const;
    void         SetNumUpdatesSinceRelocate(std::int32_t count);

    // Plays the sequence once at the speed and then deletes the entity; an entity whose model
    // lacks the sequence is flagged for deletion at once and false is answered.
    bool PlaySequenceThenDelete(const char* sequence, float speed);

    // Flags that attacking AIs and scripts set and read.
    bool IsWaitingForDischarge() const { return HasAnimationFlag(AnimationFlags::kWaitingForDischarge); }
    void SetWaitingForDischarge(bool on) { SetAnimationFlag(AnimationFlags::kWaitingForDischarge, on); }
    bool IsStillShooting() const { return HasAnimationFlag(AnimationFlags::kStillShooting); }
    void SetStillShooting(bool on) { SetAnimationFlag(AnimationFlags::kStillShooting, on); }

    // The model's radial explosion damage around the entity, from its creator.
    virtual void ApplyExplosionDamage();

    CEntityBehaviorStack& GetBehaviorStack() { return m_Behaviors; }
    // The relocation count, the destructable update, the behaviour stack, then the aim turns
    // towards the moving direction.
    void                  UpdateAIs(float timeStep) override;
    // The death step: explosion damage, the model's explosion and death action, the died
    // message, AIs that end with their owner flagged for removal and the behaviour stack
    // cleared, then the destructable one.
    CObject*              OnDeath() override;

protected:
    CRenderEffectList* GetRenderEffectList() const override { return &m_RenderEffects; }

private:
    static constexpr std::uint32_t kFadeFactors = 4;

    CEntityBehaviorStack m_Behaviors;                                        // "Debug/BehaviorStack"
    mutable std::uint32_t m_nAnimationFlags = AnimationFlags::kSynchAimingAndMoving;
    float        m_fFadeFactors[kFadeFactors] = {1.0f, 1.0f, 1.0f, 1.0f};
    float        m_fPlayRatio     = 0.0f;     // "Play Ratio"
    float        m_fCurFrame      = 0.0f;     // "Debug/Current Frame"
    std::int32_t m_nFrameIndex    = 0;
    float        m_fAimingAngle   = 0.0f;     // "Debug/Aiming Angle"
    float        m_fMovingAngle   = 0.0f;     // "Position/Movement Angle"
    float        m_fStartFacingAngle = 0.0f;  // "Position/Start FacingAngle"
    CLayerPart*  m_pCreatedBy     = nullptr;  // "Debug/Created By", borrowed: subscribed
    // The effects drawn with the entity; the base's effect operations work on it.
    mutable CRenderEffectList m_RenderEffects;
};

// The part as an animated entity; null for any other part or none.
inline CEntityAnimated* AsAnimatedEntity(CLayerPart* part)
{
    return part && part->IsKindOf(CEntityAnimated::GetStaticClassInfo()) ? static_cast<CEntityAnimated*>(part)
                                                                          : nullptr;
}
