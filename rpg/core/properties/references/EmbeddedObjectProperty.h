#pragma once
// CEmbeddedObjectProperty, CAliasProperty
//
// A member that is itself an object of a fixed class, stored inside the owner (constructed and
// destroyed by the owner's C++ constructor and destructor). Text: the line names the class and
// the object follows as a nested block, read back with CObject::LoadFromStream (the class name on
// the line is not examined). Binary: the object's binary form. Never sent over the network; always
// written; copies copy every property; two embedded objects always count as equal.
//
// CAliasProperty adds a principal property of the member's class, found by name at construction,
// for the designers' tools. Main thread only.

#include "rpg/core/properties/Property.h"

class CEmbeddedObjectProperty : public CProperty {
public:
    CEmbeddedObjectProperty(const char* name, std::uint32_t fieldOffset, std::uint32_t valueSize,
                            std::uint32_t descriptionFlag, CClassInfo* memberClass = nullptr);

    CClassInfo* GetMemberClass() const { return m_pMemberClass; }
    CObject&    GetObject(void* holder) const { return *static_cast<CObject*>(GetMember(holder)); }
    const CObject& GetObject(const void* holder) const { return *static_cast<const CObject*>(GetMember(holder)); }

    CProperty* Clone() const override;
    bool       IsSingleValue() const override { return false; }
    void       CopyValue(void* destination, const void* source, const CProperty& sourceProperty) const override;
    void       SetToDefault(void* holder) const override;
    void       NotifyLoaded(void* holder, bool withContext) const override;
    void       GetValueText(const void* holder, CStr& text) const override;
    void       ReadValueText(void* holder, const char* text, CFileStream* stream) const override;
    bool       ShouldWrite(const void*) const override { return true; }
    bool       IsDefault(const void*) const override { return false; }
    void       WriteValueText(const void* holder, CFileStream& stream) const override;
    void       WriteBinary(const void* holder, CFileStream& stream) const override;
    bool       ReadBinary(void* holder, CFileStream& stream) const override;
    void       ResolveReferences(void* holder) const override;
    void       Visit(void* holder, CObjectVisitor& visitor) const override;
    // Arrays of the member class, made and deleted through its class descriptor.
    void*      NewValueArray(std::uint32_t count) const override;
    void       DeleteValueArray(void* values) const override;

private:
    CClassInfo* m_pMemberClass;  // borrowed: a class descriptor
};

class CAliasProperty : public CEmbeddedObjectProperty {
public:
    CAliasProperty(const char* name, std::uint32_t fieldOffset, std::uint32_t valueSize, std::uint32_t descriptionFlag,
                   CClassInfo* memberClass, const char* principalName);

    CProperty* GetPrincipalProperty() const { return m_pPrincipal; }
    CProperty* Clone() const override;

private:
    CProperty* m_pPrincipal;  // borrowed: a property of the member class
};
