/*
 * Builds a vehicle's collision mesh from a resource image, a file or two box corners. Load tries
 * the resource index first, then the binary file, then the text file; the binary sources share
 * ReadBinary, while MakeBox writes a mesh as text and feeds it to the text reader. Each successful
 * path ends in UseOwnSurface, which points the mesh at the surface this object owns.
 */
#include "racing/zel/src/vehicle/sim/Bound.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <utility>

#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/dat/AssetManager.h"
#include "racing/zel/src/dat/Resource.h"
#include "racing/zel/src/file/Stream.h"
#include "racing/zel/src/memory/New.h"
#include "racing/zel/src/parse/AsciiTokenizer.h"
#include "racing/zel/src/parse/BinTokenizer.h"

namespace {

constexpr std::uint32_t kBoundType = datFourCC('V', 'B', 'N', '0');
constexpr int           kWordSize = 31;

// The top byte is widened to unsigned first, since a value of 0x80 or more shifted by 24 would not
// fit a signed int.
std::uint32_t Le32(const std::uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | std::uint32_t(p[3]) << 24; }

} // namespace

vehBound::vehBound() : m_surface(memNew phSurface) {}

// The surface goes first, then the mesh's arrays.
vehBound::~vehBound() { m_surface.reset(); }

void vehBound::UseOwnSurface() { phBoundGeometry::SetMaterial(m_surface.get()); }

// Copies into the bound's own surface instead of pointing the mesh at the caller's object.
void vehBound::SetSurface(const phSurface& surface)
{
    m_surface->CopyFrom(surface);
    UseOwnSurface();
}

// Only checks and reports: the bytes stay as they are and the caller gets no result. The size test
// comes first so that the version read stays inside the resource.
void vehBound::FixUp(const datResourceInfo& resource)
{
    const auto* bytes = static_cast<const std::uint8_t*>(resource.address);
    if (resource.size < 4 || Le32(bytes) != static_cast<std::uint32_t>(kVersion))
        coreErrorf("vehBound::FixUp - VBN0 resource of %u bytes is not a vehicle bound", resource.size);
}

std::unique_ptr<vehBound> vehBound::Load(const char* name)
{
    std::unique_ptr<vehBound> bound(memNew vehBound);
    std::uint32_t size = 0;
    if (const void* image = datResourceIndex::Find(name, kBoundType, &size)) {
        if (bound->LoadImage(static_cast<const std::uint8_t*>(image), size))
            return bound;
        // A failed read may have filled part of the mesh, so the file attempt starts from a new
        // object.
        bound.reset(memNew vehBound);
    }
    if (bound->LoadFromFile(name))
        return bound;
    coreErrorf("static vehBound::Load(): File %s not found", name);
    return nullptr;
}

bool vehBound::ReadBinary(datAsciiTokenizer& tokenizer, const char* name)
{
    if (tokenizer.GetInt() != kVersion) {
        coreWarningf("phBound:Load - invalid boundgeometry '%s'", name);
        return false;
    }
    if (!LoadBinary(tokenizer))
        return false;
    UseOwnSurface();
    return true;
}

bool vehBound::LoadImage(const std::uint8_t* bytes, std::uint32_t size)
{
    // The stream takes its size as an int, which a larger value would turn negative.
    if (size > 0x7FFFFFFFu)
        return false;
    const StreamHolder stream(Stream::OpenMemory(const_cast<std::uint8_t*>(bytes), static_cast<int>(size), false));
    datBinTokenizer tokenizer("VBN0", stream.get());
    return ReadBinary(tokenizer, "VBN0");
}

// Looks for the same two extensions as LoadFromFile. It tells only that a file exists, not that it
// will load, and does not consult the resource index.
bool vehBound::InFiles(const char* name)
{
    datAssetManager* assets = datAssetManager::GetCurrent();
    return assets && (assets->Exists("bound", name, "bbnd") || assets->Exists("bound", name, "bnd"));
}

bool vehBound::LoadFromFile(const char* name)
{
    datAssetManager* assets = datAssetManager::GetCurrent();
    if (!assets)
        return false;
    // A binary file that opens settles the result: if its content is refused, the text file is not
    // tried.
    if (const StreamHolder binary{assets->Open("bound", name, "bbnd")}) {
        datBinTokenizer tokenizer(name, binary.get());
        return ReadBinary(tokenizer, name);
    }
    StreamHolder stream(assets->Open("bound", name, "bnd"));
    if (!stream) {
        coreWarningf("phBound:Load - couldn't open filename '%s'", name);
        return false;
    }
    datAsciiTokenizer tokenizer(name, stream.get());
    tokenizer.MatchToken("version:");
    char version[kWordSize];
    tokenizer.GetToken(version, sizeof version);
    bool read = false;
    if (std::strcmp(version, "1.01") == 0) {
        // The mesh's own reader takes the whole 1.01 file again.
        stream.reset();
        read = phBoundGeometry::Load(name, nullptr);
    } else if (std::strcmp(version, "1.1") == 0 || std::strcmp(version, "1.10") == 0) {
        // The type word is read only to move past it; its value does not affect the load.
        tokenizer.MatchToken("type:");
        char type[kWordSize];
        tokenizer.GetToken(type, sizeof type);
        read = LoadText(tokenizer);
    } else {
        coreWarningf("phBound:Load - unknown version");
    }
    if (read)
        UseOwnSurface();
    return read;
}

// Needs boxMin at or below boxMax on each axis: swapping them on one axis mirrors the box and
// turns its faces inward. Returns null if the text reader rejects the mesh.
std::unique_ptr<vehBound> vehBound::MakeBox(const Vector3& boxMin, const Vector3& boxMax)
{
    // Corners numbered x fastest, then y, then z; faces wound counter-clockwise seen from
    // outside, the mesh's convention for outward normals.
    static const int kFaces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    std::string text = "verts: 8\nmaterials: 0\nedges: 12\npolys: 6\n";
    char line[128];
    // The corner's bits choose the side: corner 5 is binary 101, so max x, min y, max z. Nine
    // significant digits bring each float back exactly.
    for (int i = 0; i < 8; ++i) {
        std::snprintf(line, sizeof line, "v %.9g %.9g %.9g\n", double(i & 1 ? boxMax.x : boxMin.x),
                      double(i & 2 ? boxMax.y : boxMin.y), double(i & 4 ? boxMax.z : boxMin.z));
        text += line;
    }
    // Two faces share each edge, so the 24 face sides reduce to the 12 edges announced in the
    // header. The key holds the lower corner first, because neighbouring faces run along their
    // edge in opposite directions.
    std::map<std::pair<int, int>, int> edges;
    std::string edgeLines, faceLines;
    for (const auto& face : kFaces) {
        int sides[4];
        for (int k = 0; k < 4; ++k) {
            const int a = face[k], b = face[(k + 1) % 4];
            const auto key = std::make_pair(a < b ? a : b, a < b ? b : a);
            // The map's size before the insertion is the next free edge number; a known edge keeps
            // its old one. Face 0, 2, 3, 1 creates edges 0 to 3, the last between corners 0 and 1,
            // and face 0, 1, 5, 4 then finds that edge as number 3. Edge lines are written in the
            // same order, so the numbers match their positions.
            const auto [it, added] = edges.emplace(key, static_cast<int>(edges.size()));
            if (added) {
                std::snprintf(line, sizeof line, "edge %d %d\n", key.first, key.second);
                edgeLines += line;
            }
            sides[k] = it->second;
        }
        std::snprintf(line, sizeof line, "quad %d %d %d %d 0 %d %d %d %d\n", face[0], face[1], face[2], face[3],
                      sides[0], sides[1], sides[2], sides[3]);
        faceLines += line;
    }
    // Edges go before faces, in the order of the counts in the header, although both were
    // collected in one pass.
    text += edgeLines + faceLines;
    std::unique_ptr<vehBound> bound(memNew vehBound);
    Stream* stream = Stream::OpenMemory(text.data(), static_cast<int>(text.size()), false);
    datAsciiTokenizer tokenizer("box", stream);
    const bool read = bound->LoadText(tokenizer);
    stream->Close();
    if (!read)
        return nullptr;
    bound->UseOwnSurface();
    return bound;
}
