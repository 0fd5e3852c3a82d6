#pragma once
// The material library: one shared copy of each distinct material, kept in blocks of 64 so that
// model materials with equal values share one record. With pooling off every request gets its
// own copy. Main thread only.

#include "racing/zel/src/gfx/material/Material.h"

namespace gfxMaterialLibrary {
// A library material equal to `material` (compared float by float); the caller must not change it.
const gfxMaterial* Get(const gfxMaterial& material);
// A material inside the library's blocks stays; one made while pooling was off is freed.
void Release(const gfxMaterial* material);
void FreeAll();
void SetPooling(bool on);
// Blocks in use (tests).
int  BlockCount();
} // namespace gfxMaterialLibrary
