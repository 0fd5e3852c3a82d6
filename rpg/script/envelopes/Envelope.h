#pragma once
// CEnvelope and its unit-specific subclasses
//
// An envelope moves one number ("Current Value") from "Start Value" towards "End Value" at
// "Speed" units per second as its owner calls Update with time steps. A step that would pass
// the target lands exactly on it; the update after the one that arrived applies the ending
// behaviour: stop there for good, restart from the start value, or turn back (the target then
// alternates between the two bounds). All state is in properties, so a ramp written to a file
// or saved game mid-way continues from the same point when read back; reading does not reset.
//
// The subclasses (time, speed, cone angle, trajectory, facing angle, length) only give
// "Start Value" and "End Value" their units and ranges.
//
// Contract: main thread only.

#include "rpg/core/objects/Object.h"
#include "rpg/core/objects/classes/ClassInfo.h"

#include <cstdint>

class CEnvelope : public CObject {
    DECLARE_CLASS_INFO(CEnvelope)
public:
    virtual void Update(float seconds);
    // Starts the ramp at the start value, heading for the end.
    virtual void Reset();
    virtual CEnvelope& Assign(const CEnvelope& other);

    float GetValue() const { return m_CurrentValue; }
    float GetStartValue() const { return m_StartValue; }
    float GetEndValue() const { return m_EndValue; }
    float GetSpeed() const { return m_Speed; }
    std::uint32_t GetEndingBehavior() const { return m_nEndingBehavior; }
    // The value an owner that may leave the envelope still reads: the current value while it
    // ramps, the start value when its speed is 0 (so it need never be started).
    float GetRampedValue() const { return m_Speed != 0.0f ? m_CurrentValue : m_StartValue; }
    void  SetRamp(float start, float end, float speed, std::uint32_t endingBehavior);

protected:
    // Sets the units, and a range unless both bounds are 0, of "Start Value" and "End Value".
    static void SetBoundUnits(CClassInfo& info, const char* unit, float minimum, float maximum);

private:
    float         m_StartValue     = 0.0f;
    float         m_CurrentValue   = 0.0f;
    float         m_EndValue       = 0.0f;
    float         m_Speed          = 0.0f;
    float         m_Direction      = 1.0f;
    bool          m_bHeadingForEnd = true;
    std::uint32_t m_nEndingBehavior = 0;
};

#define ENVELOPE_SUBCLASS(ClassName)            \
    class ClassName : public CEnvelope {        \
        DECLARE_CLASS_INFO(ClassName)           \
    };

ENVELOPE_SUBCLASS(CTimeEnvelope)
ENVELOPE_SUBCLASS(CSpeedEnvelope)
ENVELOPE_SUBCLASS(CConeAngleEnvelope)
ENVELOPE_SUBCLASS(CTrajectoryEnvelope)
ENVELOPE_SUBCLASS(CFacingAngleEnvelope)
ENVELOPE_SUBCLASS(CLengthEnvelope)

#undef ENVELOPE_SUBCLASS
