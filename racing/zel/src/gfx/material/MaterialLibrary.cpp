/*
 * Hands out stable pointers to pooled materials from a linked list of fixed-size blocks, newest
 * first. Get searches the blocks and appends when nothing matches, and FreeAll returns the list to
 * its starting state. Pooled pointers stay valid until then, because a block is never moved or
 * resized.
 */
#include "racing/zel/src/gfx/material/MaterialLibrary.h"

#include "racing/zel/src/gfx/pipeline/Pipeline.h"

namespace {

constexpr int kBlockSize = 64;

struct Block {
    gfxMaterial entries[kBlockSize];
    Block*      next;
};

Block* g_newest = nullptr;
int    g_used = kBlockSize;   // in the newest block; full when there is none
bool   g_pooling = true;

bool Equal(const D3DCOLORVALUE& a, const D3DCOLORVALUE& b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// A NaN in a compared field matches nothing, so such a material takes a new entry at each pooled
// request.
bool Equal(const gfxMaterial& a, const gfxMaterial& b)
{
    return Equal(a.Diffuse, b.Diffuse) && Equal(a.Emissive, b.Emissive) && Equal(a.Ambient, b.Ambient) &&
           Equal(a.Specular, b.Specular) && a.Power == b.Power;
}

bool InBlocks(const gfxMaterial* material)
{
    for (const Block* block = g_newest; block; block = block->next) {
        const int used = block == g_newest ? g_used : kBlockSize;
        if (material >= block->entries && material < block->entries + used)
            return true;
    }
    return false;
}

} // namespace

namespace gfxMaterialLibrary {

const gfxMaterial* Get(const gfxMaterial& material)
{
    if (!g_pooling)
        return new gfxMaterial(material);
    for (const Block* block = g_newest; block; block = block->next) {
        const int used = block == g_newest ? g_used : kBlockSize;
        for (int i = 0; i < used; ++i)
            if (Equal(block->entries[i], material))
                return &block->entries[i];
    }
    if (!g_newest)
        PIPE.AtShutdown(FreeAll);
    // With no block g_used is already 64, so the very first material takes this path too.
    if (g_used == kBlockSize) {
        g_newest = new Block{{}, g_newest};
        g_used = 0;
    }
    g_newest->entries[g_used] = material;
    return &g_newest->entries[g_used++];
}

// Decides by address and not by the pooling switch, so the switch may change between Get and
// Release. Pooled pointers must not arrive after FreeAll, when their addresses are no longer
// recognised.
void Release(const gfxMaterial* material)
{
    if (material && !InBlocks(material))
        delete material;
}

void FreeAll()
{
    while (Block* block = g_newest) {
        g_newest = block->next;
        delete block;
    }
    g_used = kBlockSize;
}

void SetPooling(bool on) { g_pooling = on; }

int BlockCount()
{
    int count = 0;
    for (const Block* block = g_newest; block; block = block->next)
        ++count;
    return count;
}

} // namespace gfxMaterialLibrary
