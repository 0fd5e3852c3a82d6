/*
 * Clears the current viewport of PIPE's render target, matching the flags to the depth format.
 */
#include "racing/zel/src/gfx/pipeline/Clear.h"

#include "racing/zel/src/gfx/pipeline/DisplayOptions.h"
#include "racing/zel/src/gfx/pipeline/Pipeline.h"

void gfxClear(DWORD flags, D3DCOLOR colour, float depth, DWORD stencil)
{
    if (flags == 0)
        return;
    // Comes after the zero test, so flags 0 never becomes a stencil-only clear.
    if (gfxGetDisplayOptions().depthBits == 32)
        flags |= D3DCLEAR_STENCIL;
    PIPE.Device()->Clear(0, nullptr, flags, colour, depth, stencil);
}
