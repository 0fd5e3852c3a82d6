// Targa files: uncompressed true-colour (32 or 24 bits, blue first) or 8-bit colour-mapped
// pictures whose 256-entry palette of blue, green, red follows the header. The identification
// field is skipped by its length; run-length encoded pictures are refused.

#include "racing/zel/src/gfx/texture/TextureLoaders.h"

#include "racing/zel/src/core/LittleEndian.h"
#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/gfx/image/Image.h"
#include "racing/zel/src/gfx/image/RowCopy.h"
#include "racing/zel/src/gfx/texture/TextureFile.h"

#include <algorithm>
#include <vector>

gfxImage* gfxLoadTga(const char* name, bool wantMipmaps)
{
    gfxTextureFile file(name, "tga");
    if (!file)
        return nullptr;
    coreLittleEndianReader in(file.stream());
    std::uint8_t header[18];
    in.Bytes(header, sizeof header);
    const int idLength = header[0], imageType = header[2];
    const int width = coreLoadU16(header + 12), height = coreLoadU16(header + 14);
    const int depth = header[16];
    const bool topDown = (header[17] & 0x20) != 0;
    in.Skip(idLength);
    if (in.Failed()) {
        coreErrorf("'%s' is cut short", name);
        return nullptr;
    }
    if (imageType >= 8) {
        coreErrorf("'%s' is run-length encoded, which is not supported", name);
        return nullptr;
    }
    const int format = depth == 32 ? gfxImage::kRGBA32 : depth == 24 ? gfxImage::kRGB24 : gfxImage::kP8;
    const int bytes = gfxImage::BitsPerPixel(format) / 8;
    if (!in.Holds((format == gfxImage::kP8 ? 768 : 0) + std::int64_t(width) * height * bytes)) {
        coreErrorf("'%s' is cut short", name);
        return nullptr;
    }
    const bool chain = wantMipmaps && width == height;
    gfxImage* image = gfxImage::Create(width, height, format, chain ? 16 : 0);
    if (!image)
        return nullptr;
    if (format == gfxImage::kP8)
        for (int i = 0; i < 256; ++i) {
            std::uint8_t bgr[3];
            in.Bytes(bgr, 3);
            std::uint8_t* entry = image->palette + 4 * i;
            entry[0] = bgr[2];
            entry[1] = bgr[1];
            entry[2] = bgr[0];
            entry[3] = 255;
        }
    // Rows in blocks of about 64 KiB: a read per row costs a system call each once rows outgrow
    // the stream's buffer, while a block this size stays in the cache and needs no fresh pages.
    const std::size_t rowBytes = std::size_t(width) * bytes;
    const int rowsPerBlock = std::max(1, int(65536 / std::max<std::size_t>(rowBytes, 1)));
    std::vector<std::uint8_t> block(rowBytes * std::min(rowsPerBlock, std::max(height, 1)));
    for (int first = 0; first < height; first += rowsPerBlock) {
        const int rows = std::min(rowsPerBlock, height - first);
        in.Bytes(block.data(), int(rowBytes * rows));
        for (int y = first; y < first + rows; ++y) {
            const std::uint8_t* row = block.data() + rowBytes * (y - first);
            std::uint8_t* out = gfxImageRow(image, y, topDown);
            if (format == gfxImage::kRGBA32)
                gfxCopyRgbaToBgra(out, row, width);
            else if (format == gfxImage::kRGB24)
                gfxCopyRgbToBgr(out, row, width);
            else
                gfxCopyBytes(out, row, width);
        }
    }
    if (wantMipmaps)
        image->GenerateMipmaps();
    return image;
}
