#pragma once
// Unit conversions: how a property shows a stored value in another unit and reads it back.
//
// `Convert` turns a stored value into the shown one, `Unconvert` the shown one back. The
// shared instances below live for the whole run; property descriptions keep pointers to them.
// Conversions hold no state beyond their constants, so they may be shared freely; the shared
// instances are constant-initialised, usable from any static constructor.

class CUnitConversion {
public:
    constexpr virtual ~CUnitConversion() = default;
    virtual float Convert(float value) const = 0;
    virtual float Unconvert(float value) const = 0;
};

class CScaleConversion : public CUnitConversion {
public:
    constexpr explicit CScaleConversion(float factor) : m_Factor(factor) {}
    float Convert(float value) const override { return value * m_Factor; }
    float Unconvert(float value) const override { return value / m_Factor; }

private:
    float m_Factor;
};

class COffsetConversion : public CUnitConversion {
public:
    constexpr explicit COffsetConversion(float offset) : m_Offset(offset) {}
    float Convert(float value) const override { return value + m_Offset; }
    float Unconvert(float value) const override { return value - m_Offset; }

private:
    float m_Offset;
};

class CReciprocalConversion : public CUnitConversion {
public:
    float Convert(float value) const override { return 1.0f / value; }
    float Unconvert(float value) const override { return 1.0f / value; }
};

// Shows the square; reads back through the table square root.
class CSquareConversion : public CUnitConversion {
public:
    float Convert(float value) const override { return value * value; }
    float Unconvert(float value) const override;
};

// The held conversion run backwards. Does not own it.
class CInverseConversion : public CUnitConversion {
public:
    constexpr explicit CInverseConversion(const CUnitConversion& inner) : m_Inner(inner) {}
    float Convert(float value) const override { return m_Inner.Unconvert(value); }
    float Unconvert(float value) const override { return m_Inner.Convert(value); }

private:
    const CUnitConversion& m_Inner;
};

extern const CScaleConversion      g_RadiansAsDegrees;       // × 57.29578
extern const CScaleConversion      g_FractionAsPercent;      // × 100
extern const CScaleConversion      g_SecondsAsMilliseconds;  // × 1000
extern const COffsetConversion     g_ZeroBasedAsOneBased;    // + 1
extern const CReciprocalConversion g_Reciprocal;
extern const CSquareConversion     g_Square;
extern const CInverseConversion    g_SquareRoot;             // the square conversion inverted
