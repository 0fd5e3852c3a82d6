/*
 * Holds a texture-folder file open for its reader's lifetime and finds the image row that a file
 * row belongs in.
 */
#include "racing/zel/src/gfx/texture/TextureFile.h"

#include "racing/zel/src/dat/AssetManager.h"
#include "racing/zel/src/gfx/image/Image.h"

gfxTextureFile::gfxTextureFile(const char* name, const char* extension)
    : m_stream(datAssetManager::GetCurrent()
                   ? datAssetManager::GetCurrent()->Open(gfxTextureFolderName(), name, extension, false, true)
                   : nullptr)
{
}

gfxTextureFile::~gfxTextureFile()
{
    if (m_stream)
        m_stream->Close();
}

std::uint8_t* gfxImageRow(gfxImage* image, int row, bool topDown)
{
    // In an image of height 4, row 0 of a top-down file goes to stored row 3.
    const int stored = topDown ? image->height - 1 - row : row;
    return image->pixels + std::size_t(stored) * image->stride;
}
