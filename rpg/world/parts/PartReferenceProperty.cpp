#include "rpg/world/parts/PartReferenceProperty.h"

#include "rpg/core/streams/ObjectFileStream.h"
#include "rpg/core/streams/ReferenceTable.h"
#include "rpg/world/parts/LayerPart.h"

#include <new>

namespace {

// How the reference table puts a read object into a checked reference.
void StorePart(void* field, CObject* object) { static_cast<CPartRef*>(field)->Set(dynamic_cast<CLayerPart*>(object)); }

}  // namespace

CPartReferenceProperty::CPartReferenceProperty(const char* name, std::uint32_t fieldOffset,
                                               std::uint32_t descriptionFlag, CClassInfo* referencedClass)
    : CObjectReferenceProperty(name, fieldOffset, sizeof(CPartRef), descriptionFlag, referencedClass, nullptr)
{
}

CProperty* CPartReferenceProperty::Clone() const { return new CPartReferenceProperty(*this); }

void CPartReferenceProperty::CopyValue(void* destination, const void* source, const CProperty& sourceProperty) const
{
    MemberAs<CPartRef>(destination) = sourceProperty.MemberAs<CPartRef>(source);
}

bool CPartReferenceProperty::IsEqual(const void* holderA, const void* holderB, const CProperty& propertyB) const
{
    return MemberAs<CPartRef>(holderA).Get() == propertyB.MemberAs<CPartRef>(holderB).Get();
}

void CPartReferenceProperty::ConstructValue(void* holder) const { new (GetMember(holder)) CPartRef(); }
void CPartReferenceProperty::DestroyValue(void* holder) const { MemberAs<CPartRef>(holder).Reset(); }
void CPartReferenceProperty::SetToDefault(void* holder) const { MemberAs<CPartRef>(holder).Reset(); }
bool CPartReferenceProperty::IsDefault(const void* holder) const { return !MemberAs<CPartRef>(holder).Get(); }

const CObject* CPartReferenceProperty::GetTarget(const void* holder) const { return MemberAs<CPartRef>(holder).Get(); }

void CPartReferenceProperty::ReadTarget(void* holder, std::uint32_t id, CFileStream* stream) const
{
    void* field = GetMember(holder);
    if (CReferenceTable* table = GetSavedGameReferences(stream))
        table->ResolveReference(id, field, &StorePart, GetReferencedClass());
    else
        StorePart(field, nullptr);
}
