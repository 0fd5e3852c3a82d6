#pragma once
// Per-vertex colour channels: a second set of a model's vertex colours ("CPV1" files with the
// extension "xbcpv": a chunk count, then chunks of a colour count and A8R8G8B8 colours), all
// loaded into one shared colour buffer that models draw from as stream 1. A channel that does
// not fit into what is left of the buffer is refused. Main thread only.

#include "platform/direct3d9/Direct3D9.h"

#include <cstdint>

struct gfxCPVChannel {
    std::uint32_t offset;   // of its colours in the shared buffer, in bytes

    // Null when the file cannot be opened, is not "CPV1", is cut short or does not fit.
    static gfxCPVChannel* Load(const char* folder, const char* name, int unused);
};

void                    gfxCreateCPVBuffer(UINT bytes);
void                    gfxReleaseCPVBuffer();
IDirect3DVertexBuffer9* gfxCPVBuffer();
// Bytes of the shared buffer that loaded channels use.
UINT                    gfxCPVBufferUsed();
