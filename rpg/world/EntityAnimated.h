#pragma once
// CEntityAnimated
//
// A destructable entity that animates: it plays a sequence of its model frame by frame at a
// play ratio (backwards while it walks backwards), faces a moving direction with an aiming
// direction for an upper body, fades through four factors, and runs a stack of small
// behaviours that drive its animation from scripts and AIs.

#include "rpg/world/EntityBehaviorStack.h"
#include "rpg/world/EntityDestructable.h"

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

class CEntityAnimated : public CEntityDestructable {
    DECLARE_CLASS_INFO(CEntityAnimated)

public:
    ~CEntityAnimated() override;

    // Also starts the model's "Seq./Default Sequence" at frame 0 and faces angle 0.
    void  SetModel(std::uint32_t modelIndex) override;
    void  SetCreator(CLayerPart* creator) override { m_pCreatedBy = creator; }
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
    bool HasUpperBody() const { return HasAnimationFlag(AnimationFlags::kUpperBodyPresent); }

    // Angles in radians, kept in [0, 2pi); with `propagate` animated children turn along.
    // Without an upper body the two angles stay equal.
    void  SetAimingAngle(float angle, bool propagate);
    void  SetMovingAngle(float angle, bool propagate);
    float GetAimingAngle() const { return m_fAimingAngle; }
    float GetMovingAngle() const { return m_fMovingAngle; }
    void  SetMovementAngle(float angle) { SetMovingAngle(angle, true); }
    float GetMovementAngle() const { return m_fMovingAngle; }
    // True when the moving and aiming angles are more than 95 degrees apart (85 while it was
    // already backwards), or when backwards playing is forced.
    bool  IsPlayingBackwards() const;

    // Factor 0 to 3; the entity is hidden while any of them is 0. Animated children follow.
    void  SetFadeFactor(std::uint32_t index, float value);
    float GetFadeFactor(std::uint32_t index) const { return index < kFadeFactors ? m_fFadeFactors[index] : 1.0f; }
    // The product of the fade factors.
    float GetOpacity() const;

    CLayerPart* GetCreatedBy() const { return m_pCreatedBy; }

    CEntityBehaviorStack& GetBehaviorStack() { return m_Behaviors; }
    // The destructable update, then the behaviour stack.
    void                  UpdateAIs(float timeStep) override;
    // The death step: the behaviour stack is cleared before the destructable one runs.
    CObject*              OnDeath() override;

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
    CLayerPart*  m_pCreatedBy     = nullptr;  // "Debug/Created By"
};

// The part as an animated entity; null for any other part or none.
inline CEntityAnimated* AsAnimatedEntity(CLayerPart* part)
{
    return part && part->IsKindOf(CEntityAnimated::GetStaticClassInfo()) ? static_cast<CEntityAnimated*>(part)
                                                                          : nullptr;
}
