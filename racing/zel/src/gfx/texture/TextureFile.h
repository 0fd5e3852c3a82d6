#pragma once
// What the texture-file readers share: opening a file of the texture folder and closing it
// when the reader ends, and the rows of a bottom-up or top-down file put into an image.

#include "racing/zel/src/file/Stream.h"

#include <cstdint>

class gfxImage;

const char* gfxTextureFolderName();

// The file of the name in the texture folder with the extension (the asset manager decides
// what a name that carries an extension means); closed when the holder ends.
class gfxTextureFile {
public:
    gfxTextureFile(const char* name, const char* extension);
    ~gfxTextureFile();
    gfxTextureFile(const gfxTextureFile&) = delete;
    gfxTextureFile& operator=(const gfxTextureFile&) = delete;

    Stream* stream() const { return m_stream; }
    explicit operator bool() const { return m_stream != nullptr; }

private:
    Stream* m_stream;  // owned: closed when the holder ends
};

// The image's storage row for the file's row `row` of `height` (top-down files are reversed).
std::uint8_t* gfxImageRow(gfxImage* image, int row, bool topDown);
