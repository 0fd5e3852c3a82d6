#pragma once
// What the software particles share when drawing: the render states they save and put back, the
// states every particle draw sets, and a writer that sends camera-facing quads in batches of at
// most kFacingBatch. Main thread only; nothing allocates.

#include "racing/zel/src/camera/Facing.h"
#include "racing/zel/src/math/Vector.h"

#include <cstdint>

class gfxTexture;

// Saves depth function and writes, lighting, culling, alpha blending and test, fog and the
// blend preset; Restore(all) puts them back, fog and blend preset only when `all`.
class swPtxSavedStates {
public:
    swPtxSavedStates();
    void Restore(bool all) const;

private:
    unsigned long m_zFunc, m_cull, m_alphaFunc;
    int           m_blendMode, m_blendValue;
    std::uint8_t  m_alphaRef;
    bool          m_zWrite, m_lighting, m_alphaBlend, m_fog;
};

// Depth test less-or-equal without writes, no lighting or culling, alpha blending with a test
// that passes alpha above 0, the identity world, `texture` and the frame table of `columns`
// (a grid wider than 8 draws with the 8 table).
void swPtxSetDrawStates(const gfxTexture* texture, int columns);

class swPtxQuadBatch {
public:
    void Quad(int frame, float angle, const Vector3& centre, float halfWidth, float halfHeight, std::uint32_t colour);
    // Draws what is pending.
    void Flush();
    ~swPtxQuadBatch() { Flush(); }

private:
    struct Pending {
        int           frame;
        float         angle;
        Vector3       centre;
        float         halfWidth, halfHeight;
        std::uint32_t colour;
    };
    Pending m_pending[kFacingBatch];
    int     m_count = 0;
};
