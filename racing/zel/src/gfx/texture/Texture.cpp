/*
 * Keeps reference-counted textures findable by name and builds them from images, render targets or
 * finished mip chains. A look-up turns the name into a key, asks the hash table and, when nothing
 * is known, loads an image, uploads it into a chain and stores the result under the key. Each new
 * record also goes on a global list. The table and the list hold plain pointers and count no
 * references, so the last release must take the texture out of both before its memory goes.
 */
#include "racing/zel/src/gfx/texture/Texture.h"

#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/dat/HashTable.h"
#include "racing/zel/src/dat/Resource.h"
#include "racing/zel/src/gfx/image/Image.h"
#include "racing/zel/src/gfx/image/MipChain.h"
#include "racing/zel/src/gfx/pipeline/RenderState.h"
#include "racing/zel/src/gfx/texture/Palette.h"
#include "racing/zel/src/gfx/texture/PaletteVariant.h"
#include "racing/zel/src/gfx/texture/PreloadedTexture.h"
#include "racing/zel/src/gfx/texture/TextureLoaders.h"
#include "racing/zel/src/memory/MemoryAllocator.h"
#include "racing/zel/src/memory/New.h"

#include <cctype>
#include <cstring>

namespace {

constexpr std::uint16_t kImageBucket = 1;
HashTable   g_table(true);   // emptied with the engine heap
gfxTexture* g_textures = nullptr;
bool        g_started = false;

// Makes the slots on first use. Emptying and pruning work on g_table itself, so they never make
// slots.
HashTable& Table()
{
    if (g_table.SlotCount() == 0)
        g_table.Init(101);
    return g_table;
}

// The record comes back with one reference and already on the list, but without a chain, which the
// caller must set.
gfxTexture* NewTexture(int width, int height, std::uint32_t flags, int line)
{
    auto* texture = new ("wintexture.c", line) gfxTexture;
    if (!texture)
        return nullptr;
    texture->width = std::uint16_t(width);
    texture->height = std::uint16_t(height);
    texture->flags = flags;
    gfxLinkTexture(texture);
    return texture;
}

bool HasAlpha(int format, bool withLuminance)
{
    switch (format) {
    case gfxImage::kRGBA32: case gfxImage::kARGB1555: case gfxImage::kP8: case gfxImage::kP4: return true;
    case gfxImage::kA4L4: case gfxImage::kA8L8: case gfxImage::kA8: return withLuminance;
    default: return false;
    }
}

// Textures can share a chain, so this gives up one reference and deletes the chain only with the
// last.
void ReleaseChain(gfxMipChain* chain)
{
    if (chain && --chain->refCount <= 0)
        delete chain;
}

void Destroy(gfxTexture* texture)
{
    if (texture->palette)
        texture->palette->Release();
    ReleaseChain(texture->image);
    // Every name that leads here goes, not only the texture's own: a base texture stored under
    // a palette-variant name must not be found after it is gone.
    if (g_table.SlotCount() != 0)
        g_table.DeleteAllData(texture);
    memFree(texture->name);
    // The record of the texture asked for must not lead to a freed one (the rectangles read its
    // size); the device keeps its own reference to what it has bound.
    if (gfxState().texture == texture)
        gfxState().texture = nullptr;
    // link is the address of the pointer that leads to the current record, so the head and a later
    // record are unlinked by the same assignment.
    for (gfxTexture** link = &g_textures; *link; link = &(*link)->next)
        if (*link == texture) {
            *link = texture->next;
            break;
        }
    delete texture;
}

char* CopyName(const char* name)
{
    const std::size_t length = std::strlen(name) + 1;
    auto* copy = static_cast<char*>(memAllocate(length, "wintexture.c", 257));
    if (copy)
        std::memcpy(copy, name, length);
    return copy;
}

} // namespace

void gfxNormaliseTextureName(char* out, int size, const char* name)
{
    int i = 0;
    // With size 4, "A/BC" becomes "a\b": three characters and the terminator, so size must be at
    // least 1. The cast matters because tolower is undefined for negative char values.
    for (; name[i] && i < size - 1; ++i)
        out[i] = name[i] == '/' ? '\\' : char(std::tolower(static_cast<unsigned char>(name[i])));
    out[i] = 0;
}

gfxTexture* gfxGetTexture(const char* name, bool wantMipmaps, bool quiet)
{
    std::uint32_t preloadedSize = 0;
    void* preloaded = datResourceIndex::Find(name, datFourCC('T', 'E', 'X', '0'), &preloadedSize);
    memBucketScope bucket(kImageBucket);
    char key[256];
    gfxNormaliseTextureName(key, sizeof key, name);
    void* found = nullptr;
    const bool known = Table().Lookup(key, &found);
    // A name missed before its resource file loaded is looked for again in the resource.
    if (known && (found || !preloaded)) {
        if (found)
            ++static_cast<gfxTexture*>(found)->refCount;
        return static_cast<gfxTexture*>(found);
    }
    // Only a remembered miss gets here; its null entry goes so that the insert below can store the
    // new result under the same key.
    if (known)
        Table().Delete(key);
    gfxTexture* texture = preloaded ? nullptr : gfxGetPaletteVariant(key, wantMipmaps);
    if (!texture) {
        if (gfxImage* image = preloaded ? gfxReadPreloadedImage(key, preloaded, preloadedSize, wantMipmaps, quiet)
                                        : gfxLoadImage(key, wantMipmaps, quiet)) {
            texture = gfxCreateTextureFromImage(image, wantMipmaps && image->next != nullptr);
            if (texture)
                texture->name = CopyName(key);
            image->Release();
        }
    }
    Table().Insert(key, texture);
    return texture;
}

void gfxReleaseTexture(gfxTexture* texture)
{
    if (texture && --texture->refCount == 0)
        Destroy(texture);
}

// Textures stay alive and on the list, but a later request for their name no longer finds them
// here.
void gfxInitTextureTable()
{
    // Emptied in place: slots made again would land in whichever heap is current, and a layer
    // that starts the table afresh as it unloads would seem to keep memory. A table without
    // slots makes them on first use.
    HashIterator it;
    for (bool more = g_table.First(&it); more;) {
        const char* key = it.key;
        // Step on before the delete, since the iterator still stands on the entry about to go.
        more = g_table.Next(&it);
        g_table.Delete(key);
    }
}

void gfxStartTextures()
{
    if (g_started)
        return;
    g_table.Init(101);   // in the heap of the run that starts
    g_started = true;
}

void gfxStopTextures()
{
    if (!g_started)
        return;
    gfxPruneTextureTable();
    g_started = false;
}

bool gfxTexturesStarted() { return g_started; }

void gfxPruneTextureTable()
{
    // Straight on the table: a table not made yet has nothing to prune and is not made here.
    int pruned = 0;
    HashIterator it;
    for (bool more = g_table.First(&it); more;) {
        const char* key = it.key;
        const bool empty = it.data == nullptr;
        more = g_table.Next(&it);
        if (empty) {
            g_table.Delete(key);
            ++pruned;
        }
    }
    if (pruned)
        coreDisplayf("Pruned %d NULL entries in texture hashtable", pruned);
}

gfxTexture* gfxCreateTextureFromImage(gfxImage* image, bool wantMipmaps)
{
    memBucketScope bucket(kImageBucket);
    // Counts the levels below the full-size one, at most 8: an image followed by 4 smaller ones
    // gives 4, one followed by 10 gives 8.
    int levels = 0;
    if (wantMipmaps)
        for (const gfxImage* level = image->next; level && levels < 8; level = level->next)
            ++levels;
    gfxMipChain* chain = gfxMipChain::Create(image->width, image->height, image->format, levels);
    if (!chain)
        return nullptr;
    std::uint32_t flags = gfxTexture::kLinear | (levels > 0 ? std::uint32_t(gfxTexture::kMipmapped) : 0u);
    if (HasAlpha(image->format, true))
        flags |= gfxTexture::kAlpha;
    gfxTexture* texture = NewTexture(image->width, image->height, flags, 112);
    if (!texture) {
        // No texture owns the chain yet, so it would leak if not released here.
        ReleaseChain(chain);
        return nullptr;
    }
    texture->image = chain;
    if (image->format == gfxImage::kP8 || image->format == gfxImage::kP4)
        texture->palette = gfxCreatePalette(image->format == gfxImage::kP8 ? 256 : 16);
    if (texture->palette && image->palette)
        gfxCopyPalette(texture->palette, image->palette);
    chain->Upload(*image);
    // Or-ed in, so the image's flags can add to those worked out above but not clear them.
    texture->flags |= image->textureFlags;
    return texture;
}

gfxTexture* gfxCreateTexture(int width, int height, std::uint32_t flags)
{
    memBucketScope bucket(kImageBucket);
    int format;
    // Flag 2 is tested before flag 4 and wins when both are set: 20 (16 + 4) gives D32, 22 gives
    // D16.
    if (flags & 16)
        format = flags & 2 ? gfxImage::kD16 : flags & 4 ? gfxImage::kD32 : gfxImage::kD24X8;
    else
        format = flags & 2 ? gfxImage::kARGB1555 : flags & 4 ? gfxImage::kRGBA32 : gfxImage::kRGB24;
    gfxMipChain* chain = gfxMipChain::CreateRenderTarget(width, height, format);
    if (!chain)
        return nullptr;
    // 0x70001 is kClampU, kClampV, kAlpha and kLinear, whatever format was chosen; the flags
    // argument picks the format and is not stored.
    gfxTexture* texture = NewTexture(width, height, 0x70001, 226);
    if (!texture) {
        ReleaseChain(chain);
        return nullptr;
    }
    texture->image = chain;
    return texture;
}

gfxTexture* gfxCreateTextureFromChain(gfxMipChain* chain, std::uint32_t flags)
{
    memBucketScope bucket(kImageBucket);
    gfxTexture* texture = NewTexture(chain->width, chain->height, flags, 240);
    if (!texture) {
        // The chain is taken over on failure too, so the caller must not release it in either
        // case.
        ReleaseChain(chain);
        return nullptr;
    }
    texture->image = chain;
    return texture;
}

void gfxReleaseAllTextures()
{
    while (gfxTexture* first = g_textures) {
        // Each pass drops one reference, so a texture with a count of 3 takes three passes before
        // Destroy moves the head on. Pointers still held elsewhere dangle afterwards.
        while (g_textures == first)
            gfxReleaseTexture(first);
    }
}

// Call once per texture: linking the head a second time would make its next point to itself, and
// walks of the list would not end.
void gfxLinkTexture(gfxTexture* texture)
{
    texture->next = g_textures;
    g_textures = texture;
}

int gfxTextureCount()
{
    int count = 0;
    for (const gfxTexture* t = g_textures; t; t = t->next)
        ++count;
    return count;
}
