#pragma once
// CObjectPointerProperty
//
// A member that owns an object of a required class, or null. In text the property's line names
// the object's class and the object follows as a nested block (class name, "{", properties, "}");
// without the block-form flag the object's properties stand in the owner's body instead, and the
// owner's reader forwards lines that belong to the object (MatchesName: the required class's
// second property). Binary: the class name as a counted string, then the object's binary form.
// Network: bits for "present" and "same class as the baseline", the class (by its registry entry
// unless it is the required class), then the object's properties against the baseline's object.
//
// Contract: replacing or clearing the member deletes the object held before; the property's
// DestroyValue deletes it. A class from text that is unknown, unrelated to the required class or
// abstract is fatal ("Invalid class type"); from a binary file an unknown or abstract class is
// fatal and an unrelated one fails the read; from the network anything that cannot be created as
// the required class is fatal as an improperly formatted message. Main thread only.

#include "rpg/core/properties/Property.h"
#include "rpg/core/properties/PropertySetter.h"

// Skips the nested block that may follow a line whose object is not read: when the next line
// opens a block, up to its balancing "}"; otherwise the stream stays where it was.
void SkipObjectBlock(CFileStream& stream);

class CObjectPointerProperty : public CProperty {
public:
    using Setter = void (*)(CObject& owner, CObject* value);

    CObjectPointerProperty(const char* name, std::uint32_t fieldOffset, std::uint32_t valueSize,
                           std::uint32_t descriptionFlag, CClassInfo* requiredClass, CClassInfo* defaultClass,
                           Setter setter);

    CClassInfo* GetRequiredClass() const { return m_pRequiredClass; }
    CClassInfo* GetDefaultClass() const  { return m_pDefaultClass; }
    // A subclass's copy of an inherited property may make another default class.
    void        SetDefaultClass(CClassInfo* defaultClass) { m_pDefaultClass = defaultClass; }
    void        SetOptionFlag(bool on)   { m_bOption = on ? 1 : 0; }
    bool        GetOptionFlag() const    { return m_bOption != 0; }
    void        SetBlockForm(bool on)    { m_bBlockForm = on ? 1 : 0; }
    // Declare-only: reading a class line only records the class (GetDeclaredClass) and skips
    // the object's block; the member stays null.
    void        SetDeclareOnly(bool on)  { m_bDeclareOnly = on ? 1 : 0; }
    CClassInfo* GetDeclaredClass() const { return m_pDeclaredClass; }

    CObject* GetObject(const void* holder) const { return MemberAs<CObject*>(holder); }

    // The object's dynamic value: the held object (null when none), a new one (the old one is
    // deleted unless a setter takes it), or the held one handed over without deleting it.
    CObject* GetDynamicValue(const CObject& object) const;
    void     SetDynamicValue(CObject& object, CObject* value) const;
    CObject* DetachDynamicValue(CObject& object) const;

    CProperty* Clone() const override;
    bool       IsSingleValue() const override { return true; }
    void       CopyValue(void* destination, const void* source, const CProperty& sourceProperty) const override;
    bool       IsEqual(const void* holderA, const void* holderB, const CProperty& propertyB) const override;
    void       ConstructValue(void* holder) const override;
    void       DestroyValue(void* holder) const override;
    void       SetToDefault(void* holder) const override;
    void       NotifyLoaded(void* holder, bool withContext) const override;
    void       GetValueText(const void* holder, CStr& text) const override;
    void       ReadValueText(void* holder, const char* text, CFileStream* stream) const override;
    void       ReadNamedValue(void* holder, const char* lineName, const char* text, CFileStream* stream,
                              int linePosition) const override;
    bool       ShouldWrite(const void* holder) const override;
    bool       IsDefault(const void* holder) const override;
    void       WriteName(const void* holder, CFileStream& stream) const override;
    void       WriteValueText(const void* holder, CFileStream& stream) const override;
    void       WriteBinary(const void* holder, CFileStream& stream) const override;
    bool       ReadBinary(void* holder, CFileStream& stream) const override;
    void       WriteToMessage(const void* holder, const void* baselineHolder, CMessageBlock& message) const override;
    void       ReadFromMessage(void* holder, CMessageBlock& message) const override;
    bool       MatchesName(const char* name) const override;
    void       ResolveReferences(void* holder) const override;
    void       Visit(void* holder, CObjectVisitor& visitor) const override;
    void*      NewValueArray(std::uint32_t count) const override;  // null pointers

private:
    void Replace(void* holder, CObject* object) const;  // deletes the object held before
    // The class named by a text line, checked against the required class (fatal otherwise).
    CClassInfo* FindUsableClass(const char* className) const;
    bool        IsNamedAs(const char* lineName) const;

    CClassInfo*         m_pRequiredClass;  // borrowed: a class descriptor
    CClassInfo*         m_pDefaultClass;  // borrowed: a class descriptor
    Setter              m_pSetter;
    std::uint8_t        m_bOption      = 0;
    std::uint8_t        m_bBlockForm   = 1;
    std::uint8_t        m_bDeclareOnly = 0;
    mutable CClassInfo* m_pDeclaredClass = nullptr;  // borrowed: a class descriptor
};
