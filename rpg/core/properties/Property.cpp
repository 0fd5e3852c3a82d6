/*
 * Splits a registration text into category and name, and supplies the behaviour a property has
 * until its kind overrides it. SetName and SetDisplayName advance one program-wide counter, which
 * outdates remembered look-ups. Calls about dynamic values go to the object, with this property
 * passed along. The storage functions hand out raw memory and tell the reference table when it
 * moves or goes away; running ConstructValue and DestroyValue is left to the caller.
 */
#include "rpg/core/properties/Property.h"

#include "rpg/core/files/devices/FileStream.h"
#include "rpg/core/memory/PooledAllocator.h"
#include "rpg/core/objects/Object.h"
#include "rpg/core/objects/classes/ClassInfo.h"
#include "rpg/core/streams/ReferenceTable.h"
#include "rpg/core/text/TextRoutines.h"

#include <cstring>

namespace {

std::uint32_t g_nPropertyRenames = 0;

// "Category/Name" -> category, name; the text without '/' is all name.
void SplitRegistrationText(const char* text, CStr& category, CStr& name)
{
    if (!text) return;
    const char* slash = std::strchr(text, '/');
    if (!slash) {
        name = text;
        return;
    }
    // In "Debug/Sorting Y" the slash is at 5, so five characters become the category and the name
    // starts at 6. A further '/' would stay in the name.
    category.AssignChars(text, static_cast<int>(slash - text));
    name = slash + 1;
}

}  // namespace

CProperty::CProperty(const char* registrationText, const char* unitText, std::uint32_t fieldOffset,
                     std::uint32_t valueSize, std::uint32_t descriptionFlag)
    : m_nFieldOffset(fieldOffset),
      m_nValueSize(valueSize),
      m_nSecondaryOffset(fieldOffset),
      m_nRawSize(valueSize),
      m_nDescriptionFlag(descriptionFlag),
      m_unitText(unitText)
{
    SplitRegistrationText(registrationText, m_category, m_name);
    m_secondaryName = m_name;
}

CProperty::CProperty(const CProperty& other) = default;

std::uint32_t CProperty::GetRenameCount() { return g_nPropertyRenames; }

void CProperty::SetName(const char* name)
{
    m_name = name;
    // Counted without comparing old and new, so setting the same name again also outdates
    // remembered look-ups.
    ++g_nPropertyRenames;
}

void CProperty::SetDisplayName(const char* name)
{
    m_displayName = name;
    ++g_nPropertyRenames;
}

bool CProperty::IsPathName(const char* text) const
{
    const std::size_t length = static_cast<std::size_t>(m_category.GetLength());
    // The order of the tests matters: only once the first `length` characters have matched is
    // text[length] known to lie within the string. A property without a category has no path name.
    if (!text || length == 0 || StrCompareNoCaseN(text, m_category.GetCString(), length) != 0 || text[length] != '/')
        return false;
    const char* name = text + length + 1;
    return m_name.CompareNoCase(name) == 0 || (m_displayName.IsNotEmpty() && m_displayName.CompareNoCase(name) == 0);
}

CProperty::~CProperty() = default;

// ---- dynamic use ------------------------------------------------------------------------------

void CProperty::AddAsDynamicProperty(CClassInfo* classInfo, std::uint32_t companionValue)
{
    classInfo->AddDynamicProperty(this, companionValue);
}

void CProperty::AddAsDynamicProperty(CClassInfo* classInfo, std::uint32_t companionValue, const char* helpText)
{
    if (helpText) SetHelpText(helpText);
    AddAsDynamicProperty(classInfo, companionValue);
}

bool CProperty::HasDynamicValue(const CObject& object) const { return object.HasDynamicValue(*this); }
bool CProperty::RemoveDynamicValue(CObject& object) const { return object.RemoveDynamicValue(*this); }
void* CProperty::CreateDynamicValue(CObject& object) const { return object.CreateDynamicValue(*this); }
void* CProperty::CreateDynamicValueWithDefault(CObject& object) const
{
    return object.CreateDynamicValueWithDefault(*this);
}

// ---- base behaviour of the operations ---------------------------------------------------------

bool CProperty::IsEqual(const void*, const void*, const CProperty&) const { return true; }
void CProperty::ConstructValue(void*) const {}
void CProperty::DestroyValue(void*) const {}
void CProperty::NotifyLoaded(void*, bool) const {}

void CProperty::ReadNamedValue(void* holder, const char*, const char* text, CFileStream* stream, int) const
{
    ReadValueText(holder, text, stream);
}

bool CProperty::ShouldWrite(const void*) const { return true; }
// Named arrays leave default elements out of saved games; with this answer an element is always
// written.
bool CProperty::IsDefault(const void*) const { return false; }

void CProperty::WriteName(const void*, CFileStream& stream) const
{
    stream.WriteText(m_name);
    stream.WriteChar('=');
}

void CProperty::WriteValueText(const void* holder, CFileStream& stream) const
{
    CStr text;
    GetValueText(holder, text);
    stream.WriteLine(text);
}

void CProperty::WriteValueInline(const void* holder, CFileStream& stream) const
{
    CStr text;
    GetValueText(holder, text);
    stream.WriteText(text);
}

void CProperty::WriteToMessage(const void*, const void*, CMessageBlock&) const {}
void CProperty::ReadFromMessage(void*, CMessageBlock&) const {}
bool CProperty::IsLabel() const { return false; }
bool CProperty::IsNotInList(const CClassInfo&) const { return true; }
bool CProperty::MatchesName(const char*) const { return false; }
void CProperty::ResolveReferences(void*) const {}
void CProperty::Visit(void*, CObjectVisitor&) const {}

void* CProperty::NewValue() const { return PooledAlloc(m_nValueSize); }

void CProperty::DeleteValue(void* block) const
{
    if (!block) return;
    // Must come before the free: afterwards the pool may hand the same address to another value.
    CReferenceTable::ForgetBlock(block, m_nValueSize);
    PooledFree(block, m_nValueSize);
}

// Value arrays carry their byte size in a header, so that freeing one can tell the reference
// tables which memory went away.
namespace {
constexpr std::size_t kValueArrayHeaderBytes = 16;
}

void* CProperty::NewValueArray(std::uint32_t count) const
{
    const std::size_t bytes = static_cast<std::size_t>(count) * m_nValueSize;
    // Ten values of 4 bytes take 16 + 40 = 56 bytes: the header stores 40 and the caller gets the
    // address 16 bytes in. DeleteValueArray steps back by the same 16, so it must be given exactly
    // that address.
    char* block = static_cast<char*>(::operator new(kValueArrayHeaderBytes + bytes));
    std::memcpy(block, &bytes, sizeof bytes);
    return block + kValueArrayHeaderBytes;
}

void CProperty::DeleteValueArray(void* values) const
{
    if (!values) return;
    char* block = static_cast<char*>(values) - kValueArrayHeaderBytes;
    std::size_t bytes;
    std::memcpy(&bytes, block, sizeof bytes);
    CReferenceTable::ForgetBlock(values, bytes);
    ::operator delete(block);
}

void CProperty::CopyRawValue(void* destination, const void* source) const
{
    // The two places may overlap. Nothing the destination owned is released, and where they do not
    // overlap the source keeps its bytes, so the caller must then construct the source anew, as
    // CArrayProperty::MoveElement does, or two slots own the same things.
    std::memmove(destination, source, m_nRawSize);
    CReferenceTable::MoveBlock(source, m_nRawSize, destination);
}
