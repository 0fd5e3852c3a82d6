#pragma once
// What every car model shares while the race layer is loaded: the three icons that float over
// racing cars (the opponent sign, the checkpoint flag and the bomb), each with the outline mesh
// of its silhouette, and the textures of the cars' particle effects and of the icons'
// background. vlCarModelLoadShared fetches them (a second call keeps what it has);
// vlCarModelFreeShared releases them all. Missing models, meshes or textures are absent (the
// textures without a report: not every content has every effect). Main
// thread only.

#include "racing/vleffects/shadows/ShadowMesh.h"

class gfxModel;
class gfxTexture;

struct vlCarModelSharedIcons {
    enum Kind { kOpponent, kFlag, kBomb, kKinds };
    // The effect textures, one per particle emitter of a car, and the icons' background.
    enum Texture {
        kRain, kMist, kShallowWater, kDeepWater, kEngineFire, kEngineSmoke, kEngineSparks, kExplosionFire,
        kExplosionSmoke, kMissileFire, kMissileSmoke, kBulletSmoke, kBulletFlash, kIconNoise, kTextures
    };

    gfxModel*    models[kKinds] = {};     // one reference each
    vlShadowMesh outlines[kKinds];
    gfxTexture*  textures[kTextures] = {};   // one reference each
};

void                         vlCarModelLoadShared();
void                         vlCarModelFreeShared();
// Drawing flags the outlines' silhouette edges, once for every car.
vlCarModelSharedIcons&       vlCarModelShared();
