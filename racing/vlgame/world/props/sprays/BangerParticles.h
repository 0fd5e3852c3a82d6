#pragma once
// vlBangerParticles: the one particle buffer every breakable prop sprays into, 1024 particles of
// any of the props' rules, listed with the game's software-particle manager (vlSwPtxManager)
// and held by its checked id. It is made on the first spray while a manager exists, is gone
// with that manager, and is removed when the props unload. Its particles are drawn from the
// sheet of 8 by 8 frames the last emitter part read gave (borrowed: a city prop model's
// texture, kept while the props are loaded).
//
// The buffer's particles hold references to the props' spawn rules: it is removed before the
// prop types that hold those rules go, so that no particle keeps a rule's last reference.
// Main thread only.

#include "racing/vleffects/SwPtxManager.h"

class gfxTexture;
class swPtxBuffer;

class vlBangerParticles {
public:
    static constexpr int kCapacity = 1024;
    static constexpr int kFrameTable = 8;

    // The buffer, made and listed on first use; null without a manager or with its list full.
    static swPtxBuffer* Get();
    // The sheet the particles are drawn from from now on; null: untextured.
    static void SetSheet(const gfxTexture* texture);
    // Removes the buffer from its manager, its particles with it, and forgets the sheet.
    static void Remove();
    // The buffer while its manager lists it, without making one.
    static swPtxBuffer* Find();
};
