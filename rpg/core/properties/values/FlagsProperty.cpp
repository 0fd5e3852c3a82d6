/*
 * Converts between a member's bits and the names in a borrowed list, with ParseNames as the shared
 * route from text to bits: value text, binary strings and a default written as names go through
 * it. An item's position in the list decides which bit its name stands for, so the list must
 * outlive the property and keep its order while bits are held. Messages carry bare bits without
 * names. The first request for the default caches its bits in mutable members.
 */
#include "rpg/core/properties/values/FlagsProperty.h"

#include "rpg/core/arrays/VirtualArray.h"
#include "rpg/core/files/CurrentFileName.h"
#include "rpg/core/files/devices/FileStream.h"
#include "rpg/core/properties/values/StringProperty.h"
#include "rpg/core/text/TextRoutines.h"
#include "rpg/session/net/messages/MessageBlock.h"

#include <cstring>

CFlagsProperty::CFlagsProperty(const char* name, std::uint32_t fieldOffset, std::uint32_t valueSize,
                               std::uint32_t descriptionFlag, CVirtualArrayBase* flagNames, const char* defaultText,
                               Setter setter)
    : TScalarProperty(name, nullptr, fieldOffset, valueSize, descriptionFlag, 0, setter),
      m_pszDefault(defaultText),
      m_pFlagNames(flagNames)
{
    SetBitMask(kFlagBits);
}

CProperty* CFlagsProperty::Clone() const { return new CFlagsProperty(*this); }

// Walks the text from comma to comma: with the items "a", "b", "c", the text "a,c" gives 1 | 4 =
// 5. Null text gives 0, and repeating a name changes nothing.
std::uint32_t CFlagsProperty::ParseNames(const char* text) const
{
    std::uint32_t bits = 0;
    if (!text)
        return bits;
    CStr name;
    for (const char* start = text;; ++start) {
        const char* end = std::strchr(start, ',');
        name.AssignChars(start, end ? static_cast<int>(end - start) : static_cast<int>(std::strlen(start)));
        const std::uint32_t index = m_pFlagNames->FindIndexByName(name.GetCString(), 0);
        // Shifting a 32-bit value by 32 or more is undefined, so the index must be tested before
        // the shift.
        if (index < 32)
            bits |= 1u << index;
        if (!end)
            return bits;
        // Leaves start on the comma; the loop's ++start then steps past it.
        start = end;
    }
}

std::uint32_t CFlagsProperty::GetDefault() const
{
    if (m_bDefaultComputed)
        return m_nComputedDefault;
    // From here on the kept bits are returned, so items added to the list later do not change the
    // default.
    m_bDefaultComputed = 1;
    m_nComputedDefault = 0;
    if (!m_pszDefault)
        return 0;
    if (StrCompareNoCaseN(m_pszDefault, "$all", static_cast<size_t>(-1)) == 0) {
        const std::uint32_t count = m_pFlagNames->GetCount();
        // Five items give (1 << 5) - 1 = 31, the five lowest bits. A count of 32 or more needs its
        // own case because the shift would be undefined.
        m_nComputedDefault = count >= 32 ? 0xFFFFFFFFu : (1u << count) - 1;
        return m_nComputedDefault;
    }
    // A missing name is the program's fault, not a data file's: say so in any report.
    CCurrentFileNameScope source("The Program EXE (C++ Source Code's default value)");
    m_nComputedDefault = ParseNames(m_pszDefault);
    return m_nComputedDefault;
}

void CFlagsProperty::SetToDefault(void* holder) const
{
    if (m_pszDefault)
        Store(holder, GetDefault());
}

void CFlagsProperty::GetValueText(const void* holder, CStr& text) const
{
    text.Empty();
    const std::uint32_t bits = Load(holder, *this);
    for (std::uint32_t i = 0; i < 16; ++i) {
        // A set bit whose item has no name is left out of the text, and so out of the binary form
        // built from it.
        const char* name = (bits >> i) & 1 ? m_pFlagNames->GetItemName(i) : nullptr;
        if (name)
            text.AppendWithSeparator(",", name);
    }
}

void CFlagsProperty::ReadValueText(void* holder, const char* text, CFileStream*) const
{
    Store(holder, ParseNames(text));
}

// Storing names instead of bit positions lets written data survive a reordered list, though not a
// renamed item.
void CFlagsProperty::WriteBinary(const void* holder, CFileStream& stream) const
{
    CStr text;
    GetValueText(holder, text);
    WriteCountedCStr(stream, text);
}

bool CFlagsProperty::ReadBinary(void* holder, CFileStream& stream) const
{
    CStr text;
    if (ReadCountedCStr(stream, text))
        ReadValueText(holder, text.GetCString(), &stream);
    return true;
}

void CFlagsProperty::WriteToMessage(const void* holder, const void*, CMessageBlock& message) const
{
    message.WriteBits(Load(holder, *this), 16);
}

void CFlagsProperty::ReadFromMessage(void* holder, CMessageBlock& message) const
{
    Store(holder, message.ReadBits(16));
}

void CFlagsProperty::ResolveReferences(void* holder) const
{
    if (!m_bResolveOnLoad)
        return;
    const std::uint32_t bits = MemberAs<std::uint32_t>(holder);
    for (std::uint32_t i = 0, count = m_pFlagNames->GetCount(); i < count && i < 32; ++i)
        if ((bits >> i) & 1)
            m_pFlagNames->GetItem(i);
}
