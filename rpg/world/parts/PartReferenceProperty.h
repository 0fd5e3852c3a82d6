#pragma once
// CPartReferenceProperty
//
// A member that refers to a map part owned elsewhere, held as a checked reference
// (CCheckedRef<CLayerPart, CLayerPart>), so that it reads as null once the part is gone. In files
// and saved games it is written and read like an object reference (CObjectReferenceProperty: the
// part's identifier in the stream, "0x%08X" in text, resolved when the stream is closed); a part
// that is gone is written as none, and a read identifier that names no part of the referenced
// class reads as none.
//
// Contract: never deletes the part; never sent over the network. Main thread only.

#include "rpg/core/objects/CheckedId.h"
#include "rpg/core/properties/ObjectReferenceProperty.h"

class CLayerPart;

using CPartRef = CCheckedRef<CLayerPart, CLayerPart>;

class CPartReferenceProperty : public CObjectReferenceProperty {
public:
    // `referencedClass`: CLayerPart or a class derived from it.
    CPartReferenceProperty(const char* name, std::uint32_t fieldOffset, std::uint32_t descriptionFlag,
                           CClassInfo* referencedClass);

    CProperty* Clone() const override;
    void       CopyValue(void* destination, const void* source, const CProperty& sourceProperty) const override;
    bool       IsEqual(const void* holderA, const void* holderB, const CProperty& propertyB) const override;
    void       ConstructValue(void* holder) const override;
    void       DestroyValue(void* holder) const override;
    void       SetToDefault(void* holder) const override;
    bool       IsDefault(const void* holder) const override;

protected:
    const CObject* GetTarget(const void* holder) const override;
    void           ReadTarget(void* holder, std::uint32_t id, CFileStream* stream) const override;
};
