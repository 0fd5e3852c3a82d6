#pragma once
// gfxGeometry: one material's packets of a model, each a short run of indexed triangles
// (a list or one joined strip) drawn with one call from the model's shared vertex and index
// buffers. Reading a packet assembles its vertices from the model file's shared arrays, gives
// skinned vertices their bone bytes and weights (reskins), joins its primitives into one index
// list and adds it to the pending packets, from which gfxBuildModelBuffers makes the model's
// two buffers. Packets that break the format's limits are refused: no primitives, a strip of
// fewer than 3 indices, more than 16384 joined indices, more than 64 palette entries, and
// array, vertex and bone numbers beyond what they index. Main thread only; one model is read
// at a time.

#include "platform/direct3d9/Direct3D9.h"

#include <cstdint>

class datAsciiTokenizer;
class Matrix34;
class Matrix44;

struct gfxPacket {
    enum : std::uint16_t { kLast = 1 };
    std::uint16_t flags = 0;
    std::uint16_t format = 0;
    std::uint16_t stride = 0;
    std::uint16_t type = D3DPT_TRIANGLELIST;
    std::uint16_t vertexCount = 0;
    std::uint16_t indexCount = 0;
    std::uint16_t baseVertex = 0;
    std::uint16_t startIndex = 0;
    std::uint8_t* palette = nullptr;   // owned: entry count, then one bone number an entry; null: unskinned
};

// The model file's shared vertex arrays handed to the packets (null when the format leaves
// the component out), with their lengths.
struct gfxModelArrays {
    const float*         positions = nullptr;   // borrowed: the reader's; 3 floats each
    const float*         normals = nullptr;     // borrowed: the reader's; 3
    const std::uint32_t* colours = nullptr;     // borrowed: the reader's; A8R8G8B8
    const float*         tex1 = nullptr;        // borrowed: the reader's; 2
    const float*         tex2 = nullptr;        // borrowed: the reader's; 2
    int                  positionCount = 0, normalCount = 0, colourCount = 0, tex1Count = 0, tex2Count = 0;
    int                  matrixCount = 0;       // bones a palette entry may name
};

// Skinning modes: rigid, one bone a vertex, up to three weighted bones.
enum gfxSkinning : int { gfxRigid = 0, gfxOneBone = 1, gfxThreeBones = 3 };

class gfxGeometry {
public:
    static constexpr int kMaxIndices = 16384;
    static constexpr int kMaxPalette = 64;

    explicit gfxGeometry(int packetCount);
    ~gfxGeometry();
    gfxGeometry(const gfxGeometry&) = delete;
    gfxGeometry& operator=(const gfxGeometry&) = delete;

    // Reads packetCount packet records (version 0 for a text file); null after reporting a
    // packet that breaks the limits.
    static gfxGeometry* Read(datAsciiTokenizer& tokens, int version, bool colourInstance, int packetCount,
                             const gfxModelArrays& arrays, gfxSkinning skinning);

    // Fills record `index` and queues a copy of its vertices and indices for the model's buffers.
    void AddPacket(int index, DWORD format, const std::uint8_t* vertices, int vertexCount, const std::uint16_t* indices,
                   int indexCount, int paletteSize, const std::uint8_t* palette, bool strip);
    void Finish();

    void Draw() const;
    void DrawSkinned(const Matrix34* bones) const;
    void DrawSkinned44(const Matrix44* bones) const;
    // Copies `size` bytes of the component (a vertex-format bit) of vertex `index` out of the
    // current vertex buffer; false when the index lies beyond the packets.
    bool GetVertexComponent(void* out, int size, int index, DWORD component) const;

    int              PacketCount() const { return m_packetCount; }
    int              VertexCount() const { return m_vertexCount; }
    const gfxPacket& Packet(int index) const { return m_packets[index]; }

private:
    bool ReadPacket(datAsciiTokenizer& tokens, int index, int version, bool colourInstance,
                    const gfxModelArrays& arrays, gfxSkinning skinning);

    std::uint16_t m_packetCount = 0;
    std::uint16_t m_vertexCount = 0;
    gfxPacket*    m_packets = nullptr;  // owned
};

// Builds the model's vertex and index buffers from the pending packets (software vertex
// processing when asked and the device lacks hardware processing); false when a buffer cannot
// be made or the packets pass the 16-bit limits. The pending packets are gone either way.
bool gfxBuildModelBuffers(bool softwareProcessing, IDirect3DVertexBuffer9** vertexBuffer,
                          IDirect3DIndexBuffer9** indexBuffer, DWORD* format, UINT* stride);
// Forgets the pending packets of a model whose reading failed.
void gfxDiscardPendingPackets();

// The model's buffers recorded by the last bind, which the vertex queries read.
void gfxSetCurrentModelBuffers(IDirect3DVertexBuffer9* vertexBuffer, IDirect3DIndexBuffer9* indexBuffer);
int& gfxLiveModelVertexBuffers();
