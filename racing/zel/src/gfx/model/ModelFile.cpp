/*
 * Turns a model file, text or binary, into a filled gfxModel. Load opens the file, picks the
 * tokenizer from its first 14 bytes and hands over to Read, which takes counts, vertex arrays,
 * material blocks and packets strictly in file order, since the tokens can only be read forward.
 * Read then resolves the shader records, sorts the materials by draw order and builds the two
 * buffers from the packets queued while reading. A failure returns false and leaves the partly
 * filled model to its owner, whose Destroy frees it.
 */
#include "racing/zel/src/gfx/model/ModelFile.h"

#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/dat/AssetManager.h"
#include "racing/zel/src/file/Stream.h"
#include "racing/zel/src/gfx/material/MaterialLibrary.h"
#include "racing/zel/src/gfx/model/Geometry.h"
#include "racing/zel/src/gfx/model/Model.h"
#include "racing/zel/src/gfx/model/ShaderRecord.h"
#include "racing/zel/src/gfx/pipeline/Pipeline.h"
#include "racing/zel/src/gfx/pipeline/Shaders.h"
#include "racing/zel/src/memory/MemoryAllocator.h"
#include "racing/zel/src/parse/BinTokenizer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <numeric>
#include <strings.h>
#include <vector>

namespace {

constexpr std::uint16_t kModelBucket = 2;
constexpr int           kMaxArray = 65535;
// The most that the 8-bit packetListCount can hold.
constexpr int           kMaxMaterials = 255;
// Lower orders draw first, so a material at 65535 follows those left at the default 64.
constexpr int           kDefaultDrawOrder = 64, kDrawLast = 65535;

// Toward zero; 0 for what no integer holds (a file's NaN or huge value).
std::int32_t Truncate(float v) { return std::fabs(v) < 2147483648.0f ? std::int32_t(v) : 0; }

// A colour of four 0 to 1 components as A8R8G8B8, each truncated.
std::uint32_t PackColour(const float (&c)[4])
{
    // Values are masked to eight bits, not clamped, so components are expected within 0 to 1. Red
    // 1, green 0.5, blue 0 and alpha 1 give 255, 127, 0 and 255, packed as 0xFFFF7F00.
    const auto byte = [](float v) { return std::uint32_t(Truncate(v * 255.0f)) & 255u; };
    return byte(c[3]) << 24 | byte(c[0]) << 16 | byte(c[1]) << 8 | byte(c[2]);
}

void ReadColour(datAsciiTokenizer& tokens, const char* tag, bool binary, D3DCOLORVALUE& out)
{
    tokens.MatchToken(tag);
    out.r = tokens.GetFloat();
    out.g = tokens.GetFloat();
    out.b = tokens.GetFloat();
    // Only binary files carry a fourth component; for text, out keeps the alpha it came with.
    if (binary)
        out.a = tokens.GetFloat();
}

bool EndsWith(const char* text, const char* suffix)
{
    const std::size_t n = std::strlen(text), m = std::strlen(suffix);
    // Case matters, and an empty suffix matches every text.
    return n >= m && std::strcmp(text + n - m, suffix) == 0;
}

// One material block: the record, the shared material and the draw order; -1 when the file
// ends inside its lists.
int ReadMaterial(datAsciiTokenizer& tokens, bool binary, int version, bool withRecords, gfxShaderFactory& factory,
                 gfxShader*& record, int& packets)
{
    tokens.MatchToken("mtl");
    char name[128];
    tokens.GetToken(name, sizeof name);
    tokens.MatchToken("{");
    packets = tokens.MatchInt("packets:");
    tokens.MatchInt("primitives:");
    const int textures = tokens.MatchInt("textures:");
    if (withRecords) {
        // The record is written straight into the caller's slot, so a model refused later still
        // owns it and releases it in Destroy.
        record = factory.Create(name);
        factory.SetParam(record, "$name", name);
    }
    tokens.MatchToken("illum:");
    bool diffuseLit;
    if (binary) {
        diffuseLit = tokens.GetInt() != 0;
    } else {
        char mode[32];
        tokens.GetToken(mode, sizeof mode);
        // Any word other than "diffuse" makes the material unlit; binary files say the same with
        // zero.
        diffuseLit = std::strcmp(mode, "diffuse") == 0;
    }
    gfxMaterial material;
    // Ambient is read only to move past it; the material's own is set to zero below.
    D3DCOLORVALUE ignoredAmbient = material.Ambient;
    ReadColour(tokens, "ambient:", binary, ignoredAmbient);
    ReadColour(tokens, "diffuse:", binary, material.Diffuse);
    ReadColour(tokens, "specular:", binary, material.Specular);
    if (withRecords) {
        // Defaults for materials with fewer than two textures; the loop overwrites those the file
        // names.
        factory.SetParam(record, "$tex0", "none");
        factory.SetParam(record, "$tex1", "none");
    }
    for (int t = 0; t < textures; ++t) {
        // The count comes from the file, so a file cut short has to end the loop here.
        if (tokens.AtEnd())
            return -1;
        tokens.MatchToken("texture:");
        // Text files have a number before the texture name; it is read and dropped.
        if (!binary)
            tokens.GetInt();
        char texture[64];
        tokens.GetToken(texture, sizeof texture);
        // The first texture fills $tex0 and each later one $tex1, so of three textures the last
        // one stays in $tex1.
        if (withRecords)
            factory.SetParam(record, t == 0 ? "$tex0" : "$tex1", texture);
    }
    int order = gfxModelDrawLastSuffix && EndsWith(name, gfxModelDrawLastSuffix) ? kDrawLast : kDefaultDrawOrder;
    if (version >= 10) {
        const int attributes = tokens.MatchInt("attributes:");
        for (int a = 0; a < attributes; ++a) {
            if (tokens.AtEnd())
                return -1;
            // Types 0 to 3 are bool, int, float and vector, which binary files give as numbers and
            // text files as words. An unknown word leaves 4, whose value is read as one text
            // token.
            int type = 4;
            if (binary) {
                type = tokens.GetInt();
            } else {
                char word[16];
                tokens.GetToken(word, sizeof word);
                const char* const kinds[] = {"bool", "int", "float", "vector"};
                for (int k = 0; k < 4; ++k)
                    if (std::strcmp(word, kinds[k]) == 0)
                        type = k;
            }
            char attribute[32];
            tokens.GetToken(attribute, sizeof attribute);
            // Drops a trailing colon, so that "draworder:" compares equal to "draworder".
            if (const std::size_t n = std::strlen(attribute); n && attribute[n - 1] == ':')
                attribute[n - 1] = '\0';
            // Every branch reads its value even when nothing uses it; otherwise the next attribute
            // would start at the wrong token. The draw order is taken only from an int, the
            // shininess only from a float.
            if (type <= 1) {
                const int value = tokens.GetInt();
                if (type == 1 && strcasecmp(attribute, "draworder") == 0)
                    order = value;
            } else if (type == 2) {
                const float value = tokens.GetFloat();
                if (strcasecmp(attribute, "shininess") == 0)
                    material.Power = value;
            } else if (type == 3) {
                float vector[4];
                tokens.GetVec(vector);
            } else {
                char text[128];
                tokens.GetToken(text, sizeof text);
            }
        }
    }
    tokens.MatchToken("}");
    material.Diffuse.a = 1.0f;
    // An unlit material shows its diffuse colour as emission and has a black diffuse, so lights
    // add nothing through it. The alpha is set to 1 before the copy so that the emissive colour
    // gets it too.
    if (!diffuseLit) {
        material.Emissive = material.Diffuse;
        material.Diffuse = {0, 0, 0, 0};
    }
    material.Ambient = {0, 0, 0, 0};
    // Looked up last, because the library is asked with the finished values.
    if (withRecords)
        factory.SetMaterial(record, gfxMaterialLibrary::Get(material));
    return order;
}

// The model name: the name asked for without anything from the first "." of its last element.
std::string ModelName(const char* asked)
{
    std::string name = asked;
    const std::size_t slash = name.find_last_of("/\\");
    // The search starts after the last slash, so dots in folder names survive:
    // "cars/v1.2/body.mod" gives "cars/v1.2/body".
    const std::size_t dot = name.find('.', slash == std::string::npos ? 0 : slash + 1);
    return dot == std::string::npos ? name : name.substr(0, dot);
}

// Returns false so that callers can report and leave in one statement.
bool Refused(datAsciiTokenizer& tokens, const char* what)
{
    coreErrorf("%s: model refused: %s", tokens.GetName(), what);
    return false;
}

} // namespace

gfxModelHeader gfxReadModelHeader(const char (&bytes)[14])
{
    // The byte after "2.1" is a digit character, and '0' is 48, so "2.10" gives version 10 and
    // "2.12" gives 12.
    if (std::memcmp(bytes, "version: 2.1", 12) == 0)
        return {true, static_cast<unsigned char>(bytes[12]) - 38};
    if (std::memcmp(bytes, "version: 2.00", 13) == 0)
        return {true, 1};
    if (std::memcmp(bytes, "version: 1.10", 13) == 0)
        return {false, 10};
    // Anything else is taken as a text file of version 0; the header itself never refuses a file.
    return {false, 0};
}

// The centre is the mean of the positions, not the middle of their extent. The fourth value is the
// greatest difference, over the three axes, between the largest absolute coordinate and the
// centre. The count must be above 0, as the mean divides by it.
void gfxComputeBoundingSphere(const float* positions, int count, float out[4])
{
    float sum[3] = {0, 0, 0};
    float largest[3] = {-3.4028235e38f, -3.4028235e38f, -3.4028235e38f};
    for (int i = 0; i < count; ++i)
        for (int d = 0; d < 3; ++d) {
            sum[d] += positions[3 * i + d];
            largest[d] = std::max(largest[d], std::fabs(positions[3 * i + d]));
        }
    const float inverse = 1.0f / float(count);
    out[3] = -3.4028235e38f;
    for (int d = 0; d < 3; ++d) {
        // Rounds the centre toward zero to a sixteenth: a mean of 1.3 becomes 20.8, then 20, then
        // 1.25.
        out[d] = std::trunc(sum[d] * inverse * 16.0f) * 0.0625f;
        out[3] = std::max(out[3], largest[d] - out[d]);
    }
}

bool gfxModel::Load(const char* folder, const char* name, unsigned flags, DWORD format, gfxShaderFactory& factory)
{
    datAssetManager* assets = datAssetManager::GetCurrent();
    // Without an asset manager the stream is null, and the load fails as it does for a file that
    // cannot be opened.
    StreamHolder stream(assets ? assets->Open(folder, name, gfxModelExtension) : nullptr);
    if (!stream)
        return false;
    char bytes[14];
    if (stream->Read(bytes, 14) != 14) {
        coreErrorf("%s: model file cut short", name);
        return false;
    }
    const gfxModelHeader header = gfxReadModelHeader(bytes);
    // Both tokenizers start right after the 14 header bytes. The stream is declared first and
    // therefore outlives the tokenizer that reads from it.
    std::unique_ptr<datAsciiTokenizer> tokens(header.binary ? new datBinTokenizer(name, stream.get())
                                                            : new datAsciiTokenizer(name, stream.get()));
    return Read(*tokens, flags, format, header.binary, header.version, factory);
}

bool gfxModel::Read(datAsciiTokenizer& tokens, unsigned flags, DWORD format, bool binary, int version,
                    gfxShaderFactory& factory)
{
    memBucketScope bucket(kModelBucket);
    gfxDiscardPendingPackets();   // what a model whose reading was cut off left
    const bool withRecords = !(flags & gfxModelNoShaders);
    // The counts stand in this fixed order. Those for tangents, adjuncts and primitives are read
    // only to reach the next one.
    const int nv = tokens.MatchInt("verts:"), nn = tokens.MatchInt("normals:"), nc = tokens.MatchInt("colors:");
    const int nt1 = tokens.MatchInt("tex1s:"), nt2 = tokens.MatchInt("tex2s:");
    tokens.MatchInt("tangents:");
    const int materials = tokens.MatchInt("materials:");
    tokens.MatchInt("adjuncts:");
    tokens.MatchInt("primitives:");
    const int matrices = tokens.MatchInt("matrices:");
    // Only files from version 10 on have this count, so the version must be tested before the
    // token is read. A count of 0 or 1 selects one bone a vertex even when the caller did not ask
    // for it.
    if (version >= 10 && tokens.MatchInt("reskins:") <= 1)
        flags |= gfxModelSingleWeight;
    // Checked before the arrays are sized, since a negative count converted to size_t would ask
    // for an enormous allocation.
    for (int count : {nv, nn, nc, nt1, nt2, matrices})
        if (count < 0 || count > kMaxArray)
            return Refused(tokens, "array count out of range");
    if (materials < 0 || materials > kMaxMaterials)
        return Refused(tokens, "material count out of range");
    // Without a requested format the file decides, and an array with fewer than two entries leaves
    // its component out. With 500 normals, 1 colour, 500 first and 0 second texture coordinates,
    // the format has position, normal and one texture set.
    if (format == 0) {
        format = D3DFVF_XYZ;
        format |= nn > 1 ? D3DFVF_NORMAL : 0;
        format |= nc > 1 ? D3DFVF_DIFFUSE : 0;
        format |= nt1 > 1 ? (nt2 > 1 ? D3DFVF_TEX2 : D3DFVF_TEX1) : 0;
    }
    // Matters for a format the caller asked for: one texture set is widened to two when the file
    // has a second.
    if ((format & D3DFVF_TEXCOUNT_MASK) == D3DFVF_TEX1 && nt2 > 1)
        format = (format & ~D3DFVF_TEXCOUNT_MASK) | D3DFVF_TEX2;
    // A single matrix counts as rigid and is stored as 0; larger counts are capped to fit eight
    // bits, so 300 becomes 255.
    matrixCount = std::uint8_t(matrices == 1 ? 0 : std::min(matrices, 255));
    gfxModelMatrixCount = matrixCount;

    // The packets borrow these arrays through gfxModelArrays, so they must live until the last
    // packet is read. AddPacket queues copies, and nothing needs them afterwards.
    std::vector<float> positions(std::size_t(nv) * 3), normals(std::size_t(nn) * 3), tex1(std::size_t(nt1) * 2),
        tex2(std::size_t(nt2) * 2);
    std::vector<std::uint32_t> colours(static_cast<std::size_t>(nc));
    for (int i = 0; i < nv; ++i) {
        tokens.MatchToken("v");
        for (int d = 0; d < 3; ++d)
            positions[std::size_t(i) * 3 + d] = tokens.GetFloat();
    }
    for (int i = 0; i < nn; ++i) {
        tokens.MatchToken("n");
        for (int d = 0; d < 3; ++d)
            normals[std::size_t(i) * 3 + d] = tokens.GetFloat();
    }
    for (int i = 0; i < nc; ++i) {
        tokens.MatchToken("c");
        float c[4];
        for (float& component : c)
            component = tokens.GetFloat();
        colours[std::size_t(i)] = PackColour(c);
    }
    // One loop covers both sets: with nt1 at 3, step 3 reads the first "t2" entry into tex2[0].
    for (int i = 0; i < nt1 + nt2; ++i) {
        tokens.MatchToken(i < nt1 ? "t1" : "t2");
        float* uv = i < nt1 ? &tex1[std::size_t(i) * 2] : &tex2[std::size_t(i - nt1) * 2];
        uv[0] = tokens.GetFloat();
        uv[1] = tokens.GetFloat();
    }

    // Set before the lists are read so that Destroy covers them all after a failure. Both arrays
    // start zeroed, which leaves null where reading did not get to.
    packetListCount = std::uint8_t(materials);
    if (withRecords)
        shaders = new gfxShader*[std::size_t(materials) + 1]();
    packetLists = new gfxGeometry*[std::size_t(materials) + 1]();
    std::vector<int> orders(static_cast<std::size_t>(materials)), packetCounts(static_cast<std::size_t>(materials));
    // Gives ReadMaterial a record to refer to when the model has none.
    gfxShader* unused = nullptr;
    for (int m = 0; m < materials; ++m) {
        orders[std::size_t(m)] = ReadMaterial(tokens, binary, version, withRecords, factory,
                                              withRecords ? shaders[m] : unused, packetCounts[std::size_t(m)]);
        if (orders[std::size_t(m)] < 0)
            return Refused(tokens, "cut short");
    }
    // A format without positions, or a file without vertices, leaves the sphere at zero.
    if ((format & D3DFVF_POSITION_MASK) && nv > 0)
        gfxComputeBoundingSphere(positions.data(), nv, sphere);

    // Components outside the format stay null with a count of 0. The counts are what packet
    // numbers are checked against.
    gfxModelArrays arrays;
    if (format & D3DFVF_POSITION_MASK)
        arrays.positions = positions.data(), arrays.positionCount = nv;
    if (format & D3DFVF_NORMAL)
        arrays.normals = normals.data(), arrays.normalCount = nn;
    if (format & D3DFVF_DIFFUSE)
        arrays.colours = colours.data(), arrays.colourCount = nc;
    const DWORD texSets = (format & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT;
    if (texSets >= 1)
        arrays.tex1 = tex1.data(), arrays.tex1Count = nt1;
    if (texSets >= 2)
        arrays.tex2 = tex2.data(), arrays.tex2Count = nt2;
    arrays.matrixCount = matrices;
    // The flag may come from the caller or from the reskins count above; either way it matters
    // only for a model with matrices.
    const gfxSkinning skinning = matrixCount == 0 ? gfxRigid : (flags & gfxModelSingleWeight) ? gfxOneBone : gfxThreeBones;
    for (int m = 0; m < materials; ++m) {
        if (packetCounts[std::size_t(m)] < 0 || packetCounts[std::size_t(m)] > kMaxArray) {
            // Packets of earlier materials are already queued and would otherwise wait there after
            // this model is given up.
            gfxDiscardPendingPackets();
            return Refused(tokens, "packet count out of range");
        }
        packetLists[m] = gfxGeometry::Read(tokens, binary ? version : 0, (flags & gfxModelCpvInstance) != 0,
                                           packetCounts[std::size_t(m)], arrays, skinning);
        // No message here, because gfxGeometry::Read has already reported the packet.
        if (!packetLists[m])
            return false;
    }

    if (withRecords) {
        const std::string name = ModelName(tokens.GetName());
        // The globals describe this model while its records are resolved. They are cleared below
        // so that the next model does not see them.
        factory.SetGlobal("$model", name.c_str());
        factory.SetGlobal("$normals", format & D3DFVF_NORMAL ? "1" : "0");
        factory.SetGlobal("$cpvs", format & D3DFVF_DIFFUSE ? "1" : "0");
        factory.SetGlobal("$texsets", texSets >= 2 ? "2" : texSets == 1 ? "1" : "0");
        factory.SetGlobal("$skinned", matrixCount ? "1" : "0");
        for (int m = 0; m < materials; ++m) {
            // With this flag the names are freed and Resolve is not called, so no textures are
            // loaded through it.
            if (flags & gfxModelKeepNoTextures)
                gfxShaderFreeNames(shaders[m]);
            else
                factory.Resolve(shaders[m]);
            // An order from the resolved shader replaces the file's; 0 means it has none.
            if (const int order = factory.GetDrawOrder(shaders[m]))
                orders[std::size_t(m)] = order;
        }
        // Colour-channel models keep the file's order. GetVertexComponent numbers vertices through
        // the lists in turn, so sorting would renumber them.
        if (!(flags & gfxModelCpvInstance)) {
            std::vector<int> place(static_cast<std::size_t>(materials));
            std::iota(place.begin(), place.end(), 0);
            // Sorts indices instead of the arrays: orders 64, 65535 and 10 give places 2, 0 and 1.
            // Being stable, it keeps materials of equal order as the file has them.
            std::stable_sort(place.begin(), place.end(),
                             [&](int a, int b) { return orders[std::size_t(a)] < orders[std::size_t(b)]; });
            std::vector<gfxShader*>   sortedShaders(static_cast<std::size_t>(materials));
            std::vector<gfxGeometry*> sortedLists(static_cast<std::size_t>(materials));
            for (int m = 0; m < materials; ++m) {
                // Records and lists move together, because drawing pairs them by index. The copies
                // keep entries from being overwritten before they are moved.
                sortedShaders[std::size_t(m)] = shaders[place[std::size_t(m)]];
                sortedLists[std::size_t(m)] = packetLists[place[std::size_t(m)]];
            }
            std::copy(sortedShaders.begin(), sortedShaders.end(), shaders);
            std::copy(sortedLists.begin(), sortedLists.end(), packetLists);
        }
        for (const char* global : {"$skinned", "$texsets", "$cpvs", "$normals", "$model"})
            factory.ClearGlobal(global);
    }

    DWORD built = 0;
    UINT  builtStride = 0;
    // Comes after every packet is queued, as one pair of buffers serves all materials. Skinned and
    // colour-channel models ask for software processing where the device needs it.
    if (!gfxBuildModelBuffers(matrixCount != 0 || (flags & gfxModelCpvInstance), &vertexBuffer, &indexBuffer, &built,
                              &builtStride))
        return Refused(tokens, "buffers cannot be made");
    if (built != format)
        coreWarningf("Requested FVF and actual FVF from model do not match - correcting!!!!");
    // The built format wins over the requested one, because Bind must describe the vertices as
    // they lie in the buffer. The parameter hides the member, hence this->.
    this->format = std::uint16_t(built);
    stride = std::uint16_t(builtStride);
    const gfxShaderSet& set = gfxShaders();
    // The colour channel is tested first, so it decides the declaration even for a model with
    // matrices, and leaves the vertex shader null. A plain rigid model matches no branch, keeps a
    // null declaration and is bound by its vertex format.
    if (flags & gfxModelCpvInstance) {
        declaration = texSets >= 2 ? set.cpvInstance2 : set.cpvInstance;
    } else if (matrixCount && (flags & gfxModelSingleWeight)) {
        declaration = set.unlitSkinned;
        vertexShader = set.litSkinnedShader;
    } else if (matrixCount) {
        declaration = set.litSkinned3;
        vertexShader = set.litSkinned3Shader;
    }
    return true;
}
