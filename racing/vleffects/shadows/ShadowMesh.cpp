/*
 * Turns a text model into faces and shared edges, then picks out the edges between a face turned
 * towards a point and one turned away. Load runs Read for the tables, computes the face normals
 * and calls PairEdges, which needs the faces complete. FindSilhouette uses the normals and `world`
 * to set a flag on each edge, and DrawSilhouette only reads those flags. After moving the mesh or
 * the eye, FindSilhouette therefore has to run again before drawing.
 */
#include "racing/vleffects/shadows/ShadowMesh.h"

#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/dat/AssetManager.h"
#include "racing/zel/src/file/Stream.h"
#include "racing/zel/src/gfx/Vgl.h"
#include "racing/zel/src/gfx/model/Model.h"
#include "racing/zel/src/memory/New.h"
#include "racing/zel/src/parse/AsciiTokenizer.h"

#include <algorithm>
#include <cstring>
#include <vector>

// Leaves null pointers and zero counts, so it may run repeatedly: Load calls it first and after a
// failed read, and the destructor calls it again. `world` is kept.
void vlShadowMesh::Free()
{
    delete[] faces;
    delete[] vertices;
    delete[] adjacency;
    delete[] edges;
    faces = nullptr;
    vertices = nullptr;
    adjacency = nullptr;
    edges = nullptr;
    vertexCount = faceCount = edgeCount = silhouetteCount = facingCount = 0;
}

bool vlShadowMesh::Load(const char* name, bool withAdjacency)
{
    Free();
    datAssetManager* assets = datAssetManager::GetCurrent();
    Stream* stream = assets ? assets->Open("model", name, gfxModelExtension) : nullptr;
    if (!stream)
        return false;
    datAsciiTokenizer tokenizer(name, stream);
    const bool read = Read(tokenizer, stream->Size(), withAdjacency);
    // Closed before the result is looked at, so a refused file does not leave its stream open.
    stream->Close();
    if (!read) {
        Free();
        return false;
    }
    for (int i = 0; i < faceCount; ++i) {
        Face& face = faces[i];
        Vector4 plane;
        plane.PlaneFromPoints(vertices[face.vertex[0]], vertices[face.vertex[1]], vertices[face.vertex[2]]);
        // Negated to point inwards, which FindSilhouette's signs rely on. For a cube's face at x =
        // 1 the normal is (-1, 0, 0), and an eye at x = 5 gives (1 - 5) x -1 = 4, positive for a
        // visible face.
        face.normal = -plane.XYZ();
    }
    PairEdges();
    return true;
}

// Reads the sections strictly in file order. A false return may leave arrays partly filled, and
// Load frees them.
bool vlShadowMesh::Read(datAsciiTokenizer& tokenizer, int streamBytes, bool withAdjacency)
{
    const auto refuse = [&](const char* what) {
        coreErrorf("vlShadowMesh::Load(%s) - %s", tokenizer.GetName(), what);
        return false;
    };
    tokenizer.MatchToken("version:");
    tokenizer.SkipLine();
    tokenizer.MatchToken("verts:");
    const int v = tokenizer.GetInt();
    for (const char* tag : {"normals:", "colors:", "tex1s:", "tex2s:", "tangents:", "materials:"}) {
        tokenizer.MatchToken(tag);
        tokenizer.SkipLine();
    }
    tokenizer.MatchToken("adjuncts:");
    const int a = tokenizer.GetInt();
    tokenizer.MatchToken("primitives:");
    const int p = tokenizer.GetInt();
    // Every record takes more than a byte of text: counts past the file's size are damage.
    if (v < 0 || a < 0 || p < 0 || v > streamBytes || a > streamBytes || p > streamBytes)
        return refuse("counts do not fit the file");
    // The counts are stored only after the check above, which also bounds the allocations by the
    // file's size.
    vertexCount = v;
    vertices = memNew Vector3[static_cast<std::size_t>(v)];
    if (withAdjacency)
        adjacency = memNew Adjacency[static_cast<std::size_t>(v)];
    faceCount = p;
    faces = memNew Face[static_cast<std::size_t>(p)];
    if (!vertices || !faces || (withAdjacency && !adjacency))
        return false;
    for (const char* tag : {"matrices:", "reskins:"}) {
        tokenizer.MatchToken(tag);
        tokenizer.SkipLine();
    }
    for (int i = 0; i < v; ++i) {
        tokenizer.MatchToken("v");
        tokenizer.GetVector3(vertices[i]);
        if (adjacency)
            adjacency[i].count = 0;
    }
    char token[64];
    // Skips whatever lies between the vertices and the first packet; running out of tokens is a
    // refusal. The faces all come from this one packet.
    do {
        if (tokenizer.GetToken(token, sizeof token) <= 0)
            return refuse("no packet");
    } while (std::strcmp(token, "packet") != 0);
    const int n = tokenizer.GetInt();
    tokenizer.GetInt();
    tokenizer.GetInt();
    tokenizer.MatchToken("{");
    if (n < 0 || n > a)
        return refuse("the packet has more adjuncts than the file declares");
    // Maps an adjunct's number to its vertex. The size is bounded, since n <= a and a was checked
    // against the file.
    std::vector<int> adjuncts(static_cast<std::size_t>(n));
    for (int& vertex : adjuncts) {
        tokenizer.MatchToken("adj");
        vertex = tokenizer.GetInt();
        tokenizer.SkipLine();
        if (vertex < 0 || vertex >= v)
            return refuse("an adjunct names a vertex the file does not have");
    }
    for (int i = 0; i < p; ++i) {
        tokenizer.MatchToken("tri");
        Face& face = faces[i];
        for (std::int32_t& vertex : face.vertex) {
            const int adjunct = tokenizer.GetInt();
            if (adjunct < 0 || adjunct >= n)
                return refuse("a triangle names an adjunct the packet does not have");
            // Faces store vertices, not adjuncts, because PairEdges matches sides by vertex
            // number. If adjuncts 4 and 9 both name vertex 2, triangles using either one still
            // meet there.
            vertex = adjuncts[static_cast<std::size_t>(adjunct)];
        }
        face.facing = 0;
    }
    return true;
}

// Records one direction only, so PairEdges calls it twice per edge. It needs `adjacency` to exist,
// and it does not look for duplicates.
void vlShadowMesh::AddNeighbour(int vertex, int neighbour)
{
    Adjacency& record = adjacency[vertex];
    if (record.count < kMaxNeighbours)
        record.neighbours[record.count++] = neighbour;
}

void vlShadowMesh::PairEdges()
{
    // Sides sorted by their two vertices (either order), then by their place in face order:
    // within one pair of vertices, consecutive free sides pair up, which is what taking each
    // free side's first later free partner gives, without comparing every side with every other.
    struct Side {
        std::int64_t key;
        int          index;   // 3 x face + side
    };
    delete[] edges;
    edges = nullptr;
    if (adjacency)
        for (int v = 0; v < vertexCount; ++v)
            adjacency[v].count = 0;
    std::vector<Side> sides(static_cast<std::size_t>(faceCount) * 3);
    for (int f = 0; f < faceCount; ++f)
        for (int s = 0; s < 3; ++s) {
            const std::int64_t v0 = faces[f].vertex[s], v1 = faces[f].vertex[(s + 1) % 3];
            // The smaller vertex goes in the high half, so sides 2 to 5 and 5 to 2 share the key 2
            // << 32 | 5. This needs vertex numbers that are not negative, which Read has checked.
            sides[static_cast<std::size_t>(3 * f + s)] = {std::min(v0, v1) << 32 | std::max(v0, v1), 3 * f + s};
        }
    std::sort(sides.begin(), sides.end(),
              [](const Side& x, const Side& y) { return x.key != y.key ? x.key < y.key : x.index < y.index; });
    std::vector<std::pair<int, int>> pairs;
    // Written as i + 1 < size because size - 1 would wrap round for a mesh without faces.
    for (std::size_t i = 0; i + 1 < sides.size(); ++i)
        if (sides[i].key == sides[i + 1].key) {
            pairs.emplace_back(sides[i].index, sides[i + 1].index);
            // Steps over the partner so that no side is used twice: three sides on the same two
            // vertices give one edge and leave the last side free, four give two edges.
            ++i;
        }
    // Edges in the order of their first sides.
    std::sort(pairs.begin(), pairs.end());
    edgeCount = static_cast<int>(pairs.size());
    // The extra element keeps the array from having zero length when nothing pairs.
    edges = memNew Edge[static_cast<std::size_t>(edgeCount) + 1];
    if (!edges) {
        edgeCount = 0;
        return;
    }
    for (int i = 0; i < edgeCount; ++i) {
        const auto [first, second] = pairs[static_cast<std::size_t>(i)];
        Edge& edge = edges[i];
        // Undoes 3 x face + side: index 7 is side 1 of face 2, running from its vertex 1 to its
        // vertex 2.
        edge.face[0] = first / 3;
        edge.face[1] = second / 3;
        edge.side[0] = first % 3;
        edge.side[1] = second % 3;
        edge.vertex[0] = faces[edge.face[0]].vertex[edge.side[0]];
        edge.vertex[1] = faces[edge.face[0]].vertex[(edge.side[0] + 1) % 3];
        edge.silhouette = 0;
        if (adjacency) {
            AddNeighbour(edge.vertex[0], edge.vertex[1]);
            AddNeighbour(edge.vertex[1], edge.vertex[0]);
        }
    }
}

void vlShadowMesh::FindSilhouette(const Vector3& point)
{
    silhouetteCount = facingCount = 0;
    // The world matrix may scale the mesh, so the point is taken back through the general
    // inverse. A flattened mesh (singular matrix) shows no outline.
    Matrix34 inverse;
    if (!inverse.Inverse(world)) {
        for (int i = 0; i < edgeCount; ++i)
            edges[i].silhouette = 0;
        for (int i = 0; i < faceCount; ++i)
            faces[i].facing = 0;
        return;
    }
    Vector3 q;
    // Moving the one point into mesh space lets the stored vertices and normals be used as they
    // are.
    inverse.Transform(point, q);
    for (int i = 0; i < edgeCount; ++i) {
        Edge& edge = edges[i];
        Face& first = faces[edge.face[0]];
        Face& second = faces[edge.face[1]];
        // Any corner of the face would do, as all three give the same distance along the normal.
        const float a = (vertices[first.vertex[0]] - q).Dot(first.normal);
        const float b = (vertices[second.vertex[0]] - q).Dot(second.normal);
        first.facing = a >= 0.0f;
        second.facing = b >= 0.0f;
        // Counts per edge, not per face: a triangle with three paired sides adds 3. A cube seen
        // straight onto one side has two facing triangles and a count of 6.
        facingCount += first.facing + second.facing;
        // Both comparisons are strict, so a face seen exactly edge-on (0) makes no outline,
        // although it counts as facing above.
        edge.silhouette = (a < 0.0f && b > 0.0f) || (a > 0.0f && b < 0.0f);
        silhouetteCount += edge.silhouette;
    }
}

// Sends the vertices in mesh coordinates without applying `world`, so the caller's drawing matrix
// has to place them. Fresh edges have their flags at 0, so nothing is drawn before FindSilhouette.
void vlShadowMesh::DrawSilhouette() const
{
    for (int i = 0; i < edgeCount; ++i) {
        const Edge& edge = edges[i];
        if (!edge.silhouette)
            continue;
        const Vector3& a = vertices[edge.vertex[0]];
        const Vector3& b = vertices[edge.vertex[1]];
        vglBegin(D3DPT_LINELIST, 2);
        vglVertex(a.x, a.y, a.z);
        vglVertex(b.x, b.y, b.z);
        vglEnd();
    }
}
