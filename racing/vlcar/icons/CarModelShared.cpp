/*
 * Keeps one set of icon models, outline meshes and effect textures for the whole program. Loading
 * fills the empty slots from two name tables indexed by the header's enums, and freeing empties
 * them for a later load. The accessor hands out the set itself, so a change one caller makes to an
 * outline is seen by the others.
 */
#include "racing/vlcar/icons/CarModelShared.h"

#include "racing/zel/src/gfx/model/Model.h"
#include "racing/zel/src/gfx/texture/Texture.h"

namespace {

struct IconNames {
    const char* model;
    const char* outline;
};
constexpr IconNames kIcons[vlCarModelSharedIcons::kKinds] = {
    {"hud_opponent_icon", "hud_opponent_icon"}, {"checkpoint_flag", "checkpoint_flag_em"}, {"bomb_icon", "bomb_icon_em"}};

// In the order of the Texture enum. A name that repeats is still fetched once per slot, so each
// slot has its own reference to release.
constexpr const char* kTextureNames[vlCarModelSharedIcons::kTextures] = {
    "fx_splash",         "fx_smoke_particle", "fx_splash",         "fx_splash",         "fx_flame01",
    "fx_smoke_particle", "fx_enginespark",   "fx_flame01",        "fx_smoke_particle", "fx_flame01",
    "fx_smoke_particle", "fx_smoke_particle", "fx_explosion_particle", "fx_noise"};

vlCarModelSharedIcons g_shared;

} // namespace

void vlCarModelLoadShared()
{
    for (int kind = 0; kind < vlCarModelSharedIcons::kKinds; ++kind) {
        // Only an empty slot is fetched: a second call takes no further reference, but tries again
        // for a model that was absent.
        if (!g_shared.models[kind])
            g_shared.models[kind] = gfxModel::GetFrom("model", kIcons[kind].model);
        if (g_shared.outlines[kind].vertexCount == 0)
            g_shared.outlines[kind].Load(kIcons[kind].outline, false);
    }
    for (int i = 0; i < vlCarModelSharedIcons::kTextures; ++i)
        if (!g_shared.textures[i])
            g_shared.textures[i] = gfxGetTexture(kTextureNames[i], true, true);
}

void vlCarModelFreeShared()
{
    for (int kind = 0; kind < vlCarModelSharedIcons::kKinds; ++kind) {
        gfxModel::Release(g_shared.models[kind]);
        g_shared.models[kind] = nullptr;
        g_shared.outlines[kind].Free();
    }
    for (gfxTexture*& texture : g_shared.textures) {
        gfxReleaseTexture(texture);
        texture = nullptr;
    }
}

vlCarModelSharedIcons& vlCarModelShared() { return g_shared; }
