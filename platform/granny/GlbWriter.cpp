/*
 * Builds a glTF 2.0 binary file in memory. The Add methods append raw data to one shared byte
 * buffer, m_binary, and keep small records that name each other by index; Write turns the records
 * into JSON and joins it with the buffer. Indices are handed out in call order and go unchecked,
 * so whatever a call refers to must have been added before it. Write changes no member, so it can
 * be called again after further additions.
 */
#include "platform/granny/GlbWriter.h"

#include <algorithm>
#include <cstring>
#include <sstream>

namespace {

constexpr std::uint32_t kFloat = 5126, kUnsignedByte = 5121, kUnsignedInt = 5125;

// Appends the value low byte first whatever the host's byte order, as GLB requires: 0x46546C67
// becomes 67 6C 54 46.
void PutU32(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// Makes a JSON string literal by putting a backslash before quotes and backslashes; other
// characters pass through unchanged.
std::string Quoted(const std::string& text)
{
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

// Elements print through the stream's own operator, so a range of bytes would come out as
// characters; the callers pass floats and 32-bit indices. An empty range gives [].
template <typename Range>
void WriteList(std::ostream& json, const Range& values)
{
    json << "[";
    bool first = true;
    for (const auto& value : values) {
        json << (first ? "" : ",") << value;
        first = false;
    }
    json << "]";
}

}  // namespace

std::uint32_t GlbWriter::AddNode(const std::string& name, const float translation[3], std::int32_t parent)
{
    const auto index = static_cast<std::uint32_t>(m_nodes.size());
    m_nodes.push_back({name, {translation[0], translation[1], translation[2]}, {}});
    // The parent's list holds the link, as glTF nodes name their children and not their parent.
    // The parent must be an index returned earlier, so a parent's index is below its child's.
    if (parent >= 0) m_nodes[static_cast<std::size_t>(parent)].children.push_back(index);
    return index;
}

// The order of the joints gives the bone numbers that vertices use: with joints 4, 2, bone number
// 1 is node 2.
std::uint32_t GlbWriter::AddSkin(const std::vector<std::uint32_t>& joints, const std::string& name)
{
    m_skins.push_back({name, joints});
    return static_cast<std::uint32_t>(m_skins.size() - 1);
}

// Stores the image as width, height, then the pixels, each a little-endian 32-bit word. A 16 x 16
// texture takes 8 + 1024 = 1032 bytes. The pixel count is not compared with the size.
std::uint32_t GlbWriter::AddTexture(const std::string& name, std::uint32_t width, std::uint32_t height,
                                    const std::vector<std::uint32_t>& pixels)
{
    while (m_binary.size() % 4) m_binary.push_back(0);
    // Taken after the padding, so the recorded range starts at the width and on a multiple of 4.
    const auto offset = static_cast<std::uint32_t>(m_binary.size());
    PutU32(m_binary, width);
    PutU32(m_binary, height);
    for (std::uint32_t pixel : pixels) PutU32(m_binary, pixel);
    m_images.push_back({name, offset, static_cast<std::uint32_t>(m_binary.size()) - offset});
    return static_cast<std::uint32_t>(m_images.size() - 1);
}

std::uint32_t GlbWriter::AddMaterial(const std::string& name, std::int32_t texture)
{
    // Grows in step with m_materialNames; WriteMeshes reads both with one index.
    m_materials.push_back(texture);
    m_materialNames.push_back(name);
    return static_cast<std::uint32_t>(m_materials.size() - 1);
}

// Appends the values to the buffer and records an accessor over them. The count is in elements,
// not floats: 66 positions are 198 floats with a count of 66.
std::uint32_t GlbWriter::AddFloats(const std::vector<float>& values, std::uint32_t count, const char* type)
{
    while (m_binary.size() % 4) m_binary.push_back(0);
    const auto offset = static_cast<std::uint32_t>(m_binary.size());
    for (float value : values) {
        std::uint32_t bits;
        // Copies the bit pattern, so no value is rounded; 1.0 is stored as 0x3F800000.
        std::memcpy(&bits, &value, 4);
        PutU32(m_binary, bits);
    }
    // The range runs over all the floats regardless of component, so it means something only for
    // scalars, and Write prints it only for those. Without values it stays 0 to 0, as the minimum
    // of an empty range cannot be read.
    float low = 0, high = 0;
    if (!values.empty()) {
        low = *std::min_element(values.begin(), values.end());
        high = *std::max_element(values.begin(), values.end());
    }
    m_accessors.push_back({offset, count, type, kFloat, low, high});
    return static_cast<std::uint32_t>(m_accessors.size() - 1);
}

std::uint32_t GlbWriter::AddBytes(const std::vector<std::uint8_t>& bytes, std::uint32_t count, const char* type,
                                  std::uint32_t componentType)
{
    while (m_binary.size() % 4) m_binary.push_back(0);
    const auto offset = static_cast<std::uint32_t>(m_binary.size());
    m_binary.insert(m_binary.end(), bytes.begin(), bytes.end());
    // The zero range is a filler: the callers pass integer component types, for which Write prints
    // no range.
    m_accessors.push_back({offset, count, type, componentType, 0, 0});
    return static_cast<std::uint32_t>(m_accessors.size() - 1);
}

// Splits the vertices into one array per attribute, stores them once, and lets every primitive
// share them with its own index list. Indices therefore count from the mesh's first vertex, not
// the primitive's.
void GlbWriter::AddMesh(const std::string& name, const std::vector<Vertex>& vertices,
                        const std::vector<Primitive>& primitives, std::int32_t skin)
{
    std::vector<float> positions, normals, uvs, weights;
    std::vector<std::uint8_t> joints;
    for (const Vertex& vertex : vertices) {
        positions.insert(positions.end(), vertex.position, vertex.position + 3);
        normals.insert(normals.end(), vertex.normal, vertex.normal + 3);
        uvs.insert(uvs.end(), vertex.uv, vertex.uv + 2);
        weights.insert(weights.end(), vertex.weights, vertex.weights + 4);
        joints.insert(joints.end(), vertex.bones, vertex.bones + 4);
    }
    const auto count = static_cast<std::uint32_t>(vertices.size());
    // Braced initialisers run left to right, so positions, normals and texture coordinates get
    // consecutive accessor numbers. The 0 stands in for the indices until each primitive sets its
    // own; -1 marks what is absent.
    Mesh::Part shared{AddFloats(positions, count, "VEC3"), AddFloats(normals, count, "VEC3"),
                      AddFloats(uvs, count, "VEC2"), 0, -1, -1, -1};
    if (skin >= 0) {
        shared.joints = static_cast<std::int32_t>(AddBytes(joints, count, "VEC4", kUnsignedByte));
        shared.weights = static_cast<std::int32_t>(AddFloats(weights, count, "VEC4"));
    }
    Mesh mesh{name, {}};
    for (const Primitive& primitive : primitives) {
        std::vector<std::uint8_t> bytes;
        for (std::uint32_t index : primitive.indices) PutU32(bytes, index);
        Mesh::Part part = shared;
        part.indices = AddBytes(bytes, static_cast<std::uint32_t>(primitive.indices.size()), "SCALAR", kUnsignedInt);
        part.material = primitive.material;
        mesh.parts.push_back(part);
    }
    m_meshes.push_back(mesh);
    const float origin[3] = {0, 0, 0};
    // The mesh takes a node number from the same sequence as the bones: after three bones it is
    // node 3, and a bone added later is node 4. The reference holds only until the next AddNode,
    // which may move the nodes.
    Node& node = m_nodes[AddNode(name, origin)];
    node.mesh = static_cast<std::int32_t>(m_meshes.size() - 1);
    node.skin = skin;
}

std::uint32_t GlbWriter::AddAnimation(const std::string& name)
{
    m_animations.push_back({name, {}});
    return static_cast<std::uint32_t>(m_animations.size() - 1);
}

// Stores the keys as two accessors, times and values. The path is kept as a pointer, so its text
// must live until the last Write; a string literal does.
void GlbWriter::AddChannel(std::uint32_t animation, std::uint32_t node, const char* path, const std::vector<float>& times,
                           const std::vector<float>& values, bool stepped)
{
    // Rotations have four floats per key, and any other path is taken to have three: 6 translation
    // floats make 2 keys.
    const bool rotation = std::strcmp(path, "rotation") == 0;
    const std::uint32_t input = AddFloats(times, static_cast<std::uint32_t>(times.size()), "SCALAR");
    const std::uint32_t output =
        AddFloats(values, static_cast<std::uint32_t>(values.size() / (rotation ? 4 : 3)), rotation ? "VEC4" : "VEC3");
    m_animations[animation].channels.push_back({node, path, input, output, stepped});
}

void GlbWriter::AddTranslationAnimation(const std::string& name, std::uint32_t node, const std::vector<float>& times,
                                        const std::vector<float>& translations)
{
    AddChannel(AddAnimation(name), node, "translation", times, translations);
}

// Opens with no comma, as Write has just put one after the asset object. The later sections start
// with their own comma, so an empty one can be left out.
void GlbWriter::WriteNodes(std::ostream& json) const
{
    json << "\"scene\":0,\"scenes\":[{\"nodes\":[";
    bool first = true;
    for (std::size_t i = 0; i < m_nodes.size(); ++i) {
        // A node is a scene root when no node lists it as a child. For a bone chain 0, 1, 2 and a
        // mesh on node 3, the roots are 0 and 3.
        const bool isChild = std::any_of(m_nodes.begin(), m_nodes.end(), [&](const Node& n) {
            return std::find(n.children.begin(), n.children.end(), i) != n.children.end();
        });
        if (isChild) continue;
        json << (first ? "" : ",") << i;
        first = false;
    }
    json << "]}],\"nodes\":[";
    for (std::size_t i = 0; i < m_nodes.size(); ++i) {
        const Node& node = m_nodes[i];
        json << (i ? "," : "") << "{\"name\":" << Quoted(node.name) << ",\"translation\":";
        WriteList(json, node.translation);
        if (!node.children.empty()) {
            json << ",\"children\":";
            WriteList(json, node.children);
        }
        if (node.mesh >= 0) json << ",\"mesh\":" << node.mesh;
        if (node.skin >= 0) json << ",\"skin\":" << node.skin;
        json << "}";
    }
    json << "]";
    if (!m_skins.empty()) {
        json << ",\"skins\":[";
        for (std::size_t s = 0; s < m_skins.size(); ++s) {
            json << (s ? "," : "") << "{\"name\":" << Quoted(m_skins[s].name) << ",\"joints\":";
            WriteList(json, m_skins[s].joints);
            json << "}";
        }
        json << "]";
    }
}

void GlbWriter::WriteMeshes(std::ostream& json) const
{
    if (!m_meshes.empty()) {
        json << ",\"meshes\":[";
        for (std::size_t m = 0; m < m_meshes.size(); ++m) {
            json << (m ? "," : "") << "{\"name\":" << Quoted(m_meshes[m].name) << ",\"primitives\":[";
            for (std::size_t p = 0; p < m_meshes[m].parts.size(); ++p) {
                const Mesh::Part& part = m_meshes[m].parts[p];
                json << (p ? "," : "") << "{\"attributes\":{\"POSITION\":" << part.position
                     << ",\"NORMAL\":" << part.normal << ",\"TEXCOORD_0\":" << part.uv;
                // AddMesh sets joints and weights together, so testing one covers both.
                if (part.joints >= 0) json << ",\"JOINTS_0\":" << part.joints << ",\"WEIGHTS_0\":" << part.weights;
                json << "},\"indices\":" << part.indices;
                if (part.material >= 0) json << ",\"material\":" << part.material;
                json << "}";
            }
            json << "]}";
        }
        json << "]";
    }
    if (!m_materials.empty()) {
        json << ",\"materials\":[";
        for (std::size_t m = 0; m < m_materials.size(); ++m) {
            json << (m ? "," : "") << "{\"name\":" << Quoted(m_materialNames[m]);
            if (m_materials[m] >= 0)
                json << ",\"pbrMetallicRoughness\":{\"baseColorTexture\":{\"index\":" << m_materials[m] << "}}";
            json << "}";
        }
        json << "]";
    }
    if (!m_images.empty()) {
        json << ",\"images\":[";
        // Buffer view 0 spans the whole buffer for the accessors, so image i uses view i + 1;
        // Write must emit the image views in this same order.
        for (std::size_t i = 0; i < m_images.size(); ++i)
            json << (i ? "," : "") << "{\"name\":" << Quoted(m_images[i].name) << ",\"bufferView\":" << i + 1
                 << ",\"mimeType\":\"image/x-qurn-argb\"}";
        json << "],\"textures\":[";
        // One texture per image with the same number, which lets the index from AddTexture serve
        // directly as a material's texture.
        for (std::size_t i = 0; i < m_images.size(); ++i) json << (i ? "," : "") << "{\"source\":" << i << "}";
        json << "]";
    }
}

void GlbWriter::WriteAnimations(std::ostream& json) const
{
    if (m_animations.empty()) return;
    json << ",\"animations\":[";
    for (std::size_t a = 0; a < m_animations.size(); ++a) {
        const Animation& animation = m_animations[a];
        json << (a ? "," : "") << "{\"name\":" << Quoted(animation.name) << ",\"samplers\":[";
        // Each channel gets a sampler of its own at the same position, so channel c names sampler
        // c.
        for (std::size_t c = 0; c < animation.channels.size(); ++c) {
            const Channel& channel = animation.channels[c];
            json << (c ? "," : "") << "{\"input\":" << channel.inputAccessor << ",\"output\":" << channel.outputAccessor
                 << ",\"interpolation\":\"" << (channel.stepped ? "STEP" : "LINEAR") << "\"}";
        }
        json << "],\"channels\":[";
        for (std::size_t c = 0; c < animation.channels.size(); ++c)
            json << (c ? "," : "") << "{\"sampler\":" << c << ",\"target\":{\"node\":" << animation.channels[c].node
                 << ",\"path\":\"" << animation.channels[c].path << "\"}}";
        json << "]}";
    }
    json << "]";
}

std::vector<std::uint8_t> GlbWriter::Write() const
{
    std::ostringstream json;
    // Nine significant digits are enough to bring any 32-bit float back exactly.
    json.precision(9);
    json << "{\"asset\":{\"version\":\"2.0\"";
    if (!m_art.empty()) json << ",\"extras\":{\"art\":" << Quoted(m_art) << "}";
    json << "},";
    WriteNodes(json);
    WriteMeshes(json);
    WriteAnimations(json);
    if (!m_binary.empty()) {
        json << ",\"buffers\":[{\"byteLength\":" << m_binary.size() << "}],\"bufferViews\":[{\"buffer\":0,\"byteLength\":"
             << m_binary.size() << "}";
        for (const Image& image : m_images)
            json << ",{\"buffer\":0,\"byteOffset\":" << image.offset << ",\"byteLength\":" << image.length << "}";
        json << "]";
    }
    if (!m_accessors.empty()) {
        json << ",\"accessors\":[";
        for (std::size_t i = 0; i < m_accessors.size(); ++i) {
            const Accessor& accessor = m_accessors[i];
            json << (i ? "," : "") << "{\"bufferView\":0,\"byteOffset\":" << accessor.offset
                 << ",\"componentType\":" << accessor.componentType << ",\"count\":" << accessor.count << ",\"type\":\""
                 << accessor.type << "\"";
            // Key times are the scalar float accessors. Keys at 0 and 1 s give min 0 and max 1,
            // which tells a reader the time span without reading the data.
            if (accessor.componentType == kFloat && std::strcmp(accessor.type, "SCALAR") == 0)
                json << ",\"min\":[" << accessor.min << "],\"max\":[" << accessor.max << "]";
            json << "}";
        }
        json << "]";
    }
    json << "}";

    // GLB chunks must end on a multiple of 4: JSON is padded with spaces, which a parser skips,
    // and binary data with zeros. This has to come before the header, whose lengths include the
    // padding.
    std::string text = json.str();
    while (text.size() % 4) text += ' ';
    std::vector<std::uint8_t> binary = m_binary;
    while (binary.size() % 4) binary.push_back(0);
    std::vector<std::uint8_t> out;
    PutU32(out, 0x46546C67);  // "glTF"
    PutU32(out, 2);
    // Total length: 12 bytes of file header, then 8 bytes of chunk header before each chunk. With
    // 600 bytes of JSON and 1032 of data it is 12 + 8 + 600 + 8 + 1032 = 1660.
    PutU32(out, static_cast<std::uint32_t>(12 + 8 + text.size() + (binary.empty() ? 0 : 8 + binary.size())));
    PutU32(out, static_cast<std::uint32_t>(text.size()));
    PutU32(out, 0x4E4F534A);  // "JSON"
    out.insert(out.end(), text.begin(), text.end());
    if (!binary.empty()) {
        PutU32(out, static_cast<std::uint32_t>(binary.size()));
        PutU32(out, 0x004E4942);  // "BIN"
        out.insert(out.end(), binary.begin(), binary.end());
    }
    return out;
}
