/*
 * Keeps a non-owning pointer and translates it to and from a stream identifier. Writing passes
 * through GetTarget, which screens the pointer against the registered live checks before
 * ReferenceId lists the object and yields its number. Reading goes the other way: the number goes
 * through ReadTarget to the saved game's reference table, or the member becomes null when there is
 * no table. The live checks are shared by all properties of this kind.
 */
#include "rpg/core/properties/references/ObjectReferenceProperty.h"

#include "rpg/core/files/devices/FileStream.h"
#include "rpg/core/objects/Object.h"
#include "rpg/core/objects/classes/ClassInfo.h"
#include "rpg/core/properties/arrays/PropertyValueArrays.h"
#include "rpg/core/streams/ObjectFileStream.h"
#include "rpg/core/streams/ReferenceTable.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

struct SLiveCheck {
    const CClassInfo*                    family;
    CObjectReferenceProperty::LiveCheck isLive;
};

// The list is built on first use, so a family can be registered during static initialisation,
// whatever the order of the source files.
std::vector<SLiveCheck>& LiveChecks()
{
    static std::vector<SLiveCheck> checks;
    return checks;
}

// The stream's identifier of an object, listing it with the stream's referenced objects; 0 on a
// stream without a reference table.
std::uint32_t ReferenceId(const CObject* object, CFileStream& stream)
{
    CObjectFileStream* objectStream = AsObjectFileStream(&stream);
    if (!objectStream || !object)
        return 0;
    CReferenceTable& table = objectStream->GetReferenceTable();
    // The object is listed before its identifier is asked for, so whatever number is written
    // belongs to an object the table has been told about.
    table.AddReferencedObject(object);
    return table.GetObjectId(object);
}

}  // namespace

CObjectReferenceProperty::CObjectReferenceProperty(const char* name, std::uint32_t fieldOffset,
                                                   std::uint32_t valueSize, std::uint32_t descriptionFlag,
                                                   CClassInfo* referencedClass, const void*)
    : CProperty(name, nullptr, fieldOffset, valueSize, descriptionFlag), m_pReferencedClass(referencedClass)
{
}

CProperty* CObjectReferenceProperty::Clone() const { return new CObjectReferenceProperty(*this); }

// Copies the address alone without reading through it, so even a pointer whose object is gone can
// be copied.
void CObjectReferenceProperty::CopyValue(void* destination, const void* source, const CProperty& sourceProperty) const
{
    MemberAs<CObject*>(destination) = sourceProperty.MemberAs<CObject*>(source);
}

bool CObjectReferenceProperty::IsEqual(const void* holderA, const void* holderB, const CProperty& propertyB) const
{
    return MemberAs<CObject*>(holderA) == propertyB.MemberAs<CObject*>(holderB);
}

void CObjectReferenceProperty::ConstructValue(void* holder) const { MemberAs<CObject*>(holder) = nullptr; }
// The object belongs to someone else, so ending the value only forgets the address.
void CObjectReferenceProperty::DestroyValue(void* holder) const { MemberAs<CObject*>(holder) = nullptr; }
void CObjectReferenceProperty::SetToDefault(void* holder) const { MemberAs<CObject*>(holder) = nullptr; }
bool CObjectReferenceProperty::IsDefault(const void* holder) const { return !MemberAs<CObject*>(holder); }

void CObjectReferenceProperty::AddLiveCheck(const CClassInfo* family, LiveCheck isLive)
{
    // The first check registered for a family stays; a second one for the same family is ignored.
    for (const SLiveCheck& check : LiveChecks())
        if (check.family == family) return;
    LiveChecks().push_back({family, isLive});
}

const CObject* CObjectReferenceProperty::GetTarget(const void* holder) const
{
    const CObject* object = MemberAs<CObject*>(holder);
    if (!object || !m_pReferencedClass) return object;
    // The referenced class decides which checks apply, not the object's own class, since finding
    // that out would mean reading through the pointer. When several families match, one answer of
    // false is enough to give null.
    for (const SLiveCheck& check : LiveChecks())
        if (m_pReferencedClass->IsDerivedFrom(check.family) && !check.isLive(object)) return nullptr;
    return object;
}

void CObjectReferenceProperty::ReadTarget(void* holder, std::uint32_t id, CFileStream* stream) const
{
    // The table receives the address of the member itself, so the holder must stay where it is
    // until the reference has been filled in.
    CObject** field = &MemberAs<CObject*>(holder);
    if (CReferenceTable* table = GetSavedGameReferences(stream))
        table->ResolveReference(id, field, m_pReferencedClass);
    else
        *field = nullptr;
}

void CObjectReferenceProperty::ResolveTarget(void* field, std::uint32_t id, CFileStream* stream, StoreTarget store) const
{
    // The same hand-over as in ReadTarget, but the value goes through the given function, so the
    // field need not be a plain pointer.
    if (CReferenceTable* table = GetSavedGameReferences(stream))
        table->ResolveReference(id, field, store, m_pReferencedClass);
    else
        store(field, nullptr);
}

void CObjectReferenceProperty::GetValueText(const void* holder, CStr& text) const
{
    const CObject* object = GetTarget(holder);
    text = object ? object->GetClassInfo()->GetName() : "";
}

void CObjectReferenceProperty::WriteValueText(const void* holder, CFileStream& stream) const
{
    const CObject* object = GetTarget(holder);
    if (!object) {
        stream.WriteLine("");
        return;
    }
    CStr description;
    object->GetDescription(description, nullptr);
    CStr text;
    // An object with identifier 42 is written as 0x0000002A, followed by its class and
    // description.
    text.Format("0x%08X (%s) [%s]", ReferenceId(object, stream), object->GetClassInfo()->GetName(),
                description.GetCString());
    stream.WriteLine(text);
}

void CObjectReferenceProperty::ReadValueText(void* holder, const char* text, CFileStream* stream) const
{
    // "0x%08X (class) [description]": only the number matters; the class and description are
    // for the reader of the file.
    char* end = nullptr;
    // Base 0 accepts the 0x prefix, and parsing stops at the blank after the number: "0x0000002A
    // (...)" gives 42. Text with no number leaves the end pointer at the start and counts as 0, no
    // reference.
    const long id = text ? std::strtol(text, &end, 0) : 0;
    ReadTarget(holder, !text || end == text ? 0u : static_cast<std::uint32_t>(id), stream);
}

void CObjectReferenceProperty::WriteBinary(const void* holder, CFileStream& stream) const
{
    // A null or vanished target still writes its 32-bit 0, so the reader finds a value of the same
    // size every time.
    stream.WriteDword(ReferenceId(GetTarget(holder), stream));
}

bool CObjectReferenceProperty::ReadBinary(void* holder, CFileStream& stream) const
{
    std::uint32_t id = 0;
    stream.ReadDword(id);
    ReadTarget(holder, id, &stream);
    return true;
}

void* CObjectReferenceProperty::NewValueArray(std::uint32_t count) const { return NewZeroedValueArray(*this, count); }
