/*
 * Turns model packets from text or binary files into vertex and index data, builds one pair of
 * Direct3D buffers from them and draws the packets. gfxGeometry::Read parses and checks each
 * packet; AddPacket queues its data in g_pending and takes its place from the running totals.
 * gfxBuildModelBuffers joins all that is queued, from however many geometries, and empties the
 * queue, as a refused packet also does. The queue is program-wide, so one model must be read and
 * built before the next begins. Drawing expects the buffers to be set on the device already.
 */
#include "racing/zel/src/gfx/model/Geometry.h"

#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/gfx/Vgl.h"
#include "racing/zel/src/gfx/pipeline/Pipeline.h"
#include "racing/zel/src/gfx/pipeline/RenderState.h"
#include "racing/zel/src/gfx/view/Transform.h"
#include "racing/zel/src/math/Matrix34.h"
#include "racing/zel/src/math/Matrix44.h"
#include "racing/zel/src/parse/AsciiTokenizer.h"

#include <cstring>
#include <memory>
#include <vector>

namespace {

struct Pending {
    std::vector<std::uint8_t>  vertices;
    std::vector<std::uint16_t> indices;
};

std::vector<Pending>    g_pending;   // in the order added
// The sums over g_pending, which are also the base vertex and start index of the next packet
// added.
int                     g_pendingVertices = 0, g_pendingIndices = 0;
// gfxBuildModelBuffers lays out the whole vertex buffer by this one format, so packets queued
// together must share it.
DWORD                   g_lastFormat = 0;
IDirect3DVertexBuffer9* g_currentVertexBuffer = nullptr;
IDirect3DIndexBuffer9*  g_currentIndexBuffer = nullptr;
int                     g_liveVertexBuffers = 0;

// The numbers matter: binary files hold them, and JoinPrimitives compares the strip values with a
// parity that is 1 or 2.
enum : int { kTriangle = 0, kStrip = 1, kStripOtherWinding = 2 };

// The byte width of a binary file's numbers: items of the packet header, adjuncts and reskins,
// then primitives and palettes (0: a text file).
int CountWidth(int version) { return version == 0 ? 0 : version <= 10 ? 4 : 2; }
// Version 11 uses two bytes for both widths; from 12 on, primitives and palettes shrink to one.
int IndexWidth(int version) { return version == 0 ? 0 : version <= 10 ? 4 : version == 11 ? 2 : 1; }

int Number(datAsciiTokenizer& tokens, int width)
{
    switch (width) {
    case 1: return tokens.GetByte();
    case 2: return tokens.GetShort();
    // Width 4 and the 0 of text files both end here.
    default: return tokens.GetInt();
    }
}

int PrimitiveType(datAsciiTokenizer& tokens, int width)
{
    if (width)
        return Number(tokens, width);
    char word[16];
    tokens.GetToken(word, sizeof word);
    return std::strcmp(word, "str") == 0 ? kStrip : std::strcmp(word, "stp") == 0 ? kStripOtherWinding : kTriangle;
}

// Colours replace normals when a model has both, and a second texture set counts only beside a
// first. After the position, one-bone vertices have 4 bytes of bone numbers, and three-bone
// vertices have those and two weights.
DWORD PacketFormat(const gfxModelArrays& arrays, gfxSkinning skinning)
{
    DWORD format = skinning == gfxOneBone      ? D3DFVF_XYZB1 | D3DFVF_LASTBETA_UBYTE4
                   : skinning == gfxThreeBones ? D3DFVF_XYZB3 | D3DFVF_LASTBETA_UBYTE4
                                               : D3DFVF_XYZ;
    if (arrays.normals && !arrays.colours)
        format |= D3DFVF_NORMAL;
    if (arrays.colours)
        format |= D3DFVF_DIFFUSE;
    if (arrays.tex1)
        format |= arrays.tex2 ? D3DFVF_TEX2 : D3DFVF_TEX1;
    return format;
}

// The result is false in every case, so a caller can report and fail in one statement.
bool Refuse(datAsciiTokenizer& tokens, const char* what)
{
    coreErrorf("%s(%d): model packet refused: %s", tokens.GetName(), tokens.GetLineNumber(), what);
    return false;
}

bool InArray(int index, int count) { return index >= 0 && index < count; }

// One vertex of an adjunct: positions, normal, colour and texture sets from the shared arrays.
bool FillVertex(std::uint8_t* vertex, DWORD format, const int (&numbers)[6], const gfxModelArrays& arrays,
                bool colourInstance, gfxSkinning skinning, datAsciiTokenizer& tokens)
{
    const auto copy = [&](const void* from, DWORD component, int bytes) {
        std::memcpy(vertex + vglComponentOffset(format, component), from, std::size_t(bytes));
    };
    // The six numbers are the position, normal, colour, first and second texture indices and the
    // bone.
    if (arrays.positions) {
        if (!InArray(numbers[0], arrays.positionCount))
            return Refuse(tokens, "position index out of range");
        copy(arrays.positions + 3 * numbers[0], D3DFVF_XYZ, 12);
    }
    if (format & D3DFVF_NORMAL) {
        if (!InArray(numbers[1], arrays.normalCount))
            return Refuse(tokens, "normal index out of range");
        copy(arrays.normals + 3 * numbers[1], D3DFVF_NORMAL, 12);
    }
    // With colourInstance the layout keeps room for a colour, but it stays zero and the file's
    // index is not checked.
    if ((format & D3DFVF_DIFFUSE) && !colourInstance) {
        if (!InArray(numbers[2], arrays.colourCount))
            return Refuse(tokens, "colour index out of range");
        copy(arrays.colours + numbers[2], D3DFVF_DIFFUSE, 4);
    }
    if (arrays.tex1) {
        if (!InArray(numbers[3], arrays.tex1Count))
            return Refuse(tokens, "texture index out of range");
        copy(arrays.tex1 + 2 * numbers[3], D3DFVF_TEX1, 8);
    }
    if (arrays.tex2) {
        if (!InArray(numbers[4], arrays.tex2Count))
            return Refuse(tokens, "texture index out of range");
        copy(arrays.tex2 + 2 * numbers[4], D3DFVF_TEX2, 8);
    }
    if (skinning != gfxRigid) {
        // Only the low 8 bits are kept here; ReadPacket saves the full number and checks its range
        // later.
        const std::uint8_t bone = std::uint8_t(numbers[5]);
        const std::uint8_t bytes[4] = {bone, bone, bone, 0};
        std::memcpy(vertex + 12, bytes, 4);
    }
    if (skinning == gfxThreeBones) {
        // The third weight is not stored: it is what these two leave of 1. A first weight of
        // exactly 1 also tells Reskin that the vertex still has a single bone.
        const float weights[2] = {1.0f, 0.0f};
        std::memcpy(vertex + 16, weights, 8);
    }
    return true;
}

// A reskin on a three-bone vertex (bone bytes at 12, weights at 16): the first gives the vertex's own bone 1 - w and the new one
// w; a later one scales those two by 1 - w and gives its bone w as the remaining weight.
void Reskin(std::uint8_t* vertex, int bone, float weight)
{
    // The first weight belongs to byte 2, the second to byte 1 and the remainder to byte 0. For
    // own bone 5, bone 7 at 0.25 gives bytes 7, 7, 5 with weights 0.75 and 0; bone 9 at 0.5 then
    // gives bytes 9, 7, 5 with weights 0.375 and 0.125, which leaves 0.5 for bone 9.
    float w[2];
    std::memcpy(w, vertex + 16, 8);
    if (w[0] == 1.0f) {
        vertex[12 + 1] = vertex[12 + 0] = std::uint8_t(bone);
        w[0] = 1.0f - weight;
    } else {
        vertex[12 + 0] = std::uint8_t(bone);
        const float old = w[0];
        w[0] = (1.0f - weight) * old;
        w[1] = (1.0f - weight) * (1.0f - old);
    }
    std::memcpy(vertex + 16, w, 8);
}

// Reads the primitives and joins them into one index list; false (reported) when they break
// the limits.
bool JoinPrimitives(datAsciiTokenizer& tokens, int primitives, int width, int vertexCount,
                    std::vector<std::uint16_t>& list, bool& strip)
{
    // Parity is 1 when the next strip would begin at an even place in the list and 2 at an odd
    // one. The winding depends on that, since every second triangle of a strip is turned round.
    int parity = 1;
    const auto append = [&](int index) {
        // False once the list has passed the limit, which stops the loop below, so a huge count in
        // the file cannot grow the list further.
        list.push_back(std::uint16_t(index));
        return list.size() <= std::size_t(gfxGeometry::kMaxIndices);
    };
    const auto flip = [&] { parity = 3 - parity; };
    for (int k = 0; k < primitives; ++k) {
        if (tokens.AtEnd())
            return Refuse(tokens, "cut short");
        const int type = PrimitiveType(tokens, width);
        const int n = type == kTriangle ? 3 : Number(tokens, width);
        if (n < 3)
            return Refuse(tokens, "strip of fewer than 3 indices");
        int index = Number(tokens, width);
        const auto check = [&] { return index >= 0 && index < vertexCount; };
        if (!check())
            return Refuse(tokens, "vertex index out of range");
        bool fits = true;
        // Repeating indices makes the triangles between two strips degenerate, so nothing is drawn
        // there: a b c d and e f g h join as a b c d d e e f g h. A packet that opens with the
        // other winding repeats its first index to begin at an odd place.
        if (type != kTriangle && (k > 0 || type == kStripOtherWinding)) {
            fits &= append(index);
            flip();
        }
        // One more repeat moves the strip to the place its winding needs: a b c followed by d e f
        // becomes a b c c d d d e f.
        if (type != kTriangle && type != parity) {
            fits &= append(index);
            flip();
        }
        fits &= append(index);
        index = Number(tokens, width);
        if (!check())
            return Refuse(tokens, "vertex index out of range");
        fits &= append(index);
        for (int i = 2; i < n && fits; ++i) {
            if (tokens.AtEnd())
                return Refuse(tokens, "cut short");
            index = Number(tokens, width);
            if (!check())
                return Refuse(tokens, "vertex index out of range");
            fits &= append(index);
            flip();
        }
        // The last index is repeated only when another primitive follows, so the list ends without
        // spare indices.
        if (fits && type != kTriangle && k + 1 < primitives) {
            fits &= append(index);
            flip();
        }
        if (!fits)
            return Refuse(tokens, "more than 16384 joined indices");
        // The last primitive decides for the whole packet, so a packet must hold either strips or
        // triangles, not both.
        strip = type != kTriangle;
    }
    return true;
}

void DrawPacket(const gfxPacket& p)
{
    // Ten strip indices make 8 triangles, and nine list indices make 3.
    const UINT primitives = p.type == D3DPT_TRIANGLESTRIP ? p.indexCount - 2u : p.indexCount / 3u;
    // The offset passed is 0 because gfxBuildModelBuffers has already added baseVertex to the
    // indices; here baseVertex only names the lowest vertex in use.
    PIPE.Device()->DrawIndexedPrimitive(D3DPRIMITIVETYPE(p.type), 0, p.baseVertex, p.vertexCount, p.startIndex,
                                        primitives);
}

// Fills shader constants 4 to 7, and brings the matrices up to date first when the world matrix
// has changed.
void LoadShaderMatrix()
{
    if (gfxState().worldChanged)
        gfxUpdateMatrices();
    PIPE.Device()->SetVertexShaderConstantF(4, &gfxTransforms().shaderMatrix.m[0][0], 4);
}

// The first three rows of the transposed bone matrix (rows a, b, c, d and the column 0, 0, 0, 1).
void LoadBone(int entry, const float (&rows)[4][4])
{
    float transposed[3][4];
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 4; ++i)
            transposed[j][i] = rows[i][j];
    // Entry 2 fills constants 22 to 24, matching the 3 * bone + 16 that ReadPacket writes into the
    // vertices.
    PIPE.Device()->SetVertexShaderConstantF(UINT(16 + 3 * entry), &transposed[0][0], 3);
}

} // namespace

gfxGeometry::gfxGeometry(int packetCount)
    : m_packetCount(std::uint16_t(packetCount)), m_packets(new gfxPacket[packetCount > 0 ? packetCount : 1])
{
}

gfxGeometry::~gfxGeometry()
{
    for (int i = 0; i < m_packetCount; ++i)
        delete[] m_packets[i].palette;
    delete[] m_packets;
}

// The caller owns the result. On failure the half-read geometry is freed and the answer is null.
gfxGeometry* gfxGeometry::Read(datAsciiTokenizer& tokens, int version, bool colourInstance, int packetCount,
                               const gfxModelArrays& arrays, gfxSkinning skinning)
{
    auto geometry = std::make_unique<gfxGeometry>(packetCount);
    for (int j = 0; j < packetCount; ++j)
        if (tokens.AtEnd() || !geometry->ReadPacket(tokens, j, version, colourInstance, arrays, skinning)) {
            // This drops the whole queue, including packets of geometries read earlier and not yet
            // built.
            gfxDiscardPendingPackets();
            return nullptr;
        }
    geometry->Finish();
    return geometry.release();
}

// The file fixes the order: counts, vertices, reskins, primitives, then the palette. The data
// gathers in local storage and AddPacket comes after the checks, so a refused packet is never
// queued itself.
bool gfxGeometry::ReadPacket(datAsciiTokenizer& tokens, int index, int version, bool colourInstance,
                             const gfxModelArrays& arrays, gfxSkinning skinning)
{
    const int countWidth = CountWidth(version), indexWidth = IndexWidth(version);
    const DWORD format = PacketFormat(arrays, skinning);
    const UINT stride = d3dVertexSize(format);
    tokens.MatchToken("packet");
    const int adjuncts = Number(tokens, countWidth);
    const int primitives = Number(tokens, countWidth);
    const int matrices = Number(tokens, countWidth);
    // A text header may leave out the reskin count; a brace straight after the matrix count means
    // none.
    int reskins = 0;
    if (version != 0)
        reskins = Number(tokens, countWidth);
    else if (!tokens.CheckToken("{", true)) {
        reskins = tokens.GetInt();
        tokens.MatchToken("{");
    }
    if (version != 0)
        tokens.MatchToken("{");
    // This comes before the counts are used as sizes, where a negative one would turn into a huge
    // number.
    if (adjuncts <= 0 || primitives <= 0 || reskins < 0 || matrices < 0)
        return Refuse(tokens, adjuncts <= 0 ? "no vertices" : primitives <= 0 ? "no primitives" : "negative count");
    if (skinning != gfxRigid && matrices > kMaxPalette)
        return Refuse(tokens, "more than 64 palette entries");
    // Indices in the finished buffer are 16-bit and count from the model's first vertex, so they
    // reach only vertices 0 to 65535.
    if (g_pendingVertices + adjuncts > 65536)
        return Refuse(tokens, "more than 65536 vertices in the model");
    // The bytes start at zero, so a component that FillVertex leaves out reads as 0.
    std::vector<std::uint8_t> vertices(std::size_t(adjuncts) * stride);
    std::vector<int>          bones;
    for (int a = 0; a < adjuncts; ++a) {
        if (tokens.AtEnd())
            return Refuse(tokens, "cut short");
        tokens.MatchToken("adj");
        int numbers[6];
        for (int& number : numbers)
            number = Number(tokens, countWidth);
        bones.push_back(numbers[5]);
        if (!FillVertex(&vertices[std::size_t(a) * stride], format, numbers, arrays, colourInstance, skinning, tokens))
            return false;
    }
    for (int r = 0; r < reskins; ++r) {
        if (tokens.AtEnd())
            return Refuse(tokens, "cut short");
        tokens.MatchToken("reskin");
        const int vertex = Number(tokens, countWidth);
        const int bone = Number(tokens, countWidth);
        const float weight = tokens.GetFloat();
        for (int unused = 0; unused < 3; ++unused)
            tokens.GetFloat();
        // The numbers are read even when the vertices have no use for them, to keep the reader in
        // step with the file.
        if (skinning != gfxThreeBones)
            continue;
        if (!InArray(vertex, adjuncts))
            return Refuse(tokens, "reskin vertex out of range");
        bones.push_back(bone);
        Reskin(&vertices[std::size_t(vertex) * stride], bone & 255, weight);
    }
    // A vertex reskinned once has the new bone in bytes 0 and 1 and its share in the unstored
    // remainder. Moving that share to the second weight, so that 0.75 and 0 become 0.75 and 0.25,
    // leaves the blend the same.
    if (skinning == gfxThreeBones)
        for (int a = 0; a < adjuncts; ++a) {
            float w[2];
            std::memcpy(w, &vertices[std::size_t(a) * stride + 16], 8);
            if (w[0] != 1.0f && w[1] == 0.0f) {
                w[1] = 1.0f - w[0];
                std::memcpy(&vertices[std::size_t(a) * stride + 16], w, 8);
            }
        }
    std::vector<std::uint16_t> list;
    bool strip = false;
    if (!JoinPrimitives(tokens, primitives, indexWidth, adjuncts, list, strip))
        return false;
    // A packet's start index is kept in 16 bits.
    if (g_pendingIndices + int(list.size()) > 65535)
        return Refuse(tokens, "more than 65535 indices in the model");
    std::uint8_t palette[kMaxPalette] = {};
    int paletteSize = 0;
    tokens.MatchToken("mtx");
    if (skinning == gfxRigid) {
        // A rigid packet still has a matrix number in the file, which is read and dropped.
        Number(tokens, indexWidth);
    } else {
        // The palette turns the packet's own bone numbers into matrix numbers of the model, one
        // byte each, hence the limit of 255. The check against kMaxPalette above keeps this loop
        // inside the array.
        for (; paletteSize < matrices; ++paletteSize) {
            if (tokens.AtEnd())
                return Refuse(tokens, "cut short");
            const int bone = Number(tokens, indexWidth);
            if (!InArray(bone, arrays.matrixCount) || bone > 255)
                return Refuse(tokens, "palette bone out of range");
            palette[paletteSize] = std::uint8_t(bone);
        }
        // The full numbers are checked, reskin bones included, because the bytes in the vertices
        // have lost their upper bits.
        for (int bone : bones)
            if (!InArray(bone, matrices))
                return Refuse(tokens, "vertex bone out of range");
        for (int a = 0; a < adjuncts; ++a)
            for (int b = 0; b < 4; ++b) {
                // A bone number becomes the first shader constant of its matrix, so bone 2 becomes
                // 22. The largest, 63, becomes 205 and still fits the byte, which is why this
                // follows the range check.
                std::uint8_t& byte = vertices[std::size_t(a) * stride + 12 + std::size_t(b)];
                byte = std::uint8_t(3 * byte + 16);
            }
    }
    AddPacket(index, format, vertices.data(), adjuncts, list.data(), int(list.size()), paletteSize, palette, strip);
    tokens.MatchToken("}");
    return true;
}

// Copies the vertices, indices and palette, so the caller's arrays may go afterwards.
void gfxGeometry::AddPacket(int index, DWORD format, const std::uint8_t* vertices, int vertexCount,
                            const std::uint16_t* indices, int indexCount, int paletteSize, const std::uint8_t* palette,
                            bool strip)
{
    gfxPacket& packet = m_packets[index];
    const UINT stride = d3dVertexSize(format);
    packet.flags = 0;
    // The flags that PacketFormat uses all lie in the low 16 bits.
    packet.format = std::uint16_t(format);
    packet.stride = std::uint16_t(stride);
    packet.type = strip ? D3DPT_TRIANGLESTRIP : D3DPT_TRIANGLELIST;
    packet.vertexCount = std::uint16_t(vertexCount);
    packet.indexCount = std::uint16_t(indexCount);
    packet.baseVertex = std::uint16_t(g_pendingVertices);
    packet.startIndex = std::uint16_t(g_pendingIndices);
    if (paletteSize > 0) {
        packet.palette = new std::uint8_t[std::size_t(paletteSize) + 1];
        // The first byte is the number of bones and the bones follow it, so a palette of 3 takes 4
        // bytes.
        packet.palette[0] = std::uint8_t(paletteSize);
        std::memcpy(packet.palette + 1, palette, std::size_t(paletteSize));
    }
    m_vertexCount = std::uint16_t(m_vertexCount + vertexCount);
    g_pending.push_back({std::vector<std::uint8_t>(vertices, vertices + std::size_t(vertexCount) * stride),
                         std::vector<std::uint16_t>(indices, indices + indexCount)});
    g_pendingVertices += vertexCount;
    g_pendingIndices += indexCount;
    g_lastFormat = format;
}

void gfxGeometry::Finish()
{
    if (m_packetCount)
        m_packets[m_packetCount - 1].flags |= gfxPacket::kLast;
}

void gfxGeometry::Draw() const
{
    for (int i = 0; i < m_packetCount; ++i)
        DrawPacket(m_packets[i]);
}

// The array is indexed by the matrix numbers in the palettes, so it must reach the highest of
// them. Packets share the same shader constants, so each one loads its palette just before it is
// drawn.
void gfxGeometry::DrawSkinned(const Matrix34* bones) const
{
    for (int i = 0; i < m_packetCount; ++i) {
        const gfxPacket& p = m_packets[i];
        LoadShaderMatrix();
        for (int e = 0; p.palette && e < p.palette[0]; ++e) {
            const Matrix34& m = bones[p.palette[1 + e]];
            const float rows[4][4] = {{m.a.x, m.a.y, m.a.z, 0}, {m.b.x, m.b.y, m.b.z, 0}, {m.c.x, m.c.y, m.c.z, 0},
                                      {m.d.x, m.d.y, m.d.z, 1}};
            LoadBone(e, rows);
        }
        DrawPacket(p);
    }
}

// Takes the same path as DrawSkinned with 4 × 4 matrices, whose fourth column LoadBone leaves out.
void gfxGeometry::DrawSkinned44(const Matrix44* bones) const
{
    for (int i = 0; i < m_packetCount; ++i) {
        const gfxPacket& p = m_packets[i];
        LoadShaderMatrix();
        for (int e = 0; p.palette && e < p.palette[0]; ++e)
            LoadBone(e, bones[p.palette[1 + e]].m);
        DrawPacket(p);
    }
}

// The index counts across all packets: with packets of 10 and 6 vertices, 12 is vertex 2 of the
// second. The data comes from the current vertex buffer, so gfxSetCurrentModelBuffers must have
// named this model's buffer. An index past the end or a failed lock answers false.
bool gfxGeometry::GetVertexComponent(void* out, int size, int index, DWORD component) const
{
    for (int i = 0; i < m_packetCount; ++i) {
        const gfxPacket& p = m_packets[i];
        if (index >= p.vertexCount) {
            index -= p.vertexCount;
            continue;
        }
        void* locked = nullptr;
        if (!g_currentVertexBuffer ||
            g_currentVertexBuffer->Lock(UINT(p.baseVertex) * p.stride, UINT(p.vertexCount) * p.stride, &locked,
                                        D3DLOCK_READONLY) != D3D_OK)
            return false;
        std::memcpy(out, static_cast<std::uint8_t*>(locked) + std::size_t(index) * p.stride +
                             vglComponentOffset(p.format, component),
                    std::size_t(size));
        g_currentVertexBuffer->Unlock();
        return true;
    }
    return false;
}

// Answers false when nothing is queued or a buffer cannot be made; the queue is empty afterwards
// either way. The new buffers are the caller's to release.
bool gfxBuildModelBuffers(bool softwareProcessing, IDirect3DVertexBuffer9** vertexBuffer,
                          IDirect3DIndexBuffer9** indexBuffer, DWORD* format, UINT* stride)
{
    *vertexBuffer = nullptr;
    *indexBuffer = nullptr;
    *format = g_lastFormat;
    *stride = d3dVertexSize(g_lastFormat);
    const DWORD usage = softwareProcessing && !PIPE.HardwareVertexProcessing() ? D3DUSAGE_SOFTWAREPROCESSING : 0;
    bool ok = g_pendingIndices > 0 && g_pendingVertices > 0 &&
              PIPE.CreateIndexBuffer(UINT(g_pendingIndices) * 2, usage, D3DFMT_INDEX16, D3DPOOL_MANAGED, indexBuffer) ==
                  D3D_OK &&
              PIPE.CreateVertexBuffer(*stride * UINT(g_pendingVertices), usage, *format, D3DPOOL_MANAGED,
                                      vertexBuffer) == D3D_OK;
    if (ok) {
        ++g_liveVertexBuffers;
        void* vertexBytes = nullptr;
        void* indexBytes = nullptr;
        (*vertexBuffer)->Lock(0, 0, &vertexBytes, 0);
        (*indexBuffer)->Lock(0, 0, &indexBytes, 0);
        auto* vertices = static_cast<std::uint8_t*>(vertexBytes);
        auto* indices = static_cast<std::uint16_t*>(indexBytes);
        // Newest first: each packet's place is what the totals leave before it.
        for (auto node = g_pending.rbegin(); node != g_pending.rend(); ++node) {
            // Packets of 10 and 6 vertices total 16: the newer goes to 16 - 6 = 10 and the older
            // to 0, the baseVertex values that AddPacket gave them.
            const int vertexCount = int(node->vertices.size() / *stride);
            g_pendingVertices -= vertexCount;
            g_pendingIndices -= int(node->indices.size());
            std::memcpy(vertices + std::size_t(g_pendingVertices) * *stride, node->vertices.data(), node->vertices.size());
            // A packet's indices count from its own first vertex. Adding its base makes them
            // absolute, so index 3 of a packet based at 10 becomes 13.
            for (std::size_t i = 0; i < node->indices.size(); ++i)
                indices[std::size_t(g_pendingIndices) + i] = std::uint16_t(node->indices[i] + g_pendingVertices);
        }
        (*vertexBuffer)->Unlock();
        (*indexBuffer)->Unlock();
    } else {
        // The index buffer is made first, so it can exist when the vertex buffer could not be
        // made.
        PIPE.ReleaseResource(*indexBuffer);
        *indexBuffer = nullptr;
    }
    gfxDiscardPendingPackets();
    return ok;
}

void gfxDiscardPendingPackets()
{
    g_pending.clear();
    g_pendingVertices = g_pendingIndices = 0;
}

// Keeps the pointers without adding references, so the buffers must live for as long as they are
// current.
void gfxSetCurrentModelBuffers(IDirect3DVertexBuffer9* vertexBuffer, IDirect3DIndexBuffer9* indexBuffer)
{
    g_currentVertexBuffer = vertexBuffer;
    g_currentIndexBuffer = indexBuffer;
}

// The reference lets callers change the count, which gfxBuildModelBuffers only raises.
int& gfxLiveModelVertexBuffers() { return g_liveVertexBuffers; }
