#pragma once
// COptionalItemProperty: a theme's reference to an entry of a named list (frames, fonts),
// written as the entry's name. The member is a 32-bit index; kNoIndex (the default, and what a
// blank or unknown name reads as) means none.
// CSkinFrameProperty: such a reference into the global frame list. A texture reference accepts only frames that are not
// run-length coded and whose sides are both powers of two (the texture blit type wraps its
// source coordinates with a mask); any other frame reads as none.

#include "rpg/core/properties/references/ListItemRefProperty.h"

#include <cstdint>

class CFrame;

class COptionalItemProperty : public CVirtualArrayItemProperty {
public:
    COptionalItemProperty(const char* name, std::uint32_t fieldOffset, CVirtualArrayBase* list);

    CProperty* Clone() const override { return new COptionalItemProperty(*this); }
    void       ConstructValue(void* holder) const override;
    void       SetToDefault(void* holder) const override { ConstructValue(holder); }
    bool       IsDefault(const void* holder) const override;
    bool       ShouldWrite(const void* holder) const override { return !IsDefault(holder); }
    void       ReadValueText(void* holder, const char* text, CFileStream* stream) const override;
    bool       ReadBinary(void* holder, CFileStream& stream) const override;

protected:
    // Drops an entry that the reference does not accept.
    virtual void Check(void*) const {}
};

class CSkinFrameProperty : public COptionalItemProperty {
public:
    CSkinFrameProperty(const char* name, std::uint32_t fieldOffset, bool texture);

    CProperty* Clone() const override { return new CSkinFrameProperty(*this); }

protected:
    void Check(void* holder) const override;

private:
    bool m_bTexture;
};

// The frame of a reference; null for none or an index the list does not hold.
CFrame* GetSkinFrame(std::uint32_t index);
// Sides that the texture blit type can wrap: both powers of two, and not run-length coded.
bool IsTextureFrame(const CFrame& frame);
