/*
 * Reads, writes and sends floating-point members through one template, instantiated for float and
 * double; the two concrete classes add their constructors and Clone. Numbers parsed from text pass
 * through Finite on the way to Store, which may hand them to a setter. Messages carry raw bits,
 * which the ReadRealMessage overloads check and write straight into the member. The range and the
 * special value affect value text, not display text or messages.
 */
#include "rpg/core/properties/values/FloatProperty.h"

#include "rpg/core/properties/values/ScalarProperties.h"
#include "rpg/core/text/Str.h"
#include "rpg/session/net/messages/MessageBlock.h"

#include <bit>
#include <cmath>

namespace {

// NaN and the infinities never reach a member: a text or message that gives one reads as bad
// text does (0), clamped into the range where there is one.
template <typename Real>
Real Finite(Real value)
{
    return std::isfinite(value) ? value : Real(0);
}

// The raw bits of each width, little-endian, in messages as in files.
void WriteRealMessage(CMessageBlock& message, float value) { message.WriteU32(std::bit_cast<std::uint32_t>(value)); }

// Sends the low half first: 1.0 has the bits 0x3FF0000000000000, so the words are 0 and then
// 0x3FF00000. ReadU64 on the other side must join them in the same order.
void WriteRealMessage(CMessageBlock& message, double value)
{
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(value);
    message.WriteU64(static_cast<std::uint32_t>(bits), static_cast<std::uint32_t>(bits >> 32));
}

// A failed read leaves the value as it was, and the bits are not looked at.
void ReadRealMessage(CMessageBlock& message, float& value)
{
    std::uint32_t bits;
    if (message.ReadU32(bits)) value = Finite(std::bit_cast<float>(bits));
}

void ReadRealMessage(CMessageBlock& message, double& value)
{
    std::uint64_t bits;
    if (message.ReadU64(bits)) value = Finite(std::bit_cast<double>(bits));
}

}  // namespace

// ---- TRealProperty ----------------------------------------------------------------------------------

template <typename Real>
TRealProperty<Real>::TRealProperty(const char* name, const char* unitText, std::uint32_t fieldOffset,
                                   std::uint32_t valueSize, std::uint32_t descriptionFlag, Real defaultValue,
                                   Setter setter, Real minimum, Real maximum, Real displayScale)
    : TScalarProperty<Real>(name, unitText, fieldOffset, valueSize, descriptionFlag, defaultValue, setter),
      m_Minimum(minimum),
      m_Maximum(maximum),
      m_DisplayScale(displayScale)
{
}

// Skips the range, the special name and the display scale: text outside [minimum, maximum] is
// stored as parsed, and a special name is treated like other text that must parse as a number.
template <typename Real>
void TRealProperty<Real>::SetFromDisplayText(void* holder, const char* text) const
{
    this->Store(holder, Finite(static_cast<Real>(ParseFloatText(text))));
}

template <typename Real>
void TRealProperty<Real>::GetValueText(const void* holder, CStr& text) const
{
    // The comparison with the special value is exact, so a member that differs from it in the last
    // bit is written as a number.
    const Real value = this->template MemberAs<Real>(holder);
    if (m_pszSpecialName && value == m_Special)
        text = m_pszSpecialName;
    else {
        char exact[40];
        text = FormatExactReal(value, "%g", exact);
    }
}

// Tries the special name first, then parses a number, clamps it and stores it. With the range [1,
// 10] and no special value, "25" gives 10, "inf" gives 10 and "nan" gives 1.
template <typename Real>
void TRealProperty<Real>::ReadValueText(void* holder, const char* text, CFileStream*) const
{
    // A number beyond the width's range ("1e39" for a float) is an infinity like "inf": both land
    // on the range's ends, or read as 0 without a range.
    if (m_pszSpecialName && CStr(text).CompareNoCase(m_pszSpecialName) == 0) {
        this->Store(holder, m_Special);
        return;
    }
    Real value = static_cast<Real>(ParseFloatText(text));
    // Must come before the clamp: NaN compares false with both bounds, so it would pass through
    // unclamped and end as 0 even where 0 is outside the range.
    if (std::isnan(value)) value = 0;
    // The special value is exempt when given as a number too: with 0 named and the range [1, 100],
    // "0" stays 0 while "0.5" becomes 1.
    if (HasRange() && !(m_pszSpecialName && value == m_Special)) {
        if (value < m_Minimum) value = m_Minimum;
        if (value > m_Maximum) value = m_Maximum;
    }
    // Matters for a property without a range, where an infinity has not been clamped and becomes 0
    // here.
    this->Store(holder, Finite(value));
}

template <typename Real>
void TRealProperty<Real>::WriteToMessage(const void* holder, const void*, CMessageBlock& message) const
{
    WriteRealMessage(message, this->template MemberAs<Real>(holder));
}

// Hands out the member by reference, so the setter is not called and a failed read keeps the old
// value.
template <typename Real>
void TRealProperty<Real>::ReadFromMessage(void* holder, CMessageBlock& message) const
{
    ReadRealMessage(message, this->template MemberAs<Real>(holder));
}

// The member functions are defined in this source file, so a width used elsewhere needs its
// instantiation here to link.
template class TRealProperty<float>;
template class TRealProperty<double>;

// ---- CFloatProperty, CDoubleProperty -------------------------------------------------------------------

CFloatProperty::CFloatProperty(const char* name, std::uint32_t fieldOffset, std::uint32_t valueSize,
                               std::uint32_t descriptionFlag, float defaultValue, Setter setter, float minimum,
                               float maximum, float displayScale)
    : TRealProperty(name, nullptr, fieldOffset, valueSize, descriptionFlag, defaultValue, setter, minimum, maximum,
                    displayScale)
{
}

CFloatProperty::CFloatProperty(const char* name, const char* unitText, std::uint32_t fieldOffset,
                               std::uint32_t valueSize, std::uint32_t descriptionFlag, float defaultValue,
                               Setter setter, float minimum, float maximum, float displayScale)
    : TRealProperty(name, unitText, fieldOffset, valueSize, descriptionFlag, defaultValue, setter, minimum, maximum,
                    displayScale)
{
}

// The copy has its own range, so SetRange on it leaves the source property alone; the special
// name's text is shared by pointer.
CProperty* CFloatProperty::Clone() const { return new CFloatProperty(*this); }

CDoubleProperty::CDoubleProperty(const char* name, std::uint32_t fieldOffset, std::uint32_t valueSize,
                                 std::uint32_t descriptionFlag, double defaultValue, Setter setter, double minimum,
                                 double maximum, double displayScale)
    : TRealProperty(name, nullptr, fieldOffset, valueSize, descriptionFlag, defaultValue, setter, minimum, maximum,
                    displayScale)
{
}

CProperty* CDoubleProperty::Clone() const { return new CDoubleProperty(*this); }
