/*
 * Moves a signed 32-bit member between memory, text, files and messages. Text is parsed, clamped
 * when there is a range and handed to Store, while binary and message reads write the member
 * directly. Equal minimum and maximum mean no range, which turns off the clamp and also selects
 * the plain 32-bit message form. Sender and receiver therefore need the same two limits.
 */
#include "rpg/core/properties/IntProperty.h"

#include "rpg/core/files/FileStream.h"
#include "rpg/core/objects/Object.h"
#include "rpg/core/properties/ScalarProperties.h"
#include "rpg/session/net/MessageBlock.h"

// Leaves the unit text null and hands the rest to the full constructor, so the fields are set in
// one place.
CIntProperty::CIntProperty(const char* name, std::uint32_t fieldOffset, std::uint32_t valueSize,
                           std::uint32_t descriptionFlag, std::int32_t defaultValue, Setter setter,
                           std::int32_t minimum, std::int32_t maximum)
    : CIntProperty(name, nullptr, fieldOffset, valueSize, descriptionFlag, defaultValue, setter, minimum, maximum)
{
}

CIntProperty::CIntProperty(const char* name, const char* unitText, std::uint32_t fieldOffset, std::uint32_t valueSize,
                           std::uint32_t descriptionFlag, std::int32_t defaultValue, Setter setter,
                           std::int32_t minimum, std::int32_t maximum)
    : CProperty(name, unitText, fieldOffset, valueSize, descriptionFlag),
      m_nMinimum(minimum),
      m_nMaximum(maximum),
      m_nDefault(defaultValue),
      m_pSetter(setter)
{
}

CProperty* CIntProperty::Clone() const { return new CIntProperty(*this); }

// When there is a setter, the member changes only if the setter does it.
void CIntProperty::Store(void* holder, std::int32_t value) const
{
    if (m_pSetter)
        m_pSetter(HolderObject(holder), value);
    else
        MemberAs<std::int32_t>(holder) = value;
}

std::int32_t CIntProperty::GetValue(const CObject& object) const
{
    const void* block = object.GetDynamicValue(*this);
    return block ? MemberAs<std::int32_t>(block) : m_nDefault;
}

void CIntProperty::SetValue(CObject& object, std::int32_t value) const
{
    // Creation comes first even when a setter does the storing, so the setter finds the dynamic
    // value in place. No clamp is applied to the value.
    void* block = object.GetOrCreateDynamicValue(*this);
    if (m_pSetter)
        m_pSetter(object, value);
    else
        MemberAs<std::int32_t>(block) = value;
}

void CIntProperty::SetFromDisplayText(void* holder, const char* text) const { Store(holder, ParseIntText(text)); }

// Each side is read at its own property's offset. The source property must also describe a 32-bit
// integer, which is not checked here.
void CIntProperty::CopyValue(void* destination, const void* source, const CProperty& sourceProperty) const
{
    MemberAs<std::int32_t>(destination) = sourceProperty.MemberAs<std::int32_t>(source);
}

bool CIntProperty::IsEqual(const void* holderA, const void* holderB, const CProperty& propertyB) const
{
    return MemberAs<std::int32_t>(holderA) == propertyB.MemberAs<std::int32_t>(holderB);
}

// Defaults are written past the setter, so the owning class is not told of the change.
void CIntProperty::SetToDefault(void* holder) const { MemberAs<std::int32_t>(holder) = m_nDefault; }
void CIntProperty::ConstructValue(void* holder) const { MemberAs<std::int32_t>(holder) = 0; }
bool CIntProperty::IsDefault(const void* holder) const { return MemberAs<std::int32_t>(holder) == m_nDefault; }

void CIntProperty::GetValueText(const void* holder, CStr& text) const
{
    text.Format("%d", MemberAs<std::int32_t>(holder));
}

void CIntProperty::ReadValueText(void* holder, const char* text, CFileStream*) const
{
    std::int32_t value = ParseIntText(text);
    // The clamp comes after parsing, so bad text can end above 0: with a range of 1 to 10, "abc"
    // gives 0 and is stored as 1. Limits of 5 and 5 do not pin the value to 5; they leave it
    // unclamped.
    if (HasRange()) {
        if (value < m_nMinimum) value = m_nMinimum;
        if (value > m_nMaximum) value = m_nMaximum;
    }
    Store(holder, value);
}

void CIntProperty::WriteBinary(const void* holder, CFileStream& stream) const
{
    // The cast keeps the bits: -1 is written as 0xFFFFFFFF, and the cast in ReadBinary turns it
    // back into -1.
    stream.WriteDword(static_cast<std::uint32_t>(MemberAs<std::int32_t>(holder)));
}

bool CIntProperty::ReadBinary(void* holder, CFileStream& stream) const
{
    std::uint32_t value;
    // A failed read keeps the member's old value.
    if (stream.ReadDword(value))
        MemberAs<std::int32_t>(holder) = static_cast<std::int32_t>(value);
    return true;
}

void CIntProperty::WriteToMessage(const void* holder, const void*, CMessageBlock& message) const
{
    const std::int32_t value = MemberAs<std::int32_t>(holder);
    // This test must match the one in ReadFromMessage. The message does not say which form was
    // used, so a reader with other limits would take the wrong bits and misread what follows.
    if (HasRange())
        WriteRangedInt(message, value, m_nMinimum, m_nMaximum);
    else
        message.WriteU32(static_cast<std::uint32_t>(value));
}

void CIntProperty::ReadFromMessage(void* holder, CMessageBlock& message) const
{
    if (HasRange()) {
        MemberAs<std::int32_t>(holder) = ReadRangedInt(message, m_nMinimum, m_nMaximum);
        return;
    }
    std::uint32_t value;
    if (message.ReadU32(value))
        MemberAs<std::int32_t>(holder) = static_cast<std::int32_t>(value);
}
