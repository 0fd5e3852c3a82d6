/*
 * Moves a class descriptor pointer between a member and its stored name. Both readers,
 * ReadValueText and ReadBinary, pass the name to FindClass, which looks it up in CClassRegistry
 * and then checks it against m_pBaseClass, so a pointer they store is null or derives from that
 * class. The writers go the other way, from GetClass to the descriptor's name. Descriptors are
 * borrowed: pointers are copied and overwritten here, and nothing is deleted.
 */
#include "rpg/core/properties/references/ClassReferenceProperty.h"

#include "rpg/core/files/devices/FileStream.h"
#include "rpg/core/objects/classes/ClassInfo.h"
#include "rpg/core/objects/classes/ClassRegistry.h"
#include "rpg/core/properties/arrays/PropertyValueArrays.h"

#include <cstring>

CClassReferenceProperty::CClassReferenceProperty(const char* name, std::uint32_t fieldOffset,
                                                 std::uint32_t valueSize, std::uint32_t descriptionFlag,
                                                 CClassInfo* baseClass, CClassInfo* defaultClass)
    : CProperty(name, nullptr, fieldOffset, valueSize, descriptionFlag),
      m_pBaseClass(baseClass),
      m_pDefaultClass(defaultClass)
{
}

CProperty* CClassReferenceProperty::Clone() const { return new CClassReferenceProperty(*this); }

CClassInfo* CClassReferenceProperty::FindClass(const char* name) const
{
    // A null or empty name stands for no class and returns before the registry is asked, so it
    // cannot end up in FindClassOrReport.
    if (!name || !*name)
        return nullptr;
    CClassInfo* classInfo = CClassRegistry::GetInstance().FindClassOrReport(name);
    // A class that the base class does not promise would be used as one by whoever reads it.
    return classInfo && classInfo->IsDerivedFrom(m_pBaseClass) ? classInfo : nullptr;
}

void CClassReferenceProperty::CopyValue(void* destination, const void* source, const CProperty& sourceProperty) const
{
    MemberAs<CClassInfo*>(destination) = sourceProperty.MemberAs<CClassInfo*>(source);
}

// Construction gives null, not m_pDefaultClass; the default arrives only when SetToDefault is
// called as well.
void CClassReferenceProperty::ConstructValue(void* holder) const { MemberAs<CClassInfo*>(holder) = nullptr; }
void CClassReferenceProperty::SetToDefault(void* holder) const { MemberAs<CClassInfo*>(holder) = m_pDefaultClass; }

void CClassReferenceProperty::GetValueText(const void* holder, CStr& text) const
{
    const CClassInfo* classInfo = GetClass(holder);
    text = classInfo ? classInfo->GetName() : "";
}

void CClassReferenceProperty::ReadValueText(void* holder, const char* text, CFileStream*) const
{
    MemberAs<CClassInfo*>(holder) = FindClass(text);
}

void CClassReferenceProperty::WriteBinary(const void* holder, CFileStream& stream) const
{
    const CClassInfo* classInfo = GetClass(holder);
    stream.WriteCountedString(classInfo ? classInfo->GetName() : "");
}

bool CClassReferenceProperty::ReadBinary(void* holder, CFileStream& stream) const
{
    char name[100];
    if (!stream.ReadCountedStringInto(name, sizeof name))
        return false;
    // A failed read has already returned false with the member unchanged. A name that FindClass
    // rejects still counts as a successful read and replaces the old pointer with null.
    MemberAs<CClassInfo*>(holder) = FindClass(name);
    return true;
}

void* CClassReferenceProperty::NewValueArray(std::uint32_t count) const { return NewZeroedValueArray(*this, count); }
