#pragma once
// CColorProperty: a CColor member. Text: red, green and blue as "%d,%d,%d", with alpha as a
// fourth number when the property has alpha; reading takes alpha 255 without a fourth number or
// without alpha, and fewer than three numbers leave the member as it was. Binary: the bytes blue,
// green, red, and alpha only when the property has alpha (else read as 255). Never sent over the
// network. Reading refreshes every pixel form of the colour (CColor::SetRGBA). Main thread only.

#include "rpg/core/properties/Property.h"
#include "rpg/graphics2d/Color.h"

class CColorProperty : public CProperty {
public:
    CColorProperty(const char* name, std::uint32_t fieldOffset, std::uint32_t descriptionFlag, const CColor& defaultValue);

    void SetHasAlpha(bool on) { m_bHasAlpha = on; }

    CProperty* Clone() const override { return new CColorProperty(*this); }
    bool       IsSingleValue() const override { return true; }
    void       CopyValue(void* destination, const void* source, const CProperty& sourceProperty) const override;
    bool       IsEqual(const void* holderA, const void* holderB, const CProperty& propertyB) const override;
    void       ConstructValue(void* holder) const override;
    void       SetToDefault(void* holder) const override;
    bool       IsDefault(const void* holder) const override;
    bool       ShouldWrite(const void* holder) const override;
    void       GetValueText(const void* holder, CStr& text) const override;
    void       ReadValueText(void* holder, const char* text, CFileStream* stream) const override;
    void       WriteBinary(const void* holder, CFileStream& stream) const override;
    bool       ReadBinary(void* holder, CFileStream& stream) const override;

private:
    CColor m_default;
    bool   m_bHasAlpha = false;
};
