#include "racing/zel/src/gfx/texture/PreloadedTexture.h"

#include "racing/zel/src/dat/AssetManager.h"
#include "racing/zel/src/dat/Resource.h"
#include "racing/zel/src/file/Stream.h"
#include "racing/zel/src/gfx/texture/Palette.h"
#include "racing/zel/src/gfx/texture/TextureLoaders.h"

#include <climits>

namespace {

// While a preloaded picture is read, every file the readers open is the resource's memory.
class ResourceBytesAssets : public datAssetManager {
public:
    // The default argument is read before the base's constructor makes this manager current.
    ResourceBytesAssets(void* bytes, std::uint32_t size, datAssetManager* previous = GetCurrent())
        : m_bytes(bytes), m_size(size), m_previous(previous)
    {
    }
    ~ResourceBytesAssets() override { SetCurrent(m_previous); }

    void FullPath(char* out, int size, const char* name, const char* extension) override
    {
        AppendExtension(out, size, name, extension);
    }
    Stream* OpenFile(const char*, const char*, bool, bool) override
    {
        return m_size <= INT_MAX ? Stream::OpenMemory(m_bytes, int(m_size), false) : nullptr;
    }

private:
    void*            m_bytes;  // borrowed
    std::uint32_t    m_size;
    datAssetManager* m_previous;  // borrowed: current again when the read ends
};

// A preloaded texture is read where it is looked up, and nothing refers to a stored mip chain
// (the texture reads its own levels), so neither kind has anything to rebase as its file loads.
void KeepAsStored(const datResourceInfo&) {}

} // namespace

gfxImage* gfxReadPreloadedImage(const char* name, void* bytes, std::uint32_t size, bool wantMipmaps, bool quiet)
{
    ResourceBytesAssets assets(bytes, size);
    return gfxLoadTexture(name, wantMipmaps, quiet);
}

void gfxRegisterTextureResources()
{
    datResourceHeader::RegisterHandler(datFourCC('T', 'E', 'X', '0'), KeepAsStored);
    datResourceHeader::RegisterHandler(datFourCC('M', 'I', 'P', '0'), KeepAsStored);
    datResourceHeader::RegisterHandler(datFourCC('P', 'A', 'L', '0'), gfxTexturePalette::RelocateResource);
}
