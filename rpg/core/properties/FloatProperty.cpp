/*
 * Moves float and double members between memory, text, files and messages, with one template for
 * both widths and overloads that pick the 4 or 8 byte form from the member's type. Numbers that
 * come from text, a file or a message pass through Finite before they are stored. Text goes
 * through Store, which prefers the setter; binary and message reads, copies and defaults write the
 * member directly. GetValue and SetValue of the float form work on an object's dynamic value
 * instead of a holder given by the caller.
 */
#include "rpg/core/properties/FloatProperty.h"

#include "rpg/core/files/FileStream.h"
#include "rpg/core/objects/Object.h"
#include "rpg/core/properties/ScalarProperties.h"
#include "rpg/session/net/MessageBlock.h"

#include <bit>
#include <cmath>

namespace {

// NaN and the infinities never reach a member: a text, file or message that gives one reads as
// bad text does (0), clamped into the range where there is one.
template <typename Real>
Real Finite(Real value)
{
    return std::isfinite(value) ? value : Real(0);
}

// The raw bits of each width: 4 or 8 bytes, little-endian, in files and messages alike.
void WriteRealBinary(CFileStream& stream, float value) { stream.WriteDword(std::bit_cast<std::uint32_t>(value)); }
void WriteRealBinary(CFileStream& stream, double value) { stream.WriteQword(std::bit_cast<std::uint64_t>(value)); }

// A failed read leaves the value as it was, because the assignment runs only once the bits have
// arrived.
void ReadRealBinary(CFileStream& stream, float& value)
{
    std::uint32_t bits;
    if (stream.ReadDword(bits)) value = Finite(std::bit_cast<float>(bits));
}

void ReadRealBinary(CFileStream& stream, double& value)
{
    std::uint64_t bits;
    if (stream.ReadQword(bits)) value = Finite(std::bit_cast<double>(bits));
}

void WriteRealMessage(CMessageBlock& message, float value) { message.WriteU32(std::bit_cast<std::uint32_t>(value)); }

// The low half goes first and the high half second. For 1.0, whose bits are 0x3FF0000000000000,
// the arguments are 0 and 0x3FF00000.
void WriteRealMessage(CMessageBlock& message, double value)
{
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(value);
    message.WriteU64(static_cast<std::uint32_t>(bits), static_cast<std::uint32_t>(bits >> 32));
}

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
    : CProperty(name, unitText, fieldOffset, valueSize, descriptionFlag),
      m_Minimum(minimum),
      m_Maximum(maximum),
      m_DisplayScale(displayScale),
      m_Default(defaultValue),
      m_pSetter(setter)
{
}

// With a setter the member is not written here, so the setter has to store the value itself. It
// receives the object that HolderObject derives from the holder, not the member's address.
template <typename Real>
void TRealProperty<Real>::Store(void* holder, Real value) const
{
    if (m_pSetter)
        m_pSetter(HolderObject(holder), value);
    else
        MemberAs<Real>(holder) = value;
}

// Unlike ReadValueText this applies no range: an infinity becomes 0 here, while there it lands on
// an end of the range.
template <typename Real>
void TRealProperty<Real>::SetFromDisplayText(void* holder, const char* text) const
{
    Store(holder, Finite(static_cast<Real>(ParseFloatText(text))));
}

// The source is read at the offset of its own property, so the two members may sit at different
// places. Both must hold the same Real type, since nothing here converts a float to a double or
// checks the width.
template <typename Real>
void TRealProperty<Real>::CopyValue(void* destination, const void* source, const CProperty& sourceProperty) const
{
    MemberAs<Real>(destination) = sourceProperty.MemberAs<Real>(source);
}

// The comparison is exact, without a tolerance: values that differ in the last bit are unequal,
// while 0.0 and -0.0 are equal.
template <typename Real>
bool TRealProperty<Real>::IsEqual(const void* holderA, const void* holderB, const CProperty& propertyB) const
{
    return MemberAs<Real>(holderA) == propertyB.MemberAs<Real>(holderB);
}

template <typename Real>
void TRealProperty<Real>::SetToDefault(void* holder) const
{
    MemberAs<Real>(holder) = m_Default;
}

// Gives raw storage a defined value, which is 0 and not the default. With a default of 1,
// IsDefault is false until SetToDefault has run.
template <typename Real>
void TRealProperty<Real>::ConstructValue(void* holder) const
{
    MemberAs<Real>(holder) = 0;
}

template <typename Real>
bool TRealProperty<Real>::IsDefault(const void* holder) const
{
    return MemberAs<Real>(holder) == m_Default;
}

template <typename Real>
void TRealProperty<Real>::GetValueText(const void* holder, CStr& text) const
{
    // "%g" keeps six significant digits, so 1234567 is written as "1.23457e+06". The binary and
    // message forms carry the exact bits.
    text.Format("%g", static_cast<double>(MemberAs<Real>(holder)));
}

template <typename Real>
void TRealProperty<Real>::ReadValueText(void* holder, const char* text, CFileStream*) const
{
    // A number beyond the width's range ("1e39" for a float) is an infinity like "inf": both land
    // on the range's ends, or read as 0 without a range.
    Real value = static_cast<Real>(ParseFloatText(text));
    // NaN has to go before the clamp, since both comparisons below are false for it. With a range
    // of 1 to 10, "nan" becomes 0 here and then 1; left to Finite at the end it would be stored as
    // 0, outside the range.
    if (std::isnan(value)) value = 0;
    if (HasRange()) {
        if (value < m_Minimum) value = m_Minimum;
        if (value > m_Maximum) value = m_Maximum;
    }
    Store(holder, Finite(value));
}

template <typename Real>
void TRealProperty<Real>::WriteBinary(const void* holder, CFileStream& stream) const
{
    WriteRealBinary(stream, MemberAs<Real>(holder));
}

// The value goes straight into the member, past the setter and the range.
template <typename Real>
bool TRealProperty<Real>::ReadBinary(void* holder, CFileStream& stream) const
{
    ReadRealBinary(stream, MemberAs<Real>(holder));
    return true;
}

// The baseline is ignored: the full 4 or 8 bytes are sent even when the value has not changed.
template <typename Real>
void TRealProperty<Real>::WriteToMessage(const void* holder, const void*, CMessageBlock& message) const
{
    WriteRealMessage(message, MemberAs<Real>(holder));
}

template <typename Real>
void TRealProperty<Real>::ReadFromMessage(void* holder, CMessageBlock& message) const
{
    ReadRealMessage(message, MemberAs<Real>(holder));
}

// The template's bodies are in this source file, so other sources can link only against the widths
// instantiated here. A further width needs its own line as well as overloads of the four read and
// write helpers.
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

CProperty* CFloatProperty::Clone() const { return new CFloatProperty(*this); }

// An object without a dynamic value gives the default, and asking does not create one.
float CFloatProperty::GetValue(const CObject& object) const
{
    const void* block = object.GetDynamicValue(*this);
    return block ? MemberAs<float>(block) : m_Default;
}

void CFloatProperty::SetValue(CObject& object, float value) const
{
    // The dynamic value is created before the setter is called, so the setter can rely on its
    // being there. The value is passed on as given, with neither the range nor Finite applied.
    void* block = object.GetOrCreateDynamicValue(*this);
    if (m_pSetter)
        m_pSetter(object, value);
    else
        MemberAs<float>(block) = value;
}

CDoubleProperty::CDoubleProperty(const char* name, std::uint32_t fieldOffset, std::uint32_t valueSize,
                                 std::uint32_t descriptionFlag, double defaultValue, Setter setter, double minimum,
                                 double maximum, double displayScale)
    : TRealProperty(name, nullptr, fieldOffset, valueSize, descriptionFlag, defaultValue, setter, minimum, maximum,
                    displayScale)
{
}

// The copy keeps the range, default, display scale and setter of the original.
CProperty* CDoubleProperty::Clone() const { return new CDoubleProperty(*this); }
