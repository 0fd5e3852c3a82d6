/*
 * Reads extra vertex colours from a file and appends them to one shared vertex buffer.
 * gfxCreateCPVBuffer has to run first; each Load then checks the whole file against the free room,
 * copies its colours to g_fill and moves g_fill on. Space is handed out in load order and comes
 * back only all at once, when the buffer is released or made anew.
 */
#include "racing/zel/src/gfx/model/CpvChannel.h"

#include "racing/zel/src/core/LittleEndian.h"
#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/dat/AssetManager.h"
#include "racing/zel/src/file/Stream.h"
#include "racing/zel/src/gfx/pipeline/Pipeline.h"

#include <cstring>
#include <vector>

namespace {

IDirect3DVertexBuffer9* g_buffer = nullptr;
UINT                    g_size = 0;
UINT                    g_fill = 0;

bool ReadWord(Stream* stream, std::uint32_t& value)
{
    std::uint8_t bytes[4];
    if (stream->Read(bytes, 4) != 4)
        return false;
    value = coreLoadU32(bytes);
    return true;
}

// The colours of every chunk in file order; false when the file is cut short or holds more
// colours than the buffer has room for.
bool ReadColours(Stream* stream, std::vector<std::uint32_t>& colours, UINT room)
{
    std::uint32_t chunks = 0;
    if (!ReadWord(stream, chunks))
        return false;
    for (std::uint32_t c = 0; c < chunks; ++c) {
        std::uint32_t count = 0;
        // Dividing the room avoids an overflow of count * 4. The vector never holds more than room
        // / 4 colours, so the subtraction cannot wrap: with 40 bytes free and 6 colours read, a
        // chunk of 5 is refused because 5 > 10 - 6.
        if (!ReadWord(stream, count) || count > room / 4 - colours.size())
            return false;
        for (std::uint32_t i = 0; i < count; ++i) {
            std::uint32_t colour;
            if (!ReadWord(stream, colour))
                return false;
            colours.push_back(colour);
        }
    }
    return true;
}

} // namespace

gfxCPVChannel* gfxCPVChannel::Load(const char* folder, const char* name, int)
{
    datAssetManager* assets = datAssetManager::GetCurrent();
    Stream* stream = assets ? assets->Open(folder, name, "xbcpv") : nullptr;
    if (!stream)
        return nullptr;
    char magic[4] = {};
    if (stream->Read(magic, 4) != 4 || std::memcmp(magic, "CPV1", 4) != 0) {
        coreErrorf("gfxCPVChannel::Load(%s/%s) - bad version", folder, name);
        stream->Close();
        return nullptr;
    }
    std::vector<std::uint32_t> colours;
    // Without a buffer the room is 0, so only a file with no colours gets through.
    const bool read = ReadColours(stream, colours, g_buffer ? g_size - g_fill : 0);
    stream->Close();
    if (!read) {
        coreErrorf("gfxCPVChannel::Load(%s/%s) - cut short or does not fit the colour buffer", folder, name);
        return nullptr;
    }
    auto* channel = new gfxCPVChannel{g_fill};
    void* bytes = nullptr;
    if (!colours.empty() && g_buffer->Lock(0, 0, &bytes, 0) == D3D_OK) {
        // The lock covers the whole buffer, so the channel's offset is added here.
        std::memcpy(static_cast<std::uint8_t*>(bytes) + g_fill, colours.data(), colours.size() * 4);
        g_buffer->Unlock();
    }
    g_fill += UINT(colours.size() * 4);
    return channel;
}

void gfxCreateCPVBuffer(UINT bytes)
{
    // This overwrites the pointer, so an earlier buffer must be released first. Offsets of
    // channels loaded before it do not apply to the new one.
    PIPE.CreateVertexBuffer(bytes, D3DUSAGE_WRITEONLY, 0, D3DPOOL_MANAGED, &g_buffer);
    g_size = g_buffer ? bytes : 0;
    g_fill = 0;
}

void gfxReleaseCPVBuffer()
{
    PIPE.ReleaseResource(g_buffer);
    g_buffer = nullptr;
    g_size = g_fill = 0;
}

IDirect3DVertexBuffer9* gfxCPVBuffer() { return g_buffer; }
UINT                    gfxCPVBufferUsed() { return g_fill; }
