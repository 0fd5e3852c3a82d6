/*
 * Lets a CColor field be copied, compared, reset and stored through the common property interface.
 * Each method finds the colour inside the holder it is given, so the property itself keeps only
 * the default. Text lists red, green and blue, binary uses the pixel's byte order, and m_bHasAlpha
 * decides for both whether alpha is stored.
 */
#include "rpg/ai/support/ColorProperty.h"

#include "rpg/core/files/devices/FileStream.h"

#include <cstdio>
#include <new>

namespace {

bool SameChannels(const CColor& a, const CColor& b)
{
    return a.GetRed() == b.GetRed() && a.GetGreen() == b.GetGreen() && a.GetBlue() == b.GetBlue() &&
           a.GetAlpha() == b.GetAlpha();
}

}  // namespace

CColorProperty::CColorProperty(const char* name, std::uint32_t fieldOffset, std::uint32_t descriptionFlag,
                               const CColor& defaultValue)
    : CProperty(name, nullptr, fieldOffset, sizeof(CColor), descriptionFlag), m_default(defaultValue)
{
}

void CColorProperty::CopyValue(void* destination, const void* source, const CProperty& sourceProperty) const
{
    // Each side is found through its own property, so the two fields may lie at different offsets.
    MemberAs<CColor>(destination) = sourceProperty.MemberAs<CColor>(source);
}

bool CColorProperty::IsEqual(const void* holderA, const void* holderB, const CProperty& propertyB) const
{
    return SameChannels(MemberAs<CColor>(holderA), propertyB.MemberAs<CColor>(holderB));
}

// Constructs the colour in place, in memory that belongs to the holder.
void CColorProperty::ConstructValue(void* holder) const { new (GetMember(holder)) CColor; }
void CColorProperty::SetToDefault(void* holder) const { MemberAs<CColor>(holder) = m_default; }
bool CColorProperty::IsDefault(const void* holder) const { return SameChannels(MemberAs<CColor>(holder), m_default); }
bool CColorProperty::ShouldWrite(const void* holder) const { return GetAlwaysWrite() || !IsDefault(holder); }

void CColorProperty::GetValueText(const void* holder, CStr& text) const
{
    const CColor& c = MemberAs<CColor>(holder);
    if (m_bHasAlpha)
        text.Format("%d,%d,%d,%d", c.GetRed(), c.GetGreen(), c.GetBlue(), c.GetAlpha());
    else
        text.Format("%d,%d,%d", c.GetRed(), c.GetGreen(), c.GetBlue());
}

void CColorProperty::ReadValueText(void* holder, const char* text, CFileStream*) const
{
    int red = 0, green = 0, blue = 0, alpha = 255;
    // With fewer than three numbers the old colour stays. "10,20,30" is enough and keeps the alpha
    // of 255.
    if (std::sscanf(text, "%d,%d,%d,%d", &red, &green, &blue, &alpha) < 3) return;
    // Drops a fourth number that was read although the property has no alpha.
    if (!m_bHasAlpha) alpha = 255;
    MemberAs<CColor>(holder).SetRGBA(static_cast<std::uint8_t>(red), static_cast<std::uint8_t>(green),
                                     static_cast<std::uint8_t>(blue), static_cast<std::uint8_t>(alpha));
}

void CColorProperty::WriteBinary(const void* holder, CFileStream& stream) const
{
    // Alpha is the last of the four bytes, so writing three leaves out just that one.
    stream.Write(MemberAs<CColor>(holder).GetPixel32(), m_bHasAlpha ? 4 : 3);
}

bool CColorProperty::ReadBinary(void* holder, CFileStream& stream) const
{
    // The preset 255 remains as alpha when only three bytes are read.
    std::uint8_t bgra[4] = {0, 0, 0, 255};
    const int    size = m_bHasAlpha ? 4 : 3;
    // A short read returns before the holder is touched, so its colour is kept.
    if (stream.Read(bgra, size) != size) return false;
    MemberAs<CColor>(holder).SetRGBA(bgra[2], bgra[1], bgra[0], bgra[3]);
    return true;
}
