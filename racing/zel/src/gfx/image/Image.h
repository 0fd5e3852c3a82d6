#pragma once
// gfxImage: a picture in main memory, a chain of mip levels of one pixel format with a palette
// for the paletted formats (shared by every level, owned by the smallest). New and loaded
// images store their rows bottom-up. The row stride is 32 bits wide: a picture file may name
// rows of more than 65535 bytes (16384 pixels of 32 bits), which a 16-bit stride would wrap
// while the loaders write whole rows. Reference counted; a chain is released through its first
// level. Main thread only.

#include <cstdint>

class gfxImage {
public:
    enum Format : std::uint8_t {
        kRGBA32 = 1, kRGB24 = 2, kARGB1555 = 3, kXRGB1555 = 4, kP8 = 5, kP4 = 6, kD32 = 7, kD24X8 = 8, kD16 = 9,
        kDXT1 = 10, kL8 = 11, kA4L4 = 12, kA8L8 = 13, kA8 = 14, kDXT3 = 15, kDXT5 = 16,
    };
    enum Orientation : std::uint8_t { kBottomUp = 1, kTopDown = 2 };

    std::uint16_t width = 0, height = 0;
    std::uint32_t stride = 0;   // bytes a row
    std::uint8_t  format = 0;
    std::uint8_t  orientation = kBottomUp;
    std::uint32_t textureFlags = 0;
    std::uint8_t* pixels = nullptr;  // owned
    std::uint8_t* palette = nullptr;   // owned unless shared with the next level: 4 bytes an entry: red, green, blue, alpha
    std::int32_t  refCount = 1;
    gfxImage*     next = nullptr;  // owned: one reference

    // The image and, while both sides are at least 2, extraLevels further halved levels. Null
    // when the memory cannot be had or the format is unknown.
    static gfxImage* Create(int width, int height, int format, int extraLevels);
    static int       BitsPerPixel(int format);

    void Release();
    void Destroy();
    void SetOrientation(int value, bool wholeChain);
    void FlipVertical();
    void HalveInPlace();
    void GenerateMipmaps();
    void Scale(int newWidth, int newHeight);
    void Convert(int newFormat, bool multiplyByAlpha);
};
