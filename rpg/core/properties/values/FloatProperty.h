#pragma once
// CFloatProperty, CDoubleProperty
//
// A 32-bit or 64-bit floating-point member (ScalarProperty.h). Text "%g" (more digits where six
// would not read back exactly), read with `atof` and
// clamped to [minimum, maximum] when the two differ; binary 4 or 8 bytes; network the raw 32 or
// 64 bits, byte-aligned. Defaults and comparisons are exact.
//
// Contract: bad text reads as 0.0 (then clamped). No reader lets NaN or an infinity through:
// NaN from text reads as bad text, an infinity from text lands on the range's nearer end (0.0
// without a range), and either from a file or a message reads as 0.0. A named special value is
// exempt from the range (SetSpecialValue). The display scale is kept
// for the editors and read by no operation here. Main thread only.

#include "rpg/core/properties/values/ScalarProperty.h"

#include <cstdint>

// The operations common to both widths.
template <typename Real>
class TRealProperty : public TScalarProperty<Real> {
public:
    using typename TScalarProperty<Real>::Setter;

    TRealProperty(const char* name, const char* unitText, std::uint32_t fieldOffset, std::uint32_t valueSize,
                  std::uint32_t descriptionFlag, Real defaultValue, Setter setter, Real minimum, Real maximum,
                  Real displayScale);

    Real GetMinimum() const      { return m_Minimum; }
    Real GetMaximum() const      { return m_Maximum; }
    Real GetDisplayScale() const { return m_DisplayScale; }
    bool HasRange() const        { return m_Minimum != m_Maximum; }
    // A subclass's copy of an inherited property may narrow or widen the range.
    void SetRange(Real minimum, Real maximum) { m_Minimum = minimum; m_Maximum = maximum; }

    // Names one value outside the range ("Indestructible" for 0): it is written by its name, and
    // text giving the name (any case) or the value stores it without clamping.
    void SetSpecialValue(Real value, const char* name) { m_Special = value; m_pszSpecialName = name; }
    const char* GetSpecialName() const { return m_pszSpecialName; }

    virtual void SetFromDisplayText(void* holder, const char* text) const;

    void GetValueText(const void* holder, CStr& text) const override;
    void ReadValueText(void* holder, const char* text, CFileStream* stream) const override;
    void WriteToMessage(const void* holder, const void* baselineHolder, CMessageBlock& message) const override;
    void ReadFromMessage(void* holder, CMessageBlock& message) const override;

protected:
    Real m_Minimum;
    Real m_Maximum;
    Real m_DisplayScale;
    Real        m_Special        = 0;
    const char* m_pszSpecialName = nullptr;  // borrowed: static text; null: no special value
};

class CFloatProperty : public TRealProperty<float> {
public:
    CFloatProperty(const char* name, std::uint32_t fieldOffset, std::uint32_t valueSize, std::uint32_t descriptionFlag,
                   float defaultValue, Setter setter, float minimum, float maximum, float displayScale = 1.0f);
    CFloatProperty(const char* name, const char* unitText, std::uint32_t fieldOffset, std::uint32_t valueSize,
                   std::uint32_t descriptionFlag, float defaultValue, Setter setter, float minimum, float maximum,
                   float displayScale = 1.0f);

    CProperty* Clone() const override;
};

class CDoubleProperty : public TRealProperty<double> {
public:
    CDoubleProperty(const char* name, std::uint32_t fieldOffset, std::uint32_t valueSize,
                    std::uint32_t descriptionFlag, double defaultValue, Setter setter, double minimum, double maximum,
                    double displayScale = 1.0);

    CProperty* Clone() const override;
};
