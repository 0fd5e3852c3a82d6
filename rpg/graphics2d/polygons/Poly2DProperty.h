#pragma once
// CPoly2DProperty: the property kind of a CPoly2D member, with the polygon's text and binary
// forms (Poly2DForms.h). Resetting clears the member and copies the default polygon, when the
// property has one (not owned; it must live as long as the property). The owning class
// constructs and destroys the member itself. Never sent over the network. Main thread only.

#include "rpg/core/properties/Property.h"

class CPoly2D;

class CPoly2DProperty : public CProperty {
public:
    CPoly2DProperty(const char* name, std::uint32_t fieldOffset, std::uint32_t valueSize, std::uint32_t descriptionFlag,
                    const CPoly2D* defaultPolygon);

    CProperty* Clone() const override;
    bool       IsSingleValue() const override { return true; }
    void       CopyValue(void* destination, const void* source, const CProperty& sourceProperty) const override;
    void       SetToDefault(void* holder) const override;
    void       GetValueText(const void* holder, CStr& text) const override;
    void       ReadValueText(void* holder, const char* text, CFileStream* stream) const override;
    void       WriteBinary(const void* holder, CFileStream& stream) const override;
    bool       ReadBinary(void* holder, CFileStream& stream) const override;
    void*      NewValueArray(std::uint32_t count) const override;
    void       DeleteValueArray(void* values) const override;

private:
    const CPoly2D* m_pDefault;  // borrowed: static
};
