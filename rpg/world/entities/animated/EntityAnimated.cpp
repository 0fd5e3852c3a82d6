/*
 * Keeps which frame of which sequence an entity shows, which way it faces and how opaque it is.
 * The setters write that state, and the float frame position and the whole frame index are set
 * together. Drawing reads it back: the facing angle follows from the gap between the moving and
 * aiming angles and picks the direction, and direction and frame index together give the frame
 * number. UpdateAIs runs the base update, then the behaviour stack, then the turn of the aim, so a
 * behaviour can still influence that turn. Angles and fade factors are handed down to animated
 * children.
 */
#include "rpg/world/entities/animated/EntityAnimated.h"

#include "rpg/core/properties/references/EmbeddedObjectProperty.h"
#include "rpg/core/properties/references/ObjectReferenceProperty.h"
#include "rpg/core/properties/values/BoolProperty.h"
#include "rpg/core/properties/values/EnumProperty.h"
#include "rpg/core/properties/values/FloatProperty.h"
#include "rpg/core/shell/messages/Messages.h"
#include "rpg/models/Model.h"
#include "rpg/models/sequences/RotationSequence.h"
#include "rpg/world/entities/animated/CameFromRecord.h"
#include "rpg/world/holder/LayerHolder.h"
#include "rpg/world/plugins/ModelPluginHooks.h"

#include <cmath>
#include <cstdint>
#include <numbers>

IMPLEMENT_CLASS_INFO(CEntityAnimated, CEntityDestructable, 20.0f)

namespace {
constexpr float kTwoPi   = 2.0f * std::numbers::pi_v<float>;
constexpr float kPi      = std::numbers::pi_v<float>;
constexpr float kDegrees = 57.2957763f;
constexpr std::int32_t kRelocationUpdatesCounted = 10;

// Null until RegisterProperties has stored the counter property here. Being a static inside a
// function, it is initialised on first use, whatever order the program's files start up in.
CEnumProperty*& RelocationCounter()
{
    static CEnumProperty* property = nullptr;
    return property;
}

// Into [0, 2pi) by one turn added or taken away, as callers hand angles at most a turn out; an
// angle further out (from a file or a peer) is reduced whole, so that wrapping twice changes
// nothing and the aiming and moving angles settle after one exchange.
float WrapOnce(float angle)
{
    if (angle < 0.0f) angle += kTwoPi;
    else if (angle >= kTwoPi) angle -= kTwoPi;
    if (angle >= 0.0f && angle < kTwoPi) return angle;
    // Reached by an angle more than a turn out: 20.0 lost one turn above, leaving 13.72, and fmod
    // brings that to 1.15.
    angle = std::fmod(angle, kTwoPi);
    if (angle < 0.0f) angle += kTwoPi;
    // A tiny negative remainder plus a full turn can round to exactly 2pi, which is outside the
    // half-open range, so 0 stands in for it.
    return angle < kTwoPi ? angle : 0.0f;
}

// The difference brought into [-pi, pi] by one turn at most.
float SignedDifference(float to, float from)
{
    // Expects both angles in [0, 2pi), where one correction is enough: to 0.1 from 6.2 gives -6.1,
    // then about 0.18, the short way across zero.
    float d = to - from;
    if (d > kPi) d -= kTwoPi;
    else if (d < -kPi) d += kTwoPi;
    return d;
}

// Visits direct children and skips empty slots. Deeper levels are reached because the callbacks
// call a setter that visits its own children in turn.
template <typename F>
void ForEachAnimatedChild(CLayerPart& part, F&& f)
{
    for (std::uint32_t i = 0; i < part.GetNumChildren(); ++i)
        if (CLayerPart* child = part.GetChild(i); child && child->IsKindOf(CEntityAnimated::GetStaticClassInfo()))
            f(*static_cast<CEntityAnimated*>(child));
}

}  // namespace

void CEntityAnimated::RegisterProperties(CClassInfo& info)
{
    using C = CEntityAnimated;
    info.AddAlias("CEntityCrate");
    info.AppendCategory("Animated");
    auto angle = [&](const char* name, std::uint32_t offset, std::uint32_t flag, CFloatProperty::Setter setter,
                     float maximum) {
        info.AddProperty(new CFloatProperty(name, "Degrees", offset, 4, flag, 0.0f, setter, 0.0f, maximum, kDegrees));
    };
    info.AddProperty(new CFloatProperty("Play Ratio", MemberOffset(&C::m_fPlayRatio), 4, 1, 0.0f, nullptr, 0.0f, 0.0f));
    angle("Debug/Aiming Angle", MemberOffset(&C::m_fAimingAngle), 3, &SetterOf<&C::SetAngleProperty>, kTwoPi);
    angle("Position/Movement Angle", MemberOffset(&C::m_fMovingAngle), 1, &SetterOf<&C::SetAngleProperty>, kTwoPi);
    angle("Position/Start FacingAngle", MemberOffset(&C::m_fStartFacingAngle), 1, nullptr, 0.0f);
    // Goes through SetCurFrame instead of writing the float, so that the whole frame index follows
    // the position.
    info.AddProperty(new CFloatProperty(
        "Debug/Current Frame", MemberOffset(&C::m_fCurFrame), 4, 3, 0.0f,
        +[](CObject& object, float value) { static_cast<C&>(object).SetCurFrame(value); }, 0.0f, 0.0f));
    // There is no setter to subscribe to the creator here; ResolveReferences does that after
    // loading.
    info.AddProperty(new CObjectReferenceProperty("Debug/Created By", MemberOffset(&C::m_pCreatedBy),
                                                  sizeof(CObject*), 3, CLayerPart::GetStaticClassInfo(), nullptr));
    info.AddProperty(new CEmbeddedObjectProperty("Debug/BehaviorStack", MemberOffset(&C::m_Behaviors),
                                                 sizeof(CEntityBehaviorStack), 3,
                                                 CEntityBehaviorStack::GetStaticClassInfo()));
    const struct {
        const char*   name;
        std::uint32_t bit;
    } flags[] = {
        {"Debug/Facing Backwards", AnimationFlags::kFacingBackwards},
        {"Debug/Last Facing Backwards", AnimationFlags::kLastFacingBackwards},
        {"Debug/Upper Body Present", AnimationFlags::kUpperBodyPresent},
        {"Debug/Synch Aiming And Moving", AnimationFlags::kSynchAimingAndMoving},
        {"Debug/Frame Index Locked", AnimationFlags::kFrameIndexLocked},
        {"Debug/Waiting For Discharge", AnimationFlags::kWaitingForDischarge},
        {"Debug/Still Shooting", AnimationFlags::kStillShooting},
        {"Debug/Trying To Move", AnimationFlags::kTryingToMove},
        {"Debug/Tracking Updates Since Relocate", AnimationFlags::kTrackingRelocation},
    };
    // The flags are bits of one shared word. Only the aim synchronisation defaults to on, which
    // matches the initial value of m_nAnimationFlags.
    for (const auto& flag : flags)
        info.AddProperty(new CBitFlagProperty(flag.name, MemberOffset(&C::m_nAnimationFlags), 4, 3, flag.bit,
                                              flag.bit == AnimationFlags::kSynchAimingAndMoving, nullptr));
    // No member lies behind the counter, hence offset 0: it is a dynamic value that an entity
    // carries only while its count runs.
    auto* counter = new CEnumProperty("Debug/Num Updates Since Relocate", 0, 4, 3, 0, nullptr, 0, 0);
    counter->AddAsDynamicProperty(&info, 1);
    RelocationCounter() = counter;
    AddCameFromProperties(info);
}

CEntityAnimated::~CEntityAnimated()
{
    // The creator must drop its subscription before this object is gone, or it would go on
    // notifying a destroyed subscriber.
    if (m_pCreatedBy) m_pCreatedBy->RemoveSubscriber(this);
    m_pCreatedBy = nullptr;
    m_Behaviors.Clear(*this);
    DestroyOwnFields();
}

bool CEntityAnimated::Activate()
{
    // A payload other than 0 after handling means that an upper body answered. The flag is raised
    // here but not cleared, and it is set before the base activation so that HasUpperBody already
    // holds there.
    CMessage question("Is Upper Body Present");
    HandleMessage(&question);
    if (question.m_nPayload != 0) SetAnimationFlag(AnimationFlags::kUpperBodyPresent, true);
    return CEntityDestructable::Activate();
}

void CEntityAnimated::DrawDebug(CFrameInterface* frame)
{
    CEntityDestructable::DrawDebug(frame);
    m_Behaviors.DrawDebug(*this, frame);
}

std::int32_t CEntityAnimated::GetNumUpdatesSinceRelocate() const
{
    // The call's result is unused. The class info is asked for first because the next line
    // dereferences the counter pointer, which is null until the class's properties are registered.
    GetStaticClassInfo();
    return static_cast<std::int32_t>(RelocationCounter()->GetValue(*this));
}

void CEntityAnimated::SetNumUpdatesSinceRelocate(std::int32_t count)
{
    GetStaticClassInfo();
    // A count of 10 is still stored; the next update brings 11, which clears the flag and removes
    // the value, so UpdateAIs stops counting.
    if (count <= kRelocationUpdatesCounted) {
        SetAnimationFlag(AnimationFlags::kTrackingRelocation, true);
        RelocationCounter()->SetValue(*this, static_cast<std::uint32_t>(count));
    } else {
        SetAnimationFlag(AnimationFlags::kTrackingRelocation, false);
        RelocationCounter()->RemoveDynamicValue(*this);
    }
}

void CEntityAnimated::SetAngleProperty(float angle)
{
    // The moving angle is wrapped and handed to the children; the start facing angle takes the
    // number as given and changes on this entity alone.
    SetMovingAngle(angle, true);
    m_fStartFacingAngle = angle;
}

std::int32_t CEntityAnimated::GetDirectionIndex(const CRotationSequence* sequence) const
{
    return sequence ? static_cast<std::int32_t>(sequence->GetRotationIndex(GetFacingAngle())) : -1;
}

std::int32_t CEntityAnimated::GetFrameNumberToDraw(const CRotationSequence& sequence) const
{
    // Unsynchronised auto-animation: the screen position in a network game (the same on every
    // machine), else a value of this entity's own.
    const auto localPhase   = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(this) >> 4);
    const auto networkPhase = static_cast<std::uint32_t>(GetXInt() + GetYInt());
    // A negative index has to stop here, since the cast below would turn it into a huge unsigned
    // one.
    if (m_nFrameIndex < 0) return -1;
    return sequence.GetFrameIndex(static_cast<std::uint32_t>(m_nFrameIndex), GetFacingAngle(), localPhase,
                                  networkPhase);
}

CFrame* CEntityAnimated::GetFrameToDraw(CSequence* sequence)
{
    if (!sequence || !sequence->IsKindOf(CRotationSequence::GetStaticClassInfo()))
        return CEntityBase::GetFrameToDraw(sequence);
    SelectEntityModelPlugin(this);
    const std::int32_t number = GetFrameNumberToDraw(static_cast<const CRotationSequence&>(*sequence));
    // Covers both the -1 for nothing to show and a number past the sequence's frames; null then
    // means that no frame is drawn.
    if (number < 0 || static_cast<std::uint32_t>(number) >= sequence->GetFrameCount()) return nullptr;
    return sequence->GetFrame(static_cast<std::uint32_t>(number));
}

void CEntityAnimated::SetModel(std::uint32_t modelIndex)
{
    // The base call comes first so that GetModel answers the new model, whose default sequence is
    // then looked up.
    CEntityBase::SetModel(modelIndex);
    if (const CModel* model = GetModel()) SetSequence(model->GetDefaultSequenceName());
    // Repeated here because SetSequence leaves the frame alone when it fails or finds the sequence
    // already current.
    m_nFrameIndex = 0;
    m_fCurFrame   = 0.0f;
    SetMovingAngle(0.0f, true);
}

bool CEntityAnimated::SetSequence(const char* name)
{
    const CModel* model = GetModel();
    if (model == nullptr || name == nullptr) return false;
    // Asking again for the running sequence, in any letter case, succeeds without restarting it,
    // so a caller may do so on every update.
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
    if (GetCurrentSequence()) m_fPlayRatio *= sign;
    if (stationary) InvalidateScreenRect();
    return true;
}

std::int32_t CEntityAnimated::SetCurFrame(float position)
{
    // A held frame ignores the request but still passes through the wrapping below, which fits the
    // old position to the current sequence.
    if (IsFrameHeld()) position = m_fCurFrame;
    const CRotationSequence* sequence = GetCurrentSequence();
    // A position that is no finite number would never settle inside the sequence.
    if (sequence == nullptr || !std::isfinite(position)) {
        m_fCurFrame   = 0.0f;
        m_nFrameIndex = 0;
        return 0;
    }
    const float frames = static_cast<float>(sequence->GetFramesPerRotation());
    // With 8 frames, 9.5 becomes 1.5 and shows frame 1, while -0.5 becomes 7.5 and shows frame 7.
    if (frames >= 2.0f) {
        position = std::fmod(position, frames);
        if (position < 0.0f) position += frames;
        if (position >= frames) position = 0.0f;  // -tiny + frames rounds up to frames
    } else {
        // One frame or none ends up here, which also keeps a zero divisor away from fmod. A
        // position of 2.25 becomes 0.25, frame 0.
        position -= std::floor(position);
    }
    m_fCurFrame   = position;
    m_nFrameIndex = static_cast<std::int32_t>(std::floor(position));
    return m_nFrameIndex;
}

void CEntityAnimated::SetFrameIndex(std::int32_t index)
{
    if (IsFrameHeld()) index = m_nFrameIndex;
    // An index outside the direction's frames restarts at 0 instead of wrapping. Without a
    // sequence there is no range to check and the index is kept as given.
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
    // With 8 frames, 0.5 gives position 4.0 and 1.0 gives 7.992, frame 7; a full 8.0 would wrap
    // round to frame 0.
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
    // Equal angles end the mutual calls between the two setters, and they also leave the children
    // untouched. NaN must be refused because it never compares equal.
    if (angle == m_fAimingAngle || !std::isfinite(angle)) return;
    m_fAimingAngle = WrapOnce(angle);
    if (propagate) ForEachAnimatedChild(*this, [&](CEntityAnimated& child) { child.SetAimingAngle(m_fAimingAngle, true); });
    // The new angle is stored before this call, so SetMovingAngle finds both equal and does not
    // call back. Nothing is propagated, as each child matches its own two angles.
    if (!HasUpperBody() && m_fMovingAngle != m_fAimingAngle) SetMovingAngle(m_fAimingAngle, false);
}

void CEntityAnimated::SetMovingAngle(float angle, bool propagate)
{
    if (angle == m_fMovingAngle || !std::isfinite(angle)) return;
    m_fMovingAngle = WrapOnce(angle);
    if (propagate) ForEachAnimatedChild(*this, [&](CEntityAnimated& child) { child.SetMovingAngle(m_fMovingAngle, true); });
    if (!HasUpperBody() && m_fAimingAngle != m_fMovingAngle) SetAimingAngle(m_fMovingAngle, false);
}

// Although const, this remembers its answer in a mutable flag, so the result depends on the
// previous call. At 90 degrees apart an entity going forwards stays forwards and one going
// backwards stays backwards, which stops flickering around a right angle.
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
    // A moving angle of 3.5 played backwards gives 6.64, which wraps to 0.36.
    return IsPlayingBackwards() ? WrapOnce(m_fMovingAngle + kPi) : m_fMovingAngle;
}

void CEntityAnimated::SetFadeFactor(std::uint32_t index, float value)
{
    if (index >= kFadeFactors) return;
    ForEachAnimatedChild(*this, [&](CEntityAnimated& child) { child.SetFadeFactor(index, value); });
    m_fFadeFactors[index] = value;
    bool hidden = false;
    // All factors are tested, not just the new one: with factors 1, 0, 1, 1, setting the first to
    // 0.5 leaves the entity hidden. Only an exact 0 hides it.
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
    // Counted before the base update and the behaviours, so both see a number that includes this
    // update.
    if (HasAnimationFlag(AnimationFlags::kTrackingRelocation))
        SetNumUpdatesSinceRelocate(GetNumUpdatesSinceRelocate() + 1);
    CEntityDestructable::UpdateAIs(timeStep);
    m_Behaviors.Update(*this, timeStep);
    // Without an upper body the angle setters already keep aim and movement equal, so nothing is
    // left to turn.
    if (!HasUpperBody()) return;
    if (HasAnimationFlag(AnimationFlags::kSynchAimingAndMoving)) {
        const std::uint32_t player = CLayerHolder::GetPlayerCategoryBit();
        // The test for 0 matters: with no player bit, the mask comparison would hold for every
        // entity.
        if (player != 0 && (GetFlags() & player) == player) {
            SetAimingAngle(m_fMovingAngle, true);
        } else {
            const CModel* model = GetModel();
            const float   step  = (model ? model->GetTurnSpeedRadians() : 0.0f) * timeStep;
            float         d     = SignedDifference(m_fMovingAngle, m_fAimingAngle);
            // At 3 radians a second and a 0.1 second step, a gap of 1.0 closes by 0.3. A gap
            // smaller than the step closes exactly, so the aim does not overshoot. Without a model
            // the step is 0 and the aim stays.
            d                   = d < -step ? -step : (d > step ? step : d);
            SetAimingAngle(m_fAimingAngle + d, true);
        }
    }
    // Turning the flag off lasts for one update only; whoever wants the aim left alone must clear
    // it again each time.
    SetAnimationFlag(AnimationFlags::kSynchAimingAndMoving, true);
}
