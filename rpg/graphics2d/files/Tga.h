#pragma once
// The TGA reader and writer: reads Truevision TGA images (uncompressed types 2 and 9, run-length
// type 10; 24 or 32 bits per pixel, no colour map) into frames of 8, 16, 24 or 32 bits, converting
// the pixels, and writes frames of 8, 24 or 32 bits as run-length TGA files (type 10, or type 9
// with a grey colour map for 8-bit frames).
//
// Bad input: the reader is given the data's length and refuses (answers 0, frame untouched) a
// header it does not accept, an image whose rows need more bytes than the data holds, and a
// run-length row whose packets run past the row's end or the data's end. It never reads beyond
// the data. Main thread only.

#include "platform/win32/Win32Types.h"

#include <cstdint>

class CFrame;
class CFrameInterface;
class CPalette;

inline constexpr std::uint32_t TgaHeaderSize = 18;

// The 18-byte header, little-endian in the file.
struct TgaHeader {
    std::uint8_t  m_idLength;
    std::uint8_t  m_colorMapType;
    std::uint8_t  m_imageType;
    std::uint16_t m_firstColorMapEntry;
    std::uint16_t m_colorMapLength;
    std::uint8_t  m_colorMapEntrySize;
    std::uint16_t m_xOrigin;
    std::uint16_t m_yOrigin;
    std::uint16_t m_width;
    std::uint16_t m_height;
    std::uint8_t  m_pixelDepth;
    std::uint8_t  m_descriptor;  // bit 0x20: the first stored row is the top row
};

// Copies the header (data holds at least TgaHeaderSize bytes) and accepts colour-map type 0,
// image type 2, 9 or 10, pixel depth 24 or 32.
bool TgaCheckHeader(const std::uint8_t* data, TgaHeader* header);

// Decodes the TGA file held in data[0 .. dataLength) into the frame. A frame without pixels, or
// of another area than the image, is created at bitsPerPixel; one of the same area keeps its
// depth and memory. 8-bit frames take the nearest entry of palette (or, when null, the screen's
// inverse colour table). Answers the image width, 0 when the image is refused.
std::uint32_t TgaReadImage(CFrame* frame, const std::uint8_t* data, std::uint32_t dataLength, const CPalette* palette,
                           std::uint32_t bitsPerPixel);

// Writes the frame (run-length frames are unpacked first) as a run-length TGA file, made whole in
// memory and written with openFlags as ReplaceWholeFile writes (an old file is replaced whole,
// never truncated first). False for a frame without pixels or size, a depth other than 8, 24 or
// 32 (checked before the file is touched), or a file that cannot be written.
bool TgaWriteImage(const CFrameInterface* frame, const char* path, UINT openFlags);

// Header probes: whether an accepted file is run-length (type 10); its pixel depth (24 or 32),
// 0 when the file does not open or its header is refused.
bool          IsTgaCompressed(const char* path);
std::uint32_t GetTgaPixelDepth(const char* path);
