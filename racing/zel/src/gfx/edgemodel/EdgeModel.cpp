/*
 * Reads an edge model from a stream, checks it and splits it into packets of at most 996 vertices,
 * triangles and edges, each with indices of its own. Create picks the text or binary tokenizer
 * from the header and hands it to Load, which reads the global lists and then goes over the edges
 * twice: once to find where each packet begins, once to fill the packets. Both runs replay the
 * edges through a Splitter, so they agree on what a packet contains. For drawing,
 * TransformVertices must run first, because FaceNormals works on the positions it writes.
 */
#include "racing/zel/src/gfx/edgemodel/EdgeModel.h"

#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/core/StringUtil.h"
#include "racing/zel/src/dat/AssetManager.h"
#include "racing/zel/src/file/Stream.h"
#include "racing/zel/src/math/Matrix34.h"
#include "racing/zel/src/memory/New.h"
#include "racing/zel/src/parse/BinTokenizer.h"

#include <cmath>
#include <memory>
#include <vector>

namespace {

// With at most 0xFFFE triangles the highest index is 0xFFFD, so a real triangle can't be mistaken
// for the open-edge mark.
constexpr int kMaxCount = 0xFFFE;   // 0xFFFF stands for "no triangle"

// The indices of one packet while the edges are dealt out: global triangles and vertices in
// the order they joined, and the packet-local index of each global one (valid while its stamp
// is the packet's number).
struct Splitter {
    std::vector<int> triangles, vertices;
    std::vector<int> triangleLocal, triangleStamp, vertexLocal, vertexStamp;
    int              packet = 0;

    // Stamps start at -1 and the packet number at 0, so a new Splitter holds nothing.
    Splitter(int triangleCount, int vertexCount)
        : triangleLocal(static_cast<std::size_t>(triangleCount)), triangleStamp(static_cast<std::size_t>(triangleCount), -1),
          vertexLocal(static_cast<std::size_t>(vertexCount)), vertexStamp(static_cast<std::size_t>(vertexCount), -1)
    {
    }
    bool HasTriangle(int t) const { return triangleStamp[static_cast<std::size_t>(t)] == packet; }
    bool HasVertex(int v) const { return vertexStamp[static_cast<std::size_t>(v)] == packet; }
    void AddVertex(int v)
    {
        if (HasVertex(v))
            return;
        vertexStamp[static_cast<std::size_t>(v)] = packet;
        vertexLocal[static_cast<std::size_t>(v)] = static_cast<int>(vertices.size());
        vertices.push_back(v);
    }
    // Unlike AddVertex, this doesn't look for a duplicate; Join asks HasTriangle first.
    void AddTriangle(int t)
    {
        triangleStamp[static_cast<std::size_t>(t)] = packet;
        triangleLocal[static_cast<std::size_t>(t)] = static_cast<int>(triangles.size());
        triangles.push_back(t);
    }
    // Raising the packet number makes the earlier stamps stale at once, so the per-index arrays
    // need no clearing. Old local indices stay in place and mean nothing until their stamp matches
    // again.
    void Next()
    {
        ++packet;
        triangles.clear();
        vertices.clear();
    }
    // The edge joins the packet with its triangles and their vertices.
    void Join(const gfxEdge& e, const std::vector<gfxEdgeTriangle>& triangleList)
    {
        for (int k = 0; k < 2; ++k) {
            const int t = e.triangle[k];
            // The 0xFFFF test has to come first, since HasTriangle would index past the end of the
            // stamps with it.
            if (t == 0xFFFF || HasTriangle(t))
                continue;
            AddTriangle(t);
            for (std::uint16_t v : triangleList[static_cast<std::size_t>(t)].vertex)
                AddVertex(v);
        }
        // This changes nothing when the ends are corners of the triangles just added. Otherwise it
        // gives them the local indices that Load reads later.
        AddVertex(e.vertex[0]);
        AddVertex(e.vertex[1]);
    }
};

} // namespace

// Arrays that a failed Load never reached are still null, which delete[] accepts.
gfxEdgePacket::~gfxEdgePacket()
{
    delete[] vertices;
    delete[] triangles;
    delete[] edges;
}

gfxEdgeModel::~gfxEdgeModel()
{
    delete[] packets;
}

// Having no current asset manager gives the same null as a file that can't be opened. The stream
// is closed here whatever Create returns, because Create leaves it open.
gfxEdgeModel* gfxEdgeModel::CreateByName(const char* name)
{
    datAssetManager* assets = datAssetManager::GetCurrent();
    Stream* stream = assets ? assets->OpenFile(name, "em", false, true) : nullptr;
    if (!stream)
        return nullptr;
    gfxEdgeModel* model = Create(*stream, name);
    stream->Close();
    return model;
}

// The caller owns both the stream and the returned model. Until the final release the model sits
// in a unique_ptr, so a refused load also frees the packets built so far.
gfxEdgeModel* gfxEdgeModel::Create(Stream& stream, const char* name)
{
    std::uint8_t header[12] = {};
    const int read = stream.Read(header, sizeof header);
    // Byte 9 is the digit that ends "EDGEMODEL1" or "EDGEMODEL2". A stream with fewer than 12
    // bytes fails on the count.
    if (read != 12 || (header[9] != '1' && header[9] != '2')) {
        coreErrorf("gfxEdgeModel::Create - '%s' is not an em file", name);
        return nullptr;
    }
    std::unique_ptr<gfxEdgeModel> model(memNew gfxEdgeModel);
    if (!model)
        return nullptr;
    // Both forms are read through the datAsciiTokenizer interface, so Load needs only one reading
    // path. The tokenizer takes over the stream just past the 12 header bytes.
    std::unique_ptr<datAsciiTokenizer> tokenizer(header[9] == '1' ? memNew datAsciiTokenizer(name, &stream)
                                                                  : memNew datBinTokenizer(name, &stream));
    if (!tokenizer || !model->Load(*tokenizer, stream.Size() - stream.Tell()))
        return nullptr;
    coreStrCopy(model->name, name, sizeof model->name);
    return model.release();
}

// Expects a freshly constructed model, as it sets packets without freeing earlier ones. On false
// the model may be partly filled and is only fit to be deleted.
bool gfxEdgeModel::Load(datAsciiTokenizer& tokenizer, int streamBytes)
{
    // The fewest bytes a record takes, to hold the counts to what the file can contain.
    const bool binary = tokenizer.IsBinary();
    // A binary vertex is three floats and an int, 16 bytes; a triangle is three ints, 12; an edge
    // is four ints, 16.
    const long long vertexBytes = binary ? 16 : 8, triangleBytes = binary ? 12 : 7, edgeBytes = binary ? 16 : 9;
    tokenizer.MatchToken("verts:");
    int vertexTotal = tokenizer.GetInt();
    tokenizer.MatchToken("tris:");
    int triangleTotal = tokenizer.GetInt();
    tokenizer.MatchToken("edges:");
    int edgeTotal = tokenizer.GetInt();
    tokenizer.MatchToken("optimized:");
    optimized = tokenizer.GetInt() != 0 ? 1 : 0;
    vertexTotal = vertexTotal < 0 ? 0 : vertexTotal;
    triangleTotal = triangleTotal < 0 ? 0 : triangleTotal;
    edgeTotal = edgeTotal < 0 ? 0 : edgeTotal;
    // This must pass before the lists are sized, so that a false count can't ask for a huge
    // allocation. Fifty text vertices, for example, need at least 400 bytes. The sums run in long
    // long, and streamBytes still includes the counts themselves, which makes the bound slightly
    // generous.
    if (vertexTotal > kMaxCount || triangleTotal > kMaxCount || edgeTotal > 3 * kMaxCount ||
        vertexTotal * vertexBytes + triangleTotal * triangleBytes + edgeTotal * edgeBytes > streamBytes) {
        coreErrorf("gfxEdgeModel::Load - '%s': %d vertices, %d triangles and %d edges do not fit the file",
                   tokenizer.GetName(), vertexTotal, triangleTotal, edgeTotal);
        return false;
    }
    std::vector<gfxEdgeVertex>   vertexList(static_cast<std::size_t>(vertexTotal));
    std::vector<gfxEdgeTriangle> triangleList(static_cast<std::size_t>(triangleTotal));
    std::vector<gfxEdge>         edgeList(static_cast<std::size_t>(edgeTotal));
    const auto bad = [&](const char* what) {
        coreErrorf("gfxEdgeModel::Load - '%s': %s", tokenizer.GetName(), what);
        return false;
    };
    for (gfxEdgeVertex& v : vertexList) {
        tokenizer.MatchToken("v");
        v.x = tokenizer.GetFloat();
        v.y = tokenizer.GetFloat();
        v.z = tokenizer.GetFloat();
        v.matrix = tokenizer.GetInt();
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z))
            return bad("a vertex is not finite");
        if (v.matrix < 0 || v.matrix > 255)
            return bad("a vertex names a matrix outside 0..255");
    }
    for (gfxEdgeTriangle& t : triangleList) {
        tokenizer.MatchToken("tri");
        for (std::uint16_t& index : t.vertex) {
            const int value = tokenizer.GetInt();
            if (value < 0 || value >= vertexTotal)
                return bad("a triangle names a vertex it does not have");
            index = static_cast<std::uint16_t>(value);
        }
        // Every triangle starts out capped; the first packet that stores it takes the mark away
        // from this global copy.
        t.cap = 1;
    }
    for (gfxEdge& e : edgeList) {
        tokenizer.MatchToken("e");
        int values[4];
        for (int& value : values)
            value = tokenizer.GetInt();
        if (values[0] < 0 || values[0] >= vertexTotal || values[1] < 0 || values[1] >= vertexTotal)
            return bad("an edge names a vertex it does not have");
        // The first triangle must exist, which lets later code index with it unchecked. The second
        // may be -1, which the cast below turns into 0xFFFF.
        if (values[2] < 0 || values[2] >= triangleTotal || values[3] < -1 || values[3] >= triangleTotal)
            return bad("an edge names a triangle it does not have");
        for (int k = 0; k < 4; ++k)
            (k < 2 ? e.vertex[k] : e.triangle[k - 2]) = static_cast<std::uint16_t>(values[k]);
    }

    // Deal the edges out into packets, in file order: a packet closes before an edge whose new
    // triangles or vertices would take it past the limits.
    Splitter split(triangleTotal, vertexTotal);
    std::vector<int> firstEdge;   // the first edge of each packet
    // Counts the corners of a triangle that the current packet lacks, without adding them.
    const auto newVertices = [&](int t) {
        int n = 0;
        for (std::uint16_t v : triangleList[static_cast<std::size_t>(t)].vertex)
            n += split.HasVertex(v) ? 0 : 1;
        return n;
    };
    // Tells whether a vertex is a corner of the triangle; an open side has no corners.
    const auto ofTriangle = [&](std::uint16_t v, int t) {
        if (t == 0xFFFF)
            return false;
        const std::uint16_t* corners = triangleList[static_cast<std::size_t>(t)].vertex;
        return corners[0] == v || corners[1] == v || corners[2] == v;
    };
    int edgesInPacket = 0;
    for (int i = 0; i < edgeTotal; ++i) {
        const gfxEdge& e = edgeList[static_cast<std::size_t>(i)];
        const int t0 = e.triangle[0], t1 = e.triangle[1];
        const bool new0 = !split.HasTriangle(t0);
        // An edge that names the same triangle twice must count it once, as Join adds it once.
        const bool new1 = t1 != 0xFFFF && t1 != t0 && !split.HasTriangle(t1);
        // An edge's own vertices are normally corners of its triangles and counted with them; one
        // that is not (a damaged file) counts on its own, so that it cannot overfill a packet.
        int vertexGrowth = (new0 ? newVertices(t0) : 0) + (new1 ? newVertices(t1) : 0);
        // The sum is an upper bound, because a corner shared by two new triangles counts twice.
        // The first edge of a tetrahedron counts 3 + 3 = 6 although only 4 vertices join. A packet
        // may therefore close a little early but can't overflow.
        for (const std::uint16_t v : e.vertex)
            vertexGrowth += split.HasVertex(v) || ofTriangle(v, t0) || ofTriangle(v, t1) ? 0 : 1;
        const int triangleGrowth = (new0 ? 1 : 0) + (new1 ? 1 : 0);
        // The first edge opens packet 0 without calling Next. One edge brings at most 2 triangles
        // and 8 vertices, so a packet just opened has room for it.
        if (firstEdge.empty() || edgesInPacket == gfxEdgePacket::kMaxItems ||
            static_cast<int>(split.triangles.size()) + triangleGrowth > gfxEdgePacket::kMaxItems ||
            static_cast<int>(split.vertices.size()) + vertexGrowth > gfxEdgePacket::kMaxItems) {
            if (static_cast<int>(firstEdge.size()) == kMaxPackets)
                return bad("more than 256 packets");
            if (!firstEdge.empty())
                split.Next();
            firstEdge.push_back(i);
            edgesInPacket = 0;
        }
        split.Join(e, triangleList);
        ++edgesInPacket;
    }

    // Build the packets again from their edge ranges, now with their own arrays.
    packetCount = static_cast<int>(firstEdge.size());
    // A model without edges loads successfully with no packets, even if it has vertices and
    // triangles.
    if (packetCount == 0)
        return true;
    // The packets belong to the model from here on, so its destructor cleans up if a later
    // allocation fails.
    packets = memNew gfxEdgePacket[static_cast<std::size_t>(packetCount)];
    if (!packets)
        return false;
    // Replaying the same edge ranges gives the same members in the same order, now with final
    // counts that let each array be allocated at its exact size.
    Splitter build(triangleTotal, vertexTotal);
    for (int p = 0; p < packetCount; ++p) {
        if (p > 0)
            build.Next();
        const int begin = firstEdge[static_cast<std::size_t>(p)];
        const int end = p + 1 < packetCount ? firstEdge[static_cast<std::size_t>(p + 1)] : edgeTotal;
        for (int i = begin; i < end; ++i)
            build.Join(edgeList[static_cast<std::size_t>(i)], triangleList);
        gfxEdgePacket& packet = packets[p];
        packet.vertexCount = static_cast<int>(build.vertices.size());
        packet.triangleCount = static_cast<int>(build.triangles.size());
        packet.edgeCount = end - begin;
        packet.vertices = memNew gfxEdgeVertex[static_cast<std::size_t>(packet.vertexCount)];
        packet.triangles = memNew gfxEdgeTriangle[static_cast<std::size_t>(packet.triangleCount)];
        packet.edges = memNew gfxEdge[static_cast<std::size_t>(packet.edgeCount)];
        if (!packet.vertices || !packet.triangles || !packet.edges)
            return false;
        for (int v = 0; v < packet.vertexCount; ++v)
            packet.vertices[v] = vertexList[static_cast<std::size_t>(build.vertices[static_cast<std::size_t>(v)])];
        for (int t = 0; t < packet.triangleCount; ++t) {
            // Taken by reference because the cap mark is cleared in the global list. Triangles
            // that no edge names never reach a packet.
            gfxEdgeTriangle& global = triangleList[static_cast<std::size_t>(build.triangles[static_cast<std::size_t>(t)])];
            gfxEdgeTriangle& local = packet.triangles[t];
            // Join added every corner of this triangle to the current packet, so its local index
            // is current.
            for (int k = 0; k < 3; ++k)
                local.vertex[k] = static_cast<std::uint16_t>(build.vertexLocal[global.vertex[k]]);
            // A triangle in several packets is capped by the first only.
            local.cap = global.cap;
            global.cap = 0;
        }
        for (int i = begin; i < end; ++i) {
            const gfxEdge& global = edgeList[static_cast<std::size_t>(i)];
            gfxEdge& local = packet.edges[i - begin];
            for (int k = 0; k < 2; ++k) {
                local.vertex[k] = static_cast<std::uint16_t>(build.vertexLocal[global.vertex[k]]);
                local.triangle[k] = global.triangle[k] == 0xFFFF
                                        ? 0xFFFF
                                        : static_cast<std::uint16_t>(build.triangleLocal[global.triangle[k]]);
            }
        }
    }
    if (packetCount > 1)
        coreWarningf("Edgemodel packet count > 1, can cause shadow volume artifacts!  May need to increase packet size");
    return true;
}

// Needs room for vertexCount positions. On false, the positions before the offending vertex have
// already been written. Only the upper bound is tested, since Load refuses negative matrix
// indices.
bool gfxEdgePacket::TransformVertices(Vector3* out, const Matrix34* matrices, int matrixCount) const
{
    for (int i = 0; i < vertexCount; ++i) {
        const gfxEdgeVertex& v = vertices[i];
        if (v.matrix >= matrixCount)
            return false;
        matrices[v.matrix].Transform(Vector3{v.x, v.y, v.z}, out[i]);
    }
    return true;
}

// The positions must be those of this same packet, because the corners are packet-local indices.
// The result is indexed by triangle, and a triangle without area gives a zero vector. For corners
// (0,0,0), (0,1,0), (1,0,0) it is (0,0,-1).
void gfxEdgePacket::FaceNormals(const Vector3* positions, Vector3* out) const
{
    for (int i = 0; i < triangleCount; ++i) {
        const gfxEdgeTriangle& t = triangles[i];
        const Vector3& a = positions[t.vertex[0]];
        out[i] = Cross(positions[t.vertex[1]] - a, positions[t.vertex[2]] - a);
    }
}
