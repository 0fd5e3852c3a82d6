/*
 * Forwards each property operation to the object that lives inside the holder, reached through
 * GetObject. Copying, defaults, loading, saving and visiting are all done by the embedded
 * CObject's own methods, so this code keeps no value of its own. Only the array calls use the
 * member class instead, creating elements through its descriptor. CAliasProperty reuses all of
 * this and adds one property pointer looked up at construction.
 */
#include "rpg/core/properties/references/EmbeddedObjectProperty.h"

#include "rpg/core/files/devices/FileStream.h"
#include "rpg/core/objects/Object.h"
#include "rpg/core/objects/classes/ClassInfo.h"
#include "rpg/core/streams/ObjectLoadContexts.h"

CEmbeddedObjectProperty::CEmbeddedObjectProperty(const char* name, std::uint32_t fieldOffset,
                                                 std::uint32_t valueSize, std::uint32_t descriptionFlag,
                                                 CClassInfo* memberClass)
    : CProperty(name, nullptr, fieldOffset, valueSize, descriptionFlag), m_pMemberClass(memberClass)
{
}

CProperty* CEmbeddedObjectProperty::Clone() const { return new CEmbeddedObjectProperty(*this); }

void CEmbeddedObjectProperty::CopyValue(void* destination, const void* source, const CProperty& sourceProperty) const
{
    // The destination object stays where it is and takes over property values; its bytes are not
    // overwritten. The source member must be an embedded CObject too, because its address is cast
    // without a check.
    GetObject(destination).CopyPropertiesFrom(*static_cast<const CObject*>(sourceProperty.GetMember(source)));
}

void CEmbeddedObjectProperty::SetToDefault(void* holder) const { GetObject(holder).ResetToDefaults(); }

void CEmbeddedObjectProperty::NotifyLoaded(void* holder, bool withContext) const
{
    // The context is given the address of this local pointer, so it is usable only during the
    // OnLoaded call and must not be kept.
    CObject* place = &GetObject(holder);
    CObjectLoadContext context(&place);
    GetObject(holder).OnLoaded(withContext ? &context : nullptr);
}

// The text is left empty because the content is a nested block, which WriteValueText puts out.
void CEmbeddedObjectProperty::GetValueText(const void*, CStr& text) const { text.Empty(); }

void CEmbeddedObjectProperty::ReadValueText(void* holder, const char*, CFileStream* stream) const
{
    // The content comes from the lines that follow in the stream, so without a stream the object
    // keeps its present state.
    if (stream)
        GetObject(holder).LoadFromStream(*stream);
}

void CEmbeddedObjectProperty::WriteValueText(const void* holder, CFileStream& stream) const
{
    GetObject(holder).WriteText(stream, true);
}

void CEmbeddedObjectProperty::WriteBinary(const void* holder, CFileStream& stream) const
{
    GetObject(holder).WriteBinary(stream);
}

bool CEmbeddedObjectProperty::ReadBinary(void* holder, CFileStream& stream) const
{
    return GetObject(holder).ReadBinary(stream);
}

void CEmbeddedObjectProperty::ResolveReferences(void* holder) const { GetObject(holder).ResolveReferences(); }
void CEmbeddedObjectProperty::Visit(void* holder, CObjectVisitor& visitor) const { GetObject(holder).Visit(visitor); }

void* CEmbeddedObjectProperty::NewValueArray(std::uint32_t count) const
{
    // The member class is optional in the constructor, and without one no array can be made: the
    // caller gets null.
    return m_pMemberClass ? m_pMemberClass->CreateArray(count, 0, 0) : nullptr;
}

void CEmbeddedObjectProperty::DeleteValueArray(void* values) const { DeleteObjectArray(static_cast<CObject*>(values)); }

// The principal is looked up once, in the member class's properties, and is null without a member
// class. Clones copy the pointer and do not search again.
CAliasProperty::CAliasProperty(const char* name, std::uint32_t fieldOffset, std::uint32_t valueSize,
                               std::uint32_t descriptionFlag, CClassInfo* memberClass, const char* principalName)
    : CEmbeddedObjectProperty(name, fieldOffset, valueSize, descriptionFlag, memberClass),
      m_pPrincipal(memberClass ? memberClass->FindProperty(principalName) : nullptr)
{
}

CProperty* CAliasProperty::Clone() const { return new CAliasProperty(*this); }
