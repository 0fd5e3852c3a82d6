/*
 * Forwards a prune to the texture, texture movie and model tables in turn, but a reset to textures
 * and models only.
 */
#include "racing/zel/src/gfx/NameTables.h"

#include "racing/zel/src/gfx/material/TextureMovie.h"
#include "racing/zel/src/gfx/model/Model.h"
#include "racing/zel/src/gfx/texture/Texture.h"

void gfxPruneNameTables()
{
    gfxPruneTextureTable();
    gfxPruneTextureMovieTable();
    gfxModelPruneTable();
}

void gfxResetNameTables()
{
    gfxInitTextureTable();
    gfxModelInitTable();
}
