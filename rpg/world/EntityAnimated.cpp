/*
 * Plays a model's sequences on a layer part and keeps its moving and aiming angles, fade factors
 * and behaviours. SetModel starts the default sequence, and SetCurFrame keeps the fractional
 * position and the whole frame index in step. The two angles decide whether the entity plays
 * backwards, which in turn sets the facing angle and the sign of the play ratio. Angles and fades
 * are handed down to animated children, while UpdateAIs runs the behaviours and then turns the aim
 * towards the movement.
 */
#include "rpg/world/EntityAnimated.h"

#include "rpg/models/Model.h"
#include "rpg/models/RotationSequence.h"
#include "rpg/world/EntityBehavior.h"

#include <cmath>
#include <numbers>

IMPLEMENT_CLASS_INFO(CEntityAnimated, CEntityDestructable, 1.0f)

void CEntityAnimated::RegisterProperties(CClassInfo&) {}

namespace {
constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
constexpr float kPi    = std::numbers::pi_v<float>;

// One turn added or taken away, not more: callers hand angles that are at most a turn out.
float WrapOnce(float angle)
{
    if (angle < 0.0f) angle += kTwoPi;
    else if (angle >= kTwoPi) angle -= kTwoPi;
    return angle;
}

// The difference brought into [-pi, pi] by one turn at most.
float SignedDifference(float to, float from)
{
    // From 6.2 to 0.1 the plain difference is -6.1; one turn added makes it about +0.18, the short
    // way round.
    float d = to - from;
    if (d > kPi) d -= kTwoPi;
    else if (d < -kPi) d += kTwoPi;
    return d;
}

// Visits direct children only and skips null or non-animated ones. Deeper levels are reached
// because the setters called on each child recurse themselves.
template <typename F>
void ForEachAnimatedChild(CLayerPart& part, F&& f)
{
    for (std::uint32_t i = 0; i < part.GetNumChildren(); ++i)
        if (CLayerPart* child = part.GetChild(i); child && child->IsKindOf(CEntityAnimated::GetStaticClassInfo()))
            f(*static_cast<CEntityAnimated*>(child));
}
}  // namespace

CEntityAnimated::~CEntityAnimated()
{
    // Clear is given this entity, so it runs while the entity's own fields still stand.
    m_Behaviors.Clear(*this);
    DestroyOwnFields();
}

void CEntityAnimated::SetModel(std::uint32_t modelIndex)
{
    // The base call comes first, since the lookup below goes through GetModel.
    CEntityBase::SetModel(modelIndex);
    if (const CModel* model = GetModel()) SetSequence(model->GetDefaultSequenceName());
    // SetSequence can return early without touching the frame, for instance when the name already
    // plays, so the position is reset here in any case.
    m_nFrameIndex = 0;
    m_fCurFrame   = 0.0f;
    SetMovingAngle(0.0f, true);
}

// Returns true without restarting when the sequence is already current, and false, changing
// nothing, when the model or name is missing or the model lacks the sequence. Names compare
// without regard to case.
bool CEntityAnimated::SetSequence(const char* name)
{
    const CModel* model = GetModel();
    if (model == nullptr || name == nullptr) return false;
    if (const char* current = GetCurrentSequenceName(); GetSequenceIndex() >= 0 && current &&
                                                        strcasecmp(current, name) == 0)
        return true;
    const std::int32_t index = model->FindSequenceIndex(name);
    if (index < 0) return false;
    if (index == GetSequenceIndex()) return true;
    const bool stationary = (GetFlags() & LayerPartFlags::kStationary) != 0;
    // Invalidated before and after the change, because the old and the new sequence may cover
    // different areas of the screen.
    if (stationary) InvalidateScreenRect();
    const float sign = IsPlayingBackwards() ? -1.0f : 1.0f;
    m_fCurFrame      = 0.0f;
    m_nFrameIndex    = 0;
    SetSequenceIndex(index);
    // Backwards play is a sign on the ratio, applied to the value that stands after
    // SetSequenceIndex.
    if (GetCurrentSequence()) m_fPlayRatio *= sign;
    if (stationary) InvalidateScreenRect();
    return true;
}

std::int32_t CEntityAnimated::SetCurFrame(float position)
{
    // A held frame ignores the request but is still fitted into the current sequence below.
    if (IsFrameHeld()) position = m_fCurFrame;
    const CRotationSequence* sequence = GetCurrentSequence();
    // A position that is no finite number would never settle inside the sequence.
    if (sequence == nullptr || !std::isfinite(position)) {
        m_fCurFrame   = 0.0f;
        m_nFrameIndex = 0;
        return 0;
    }
    const float frames = static_cast<float>(sequence->GetFramesPerRotation());
    if (frames >= 2.0f) {
        // fmod keeps the sign of its input, hence the correction: with 8 frames, 9.5 becomes 1.5
        // and -1 becomes 7.
        position = std::fmod(position, frames);
        if (position < 0.0f) position += frames;
        if (position >= frames) position = 0.0f;  // -tiny + frames rounds up to frames
    } else {
        // Below two frames only the fractional part is kept: 3.7 becomes 0.7, frame 0.
        position -= std::floor(position);
    }
    m_fCurFrame   = position;
    m_nFrameIndex = static_cast<std::int32_t>(std::floor(position));
    return m_nFrameIndex;
}

void CEntityAnimated::SetFrameIndex(std::int32_t index)
{
    if (IsFrameHeld()) index = m_nFrameIndex;
    // An index outside the sequence goes to 0 and is not wrapped as in SetCurFrame: with 8 frames,
    // 9 gives 0, not 1. Without a sequence the index is stored unchecked.
    if (const CRotationSequence* sequence = GetCurrentSequence();
        sequence && (index < 0 || static_cast<std::uint32_t>(index) >= sequence->GetFramesPerRotation()))
        index = 0;
    m_nFrameIndex = index;
    m_fCurFrame   = static_cast<float>(index);
}

void CEntityAnimated::SetFrameFraction(float fraction)
{
    const CRotationSequence* sequence = GetCurrentSequence();
    const float frames = sequence ? static_cast<float>(sequence->GetFramesPerRotation()) : 0.0f;
    // A full 1 would wrap round to frame 0; 0.999 of 8 frames is 7.992, which stays on the last
    // frame.
    SetCurFrame(frames * (fraction == 1.0f ? 0.999f : fraction));
}

float CEntityAnimated::GetFrameFraction() const
{
    const CRotationSequence* sequence = GetCurrentSequence();
    const std::uint32_t frames = sequence ? sequence->GetFramesPerRotation() : 0;
    return frames ? m_fCurFrame / static_cast<float>(frames) : 0.0f;
}

void CEntityAnimated::SetAimingAngle(float angle, bool propagate)
{
    if (angle == m_fAimingAngle) return;
    m_fAimingAngle = WrapOnce(angle);
    if (propagate) ForEachAnimatedChild(*this, [&](CEntityAnimated& child) { child.SetAimingAngle(m_fAimingAngle, true); });
    // Without an upper body both angles are one. The setters call each other, and the inequality
    // test ends this: after aiming is set to 1, SetMovingAngle(1) finds the two equal and stops.
    // The linked call does not propagate; each child links its own angles.
    if (!HasUpperBody() && m_fMovingAngle != m_fAimingAngle) SetMovingAngle(m_fAimingAngle, false);
}

void CEntityAnimated::SetMovingAngle(float angle, bool propagate)
{
    if (angle == m_fMovingAngle) return;
    m_fMovingAngle = WrapOnce(angle);
    if (propagate) ForEachAnimatedChild(*this, [&](CEntityAnimated& child) { child.SetMovingAngle(m_fMovingAngle, true); });
    if (!HasUpperBody() && m_fAimingAngle != m_fMovingAngle) SetAimingAngle(m_fMovingAngle, false);
}

// The switch point depends on the last answer, so an angle hovering near 90 degrees does not make
// the entity flip: it turns backwards above 95 and forwards again at 85 or less. At 90 the earlier
// answer stands. The answer is remembered in the flags, so even this const call changes state.
bool CEntityAnimated::IsPlayingBackwards() const
{
    using namespace AnimationFlags;
    if (m_nAnimationFlags & kFacingBackwards) {
        m_nAnimationFlags |= kLastFacingBackwards;
        return true;
    }
    const float degrees   = std::fabs(SignedDifference(m_fMovingAngle, m_fAimingAngle)) * 57.295776f;
    const float threshold = (m_nAnimationFlags & kLastFacingBackwards) ? 85.0f : 95.0f;
    const bool  backwards = degrees > threshold;
    m_nAnimationFlags     = backwards ? m_nAnimationFlags | kLastFacingBackwards : m_nAnimationFlags & ~kLastFacingBackwards;
    return backwards;
}

float CEntityAnimated::GetFacingAngle() const
{
    // Moving at 0 while aiming at pi plays backwards, and the entity faces pi.
    return IsPlayingBackwards() ? WrapOnce(m_fMovingAngle + kPi) : m_fMovingAngle;
}

void CEntityAnimated::SetFadeFactor(std::uint32_t index, float value)
{
    if (index >= kFadeFactors) return;
    // Children get the same factor first, so the whole animated subtree fades together.
    ForEachAnimatedChild(*this, [&](CEntityAnimated& child) { child.SetFadeFactor(index, value); });
    m_fFadeFactors[index] = value;
    bool hidden = false;
    // One factor of exactly 0 hides the entity, whatever the others are. The visible flag is
    // rewritten on each call, so a value set elsewhere does not survive the next fade.
    for (float factor : m_fFadeFactors) hidden = hidden || factor == 0.0f;
    if (hidden) RemoveFlags(LayerPartFlags::kVisible);
    else AddFlags(LayerPartFlags::kVisible);
}

float CEntityAnimated::GetOpacity() const
{
    float opacity = 1.0f;
    for (float factor : m_fFadeFactors) opacity *= factor;
    return opacity;
}

void CEntityAnimated::UpdateAIs(float timeStep)
{
    if (!(GetFlags() & LayerPartFlags::kActive)) return;
    CEntityDestructable::UpdateAIs(timeStep);
    m_Behaviors.Update(*this, timeStep);
    if (!HasUpperBody()) return;
    // The flag is raised again at the end of each such update, so a behaviour that clears it holds
    // off the turn for this step only.
    if (HasAnimationFlag(AnimationFlags::kSynchAimingAndMoving)) {
        const CModel* model = GetModel();
        const float   step  = (model ? model->GetTurnSpeedRadians() : 0.0f) * timeStep;
        float         d     = SignedDifference(m_fMovingAngle, m_fAimingAngle);
        // The turn is limited to one step: at 3 radians a second and 0.1 s, a difference of 1
        // moves the aim by 0.3. Without a model the step is 0 and the aim stays.
        d                   = d < -step ? -step : (d > step ? step : d);
        SetAimingAngle(m_fAimingAngle + d, true);
    }
    SetAnimationFlag(AnimationFlags::kSynchAimingAndMoving, true);
}

CObject* CEntityAnimated::OnDeath()
{
    // Behaviours are cleared before the base handles the death, so none is left attached while it
    // runs; the destructor clears again.
    m_Behaviors.Clear(*this);
    return CEntityDestructable::OnDeath();
}
