#pragma once
// CClassReferenceProperty
//
// A member that names a class: a pointer to its descriptor, or null. Text and binary carry the
// class name (empty for null); reading an unknown name, or a class that does not derive from the
// property's base class, gives null without a message. Never sent over the network; any two
// values count as equal. Main thread only.

#include "rpg/core/properties/Property.h"

class CClassReferenceProperty : public CProperty {
public:
    CClassReferenceProperty(const char* name, std::uint32_t fieldOffset, std::uint32_t valueSize,
                            std::uint32_t descriptionFlag, CClassInfo* baseClass, CClassInfo* defaultClass);

    CClassInfo* GetClass(const void* holder) const { return MemberAs<CClassInfo*>(holder); }

    CProperty* Clone() const override;
    bool       IsSingleValue() const override { return true; }
    void       CopyValue(void* destination, const void* source, const CProperty& sourceProperty) const override;
    void       ConstructValue(void* holder) const override;
    void       SetToDefault(void* holder) const override;
    void       GetValueText(const void* holder, CStr& text) const override;
    void       ReadValueText(void* holder, const char* text, CFileStream* stream) const override;
    void       WriteBinary(const void* holder, CFileStream& stream) const override;
    bool       ReadBinary(void* holder, CFileStream& stream) const override;
    void*      NewValueArray(std::uint32_t count) const override;  // null pointers

private:
    CClassInfo* FindClass(const char* name) const;  // null for "", unknown or unrelated classes

    CClassInfo* m_pBaseClass;  // borrowed: a class descriptor
    CClassInfo* m_pDefaultClass;  // borrowed: a class descriptor
};
