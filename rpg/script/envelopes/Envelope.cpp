/*
 * Moves a number between two bounds over time and describes its fields as properties. SetRamp
 * stores the settings, Reset derives the starting state from them, and Update then advances the
 * value by one time step. The heading selects the bound that is the target, while the direction
 * gives the sign of the step, so the two have to stay in agreement. The subclasses adjust the unit
 * and range of the two bound properties and share the rest.
 */
#include "rpg/script/envelopes/Envelope.h"

#include "rpg/core/arrays/EnumNameTable.h"
#include "rpg/core/properties/references/ListItemRefProperty.h"
#include "rpg/core/properties/values/BoolProperty.h"
#include "rpg/core/properties/values/FloatProperty.h"
#include "rpg/script/envelopes/EndingBehaviors.h"

IMPLEMENT_CLASS_INFO(CEnvelope, CObject, 1.0f)

void CEnvelope::RegisterProperties(CClassInfo& info)
{
    using C = CEnvelope;
    info.AddProperty(new CFloatProperty("Start Value", MemberOffset(&C::m_StartValue), 4, 1, 0.0f, nullptr, -10000.0f,
                                        10000.0f));
    info.AddProperty(new CFloatProperty("End Value", MemberOffset(&C::m_EndValue), 4, 1, 0.0f, nullptr, -10000.0f,
                                        10000.0f));
    info.AddProperty(new CFloatProperty("Speed", "Units/Sec", MemberOffset(&C::m_Speed), 4, 1, 0.0f, nullptr,
                                        -10000.0f, 10000.0f));
    info.AddProperty(new CVirtualArrayItemProperty("Ending Behavior", MemberOffset(&C::m_nEndingBehavior), 4, 1,
                                                   &GetEndingBehaviorNames(), "Stop at end", nullptr));
    info.AddProperty(new CFloatProperty("Current Value", MemberOffset(&C::m_CurrentValue), 4, 0, 0.0f, nullptr, 0.0f,
                                        0.0f));
    // Stored as "Using Start", but true means that the ramp is heading for the end value.
    info.AddProperty(new CBoolProperty("Using Start", MemberOffset(&C::m_bHeadingForEnd), 1, 0, true, nullptr));
    info.AddProperty(new CFloatProperty("Direction", MemberOffset(&C::m_Direction), 4, 0, 1.0f, nullptr, 0.0f, 0.0f));
}

// Finds the properties by the names that RegisterProperties gives them, so `info` must already
// contain both and the names must match. A null unit or a range of 0 to 0 keeps what is there:
// CTimeEnvelope stays at -10000 to 10000.
void CEnvelope::SetBoundUnits(CClassInfo& info, const char* unit, float minimum, float maximum)
{
    for (const char* name : {"Start Value", "End Value"}) {
        auto* property = static_cast<CFloatProperty*>(info.FindProperty(name));
        if (unit) property->SetUnitText(unit);
        if (minimum != 0.0f || maximum != 0.0f) property->SetRange(minimum, maximum);
    }
}

// Leaves the current value, heading and direction as they were; Reset has to follow to start the
// new ramp.
void CEnvelope::SetRamp(float start, float end, float speed, std::uint32_t endingBehavior)
{
    m_StartValue = start;
    m_EndValue = end;
    m_Speed = speed;
    m_nEndingBehavior = endingBehavior;
}

void CEnvelope::Update(float seconds)
{
    // The exact comparison works because a landing assigns the target itself. After a restart or a
    // turn the step below still runs in the same call: from 0 to 10 at speed 2 with reversal, 10
    // is followed by 8 one second later.
    if (m_CurrentValue == (m_bHeadingForEnd ? m_EndValue : m_StartValue)) {
        if (m_nEndingBehavior == kRestartFromBeginning) {
            m_CurrentValue = m_StartValue;
        } else if (m_nEndingBehavior == kReverseDirection) {
            // Both flip together; with just one changed, the value would step away from its
            // target.
            m_Direction = -m_Direction;
            m_bHeadingForEnd = !m_bHeadingForEnd;
        } else {
            return;
        }
    }
    const float target = m_bHeadingForEnd ? m_EndValue : m_StartValue;
    const float next = m_CurrentValue + m_Speed * m_Direction * seconds;
    // Judged by the direction and not by the sign of the speed. From 0 towards 10 at speed -2 the
    // next value is -2, which is not above 10, so it is not clamped and moves away.
    const bool passes = m_Direction >= 0.0f ? next > target : next < target;
    m_CurrentValue = passes ? target : next;
}

void CEnvelope::Reset()
{
    m_CurrentValue = m_StartValue;
    m_bHeadingForEnd = true;
    // The direction is derived from the bounds only here, so new bounds need another Reset. Equal
    // bounds give -1, which does no harm: from 5 at speed 2 the next value is 3, below the target,
    // and is clamped back to 5.
    m_Direction = m_EndValue > m_StartValue ? 1.0f : -1.0f;
}

// Copies the running state along with the settings, so the copy goes on from the same point. A new
// field has to be added here as well.
CEnvelope& CEnvelope::Assign(const CEnvelope& other)
{
    m_StartValue = other.m_StartValue;
    m_CurrentValue = other.m_CurrentValue;
    m_EndValue = other.m_EndValue;
    m_Speed = other.m_Speed;
    m_Direction = other.m_Direction;
    m_bHeadingForEnd = other.m_bHeadingForEnd;
    m_nEndingBehavior = other.m_nEndingBehavior;
    return *this;
}

// One subclass: the unit and range of its bounds.
#define ENVELOPE_SUBCLASS(ClassName, unit, minimum, maximum)                                              \
    IMPLEMENT_CLASS_INFO(ClassName, CEnvelope, 1.0f)                                                      \
    void ClassName::RegisterProperties(CClassInfo& info) { SetBoundUnits(info, unit, minimum, maximum); }

ENVELOPE_SUBCLASS(CTimeEnvelope, "Seconds", 0.0f, 0.0f)
ENVELOPE_SUBCLASS(CSpeedEnvelope, "Units/Sec", 0.0f, 0.0f)
ENVELOPE_SUBCLASS(CConeAngleEnvelope, "Degrees", 0.0f, 180.0f)
ENVELOPE_SUBCLASS(CTrajectoryEnvelope, "Degrees", -90.0f, 90.0f)
ENVELOPE_SUBCLASS(CFacingAngleEnvelope, "Degrees", -360.0f, 360.0f)
ENVELOPE_SUBCLASS(CLengthEnvelope, nullptr, 0.0f, 10000.0f)

#undef ENVELOPE_SUBCLASS
