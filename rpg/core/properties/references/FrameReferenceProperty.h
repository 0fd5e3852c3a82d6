#pragma once
// CFrameReferencePropertyOf<Frame>, CFrameReferenceProperty
//
// A whole image held inside an object (an embedded frame) and stored in text files as
// hexadecimal rows:
//     Name=CFrame(width,height,bits per pixel)
//     {
//         <one line per pixel row, top row first: width × bytes per pixel bytes as upper-case
//          hexadecimal digit pairs, in memory order>
//     }
// Rows are taken one after another from the start of the pixel memory. In binary the frame's
// own binary form is used. Never sent over the network; always written.
//
// The frame type belongs to the 2D graphics subsystem, above the core: the property is a
// template over it, and the frame's owner specialises SFrameReferenceTraits<Frame> with what
// the property needs of a frame:
//     static void          Create(Frame&, std::uint32_t width, std::uint32_t height, std::uint32_t bitsPerPixel);
//                          // zeroed pixels
//     static void          Release(Frame&);                  // frees the pixels
//     static void          FillBlack(Frame&);                // red, green and blue 0, alpha 255
//     static void          Copy(Frame& destination, const Frame& source);
//     static std::uint32_t GetWidth(const Frame&), GetHeight(const Frame&), GetBitsPerPixel(const Frame&);
//     static std::uint8_t* GetPixels(const Frame&);
//     static void          WriteBinary(const Frame&, CFileStream&);
//     static bool          ReadBinary(Frame&, CFileStream&);
//     static void          OnLoaded(Frame&, bool withContext);
// CFrameReferenceProperty is the property over the game's CFrame.
//
// Contract: a value that does not begin with "CFrame(" and give three numbers, or names a depth
// other than 8, 16, 24 or 32 bits, a side above 65535 or more pixel bytes than the rest of the
// file could describe, leaves the frame as it was and reads no further line. Row lines shorter
// than the row leave the rest of the row zero; longer ones are cut. Main thread only.

#include "rpg/core/properties/Property.h"

#include <cstdint>
#include <new>

class CFileStream;

template <typename Frame>
struct SFrameReferenceTraits;

// The text form, shared by every frame type.
void WriteFrameText(CFileStream& stream, std::uint32_t width, std::uint32_t height, std::uint32_t bitsPerPixel,
                    const std::uint8_t* pixels);
// Reads "CFrame(width,height,bits)" and checks the sizes (against what remains of the stream,
// when there is one); false when the frame must stay as it was.
bool ParseFrameHeader(const char* text, CFileStream* stream, std::uint32_t& width, std::uint32_t& height,
                      std::uint32_t& bitsPerPixel);
// Reads the "{" line, the rows into zeroed pixels, and the "}" line.
void ReadFrameRows(CFileStream& stream, std::uint8_t* pixels, std::uint32_t width, std::uint32_t height,
                   std::uint32_t bitsPerPixel);

template <typename Frame>
class CFrameReferencePropertyOf : public CProperty {
    using Traits = SFrameReferenceTraits<Frame>;

public:
    CFrameReferencePropertyOf(const char* name, std::uint32_t fieldOffset, std::uint32_t valueSize,
                              std::uint32_t descriptionFlag, std::uint32_t defaultWidth, std::uint32_t defaultHeight,
                              std::uint32_t defaultBitsPerPixel)
        : CProperty(name, nullptr, fieldOffset, valueSize, descriptionFlag),
          m_nDefaultWidth(defaultWidth),
          m_nDefaultHeight(defaultHeight),
          m_nDefaultBitsPerPixel(defaultBitsPerPixel)
    {
    }

    CProperty* Clone() const override { return new CFrameReferencePropertyOf(*this); }
    bool       IsSingleValue() const override { return false; }
    void       CopyValue(void* destination, const void* source, const CProperty& sourceProperty) const override
    {
        Traits::Copy(MemberAs<Frame>(destination), sourceProperty.MemberAs<Frame>(source));
    }
    void ConstructValue(void* holder) const override { new (GetMember(holder)) Frame; }
    void DestroyValue(void* holder) const override { Traits::Release(MemberAs<Frame>(holder)); }
    void SetToDefault(void* holder) const override
    {
        Frame& frame = MemberAs<Frame>(holder);
        Traits::Create(frame, m_nDefaultWidth, m_nDefaultHeight, m_nDefaultBitsPerPixel);
        Traits::FillBlack(frame);
    }
    bool IsDefault(const void*) const override { return false; }
    void NotifyLoaded(void* holder, bool withContext) const override
    {
        Traits::OnLoaded(MemberAs<Frame>(holder), withContext);
    }
    void GetValueText(const void*, CStr& text) const override { text.Empty(); }
    void WriteValueText(const void* holder, CFileStream& stream) const override
    {
        const Frame& frame = MemberAs<Frame>(holder);
        WriteFrameText(stream, Traits::GetWidth(frame), Traits::GetHeight(frame), Traits::GetBitsPerPixel(frame),
                       Traits::GetPixels(frame));
    }
    void ReadValueText(void* holder, const char* text, CFileStream* stream) const override
    {
        std::uint32_t width = 0, height = 0, bitsPerPixel = 0;
        if (!ParseFrameHeader(text, stream, width, height, bitsPerPixel)) return;
        Frame& frame = MemberAs<Frame>(holder);
        Traits::Create(frame, width, height, bitsPerPixel);
        if (stream) ReadFrameRows(*stream, Traits::GetPixels(frame), width, height, bitsPerPixel);
    }
    void WriteBinary(const void* holder, CFileStream& stream) const override
    {
        Traits::WriteBinary(MemberAs<Frame>(holder), stream);
    }
    bool ReadBinary(void* holder, CFileStream& stream) const override
    {
        return Traits::ReadBinary(MemberAs<Frame>(holder), stream);
    }

private:
    std::uint32_t m_nDefaultWidth;
    std::uint32_t m_nDefaultHeight;
    std::uint32_t m_nDefaultBitsPerPixel;
};

class CFrame;
using CFrameReferenceProperty = CFrameReferencePropertyOf<CFrame>;
