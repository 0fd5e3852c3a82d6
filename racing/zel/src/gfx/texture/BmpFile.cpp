// Windows bitmaps, 8 or 24 bits a pixel, uncompressed. The palette lies right after the
// information header (3-byte entries after a 12-byte core header, 4-byte ones otherwise; as
// many as the colours-used field names, 256 when it names none); each stored row is padded to
// a multiple of 4 bytes. Rows stay bottom-up as stored; an odd width is widened by one pixel.

#include "racing/zel/src/gfx/texture/TextureLoaders.h"

#include "racing/zel/src/core/LittleEndian.h"
#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/gfx/image/Image.h"
#include "racing/zel/src/gfx/image/RowCopy.h"
#include "racing/zel/src/gfx/texture/TextureFile.h"

#include <cstring>
#include <vector>

// Reads the header, refuses what it can't handle, then reads the palette and finally the rows.
// Refusals come before the image is created, so those paths have nothing to release.
gfxImage* gfxLoadBmp(const char* name, bool wantMipmaps)
{
    gfxTextureFile file(name, "bmp");
    if (!file)
        return nullptr;
    coreLittleEndianReader in(file.stream());
    const int signature = in.U16();
    // Passes over the file size and two reserved fields, which play no part in the checks.
    in.Skip(8);
    const std::uint32_t dataOffset = in.U32();
    const std::uint32_t headerSize = in.U32();
    // Kept in 64 bits so that the row size and the total size below can't overflow.
    std::int64_t width, height;
    int bits;
    std::uint32_t compression = 0, coloursUsed = 0;
    if (headerSize == 12) {
        width = in.U16();
        height = in.U16();
        in.U16();
        bits = in.U16();
    } else {
        // Sizes are signed here: a top-down bitmap has a negative height, which the size check
        // refuses.
        width = std::int32_t(in.U32());
        height = std::int32_t(in.U32());
        in.U16();
        bits = in.U16();
        compression = in.U32();
        in.Skip(12);
        coloursUsed = in.U32();
    }
    if (in.Failed()) {
        coreErrorf("'%s' is cut short", name);
        return nullptr;
    }
    if (signature != 0x4D42) {
        coreErrorf("Bitmap '%s' isn't a valid bitmap: %x != %x.", name, unsigned(signature), 0x4D42u);
        return nullptr;
    }
    if (bits != 8 && bits != 24) {
        coreErrorf("Bitmap '%s' isn't 8bpp or 24bpp", name);
        return nullptr;
    }
    if (compression != 0) {
        coreErrorf("Don't support compression on bitmap '%s'", name);
        return nullptr;
    }
    // The width limit is one tighter than the height's because an odd width grows by one: 65535
    // would become 65536.
    if (width <= 0 || height <= 0 || width >= 0xFFFF || height > 0xFFFF) {
        coreErrorf("Bitmap '%s' has an unusable size", name);
        return nullptr;
    }
    // Five pixels at 24 bits are 120 bits, which rounds up to four 32-bit words, or 16 bytes: 15
    // of pixels and 1 of padding.
    const std::int64_t rowBytes = (width * bits + 31) / 32 * 4;
    const int format = bits == 8 ? gfxImage::kP8 : gfxImage::kRGB24;
    std::uint8_t palette[256][4] = {};
    if (bits == 8) {
        // The palette's place is counted from the file's start: 14 bytes of file header, then the
        // information header.
        in.Seek(int(14 + headerSize));
        const int entries = coloursUsed >= 1 && coloursUsed <= 256 ? int(coloursUsed) : 256;
        const int entryBytes = headerSize == 12 ? 3 : 4;
        for (int i = 0; i < entries; ++i) {
            std::uint8_t bgr[4];
            in.Bytes(bgr, entryBytes);
            // Entries are stored blue first and kept red first; a fourth stored byte is ignored
            // and every entry read is opaque.
            palette[i][0] = bgr[2];
            palette[i][1] = bgr[1];
            palette[i][2] = bgr[0];
            palette[i][3] = 255;
        }
    }
    // The file must hold all the rows before memory is taken for an image of the size it claims.
    if (!in.Seek(int(dataOffset)) || !in.Holds(rowBytes * height)) {
        coreErrorf("'%s' is cut short", name);
        return nullptr;
    }
    gfxImage* image = gfxImage::Create(int(width + (width & 1)), int(height), format, 0);
    if (!image)
        return nullptr;
    if (image->palette)
        std::memcpy(image->palette, palette, sizeof palette);
    std::vector<std::uint8_t> row(static_cast<std::size_t>(rowBytes));
    for (int y = 0; y < height; ++y) {
        // The whole padded row is read to keep the stream in step, but only the file's own width
        // is copied out.
        in.Bytes(row.data(), int(rowBytes));
        std::uint8_t* out = gfxImageRow(image, y, false);
        if (bits == 24)
            gfxCopyRgbToBgr(out, row.data(), int(width));
        else
            gfxCopyBytes(out, row.data(), int(width));
    }
    // The smaller levels are made from the top level's pixels, so this has to follow the row loop.
    if (wantMipmaps)
        image->GenerateMipmaps();
    return image;
}
