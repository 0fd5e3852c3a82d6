/*
 * Reads a reference from text or binary, then hands the holder to the virtual Check, where a
 * texture reference gives up a frame that cannot serve as a texture. What is stored is an index,
 * not a pointer, so GetSkinFrame looks it up in the global frame list on each call.
 */
#include "rpg/windows/themes/SkinFrameProperty.h"

#include "rpg/core/arrays/VirtualArray.h"
#include "rpg/graphics2d/lists/FrameList.h"

namespace {

// A power of two has one bit set, so clearing the lowest set bit leaves zero: 8 & 7 is 0, but 100
// & 99 is 96. Zero itself is ruled out first.
bool IsPowerOfTwo(std::uint32_t value) { return value > 0 && (value & (value - 1)) == 0; }

} // namespace

COptionalItemProperty::COptionalItemProperty(const char* name, std::uint32_t fieldOffset, CVirtualArrayBase* list)
    : CVirtualArrayItemProperty(name, fieldOffset, sizeof(std::uint32_t), 0, list, nullptr, nullptr)
{
    SetTolerant(true);
}

CSkinFrameProperty::CSkinFrameProperty(const char* name, std::uint32_t fieldOffset, bool texture)
    : COptionalItemProperty(name, fieldOffset, &GetFrameList()), m_bTexture(texture)
{
}

void COptionalItemProperty::ConstructValue(void* holder) const { MemberAs<std::uint32_t>(holder) = kNoIndex; }

bool COptionalItemProperty::IsDefault(const void* holder) const { return GetIndex(holder) == kNoIndex; }

void COptionalItemProperty::ReadValueText(void* holder, const char* text, CFileStream* stream) const
{
    CVirtualArrayItemProperty::ReadValueText(holder, text, stream);
    if (!text || !*text) ConstructValue(holder);  // blank: none (the list's entry 0 otherwise)
    Check(holder);
}

bool COptionalItemProperty::ReadBinary(void* holder, CFileStream& stream) const
{
    const bool read = CVirtualArrayItemProperty::ReadBinary(holder, stream);
    Check(holder);
    return read;
}

void CSkinFrameProperty::Check(void* holder) const
{
    if (!m_bTexture) return;
    const CFrame* frame = GetSkinFrame(GetIndex(holder));
    // An index without a frame is left as read; only a frame that was found can be refused.
    if (frame && !IsTextureFrame(*frame)) ConstructValue(holder);
}

bool IsTextureFrame(const CFrame& frame)
{
    const std::uint32_t runLength = FrameBandedRunLength | FrameAlphaRunLength;
    return (frame.GetFormatFlags() & runLength) == 0 && IsPowerOfTwo(frame.GetWidth()) &&
           IsPowerOfTwo(frame.GetHeight());
}

CFrame* GetSkinFrame(std::uint32_t index)
{
    CFrameList& list = GetFrameList();
    return index < list.GetCount() ? list.GetAt(index) : nullptr;
}
