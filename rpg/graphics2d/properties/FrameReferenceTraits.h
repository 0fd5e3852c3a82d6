#pragma once
// What the frame-reference property (a whole image held inside an object) needs of the game's
// CFrame: include this wherever a CFrameReferenceProperty is registered. The binary form is the
// frame's own record. Main thread only.

#include "rpg/core/properties/references/FrameReferenceProperty.h"
#include "rpg/graphics2d/Color.h"
#include "rpg/graphics2d/Frame.h"

template <>
struct SFrameReferenceTraits<CFrame> {
    static void Create(CFrame& frame, std::uint32_t width, std::uint32_t height, std::uint32_t bitsPerPixel)
    {
        frame.Create(width, height, bitsPerPixel);
    }
    static void Release(CFrame& frame) { frame.FreePixels(); }
    static void FillBlack(CFrame& frame)
    {
        const CColor black(0, 0, 0, 255);
        frame.Fill(&black);
    }
    static void          Copy(CFrame& destination, const CFrame& source) { destination.CopyFrom(&source); }
    static std::uint32_t GetWidth(const CFrame& frame) { return frame.GetWidth(); }
    static std::uint32_t GetHeight(const CFrame& frame) { return frame.GetHeight(); }
    static std::uint32_t GetBitsPerPixel(const CFrame& frame) { return frame.GetBitsPerPixel(); }
    static std::uint8_t* GetPixels(const CFrame& frame) { return frame.GetPixels(); }
    static void          WriteBinary(const CFrame& frame, CFileStream& stream) { frame.WriteFrameRecord(&stream); }
    static bool          ReadBinary(CFrame& frame, CFileStream& stream) { return frame.ReadFrameRecord(&stream); }
    static void          OnLoaded(CFrame&, bool) {}
};
