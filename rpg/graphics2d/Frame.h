#pragma once
// CFrame: an image in memory, 8, 16 (5-6-5), 24 or 32 bits per pixel, unpacked or run-length
// packed, with a drawing offset, a row-offset table and up to four extra planes.
//
// Ownership: the frame owns its pixels, planes and row tables (C heap) unless the borrowed-storage
// flag is set, in which case they point into memory owned elsewhere and are never freed here. Its
// palette lives only in its "Palette" dynamic value, which owns a CPaletteHolder and is deleted
// with the frame. Frames are not copyable as C++ objects: CopyFrom copies the pixels.
// Bad input: an unsupported depth leaves the frame without pixels or format; positions outside
// the frame and frames without pixels make every operation do nothing (or answer false / 0).
// Run-length frames are read through their own decoder (pixel queries, hit tests) and are never
// drawn into here.
// Reflected class "CFrame" (creatable by name, no properties). Main thread only.

#include "rpg/graphics2d/FrameInterface.h"
#include "rpg/graphics2d/palettes/Palette.h"
#include "rpg/graphics2d/palettes/PaletteHolder.h"
#include "rpg/graphics2d/runlength/RunLengthStream.h"

#include <cstdint>

class CClassInfo;
class CFileStream;
class CFrameFilter;
class CObjectPointerProperty;
class CStr;

class CFrame : public CFrameInterface {
    DECLARE_CLASS_INFO(CFrame)
public:
    CFrame();
    ~CFrame() override;
    CFrame(const CFrame&)            = delete;
    CFrame& operator=(const CFrame&) = delete;

    // Storage.
    void          Create(std::uint32_t width, std::uint32_t height, std::uint32_t bitsPerPixel);
    // Keeps unpacked pixels of the same size and depth; otherwise frees and allocates zeroed
    // pixels. Answers the pitch (the width), 0 for a depth other than 8, 16, 24, 32.
    std::uint32_t AllocatePixels(std::uint32_t width, std::uint32_t height, std::uint32_t bitsPerPixel);
    void          FreePixels();
    void          SetBitsPerPixelFlags(std::uint32_t bitsPerPixel);
    void          ResetGeometry(std::uint32_t pitch, bool rebuildRows);
    // Copies the source's whole rectangle and takes its offsets.
    void          CopyFrom(const CFrameInterface* source);
    // Becomes a copy of rect (the source's drawing coordinates); parts of rect outside the
    // source stay zero.
    void          CopyRectFrom(const CFrameInterface* source, const RECT* rect);
    // Run-length storage: the frame takes over the stream as its pixels (size, depth and offsets
    // kept; old pixels and planes freed) and gets the encoding flag (banded or alpha).
    void          TakeRunLengthStream(RunLengthStream stream, std::uint32_t encodingFlag);
    // Takes over the stream as extra plane n (1..4), freeing what the plane held; an empty
    // stream clears the plane.
    void          TakeExtraPlane(std::uint32_t n, RunLengthStream stream);
    void          SetOffset(std::int16_t x, std::int16_t y);
    void          MoveOffset(std::int16_t dx, std::int16_t dy);

    // Pixel access outside the interface.
    bool          HasContent() const;                  // some pixel set (never for 16-bit frames)
    void          GetContentBounds(RECT* out) const;   // pixel coordinates; (0, 0, 0, 0) when empty
    std::uint8_t* GetPixelAddress8(std::uint32_t x, std::uint32_t y) const;  // unchecked
    void          SetPixel8(std::int32_t x, std::int32_t y, std::uint8_t value);

    // Palette: the "Palette" dynamic value of CFrame and its subclasses, an owned object that
    // must be a CPaletteHolder.
    static const CObjectPointerProperty& GetPaletteProperty();
    // The holder in the "Palette" value; a new empty one replaces a missing value or a value of
    // another class (which is deleted).
    CPaletteHolder* GetPaletteHolder();
    void            DeletePalette();                   // deletes the "Palette" value
    // Takes the colour table of an 8-bit BMP file as the frame's palette; pixels and size stay.
    // False when the file does not open or is not an 8-bit BMP image.
    bool            LoadBmpPalette(const char* path);
    void            SetPalette(const CPalette* source);
    // The holder's palette; null when the "Palette" value is missing or not a CPaletteHolder.
    CPalette*       GetPalette() const override;

    // Frame records: the stored form of a frame in frame files, sequences and properties. Reading
    // empties the frame first and checks the record whole; false (frame left empty) for another
    // version, a short read or a record that does not hold together. A block above 4 MiB is fatal.
    // From a memory stream that maps in place (CFileStream::SetMapInPlace) the frame borrows its
    // blocks from the stream's image instead of copying them; the image must outlive the frame.
    bool ReadFrameRecord(CFileStream* stream);
    bool WriteFrameRecord(CFileStream* stream) const;  // always true
    // The frame file of folder/name for the chain's depth (the screen's without a chain), under
    // "Cache/" when fromCache; out is left alone for a depth without frame files.
    static void GetFrameFileName(CStr* out, const char* folder, const char* name, const CFrameFilter* chain,
                                 bool fromCache);
    // Empties the frame (palette too) and reads its frame file; false when it does not open or
    // its record is refused. The chain only picks the depth: frame files hold processed images.
    virtual bool Load(const char* folder, const char* name, const CFrameFilter* chain, bool fromCache,
                      UINT openFlags);
    // Decodes a TGA file into the frame and runs the chain (the standard chain when null) over it;
    // an uncompressed file is rewritten compressed first. With a palette, 8-bit frames take its
    // nearest colours and the frame keeps a copy of it. True when decoded with pixels.
    virtual bool LoadTga(const char* path, const CFrameFilter* chain, const CPalette* palette, UINT openFlags);
    // Writes the frame as a run-length TGA file (16-bit frames through a 24-bit copy).
    bool         SaveTga(const char* path, UINT openFlags) const;

    // Runs the blit type's drawing routine for this pair of formats on pixel rectangles clipped to
    // this frame, after the blit type fitted them to the source (CBlitType::FitToSource).
    virtual void BlitPixels(const CFrameInterface* source, const RECT* sourceRect, const RECT* destRect,
                            CBlitType* blitType);

    // CFrameInterface.
    std::uint32_t GetMemorySize() const override;
    bool          Blit(const CFrameInterface* source, RECT* sourceRect, RECT* destRect, CBlitType* blitType) override;
    // This frame and its rectangle, for a plain frame with pixels (see CFrameInterface).
    bool          GetBlitTarget(SBlitTarget* out) override;
    void          ClearRect(RECT* rect) override;
    void          Clear() override;
    void          Fill(const CColor* color) override;
    void          FillBytes(std::uint8_t value) override;
    void          FillRect(RECT* rect, const CColor* color) override;

    // The fields: final, so that code holding a CFrame (see AsFrame) reads them without a call.
    CFrame*        AsFrame() final { return this; }
    const CFrame*  AsFrame() const final { return this; }
    std::uint32_t  GetBitsPerPixel() const final
    {
        switch (m_formatFlags & FrameDepthBits) {
        case FrameDepth8: return 8;
        case FrameDepth16: return 16;
        case FrameDepth24: return 24;
        case FrameDepth32: return 32;
        default: return 0;
        }
    }
    std::uint32_t  GetBytesPerPixel() const final { return GetBitsPerPixel() / 8; }
    std::uint8_t*  GetPixels() const final { return m_pPixels; }
    std::uint8_t*  GetPixelsForRect(const RECT*) override { return m_pPixels; }
    std::uint8_t*  GetExtraPlane1() const final { return m_planes[0].m_pData; }
    std::uint8_t*  GetExtraPlane2() const final { return m_planes[1].m_pData; }
    std::uint8_t*  GetExtraPlane3() const final { return m_planes[2].m_pData; }
    std::uint8_t*  GetExtraPlane4() const final { return m_planes[3].m_pData; }
    void           GetRect(RECT* out) const final
    {
        *out = {m_offsetX, m_offsetY, m_offsetX + m_width, m_offsetY + m_height};
    }
    std::uint32_t  GetFormatFlags() const final { return m_formatFlags; }
    std::uint32_t  GetHeight() const final { return m_height; }
    std::uint32_t  GetPitch() const final { return m_pRowOffsets != nullptr ? m_pRowOffsets[1] : 0; }
    std::uint32_t  GetWidthLog2() const final { return m_widthLog2; }
    std::uint32_t  GetHeightLog2() const final { return m_heightLog2; }
    std::int32_t   GetXOffset() const final { return m_offsetX; }
    std::int32_t   GetYOffset() const final { return m_offsetY; }
    std::uint32_t  GetWidth() const final { return m_width; }
    std::uint32_t* GetRowOffsets() const final { return m_pRowOffsets; }
    std::uint32_t* GetExtraPlaneRowOffsets1() const final { return m_planes[0].m_pRowOffsets; }
    std::uint32_t* GetExtraPlaneRowOffsets2() const final { return m_planes[1].m_pRowOffsets; }
    std::uint32_t* GetExtraPlaneRowOffsets3() const final { return m_planes[2].m_pRowOffsets; }
    std::uint32_t* GetExtraPlaneRowOffsets4() const final { return m_planes[3].m_pRowOffsets; }

    void          DrawLine(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                           const CColor* color) override;
    void          DrawLineFloat(float x1, float y1, float x2, float y2, const CColor* color) override;
    bool          GetPixelColor(std::int32_t x, std::int32_t y, CColor* out) const override;
    std::uint32_t GetPixel(std::int32_t x, std::int32_t y) const override;
    void          SetPixel(std::int32_t x, std::int32_t y, const CColor* color) override;
    bool          IsPixelSet(std::int32_t x, std::int32_t y) const override;
    void          RemapRect(RECT* rect, const CPalette* remap) override;

protected:
    // Subclasses (the screen, back buffers) and the loaders that fill frames set these directly.
    struct Plane {
        std::uint8_t*  m_pData       = nullptr;  // owned unless the storage is borrowed
        std::uint32_t* m_pRowOffsets = nullptr;  // owned unless the storage is borrowed
    };

    std::int16_t   m_offsetX     = 0;
    std::int16_t   m_offsetY     = 0;
    std::uint8_t*  m_pPixels     = nullptr;  // owned unless the storage is borrowed
    std::uint8_t   m_widthLog2   = 0;
    std::uint8_t   m_heightLog2  = 0;
    std::uint16_t  m_width       = 0;
    std::uint16_t  m_height      = 0;
    std::uint32_t* m_pRowOffsets = nullptr;  // owned unless the storage is borrowed
    Plane          m_planes[4];  // extra planes 1 to 4
    std::uint32_t  m_formatFlags = 0;
    // With borrowed storage: the row-offset tables are the frame's own all the same (a table
    // inside a file image need not be aligned, and a one-row one has no pitch entry).
    bool           m_bOwnsBorrowedRows = false;

private:
    void UpdateLog2();
    void MakeRowOffsets(std::uint32_t pitch);
    // The pixel address of a storage position, or null when the frame has no unpacked pixels
    // there. x and y are pixel coordinates.
    std::uint8_t* PixelAt(std::int32_t x, std::int32_t y) const;
    // Moves a drawing position to pixel coordinates; true when it lies in a run-length frame.
    bool RunLengthPosition(std::int32_t* x, std::int32_t* y) const;
    // Clips rect to the frame and moves it to pixel coordinates; false when nothing is left.
    bool ClipToPixels(const RECT* rect, RECT* out) const;
    void FillTranslucent16(const RECT& pixels, const CColor& color);

    // The TGA reader reshapes a frame of the same area in place.
    friend std::uint32_t TgaReadImage(CFrame*, const std::uint8_t*, std::uint32_t, const CPalette*, std::uint32_t);
};

// IsRunLengthFrame for a CFrame, whose format flags are read without a call: the frame's own
// pixel reads and writes ask it on every pixel.
inline bool IsRunLengthFrame(const CFrame* frame)
{
    return (frame->GetFormatFlags() & FrameRunLengthBits) != 0;
}

// Copies the 256-entry colour table of an 8-bit BMP file image (length bytes) into the frame's
// palette; false, palette untouched, for another depth or an image too short to hold the table.
bool ReadBmpPalette(CFrame* frame, const std::uint8_t* image, std::uint32_t length);

// The screen's depth in bits per pixel (8 while unset); it picks the formats that loaders make.
std::uint32_t GetScreenBitsPerPixel();
void          SetScreenBitsPerPixel(std::uint32_t bitsPerPixel);
