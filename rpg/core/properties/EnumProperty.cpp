/*
 * Describes a 32-bit member whose values may have names, such as an enumeration, and converts it
 * between memory, text, binary and network form. Text input is resolved to a named value or
 * clamped to a range and then goes through Store, which may hand it to a setter function. Copying,
 * defaults and the binary and network readers write the field directly, so the setter does not run
 * for them. The property owns its list of value names, which is created when the first name is
 * added.
 */
#include "rpg/core/properties/EnumProperty.h"

#include "rpg/core/files/FileStream.h"
#include "rpg/core/arrays/NamedValueArray.h"
#include "rpg/core/objects/Object.h"
#include "rpg/core/properties/ScalarProperties.h"
#include "rpg/session/net/MessageBlock.h"

// Equal limits mean that no range was given, and the range is then opened to 0 through 0xFFFFFFFF.
// Passing 2 and 2 therefore does not restrict the value to 2.
CEnumProperty::CEnumProperty(const char* name, std::uint32_t fieldOffset, std::uint32_t valueSize,
                             std::uint32_t descriptionFlag, std::uint32_t defaultValue, Setter setter,
                             std::uint32_t minimum, std::uint32_t maximum)
    : CProperty(name, nullptr, fieldOffset, valueSize, descriptionFlag),
      m_nMinimum(minimum == maximum ? 0 : minimum),
      m_nMaximum(minimum == maximum ? 0xFFFFFFFFu : maximum),
      m_nDefault(defaultValue),
      m_pSetter(setter)
{
}

// An open range ends at 0xFFFFFFFE here, one lower than in the constructor without a unit text. An
// unnamed text value of -1, which is 0xFFFFFFFF unsigned, is thus lowered by one, where the other
// constructor lets it stand.
CEnumProperty::CEnumProperty(const char* name, const char* unitText, std::uint32_t fieldOffset,
                             std::uint32_t valueSize, std::uint32_t descriptionFlag, std::uint32_t defaultValue,
                             Setter setter, std::uint32_t minimum, std::uint32_t maximum)
    : CProperty(name, unitText, fieldOffset, valueSize, descriptionFlag),
      m_nMinimum(minimum == maximum ? 0 : minimum),
      m_nMaximum(minimum == maximum ? 0xFFFFFFFEu : maximum),
      m_nDefault(defaultValue),
      m_pSetter(setter)
{
}

CEnumProperty::CEnumProperty(const CEnumProperty& other)
    : CProperty(other),
      m_nMinimum(other.m_nMinimum),
      m_nMaximum(other.m_nMaximum),
      m_nDefault(other.m_nDefault),
      m_pSetter(other.m_pSetter)
{
    if (!other.m_pValueNames)
        return;
    // The copy needs its own list, because each property deletes its list on destruction.
    m_pValueNames = new CNamedValueArray;
    for (std::uint32_t i = 0; i < other.m_pValueNames->GetCount(); ++i)
        m_pValueNames->Add(other.m_pValueNames->GetItemName(i), other.m_pValueNames->GetValue(i));
}

CEnumProperty::~CEnumProperty() { delete m_pValueNames; }

CProperty* CEnumProperty::Clone() const { return new CEnumProperty(*this); }

void CEnumProperty::AddValueName(std::uint32_t value, const char* name)
{
    if (!m_pValueNames)
        m_pValueNames = new CNamedValueArray;
    m_pValueNames->Add(name, value);
}

// Returns the index of the name record, not the value. If a value was named twice, the first
// record found wins, and that one supplies the text. Without a list the result is kNoIndex.
std::uint32_t CEnumProperty::FindValue(std::uint32_t value) const
{
    if (m_pValueNames)
        for (std::uint32_t i = 0; i < m_pValueNames->GetCount(); ++i)
            if (m_pValueNames->GetValue(i) == value)
                return i;
    return kNoIndex;
}

void CEnumProperty::Store(void* holder, std::uint32_t value) const
{
    // A setter takes the object, not the holder address, and becomes responsible for storing the
    // value, since the field is not written here.
    if (m_pSetter)
        m_pSetter(HolderObject(holder), value);
    else
        MemberAs<std::uint32_t>(holder) = value;
}

std::uint32_t CEnumProperty::GetValue(const CObject& object) const
{
    // An object without a stored value reports the default, and reading does not create one.
    const void* block = object.GetDynamicValue(*this);
    return block ? MemberAs<std::uint32_t>(block) : m_nDefault;
}

void CEnumProperty::SetValue(CObject& object, std::uint32_t value) const
{
    // The value is created before the setter is considered, so it exists in both cases.
    void* block = object.GetOrCreateDynamicValue(*this);
    if (m_pSetter)
        m_pSetter(object, value);
    else
        MemberAs<std::uint32_t>(block) = value;
}

void CEnumProperty::SetFromDisplayText(void* holder, const char* text) const
{
    // Accepts numbers only: names are not looked up and the range is not applied, unlike in
    // ReadValueText.
    Store(holder, static_cast<std::uint32_t>(ParseIntText(text)));
}

void CEnumProperty::CopyValue(void* destination, const void* source, const CProperty& sourceProperty) const
{
    // Each side is read through its own property, so the two members may lie at different offsets.
    // The source must also be a 32-bit value, as its type is not checked.
    MemberAs<std::uint32_t>(destination) = sourceProperty.MemberAs<std::uint32_t>(source);
}

bool CEnumProperty::IsEqual(const void* holderA, const void* holderB, const CProperty& propertyB) const
{
    return MemberAs<std::uint32_t>(holderA) == propertyB.MemberAs<std::uint32_t>(holderB);
}

void CEnumProperty::SetToDefault(void* holder) const { MemberAs<std::uint32_t>(holder) = m_nDefault; }
// A constructed value is 0, which need not be the default. With a default of 3, a fresh value is
// not yet IsDefault until SetToDefault has run.
void CEnumProperty::ConstructValue(void* holder) const { MemberAs<std::uint32_t>(holder) = 0; }
bool CEnumProperty::IsDefault(const void* holder) const { return MemberAs<std::uint32_t>(holder) == m_nDefault; }

void CEnumProperty::GetValueText(const void* holder, CStr& text) const
{
    const std::uint32_t value = MemberAs<std::uint32_t>(holder);
    const std::uint32_t record = FindValue(value);
    // A value without a name is written as an unsigned number, so 0xFFFFFFFF becomes "4294967295".
    if (record != kNoIndex)
        text = m_pValueNames->GetItemName(record);
    else
        text.Format("%u", value);
}

void CEnumProperty::ReadValueText(void* holder, const char* text, CFileStream*) const
{
    // A value's name wins over the number the text starts with: a name such as "Do Nothing"
    // reads as 0 as a number and would otherwise become the value 0 whenever 0 is named too.
    const std::uint32_t named = m_pValueNames ? m_pValueNames->FindIndexByName(text, 0) : kNoIndex;
    std::uint32_t       value = static_cast<std::uint32_t>(ParseIntText(text));
    if (named != kNoIndex) {
        // A named value is taken as it is, even when it lies outside the range.
        value = m_pValueNames->GetValue(named);
    } else if (FindValue(value) == kNoIndex) {
        // Only numbers without a name are clamped. With the range 1 to 5, "0" gives 1 and "9"
        // gives 5, but if 9 has a name it is kept. The comparison is unsigned, so "-1" counts as a
        // very large number and also becomes 5.
        if (value < m_nMinimum)
            value = m_nMinimum;
        else if (value > m_nMaximum)
            value = m_nMaximum;
    }
    Store(holder, value);
}

void CEnumProperty::WriteBinary(const void* holder, CFileStream& stream) const
{
    stream.WriteDword(MemberAs<std::uint32_t>(holder));
}

bool CEnumProperty::ReadBinary(void* holder, CFileStream& stream) const
{
    std::uint32_t value;
    if (stream.ReadDword(value))
        MemberAs<std::uint32_t>(holder) = value;
    return true;
}

// The baseline is ignored: the value is sent in full, and leaving out unchanged values is up to
// the caller, as the array property does with its unchanged bit.
void CEnumProperty::WriteToMessage(const void* holder, const void*, CMessageBlock& message) const
{
    const std::uint32_t value = MemberAs<std::uint32_t>(holder);
    // ReadFromMessage makes the same choice from the same limits. Both ends therefore need
    // identical ranges, or they would read a different number of bits.
    if (SendsWholeValue())
        message.WriteU32(value);
    else
        WriteRangedInt(message, static_cast<std::int32_t>(value), static_cast<std::int32_t>(m_nMinimum),
                       static_cast<std::int32_t>(m_nMaximum));
}

void CEnumProperty::ReadFromMessage(void* holder, CMessageBlock& message) const
{
    if (!SendsWholeValue()) {
        MemberAs<std::uint32_t>(holder) = static_cast<std::uint32_t>(
            ReadRangedInt(message, static_cast<std::int32_t>(m_nMinimum), static_cast<std::int32_t>(m_nMaximum)));
        return;
    }
    std::uint32_t value;
    // If the message has no value left to read, the field keeps what it had.
    if (message.ReadU32(value))
        MemberAs<std::uint32_t>(holder) = value;
}
