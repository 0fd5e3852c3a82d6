/*
 * Gives signed and unsigned 32-bit members one implementation, with if constexpr choosing where
 * the two differ. The constructors settle the range, and clamping, the message format and HasRange
 * then rely on the stored bounds. Text reads and writes consult the optional list of value names,
 * which each property owns and deep-copies. Text goes through Store, while message reads write the
 * member directly. SendsWholeValue picks the message format for both directions, so sender and
 * receiver must hold the same range.
 */
#include "rpg/core/properties/values/IntegerProperty.h"

#include "rpg/core/arrays/NamedValueArray.h"
#include "rpg/core/properties/values/ScalarProperties.h"
#include "rpg/session/net/messages/MessageBlock.h"

#include <type_traits>

namespace {

// An unsigned property without a range of its own covers every value.
template <typename Integer>
Integer FullMaximum(Integer minimum, Integer maximum, const char* unitText)
{
    // Equal bounds such as 0 and 0 become 0 to 0xFFFFFFFF for an unsigned type, after which
    // HasRange is true. A signed type keeps its equal bounds, and these mean no range.
    if constexpr (std::is_unsigned_v<Integer>)
        if (minimum == maximum)
            return unitText ? 0xFFFFFFFEu : 0xFFFFFFFFu;
    return maximum;
}

// Must use the same test as FullMaximum, on the bounds as passed in; widening one end alone would
// leave a wrong range.
template <typename Integer>
Integer FullMinimum(Integer minimum, Integer maximum)
{
    if constexpr (std::is_unsigned_v<Integer>)
        if (minimum == maximum)
            return 0;
    return minimum;
}

}  // namespace

template <typename Integer>
TIntegerProperty<Integer>::TIntegerProperty(const char* name, std::uint32_t fieldOffset, std::uint32_t valueSize,
                                            std::uint32_t descriptionFlag, Integer defaultValue, Setter setter,
                                            Integer minimum, Integer maximum)
    : TIntegerProperty(name, nullptr, fieldOffset, valueSize, descriptionFlag, defaultValue, setter, minimum, maximum)
{
}

template <typename Integer>
TIntegerProperty<Integer>::TIntegerProperty(const char* name, const char* unitText, std::uint32_t fieldOffset,
                                            std::uint32_t valueSize, std::uint32_t descriptionFlag,
                                            Integer defaultValue, Setter setter, Integer minimum, Integer maximum)
    : TScalarProperty<Integer>(name, unitText, fieldOffset, valueSize, descriptionFlag, defaultValue, setter),
      m_nMinimum(FullMinimum(minimum, maximum)),
      m_nMaximum(FullMaximum(minimum, maximum, unitText))
{
}

// The list pointer is not in the initializer list, so it starts null from its default initializer.
// Sharing the source's pointer would make both destructors delete one list.
template <typename Integer>
TIntegerProperty<Integer>::TIntegerProperty(const TIntegerProperty& other)
    : TScalarProperty<Integer>(other), m_nMinimum(other.m_nMinimum), m_nMaximum(other.m_nMaximum)
{
    if (!other.m_pValueNames)
        return;
    m_pValueNames = new CNamedValueArray;
    // Adding in the source's order keeps the first-match result of FindValue the same in the copy.
    for (std::uint32_t i = 0; i < other.m_pValueNames->GetCount(); ++i)
        m_pValueNames->Add(other.m_pValueNames->GetItemName(i), other.m_pValueNames->GetValue(i));
}

template <typename Integer>
TIntegerProperty<Integer>::~TIntegerProperty()
{
    delete m_pValueNames;
}

template <typename Integer>
CProperty* TIntegerProperty<Integer>::Clone() const
{
    return new TIntegerProperty(*this);
}

// Values are kept as their unsigned bit pattern, so -1 is stored as 0xFFFFFFFF; FindValue applies
// the same cast, which lets signed values match.
template <typename Integer>
void TIntegerProperty<Integer>::AddValueName(Integer value, const char* name)
{
    if (!m_pValueNames)
        m_pValueNames = new CNamedValueArray;
    m_pValueNames->Add(name, static_cast<std::uint32_t>(value));
}

// A linear search that stops at the first match: when two names share a value, the one added first
// is the one written as text. Both names can still be read.
template <typename Integer>
std::uint32_t TIntegerProperty<Integer>::FindValue(Integer value) const
{
    if (m_pValueNames)
        for (std::uint32_t i = 0; i < m_pValueNames->GetCount(); ++i)
            if (m_pValueNames->GetValue(i) == static_cast<std::uint32_t>(value))
                return i;
    return kNoIndex;
}

// Does not look at the value names: text such as "Do Nothing" gives 0 here, whatever value that
// name has in the list.
template <typename Integer>
void TIntegerProperty<Integer>::SetFromDisplayText(void* holder, const char* text) const
{
    this->Store(holder, static_cast<Integer>(ParseIntText(text)));
}

template <typename Integer>
void TIntegerProperty<Integer>::GetValueText(const void* holder, CStr& text) const
{
    const Integer       value  = this->template MemberAs<Integer>(holder);
    const std::uint32_t record = FindValue(value);
    if (record != kNoIndex)
        text = m_pValueNames->GetItemName(record);
    else if constexpr (std::is_signed_v<Integer>)
        text.Format("%d", value);
    else
        text.Format("%u", value);
}

template <typename Integer>
void TIntegerProperty<Integer>::ReadValueText(void* holder, const char* text, CFileStream*) const
{
    // A value's name wins over the number the text starts with: a name such as "Do Nothing"
    // reads as 0 as a number and would otherwise become the value 0 whenever 0 is named too.
    const std::uint32_t named = m_pValueNames ? m_pValueNames->FindIndexByName(text, 0) : kNoIndex;
    // Parsed even when a name was found; the number is then replaced by the named value.
    Integer             value = static_cast<Integer>(ParseIntText(text));
    if (named != kNoIndex) {
        // A named value may lie outside the range. With the signed range [1, 10] and -1 named,
        // "-1" stays -1, while the unnamed "-2" becomes 1.
        value = static_cast<Integer>(m_pValueNames->GetValue(named));
    } else if (HasRange() && FindValue(value) == kNoIndex) {
        if (value < m_nMinimum)
            value = m_nMinimum;
        else if (value > m_nMaximum)
            value = m_nMaximum;
    }
    this->Store(holder, value);
}

// For an unsigned type, the limit keeps the bounds within int32_t when they are cast for the
// ranged code. A maximum of 100 goes ranged; the widened 0xFFFFFFFF goes as 32 bits.
template <typename Integer>
bool TIntegerProperty<Integer>::SendsWholeValue() const
{
    if constexpr (std::is_signed_v<Integer>)
        return !HasRange();
    else
        return m_nMaximum >= 0x7FFFFFFFu;
}

template <typename Integer>
void TIntegerProperty<Integer>::WriteToMessage(const void* holder, const void*, CMessageBlock& message) const
{
    const Integer value = this->template MemberAs<Integer>(holder);
    if (SendsWholeValue())
        message.WriteU32(static_cast<std::uint32_t>(value));
    else
        WriteRangedInt(message, static_cast<std::int32_t>(value), static_cast<std::int32_t>(m_nMinimum),
                       static_cast<std::int32_t>(m_nMaximum));
}

// Writes the member by reference without calling the setter. In the 32-bit form a failed read
// keeps the old value.
template <typename Integer>
void TIntegerProperty<Integer>::ReadFromMessage(void* holder, CMessageBlock& message) const
{
    Integer& member = this->template MemberAs<Integer>(holder);
    if (!SendsWholeValue()) {
        member = static_cast<Integer>(ReadRangedInt(message, static_cast<std::int32_t>(m_nMinimum),
                                                    static_cast<std::int32_t>(m_nMaximum)));
        return;
    }
    std::uint32_t value;
    if (message.ReadU32(value))
        member = static_cast<Integer>(value);
}

// These two instantiations serve CIntProperty and CEnumProperty; the member functions are defined
// here, so another integer type would need its own line to link.
template class TIntegerProperty<std::int32_t>;
template class TIntegerProperty<std::uint32_t>;
