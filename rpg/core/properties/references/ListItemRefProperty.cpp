/*
 * Stores a list entry as its index but reads and writes it by name. IndexOfName turns text into an
 * index, Store puts it in the member directly or through the setter, and KeepNameIfMissing then
 * remembers a name the list did not have. That memory is one table shared by all these properties,
 * keyed by the member's address, so construction, destruction and copying have to keep it in step.
 * GetValueText and ShouldWrite consult it so that an unknown name survives being loaded and saved
 * again.
 */
#include "rpg/core/properties/references/ListItemRefProperty.h"

#include "rpg/core/arrays/VirtualArray.h"
#include "rpg/core/files/CurrentFileName.h"
#include "rpg/core/files/devices/FileStream.h"
#include "rpg/core/objects/Object.h"
#include "rpg/core/properties/values/ScalarProperties.h"
#include "rpg/core/properties/values/StringProperty.h"
#include "rpg/core/text/TextRoutines.h"
#include "rpg/session/net/messages/MessageBlock.h"

#include <cstring>
#include <string>
#include <unordered_map>

namespace {
// DefaultIndex makes this the current file name during its lookup, and IndexOfName then appends a
// colon and the property name, so the source shown is the program and not the file being read.
constexpr const char* kProgramSource = "The Program EXE (C++ Source Code's default value)";

// A name a list lacked, by the member it was read into, with the index the miss stored there.
struct SMissingName {
    // Compared with the member's present index to tell whether the name still applies.
    std::uint32_t index;
    std::string   name;
};
// Never destroyed: holders that outlive the program's statics still forget their names.
std::unordered_map<const void*, SMissingName>& MissingNames()
{
    static auto* names = new std::unordered_map<const void*, SMissingName>;
    return *names;
}

// The name read into the member, while it still holds what the miss stored; null otherwise.
const char* MissingNameOf(const void* member, std::uint32_t index)
{
    // Code may assign the member without going through the property. If a miss stored index 0 and
    // the member now holds 5, the indices differ, the old name is ignored and entry 5 is written.
    const auto found = MissingNames().find(member);
    return found != MissingNames().end() && found->second.index == index ? found->second.name.c_str() : nullptr;
}
}  // namespace

CListItemRefProperty::CListItemRefProperty(const char* name, std::uint32_t fieldOffset, std::uint32_t valueSize,
                                           std::uint32_t descriptionFlag, const char* defaultItemName, Setter setter)
    : CProperty(name, nullptr, fieldOffset, valueSize, descriptionFlag),
      m_pszDefaultItem(defaultItemName),
      m_pSetter(setter)
{
}

void CListItemRefProperty::Store(void* holder, std::uint32_t index) const
{
    // A setter takes over the whole assignment, so the index the member ends up with is the
    // setter's decision.
    if (m_pSetter)
        m_pSetter(HolderObject(holder), index);
    else
        MemberAs<std::uint32_t>(holder) = index;
}

// Must run after the index is stored, since it judges the member's present value. The earlier name
// is dropped first, so a blank or known name leaves nothing behind.
void CListItemRefProperty::KeepNameIfMissing(const void* holder, const char* name) const
{
    const void* member = &MemberAs<std::uint32_t>(holder);
    MissingNames().erase(member);
    const std::uint32_t index = GetIndex(holder);
    if (!name || StrIsBlank(name)) return;
    // Any other index is the name's entry or the number it spelt; the fallback entry may be either.
    if (index != kNoIndex && (index != FallbackIndex(holder) || GetList(holder)->FindIndexByName(name, 0) == index))
        return;
    MissingNames()[member] = SMissingName{index, name};
}

// Tries the entry names first, then a number if m_bNumberText allows it, then the list's fallback
// entry. Only when all of these fail does m_bTolerant choose between kNoIndex and FindOrReport.
// Blank text skips all of this and gives index 0.
std::uint32_t CListItemRefProperty::IndexOfName(const void* holder, const char* name) const
{
    if (!name || StrIsBlank(name))
        return 0;
    // While the scope lasts, the current file name also carries this property's name, so a lookup
    // made inside it can be traced to the member.
    CStr source(GetCurrentFileName());
    source.Append(":").Append(GetName());
    CCurrentFileNameScope scope(source);

    const CVirtualArrayBase& list = *GetList(holder);
    const std::uint32_t index = list.FindIndexByName(name, 0);
    if (index != kNoIndex)
        return index;
    if (m_bNumberText) {
        const std::int32_t number = ParseIntText(name);
        // A parsed 0 counts only if the text is exactly "0"; otherwise a word that parses as 0
        // would select the first entry. In a list of 10, "7" gives 7, while "12" fails the count
        // check and goes on to the fallback. Other negative numbers become huge when cast and fail
        // the same check.
        if ((number != 0 || std::strcmp(name, "0") == 0) && number != -1 &&
            static_cast<std::uint32_t>(number) < list.GetCount())
            return static_cast<std::uint32_t>(number);
    }
    const std::uint32_t fallback = FallbackIndex(holder);
    if (fallback != kNoIndex)
        return fallback;
    return m_bTolerant ? kNoIndex : list.FindOrReport(name, 0);
}

// Gives kNoIndex both when the list names no fallback and when the named entry is not in the list.
std::uint32_t CListItemRefProperty::FallbackIndex(const void* holder) const
{
    const CVirtualArrayBase& list = *GetList(holder);
    const char* fallback = list.GetFallbackItemName();
    return fallback ? list.FindIndexByName(fallback, 0) : kNoIndex;
}

std::uint32_t CListItemRefProperty::DefaultIndex(const void* holder) const
{
    if (!m_pszDefaultItem)
        return 0;
    CCurrentFileNameScope program(kProgramSource);
    return IndexOfName(holder, m_pszDefaultItem);
}

std::uint32_t CListItemRefProperty::GetValue(const CObject& object) const
{
    // Reading does not create a block: an object without one reports the default, worked out anew
    // on each call.
    const void* block = object.GetDynamicValue(*this);
    return block ? MemberAs<std::uint32_t>(block) : DefaultIndex(&object);
}

void CListItemRefProperty::SetValue(CObject& object, std::uint32_t index) const
{
    // The block is created even when a setter does the storing, so GetValue finds one afterwards.
    void* block = object.GetOrCreateDynamicValue(*this);
    if (m_pSetter)
        m_pSetter(object, index);
    else
        MemberAs<std::uint32_t>(block) = index;
}

void CListItemRefProperty::CopyValue(void* destination, const void* source, const CProperty& sourceProperty) const
{
    const std::uint32_t index = sourceProperty.MemberAs<std::uint32_t>(source);
    MemberAs<std::uint32_t>(destination) = index;
    const void* member = &MemberAs<std::uint32_t>(destination);
    // A remembered name travels with the index, so a copied object also writes it back. The
    // pointer refers to text inside the table; adding an entry does not move existing ones, so it
    // stays valid while the new string is built.
    if (const char* missing = MissingNameOf(&sourceProperty.MemberAs<std::uint32_t>(source), index))
        MissingNames()[member] = SMissingName{index, missing};
    else
        MissingNames().erase(member);
}

// Only indices are compared, so two members that missed different names but hold the same fallback
// index are equal.
bool CListItemRefProperty::IsEqual(const void* holderA, const void* holderB, const CProperty& propertyB) const
{
    return MemberAs<std::uint32_t>(holderA) == propertyB.MemberAs<std::uint32_t>(holderB);
}

void CListItemRefProperty::ConstructValue(void* holder) const
{
    MemberAs<std::uint32_t>(holder) = 0;
    // The address may have belonged to an earlier holder, whose remembered name must not pass to
    // the new one.
    MissingNames().erase(&MemberAs<std::uint32_t>(holder));
}

void CListItemRefProperty::DestroyValue(void* holder) const { MissingNames().erase(&MemberAs<std::uint32_t>(holder)); }
void CListItemRefProperty::SetToDefault(void* holder) const { Store(holder, DefaultIndex(holder)); }
bool CListItemRefProperty::IsDefault(const void* holder) const { return GetIndex(holder) == DefaultIndex(holder); }

bool CListItemRefProperty::ShouldWrite(const void* holder) const
{
    // A remembered name is written even if its index equals the default; skipping it would lose
    // the name on the next save.
    if (GetAlwaysWrite() || MissingNameOf(&MemberAs<std::uint32_t>(holder), GetIndex(holder)))
        return true;
    // This is a plain name search, without the fallback that DefaultIndex may apply. If the
    // default item is not in the list, a member holding the fallback entry therefore still gets
    // written.
    const std::uint32_t defaultIndex = m_pszDefaultItem ? GetList(holder)->FindIndexByName(m_pszDefaultItem, 0) : 0;
    return GetIndex(holder) != defaultIndex;
}

void CListItemRefProperty::GetValueText(const void* holder, CStr& text) const
{
    const std::uint32_t index = GetIndex(holder);
    // The remembered name comes first, since the index may point at the fallback entry, whose name
    // would replace the one that was read.
    if (const char* missing = MissingNameOf(&MemberAs<std::uint32_t>(holder), index)) {
        text = missing;
        return;
    }
    const char* name = m_bZeroMeansNone && index == 0 ? nullptr : GetList(holder)->GetItemName(index);
    if (name && m_bFileNameOnly)
        name = GetFileNamePart(name);
    text = name ? name : "";
}

void CListItemRefProperty::ReadValueText(void* holder, const char* text, CFileStream* stream) const
{
    Store(holder, IndexOfName(holder, text));
    KeepNameIfMissing(holder, text);
    // The fallback source is asked only when reading from a stream left the member at index 0. If
    // it supplies another entry, a name remembered with index 0 stops applying, because the
    // indices no longer match.
    if (!stream || !m_pFallbackSource || GetIndex(holder) != 0)
        return;
    CStr name;
    if (!m_pFallbackSource->GetFallbackName(holder, name))
        return;
    const std::uint32_t index = GetList(holder)->FindIndexByName(name.GetCString(), 0);
    if (index != kNoIndex)
        Store(holder, index);
}

void CListItemRefProperty::WriteBinary(const void* holder, CFileStream& stream) const
{
    CStr text;
    // Going through GetValueText gives binary the same text as a text file, remembered names
    // included.
    GetValueText(holder, text);
    WriteCountedCStr(stream, text);
}

// Differs from text reading: the member is assigned directly without the setter, numbers are not
// accepted as indices, and a name with neither an entry nor a fallback stores kNoIndex.
bool CListItemRefProperty::ReadBinary(void* holder, CFileStream& stream) const
{
    char name[256];
    if (!stream.ReadCountedStringInto(name, sizeof name))
        return false;
    if (m_bZeroMeansNone && StrIsBlank(name)) {
        MemberAs<std::uint32_t>(holder) = 0;
        // A blank name is not kept; the call is made to clear a name remembered earlier for this
        // member.
        KeepNameIfMissing(holder, name);
        return true;
    }
    std::uint32_t index = GetList(holder)->FindIndexByName(name, 0);
    if (index == kNoIndex)
        index = FallbackIndex(holder);
    MemberAs<std::uint32_t>(holder) = index;
    KeepNameIfMissing(holder, name);
    return true;
}

void CListItemRefProperty::WriteToMessage(const void* holder, const void*, CMessageBlock& message) const
{
    // Only the index and its list go into the message, so a remembered name stays on this side.
    message.WriteListIndex(GetIndex(holder), *GetList(holder));
}

void CListItemRefProperty::ReadFromMessage(void* holder, CMessageBlock& message) const
{
    MemberAs<std::uint32_t>(holder) = message.ReadListIndex(*GetList(holder));
}

void CListItemRefProperty::ResolveReferences(void* holder) const
{
    CVirtualArrayBase& list = *GetList(holder);
    // An index outside the list is skipped, so a member whose name was never resolved causes no
    // access.
    if (GetIndex(holder) < list.GetCount())
        list.GetItem(GetIndex(holder));  // a named-resource list loads the entry now
}

// ---- CVirtualArrayItemProperty ------------------------------------------------------------------------

CVirtualArrayItemProperty::CVirtualArrayItemProperty(const char* name, std::uint32_t fieldOffset,
                                                     std::uint32_t valueSize, std::uint32_t descriptionFlag,
                                                     CVirtualArrayBase* list, const char* defaultItemName,
                                                     Setter setter)
    : CListItemRefProperty(name, fieldOffset, valueSize, descriptionFlag, defaultItemName, setter), m_pList(list)
{
}

// Every holder shares the one list given at construction, so the argument is ignored. The base
// class dereferences the result without a check, so that list must not be null when values are
// looked up.
CVirtualArrayBase* CVirtualArrayItemProperty::GetList(const void*) const { return m_pList; }
CProperty* CVirtualArrayItemProperty::Clone() const { return new CVirtualArrayItemProperty(*this); }
