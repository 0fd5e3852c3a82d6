#pragma once
// CObjectReferenceProperty
//
// A member that points to an object owned elsewhere in the same file or saved game, or null. It
// is written as the object's identifier in the stream ("0x%08X", then the class name in
// parentheses and the object's description in brackets in text; a 32-bit identifier in binary)
// and the object is listed with the stream's referenced objects. Reading hands the identifier to
// the stream's reference table, which fills the member in when the stream is closed; in file mode
// (and on streams without a table) references read as null, and so does a reference to an object
// that is not of the referenced class.
//
// Members of another form (a checked reference, CCheckedReferenceProperty) derive and give how the
// member is read as an object (GetTarget) and how an identifier read is put into it (ReadTarget).
//
// A plain pointer may outlive its object (a holder that missed the object's end). Families whose
// objects carry checked ids (map parts) say so with AddLiveCheck: a pointer to such a family is
// asked about by its address before anything is read through it, and one whose object is gone
// reads, describes and is written as none, so a save never reaches a freed object.
//
// Contract: never deletes what it points to; never sent over the network. Main thread only.

#include "rpg/core/properties/Property.h"

class CObjectReferenceProperty : public CProperty {
public:
    CObjectReferenceProperty(const char* name, std::uint32_t fieldOffset, std::uint32_t valueSize,
                             std::uint32_t descriptionFlag, CClassInfo* referencedClass, const void* reserved);

    CClassInfo* GetReferencedClass() const { return m_pReferencedClass; }

    // Pointers to `family` or a class derived from it are taken only while `isLive` answers true
    // for their address (which it must not read through). Set once per family, at start.
    using LiveCheck = bool (*)(const CObject* object);
    static void AddLiveCheck(const CClassInfo* family, LiveCheck isLive);

    CProperty* Clone() const override;
    bool       IsSingleValue() const override { return true; }
    void       CopyValue(void* destination, const void* source, const CProperty& sourceProperty) const override;
    bool       IsEqual(const void* holderA, const void* holderB, const CProperty& propertyB) const override;
    void       ConstructValue(void* holder) const override;
    void       DestroyValue(void* holder) const override;
    void       SetToDefault(void* holder) const override;
    bool       IsDefault(const void* holder) const override;
    void       GetValueText(const void* holder, CStr& text) const override;
    void       ReadValueText(void* holder, const char* text, CFileStream* stream) const override;
    void       WriteValueText(const void* holder, CFileStream& stream) const override;
    void       WriteBinary(const void* holder, CFileStream& stream) const override;
    bool       ReadBinary(void* holder, CFileStream& stream) const override;
    void*      NewValueArray(std::uint32_t count) const override;  // null pointers

protected:
    // The object the member refers to, or null (also once a checked family's object is gone).
    virtual const CObject* GetTarget(const void* holder) const;
    // Puts the object of the stream's identifier (0: none) into the member, at once or when the
    // stream is closed.
    virtual void           ReadTarget(void* holder, std::uint32_t id, CFileStream* stream) const;
    // For members of another form: hands the stream's identifier to its reference table, which
    // calls `store` with the object (null on a stream without a table) for the member at `field`.
    using StoreTarget = void (*)(void* field, CObject* object);
    void                   ResolveTarget(void* field, std::uint32_t id, CFileStream* stream, StoreTarget store) const;

private:
    CClassInfo* m_pReferencedClass;  // borrowed: a class descriptor
};
