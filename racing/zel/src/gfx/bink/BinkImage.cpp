/*
 * Puts a movie-still loader in front of whichever image loader is current. Installing saves the
 * old hook, and the new one tries the movie first for names that may be one, then passes the
 * request on unchanged to the saved loader. A still is made by reading the whole asset stream into
 * memory, opening the movie from that buffer and copying one decoded frame into a new image.
 */
#include "racing/zel/src/gfx/bink/BinkImage.h"

#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/dat/AssetManager.h"
#include "racing/zel/src/file/Stream.h"
#include "racing/zel/src/gfx/image/Image.h"
#include "racing/zel/src/gfx/texture/TextureLoaders.h"

#include "platform/bink/Bink.h"

#include <strings.h>

#include <cstring>
#include <vector>

namespace {

gfxImageLoader g_previousLoader = nullptr;

// No extension, or a last extension of ".bik" in any case.
bool MayBeMovie(const char* name)
{
    // Only the last dot counts: "intro" and "intro.BIK" may be movies, "sign.tga" may not.
    const char* dot = std::strrchr(name, '.');
    return dot == nullptr || ::strcasecmp(dot, ".bik") == 0;
}

} // namespace

void gfxInstallBinkLoader()
{
    // Installing twice would save the hook as its own predecessor, and a name without a movie
    // would then recurse without end.
    if (gfxLoadImage == gfxLoadImageWithBink)
        return;
    coreDisplayf("Installed bink gfxLoadImage support.");
    g_previousLoader = gfxLoadImage;
    gfxLoadImage = gfxLoadImageWithBink;
}

gfxImage* gfxLoadImageWithBink(const char* name, bool wantMipmaps, bool quiet)
{
    if (name && MayBeMovie(name))
        if (gfxImage* image = gfxLoadBinkImage(name))
            return image;
    return g_previousLoader ? g_previousLoader(name, wantMipmaps, quiet) : nullptr;
}

gfxImage* gfxLoadBinkImage(const char* name)
{
    datAssetManager* assets = datAssetManager::GetCurrent();
    Stream* stream = assets ? assets->Open("texture", name, "bik") : nullptr;
    if (!stream)
        return nullptr;
    const int size = stream->Size();
    std::vector<std::uint8_t> bytes(size > 0 ? static_cast<std::size_t>(size) : 0u);
    const int read = bytes.empty() ? 0 : stream->Read(bytes.data(), size);
    stream->Close();

    BINKMEMORY memory;
    memory.data = bytes.data();
    // The size is what was read, not what the stream announced, so after a short read the
    // zero-filled rest is not taken for movie data.
    memory.size = read > 0 ? static_cast<std::uint32_t>(read) : 0u;
    BINK* bink = BinkOpen(reinterpret_cast<const char*>(&memory), BINKFROMMEMORY);
    if (!bink) {
        coreErrorf("%s - Not really a .bik file?", name);
        return nullptr;
    }
    gfxImage* image = gfxImage::Create(static_cast<int>(bink->Width), static_cast<int>(bink->Height),
                                       gfxImage::kRGB24, 0);
    if (image) {
        BinkDoFrame(bink);
        // Bottom-up rows, as a new image keeps them.
        BinkCopyToBuffer(bink, image->pixels, -static_cast<std::int32_t>(image->stride), image->height, 0, 0,
                         BINKSURFACE24);
    }
    BinkClose(bink);
    return image;
}
