#pragma once
// CCheckedReferenceProperty<T, Family>
//
// A member that refers to an object owned elsewhere, held as a checked reference
// (CCheckedRef<T, Family>), so that it reads as null once the object is gone. In files and saved
// games it is written and read like an object reference (CObjectReferenceProperty: the object's
// identifier in the stream, "0x%08X" in text, resolved when the stream is closed); an object that
// is gone is written as none, and a read identifier that names no object of the referenced class
// reads as none.
//
// T is complete wherever the property is made. Contract: never deletes the object; never sent
// over the network. Main thread only.

#include "rpg/core/objects/links/CheckedId.h"
#include "rpg/core/properties/references/ObjectReferenceProperty.h"

#include <new>

template <typename T, typename Family>
class CCheckedReferenceProperty : public CObjectReferenceProperty {
public:
    using Ref = CCheckedRef<T, Family>;

    // `referencedClass`: T's class or a class derived from it.
    CCheckedReferenceProperty(const char* name, std::uint32_t fieldOffset, std::uint32_t descriptionFlag,
                              CClassInfo* referencedClass)
        : CObjectReferenceProperty(name, fieldOffset, sizeof(Ref), descriptionFlag, referencedClass, nullptr)
    {
    }

    CProperty* Clone() const override { return new CCheckedReferenceProperty(*this); }
    void       CopyValue(void* destination, const void* source, const CProperty& sourceProperty) const override
    {
        MemberAs<Ref>(destination) = sourceProperty.MemberAs<Ref>(source);
    }
    bool IsEqual(const void* holderA, const void* holderB, const CProperty& propertyB) const override
    {
        return MemberAs<Ref>(holderA).Get() == propertyB.MemberAs<Ref>(holderB).Get();
    }
    void ConstructValue(void* holder) const override { new (GetMember(holder)) Ref(); }
    void DestroyValue(void* holder) const override { MemberAs<Ref>(holder).Reset(); }
    void SetToDefault(void* holder) const override { MemberAs<Ref>(holder).Reset(); }
    bool IsDefault(const void* holder) const override { return !MemberAs<Ref>(holder).Get(); }

protected:
    const CObject* GetTarget(const void* holder) const override { return MemberAs<Ref>(holder).Get(); }
    void           ReadTarget(void* holder, std::uint32_t id, CFileStream* stream) const override
    {
        ResolveTarget(GetMember(holder), id, stream, &Store);
    }

private:
    // How the reference table puts a read object into a checked reference.
    static void Store(void* field, CObject* object) { static_cast<Ref*>(field)->Set(dynamic_cast<T*>(object)); }
};
