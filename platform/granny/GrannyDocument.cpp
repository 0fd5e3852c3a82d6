// The one reader of glTF in the tree. Files are GLB with embedded buffers; images are our raw
// format ("image/x-qurn-argb": 32-bit width, 32-bit height, then width x height 32-bit pixels,
// little-endian). Nothing outside the bytes is ever opened. What is read is checked, then
// converted into the runtime's records; the glTF model itself is not kept.
#define TINYGLTF_IMPLEMENTATION
#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NO_EXTERNAL_IMAGE
#define TINYGLTF_NO_INCLUDE_STB_IMAGE
#define TINYGLTF_NO_INCLUDE_STB_IMAGE_WRITE
#include <tiny_gltf.h>

#include "platform/granny/internal/GrannyDocument.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Longest side accepted. At 8192 by 8192 the pixels take 268,435,456 bytes, so width, height and
// the total with the 8-byte header all still fit a signed 32-bit int.
constexpr std::uint32_t kMaxImageSide = 8192;

// These four functions take the place of tinygltf's file access: a path never exists, expands to
// itself, and can be neither read nor written. A file that refers to an outside resource therefore
// fails to load, and no disk access is made.
bool RefuseFile(std::vector<unsigned char>*, std::string* error, const std::string& path, void*)
{
    *error = "outside file refused: " + path;
    return false;
}
bool NoFile(const std::string&, void*) { return false; }
std::string SamePath(const std::string& path, void*) { return path; }
bool NoWrite(std::string*, const std::string&, const std::vector<unsigned char>&, void*) { return false; }

std::uint32_t ReadU32(const unsigned char* p)
{
    // Put together byte by byte, so the result does not depend on the host's byte order or on
    // alignment. Bytes 00 01 00 00 give 256. The casts come before the shifts so that a top byte
    // of 128 or more does not shift into an int's sign bit.
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

// Called by tinygltf for an image while the file loads. Returning false makes the whole load fail,
// so a bad image is never replaced by an empty one.
bool LoadRawImage(tinygltf::Image* image, int, std::string* error, std::string*, int, int, const unsigned char* bytes,
                  int size, void*)
{
    // The size test has to come before the header is read, because ReadU32 touches bytes 0 to 7
    // unconditionally.
    if (image->mimeType != "image/x-qurn-argb" || size < 8) {
        *error = "image is not in the raw 32-bit format";
        return false;
    }
    const std::uint32_t width = ReadU32(bytes), height = ReadU32(bytes + 4);
    // The sides are bounded before they are multiplied, and the byte count must match exactly,
    // with neither missing nor trailing bytes. A 2 by 2 image needs 2 * 2 * 4 + 8 = 24 bytes; 23
    // or 25 are refused.
    if (width == 0 || height == 0 || width > kMaxImageSide || height > kMaxImageSide ||
        static_cast<std::uint64_t>(width) * height * 4 + 8 != static_cast<std::uint64_t>(size)) {
        *error = "image size does not fit its data";
        return false;
    }
    image->width = static_cast<int>(width);
    image->height = static_cast<int>(height);
    // Described to tinygltf as four 8-bit components, which is just another way to count 32 bits
    // per pixel. The bytes are copied in the order they have in the file; no channel is swapped
    // here.
    image->component = 4;
    image->bits = 8;
    image->pixel_type = TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE;
    // Drops the 8-byte header, so the stored data is exactly width * height * 4 bytes. Publish
    // relies on that when it takes the vector's size as the size of the mip level.
    image->image.assign(bytes + 8, bytes + size);
    return true;
}

// tinygltf uses -1 for a reference that is not given, and that counts as invalid here. Where a
// reference is optional, the caller must test for a negative index first.
bool Valid(int index, std::size_t count) { return index >= 0 && static_cast<std::size_t>(index) < count; }

// The accessor lies inside its view and buffer.
bool CheckAccessor(const tinygltf::Model& model, const tinygltf::Accessor& accessor)
{
    // Sparse accessors are refused outright, since ReadElement reads only the plain buffer view
    // and would miss the substituted values. An accessor without a view is refused for the same
    // reason: there are no bytes to read.
    if (accessor.sparse.isSparse || !Valid(accessor.bufferView, model.bufferViews.size())) return false;
    const tinygltf::BufferView& view = model.bufferViews[static_cast<std::size_t>(accessor.bufferView)];
    if (!Valid(view.buffer, model.buffers.size())) return false;
    const std::uint64_t bufferSize = model.buffers[static_cast<std::size_t>(view.buffer)].data.size();
    // The length is compared with what remains after the offset, not by adding the two, so a huge
    // offset or length cannot wrap around and pass.
    if (view.byteOffset > bufferSize || view.byteLength > bufferSize - view.byteOffset) return false;
    const int componentSize = tinygltf::GetComponentSizeInBytes(static_cast<std::uint32_t>(accessor.componentType));
    const int components = tinygltf::GetNumComponentsInType(static_cast<std::uint32_t>(accessor.type));
    // Empty accessors are refused too. The subtraction of 1 from the count below and the call to
    // knots.back() in Curve both depend on there being at least one element.
    if (componentSize <= 0 || components <= 0 || accessor.count == 0) return false;
    const std::uint64_t element = static_cast<std::uint64_t>(componentSize) * static_cast<std::uint64_t>(components);
    // A stride of 0 means the elements are packed tightly, so the element's own size is the step.
    // ReadElement has to use the same rule, or it would read other bytes than those checked here.
    const std::uint64_t stride = view.byteStride != 0 ? view.byteStride : element;
    if (stride < element) return false;
    // The last element needs only its own size, not a full stride. With 12-byte elements, stride
    // 16, offset 8 and count 6, the span is 8 + 5 * 16 + 12 = 100, which just fits a 100-byte
    // view.
    const std::uint64_t span = accessor.byteOffset + (accessor.count - 1) * stride + element;
    return span <= view.byteLength;
}

// Reads one component without any range check: the accessor must have passed CheckAccessor, index
// must be below its count, and T must be as wide as its component type. Element 2, component 1 of
// floats with stride 16 lies 2 * 16 + 4 = 36 bytes past the accessor's start.
template <typename T>
T ReadElement(const tinygltf::Model& model, const tinygltf::Accessor& accessor, std::size_t index, int component)
{
    const tinygltf::BufferView& view = model.bufferViews[static_cast<std::size_t>(accessor.bufferView)];
    const int componentSize = tinygltf::GetComponentSizeInBytes(static_cast<std::uint32_t>(accessor.componentType));
    const std::size_t element =
        static_cast<std::size_t>(componentSize) *
        static_cast<std::size_t>(tinygltf::GetNumComponentsInType(static_cast<std::uint32_t>(accessor.type)));
    const std::size_t stride = view.byteStride != 0 ? view.byteStride : element;
    const unsigned char* at = model.buffers[static_cast<std::size_t>(view.buffer)].data.data() + view.byteOffset +
                              accessor.byteOffset + index * stride + static_cast<std::size_t>(component * componentSize);
    T value{};
    // Copied rather than read through a cast pointer, since the data may lie at an address not
    // aligned for T.
    std::memcpy(&value, at, sizeof(T));
    return value;
}

// The largest value of an unsigned integer accessor.
std::uint64_t LargestIndex(const tinygltf::Model& model, const tinygltf::Accessor& accessor)
{
    const int components = tinygltf::GetNumComponentsInType(static_cast<std::uint32_t>(accessor.type));
    std::uint64_t largest = 0;
    // Goes over all components and not only the first, so for JOINTS_0 the four bone numbers of a
    // vertex are all taken into account.
    for (std::size_t i = 0; i < accessor.count; ++i)
        for (int c = 0; c < components; ++c) {
            std::uint64_t value = 0;
            switch (accessor.componentType) {
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: value = ReadElement<std::uint8_t>(model, accessor, i, c); break;
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: value = ReadElement<std::uint16_t>(model, accessor, i, c); break;
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: value = ReadElement<std::uint32_t>(model, accessor, i, c); break;
            // A signed or float component type yields the largest possible value. Callers compare
            // the result with a count using >=, so such an accessor is refused without a separate
            // type check.
            default: return UINT64_MAX;
            }
            largest = std::max(largest, value);
        }
    return largest;
}

// Has to run before Converter, which uses skin joints, node meshes and skins, animation samplers
// and target nodes as indexes without testing them again. Component types and shapes are mostly
// left to Converter; here the concern is that references and ranges hold.
bool CheckModel(const tinygltf::Model& model, std::string& error)
{
    // Covers accessors that nothing refers to as well, so one bad accessor refuses the file. After
    // this loop a valid accessor index is enough to read its elements.
    for (const tinygltf::Accessor& accessor : model.accessors)
        if (!CheckAccessor(model, accessor)) {
            error = "an accessor reaches outside its buffer";
            return false;
        }
    const auto accessorAt = [&](int index) -> const tinygltf::Accessor* {
        return Valid(index, model.accessors.size()) ? &model.accessors[static_cast<std::size_t>(index)] : nullptr;
    };
    for (const tinygltf::Skin& skin : model.skins)
        for (int joint : skin.joints)
            if (!Valid(joint, model.nodes.size())) {
                error = "a skin names a missing bone";
                return false;
            }
    for (const tinygltf::Node& node : model.nodes) {
        // Only nodes that carry a mesh are looked at further. A mesh that no node uses is neither
        // checked here nor converted later.
        if (node.mesh < 0) continue;
        if (!Valid(node.mesh, model.meshes.size()) || (node.skin >= 0 && !Valid(node.skin, model.skins.size()))) {
            error = "a node names a missing mesh or skin";
            return false;
        }
        // Without a skin the number of bones is 0, and then any JOINTS_0 value, even 0, fails the
        // test below. A mesh with bone numbers is thus accepted only on a node that names its
        // skin.
        const std::size_t joints =
            node.skin >= 0 ? model.skins[static_cast<std::size_t>(node.skin)].joints.size() : 0;
        for (const tinygltf::Primitive& primitive : model.meshes[static_cast<std::size_t>(node.mesh)].primitives) {
            const auto position = primitive.attributes.find("POSITION");
            const tinygltf::Accessor* positions =
                position != primitive.attributes.end() ? accessorAt(position->second) : nullptr;
            const tinygltf::Accessor* indices = accessorAt(primitive.indices);
            // Indices are required: a primitive without them has index -1, gets a null accessor
            // and is refused. The largest index must be below the vertex count, so with 4 vertices
            // an index of 3 passes and 4 does not.
            if (!positions || !indices || LargestIndex(model, *indices) >= positions->count) {
                error = "a mesh's indices reach past its vertices";
                return false;
            }
            // Holds for attributes the runtime does not use as well. Equal counts let Primitive
            // step through positions, normals, texture coordinates, bones and weights with one
            // vertex number.
            for (const auto& [name, index] : primitive.attributes) {
                const tinygltf::Accessor* attribute = accessorAt(index);
                if (!attribute || attribute->count != positions->count) {
                    error = "a mesh's vertex data do not match";
                    return false;
                }
                if (name == "JOINTS_0" && LargestIndex(model, *attribute) >= joints) {
                    error = "a vertex names a bone its skin does not have";
                    return false;
                }
            }
        }
    }
    for (const tinygltf::Animation& animation : model.animations) {
        for (const tinygltf::AnimationSampler& sampler : animation.samplers)
            if (!accessorAt(sampler.input) || !accessorAt(sampler.output)) {
                error = "an animation curve names missing data";
                return false;
            }
        // A channel without a target node has -1 there and is refused, so Animations can take the
        // node's name directly.
        for (const tinygltf::AnimationChannel& channel : animation.channels)
            if (!Valid(channel.sampler, animation.samplers.size()) || !Valid(channel.target_node, model.nodes.size())) {
                error = "an animation track names a missing curve or bone";
                return false;
            }
    }
    return true;
}


// Also answers for a null accessor, with false, so callers can pass on the result of a lookup that
// may have found nothing. An optional attribute must be tested for null before this call.
bool IsFloatAccessor(const tinygltf::Accessor* accessor, int type)
{
    return accessor && accessor->componentType == TINYGLTF_COMPONENT_TYPE_FLOAT && accessor->type == type;
}

// Every component of a float accessor, refusing NaN and infinities.
bool ReadFloats(const tinygltf::Model& model, const tinygltf::Accessor& accessor, std::vector<float>& out)
{
    const int components = tinygltf::GetNumComponentsInType(static_cast<std::uint32_t>(accessor.type));
    out.resize(accessor.count * static_cast<std::size_t>(components));
    for (std::size_t i = 0; i < accessor.count; ++i)
        for (int c = 0; c < components; ++c) {
            const float value = ReadElement<float>(model, accessor, i, c);
            if (!std::isfinite(value)) return false;
            out[i * static_cast<std::size_t>(components) + static_cast<std::size_t>(c)] = value;
        }
    return true;
}

// The default case takes any other type as 32-bit. That holds because CheckModel has already run
// LargestIndex over the indices and JOINTS_0, which refuses types other than the three unsigned
// ones.
std::uint32_t ReadUnsigned(const tinygltf::Model& model, const tinygltf::Accessor& accessor, std::size_t i, int c)
{
    switch (accessor.componentType) {
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: return ReadElement<std::uint8_t>(model, accessor, i, c);
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: return ReadElement<std::uint16_t>(model, accessor, i, c);
    default: return ReadElement<std::uint32_t>(model, accessor, i, c);
    }
}

// Fills in glTF's defaults where a node leaves a part out: no translation, unit scale and the
// identity rotation (0, 0, 0, 1), with w last. Scale goes on the diagonal of ScaleShear; the other
// entries stay zero.
void RestTransform(const tinygltf::Node& node, granny_transform& transform)
{
    transform = {};
    for (int k = 0; k < 3; ++k) {
        transform.Position[k] = node.translation.size() == 3 ? static_cast<float>(node.translation[static_cast<std::size_t>(k)]) : 0.0f;
        transform.ScaleShear[k][k] = node.scale.size() == 3 ? static_cast<float>(node.scale[static_cast<std::size_t>(k)]) : 1.0f;
    }
    for (int k = 0; k < 4; ++k)
        transform.Orientation[k] = node.rotation.size() == 4 ? static_cast<float>(node.rotation[static_cast<std::size_t>(k)]) : (k == 3 ? 1.0f : 0.0f);
}

bool FiniteNode(const tinygltf::Node& node)
{
    if (!node.matrix.empty()) return false;  // bones are given as translation, rotation and scale
    for (const std::vector<double>* values : {&node.translation, &node.rotation, &node.scale})
        for (double value : *values)
            if (!std::isfinite(value) || std::fabs(value) > 1e9) return false;
    return true;
}

// Curve 0, 1 or 2 of a track: position, orientation, scale.
granny_curve& CurveOf(granny_transform_track& track, int which)
{
    return which == 0 ? track.PositionCurve : which == 1 ? track.OrientationCurve : track.ScaleShearCurve;
}

// Turns a checked model into the document's records in two phases. While the vectors grow, links
// between records are kept as indexes in the m_ members; Publish then turns them into pointers.
// The document must be empty at the start, since those indexes count from its first record.
class Converter {
public:
    Converter(const tinygltf::Model& model, GrannyDocument& document, std::string& error)
        : m_model(model), m_document(document), m_error(error)
    {
    }

    bool Run()
    {
        for (const tinygltf::Node& node : m_model.nodes)
            if (!FiniteNode(node)) return Fail("a bone is not given by finite translation, rotation and scale");
        // Skeletons must come before Meshes: its limit of 256 bones is what makes a bone number
        // fit the single byte in a vertex. If a step fails, the document keeps the records made so
        // far but their pointers are not set.
        if (!Skeletons() || !Textures() || !Meshes() || !Animations()) return false;
        Publish();
        return true;
    }

private:
    bool Fail(const char* text)
    {
        m_error = text;
        return false;
    }
    const tinygltf::Accessor* AccessorAt(int index) const
    {
        return Valid(index, m_model.accessors.size()) ? &m_model.accessors[static_cast<std::size_t>(index)] : nullptr;
    }

    // One skeleton per skin; a bone's parent must come before it.
    bool Skeletons()
    {
        // glTF nodes list their children, so the relation is turned around here. A node without a
        // parent keeps -1, which matches no joint, since joints were checked to be valid node
        // numbers.
        std::vector<int> parentOf(m_model.nodes.size(), -1);
        for (std::size_t n = 0; n < m_model.nodes.size(); ++n)
            for (int child : m_model.nodes[n].children)
                if (Valid(child, m_model.nodes.size())) parentOf[static_cast<std::size_t>(child)] = static_cast<int>(n);
        for (const tinygltf::Skin& skin : m_model.skins) {
            // 256 bones give numbers 0 to 255, exactly what the one-byte bone numbers of
            // GrannySkinnedVertex can hold.
            if (skin.joints.empty() || skin.joints.size() > 256) return Fail("a skin has no bones or more than 256");
            // Stays empty when the skin gives no bind matrices; the loop below takes that as the
            // sign to compute them from the rest pose.
            std::vector<float> inverse;
            if (skin.inverseBindMatrices >= 0) {
                const tinygltf::Accessor* matrices = AccessorAt(skin.inverseBindMatrices);
                if (!IsFloatAccessor(matrices, TINYGLTF_TYPE_MAT4) || matrices->count != skin.joints.size() ||
                    !ReadFloats(m_model, *matrices, inverse))
                    return Fail("a skin's bind matrices do not fit its bones");
            }
            // Bones of all skeletons share one vector. With skins of 3 and 5 bones the first
            // positions are 0 and 3, and ParentIndex still counts from the start of its own
            // skeleton.
            const std::size_t first = m_document.bones.size();
            std::vector<float> world(skin.joints.size() * 16);
            for (std::size_t j = 0; j < skin.joints.size(); ++j) {
                const tinygltf::Node& node = m_model.nodes[static_cast<std::size_t>(skin.joints[j])];
                granny_bone bone{};
                bone.Name = m_document.Keep(node.name);
                bone.ParentIndex = -1;
                const int parentNode = parentOf[static_cast<std::size_t>(skin.joints[j])];
                // Translates the parent's node number into its place in this skin. Only the direct
                // parent counts: if it is not a joint of the skin, the bone becomes a root and
                // transforms of nodes above it are left out.
                for (std::size_t p = 0; p < skin.joints.size(); ++p)
                    if (skin.joints[p] == parentNode) bone.ParentIndex = static_cast<granny_int32>(p);
                // Refuses a bone that is its own parent too. The order is needed just below, where
                // the parent's world matrix must already have been computed.
                if (bone.ParentIndex >= static_cast<granny_int32>(j)) return Fail("a bone comes before its parent");
                RestTransform(node, bone.LocalTransform);
                float local[16];
                GrannyTransformToMatrix(bone.LocalTransform, local);
                if (bone.ParentIndex < 0)
                    std::memcpy(&world[j * 16], local, sizeof local);
                else
                    GrannyMultiply(local, &world[static_cast<std::size_t>(bone.ParentIndex) * 16], &world[j * 16]);
                if (!inverse.empty())
                    std::memcpy(bone.InverseWorld4x4, &inverse[j * 16], sizeof bone.InverseWorld4x4);
                else if (!GrannyInvertAffine(&world[j * 16], bone.InverseWorld4x4))
                    return Fail("a bone's rest pose cannot be inverted");
                m_document.bones.push_back(bone);
            }
            // The bone pointer stays null for now, because later skins may still make the bones
            // vector move its contents.
            m_document.skeletons.push_back({m_document.Keep(skin.name), static_cast<granny_int32>(skin.joints.size()),
                                            nullptr});
            m_firstBone.push_back(first);
        }
        return true;
    }

    bool Textures()
    {
        for (const tinygltf::Texture& texture : m_model.textures) {
            if (!Valid(texture.source, m_model.images.size())) return Fail("a texture names a missing image");
            const tinygltf::Image& image = m_model.images[static_cast<std::size_t>(texture.source)];
            if (image.image.empty()) return Fail("a texture's image holds no pixels");
            // The pixels are copied for each texture, so two textures with one image hold two
            // copies. In return pixels and textures run in parallel, and Publish can use one index
            // for both.
            m_document.pixels.push_back(image.image);
            granny_texture record{};
            record.FromFileName = m_document.Keep(image.name);
            record.TextureType = 0;
            record.Width = image.width;
            record.Height = image.height;
            record.ImageCount = 1;
            m_document.textures.push_back(record);
        }
        for (const tinygltf::Material& material : m_model.materials) {
            const int texture = material.pbrMetallicRoughness.baseColorTexture.index;
            // A negative index is allowed and means a material without a texture; its Texture
            // pointer then stays null.
            if (texture >= 0 && !Valid(texture, m_model.textures.size())) return Fail("a material names a missing texture");
            m_document.materials.push_back({m_document.Keep(material.name), nullptr});
            m_materialTexture.push_back(texture);
        }
        return true;
    }

    // Appends one glTF primitive to the mesh as a triangle group. Called repeatedly for the same
    // mesh, it lets the parts share one vertex list and one index list, while materialOf collects
    // the materials met so far.
    bool Primitive(const tinygltf::Primitive& primitive, granny_mesh& mesh, std::vector<int>& materialOf)
    {
        if (primitive.mode != TINYGLTF_MODE_TRIANGLES) return Fail("a mesh holds other shapes than triangles");
        // Since CheckModel has tested the attribute indexes, null here means only that the
        // primitive lacks the attribute.
        const auto attribute = [&](const char* name) -> const tinygltf::Accessor* {
            const auto found = primitive.attributes.find(name);
            return found != primitive.attributes.end() ? AccessorAt(found->second) : nullptr;
        };
        const tinygltf::Accessor* positions = attribute("POSITION");
        const tinygltf::Accessor* normals = attribute("NORMAL");
        const tinygltf::Accessor* uvs = attribute("TEXCOORD_0");
        const tinygltf::Accessor* joints = attribute("JOINTS_0");
        const tinygltf::Accessor* weights = attribute("WEIGHTS_0");
        const tinygltf::Accessor* indices = AccessorAt(primitive.indices);
        // Positions and indices are required, normals and texture coordinates optional. Bones and
        // weights must come both or not at all, which is what comparing the two negations tests.
        // An index count not divisible by 3 would leave an incomplete triangle.
        if (!IsFloatAccessor(positions, TINYGLTF_TYPE_VEC3) || (normals && !IsFloatAccessor(normals, TINYGLTF_TYPE_VEC3)) ||
            (uvs && !IsFloatAccessor(uvs, TINYGLTF_TYPE_VEC2)) || (weights && !IsFloatAccessor(weights, TINYGLTF_TYPE_VEC4)) ||
            (joints && joints->type != TINYGLTF_TYPE_VEC4) || (!joints != !weights) || !indices ||
            indices->type != TINYGLTF_TYPE_SCALAR || indices->count % 3 != 0)
            return Fail("a mesh's vertex data are not in a form the runtime reads");
        // The first primitive decides whether the mesh is rigid, and later ones must agree,
        // because vertices go into only one of the two lists and vertexCount counts that one.
        if (mesh.vertexCount > 0 && mesh.rigid != !joints) return Fail("a mesh mixes skinned and rigid parts");
        mesh.rigid = !joints;
        std::vector<float> p, n, t, w;
        if (!ReadFloats(m_model, *positions, p) || (normals && !ReadFloats(m_model, *normals, n)) ||
            (uvs && !ReadFloats(m_model, *uvs, t)) || (weights && !ReadFloats(m_model, *weights, w)))
            return Fail("a mesh holds a number that is not finite");
        // Number of vertices from earlier primitives, added to each index below. If the first part
        // has 4 vertices, index 0 of the second becomes 4.
        const std::int32_t base = mesh.vertexCount;
        if (static_cast<std::uint64_t>(base) + positions->count > (1u << 24)) return Fail("a mesh has too many vertices");
        for (std::size_t v = 0; v < positions->count; ++v) {
            GrannySkinnedVertex vertex{};
            for (int k = 0; k < 3; ++k) {
                vertex.position[k] = p[v * 3 + static_cast<std::size_t>(k)];
                vertex.normal[k] = n.empty() ? 0.0f : n[v * 3 + static_cast<std::size_t>(k)];
            }
            for (int k = 0; k < 2; ++k) vertex.uv[k] = t.empty() ? 0.0f : t[v * 2 + static_cast<std::size_t>(k)];
            if (joints)
                for (int k = 0; k < 4; ++k) {
                    vertex.weights[k] = w[v * 4 + static_cast<std::size_t>(k)];
                    // The cast loses nothing: CheckModel keeps the number below the skin's bone
                    // count, which Skeletons limits to 256.
                    vertex.bones[k] = static_cast<std::uint8_t>(ReadUnsigned(m_model, *joints, v, k));
                }
            if (mesh.rigid)
                mesh.rigidVertices.push_back({{vertex.position[0], vertex.position[1], vertex.position[2]},
                                              {vertex.normal[0], vertex.normal[1], vertex.normal[2]},
                                              {vertex.uv[0], vertex.uv[1]}});
            else
                mesh.skinnedVertices.push_back(vertex);
        }
        mesh.vertexCount = base + static_cast<std::int32_t>(positions->count);
        granny_tri_material_group group{};
        // Counted in triangles, not indices, and taken before this primitive's indices are added.
        // With 6 indices already present the group starts at triangle 2.
        group.TriFirst = static_cast<granny_int32>(mesh.indices.size() / 3);
        group.TriCount = static_cast<granny_int32>(indices->count / 3);
        for (std::size_t i = 0; i < indices->count; ++i)
            mesh.indices.push_back(base + static_cast<granny_int32>(ReadUnsigned(m_model, *indices, i, 0)));
        if (primitive.material >= 0 && !Valid(primitive.material, m_model.materials.size()))
            return Fail("a mesh names a missing material");
        // Materials become the mesh's bindings in order of first use; a primitive without one
        // names the place past them.
        group.MaterialIndex = -1;
        // A primitive without a material has -1, which is never put into materialOf, so it finds
        // no match and its group stays at -1 until Meshes completes it.
        for (std::size_t m = 0; m < materialOf.size(); ++m)
            if (materialOf[m] == primitive.material) group.MaterialIndex = static_cast<granny_int32>(m);
        if (group.MaterialIndex < 0 && primitive.material >= 0) {
            group.MaterialIndex = static_cast<granny_int32>(materialOf.size());
            materialOf.push_back(primitive.material);
        }
        mesh.groups.push_back(group);
        return true;
    }

    // One mesh per node that carries one, bound to the node's skin (the first model when the
    // node has none).
    bool Meshes()
    {
        m_meshSkin.clear();
        // Two nodes that use the same glTF mesh yield two separate records, since each node may
        // bind it to another skin.
        for (const tinygltf::Node& node : m_model.nodes) {
            if (node.mesh < 0) continue;
            auto mesh = std::make_unique<granny_mesh>();
            mesh->name = m_model.meshes[static_cast<std::size_t>(node.mesh)].name;
            std::vector<int> materialOf;
            for (const tinygltf::Primitive& primitive : m_model.meshes[static_cast<std::size_t>(node.mesh)].primitives)
                if (!Primitive(primitive, *mesh, materialOf)) return false;
            // Empty accessors were refused earlier, so this is met by a mesh without any
            // primitives.
            if (mesh->vertexCount == 0) return Fail("a mesh has no vertices");
            // Done after the last primitive, when the number of materials is final. Primitives
            // with materials 5, none, 5 and 2 give bindings 5 and 2, and groups 0, 2, 0 and 1,
            // where 2 is one past the last binding.
            for (granny_tri_material_group& group : mesh->groups)
                if (group.MaterialIndex < 0) group.MaterialIndex = static_cast<granny_int32>(materialOf.size());
            mesh->materials.resize(materialOf.size());
            m_meshMaterials.push_back(materialOf);
            // The fall back to skin 0 concerns rigid meshes. In a file without skins the value is
            // -1, and the mesh then stays in the document's mesh list without belonging to a
            // model.
            const int skin = node.skin >= 0 ? node.skin : (m_model.skins.empty() ? -1 : 0);
            mesh->boneCount = skin >= 0 ? static_cast<std::int32_t>(m_model.skins[static_cast<std::size_t>(skin)].joints.size()) : 0;
            if (!mesh->rigid && skin < 0) return Fail("a skinned mesh has no skin");
            m_meshSkin.push_back(skin);
            m_document.meshes.push_back(std::move(mesh));
        }
        return true;
    }

    // Checks one sampler and stores its keys for curve number which of a track. It also raises
    // duration to the last key's time, so after the channels of an animation it holds the latest
    // time of them all.
    bool Curve(const tinygltf::AnimationSampler& sampler, int dimension, std::size_t track, int which, float& duration)
    {
        const tinygltf::Accessor* input = AccessorAt(sampler.input);
        const tinygltf::Accessor* output = AccessorAt(sampler.output);
        // Cubic spline curves are refused: they store three values per key, which would break the
        // one value per key required below.
        if (sampler.interpolation != "LINEAR" && sampler.interpolation != "STEP")
            return Fail("an animation curve is neither linear nor stepped");
        if (!IsFloatAccessor(input, TINYGLTF_TYPE_SCALAR) ||
            !IsFloatAccessor(output, dimension == 4 ? TINYGLTF_TYPE_VEC4 : TINYGLTF_TYPE_VEC3) ||
            input->count != output->count)
            return Fail("an animation curve's keys do not match its values");
        std::vector<float> knots, controls;
        if (!ReadFloats(m_model, *input, knots) || !ReadFloats(m_model, *output, controls))
            return Fail("an animation curve holds a number that is not finite");
        // Equal neighbouring times are allowed, only a step back is refused. The order also makes
        // the last knot the largest, which the duration relies on.
        for (std::size_t k = 0; k < knots.size(); ++k)
            if (knots[k] < 0.0f || knots[k] > 1e6f || (k > 0 && knots[k] < knots[k - 1]))
                return Fail("an animation curve's times run backwards or out of range");
        duration = std::max(duration, knots.back());
        granny_curve& curve = CurveOf(m_document.tracks[track], which);
        curve.Degree = sampler.interpolation == "LINEAR" ? 1 : 0;
        curve.Dimension = dimension;
        // Also marks the curve as taken. A curve has at least one key, so Animations can tell a
        // used curve by a count other than 0.
        curve.KnotCount = static_cast<granny_int32>(knots.size());
        // The position must be noted before the two pushes: knots go to that entry and controls to
        // the one after it. The first three curves get 0, 2 and 4.
        m_curves.push_back({track, which, m_document.curveData.size()});
        m_document.curveData.push_back(std::move(knots));
        m_document.curveData.push_back(std::move(controls));
        return true;
    }

    // One track group per animation, one track per bone it moves.
    bool Animations()
    {
        for (const tinygltf::Animation& animation : m_model.animations) {
            float duration = 0.0f;
            const std::size_t first = m_document.tracks.size();
            for (const tinygltf::AnimationChannel& channel : animation.channels) {
                const std::string& name = m_model.nodes[static_cast<std::size_t>(channel.target_node)].name;
                std::size_t track = m_document.tracks.size();
                // Tracks are matched by bone name, starting at this animation's first track, so a
                // bone moved by two animations gets a track in each. Nodes that share a name share
                // a track.
                for (std::size_t t = first; t < m_document.tracks.size(); ++t)
                    if (name == m_document.tracks[t].Name) track = t;
                if (track == m_document.tracks.size()) m_document.tracks.push_back({m_document.Keep(name), {}, {}, {}});
                const tinygltf::AnimationSampler& sampler = animation.samplers[static_cast<std::size_t>(channel.sampler)];
                const int which = channel.target_path == "translation" ? 0
                                  : channel.target_path == "rotation"  ? 1
                                  : channel.target_path == "scale"     ? 2
                                                                       : -1;
                // Refuses paths such as morph weights, and a second channel for the same part of
                // the same track. The test for -1 must stand first, since CurveOf would take it
                // for the scale curve.
                if (which < 0 || CurveOf(m_document.tracks[track], which).KnotCount != 0)
                    return Fail("an animation track moves something other than a bone once");
                if (!Curve(sampler, which == 1 ? 4 : 3, track, which, duration)) return false;
            }
            granny_animation record{};
            record.Name = m_document.Keep(animation.name);
            record.Duration = duration;
            const auto count = static_cast<granny_int32>(m_document.tracks.size() - first);
            // An animation without channels reports no track group, yet a group is still stored
            // for it. That keeps trackGroups and animations in step, so Publish can use one index
            // for both.
            record.TrackGroupCount = count > 0 ? 1 : 0;
            m_document.trackGroups.push_back({record.Name, count, nullptr});
            m_firstTrack.push_back(first);
            m_document.animations.push_back(record);
        }
        return true;
    }

    // Points the records at each other through the indexes kept while converting, now that no
    // vector grows.
    void Publish()
    {
        GrannyDocument& d = m_document;
        for (std::size_t s = 0; s < d.skeletons.size(); ++s) d.skeletons[s].Bones = d.bones.data() + m_firstBone[s];
        for (std::size_t t = 0; t < d.textures.size(); ++t) {
            // The first value is the length of a pixel row in bytes, 4 per pixel: a texture 256
            // wide has rows of 1024 bytes.
            d.mipLevels.push_back({d.textures[t].Width * 4, static_cast<granny_int32>(d.pixels[t].size()), d.pixels[t].data()});
        }
        for (std::size_t t = 0; t < d.textures.size(); ++t) d.images.push_back({1, &d.mipLevels[t]});
        for (std::size_t t = 0; t < d.textures.size(); ++t) {
            d.textures[t].Images = &d.images[t];
            d.texturePointers.push_back(&d.textures[t]);
        }
        for (std::size_t m = 0; m < d.materials.size(); ++m)
            if (m_materialTexture[m] >= 0) d.materials[m].Texture = &d.textures[static_cast<std::size_t>(m_materialTexture[m])];
        for (std::size_t m = 0; m < d.meshes.size(); ++m)
            for (std::size_t b = 0; b < d.meshes[m]->materials.size(); ++b)
                d.meshes[m]->materials[b].Material = &d.materials[static_cast<std::size_t>(m_meshMaterials[m][b])];
        // Bindings are sorted by skeleton so that a model's bindings lie next to each other. If
        // three meshes have skins 1, 0 and 1, the bindings name meshes 1, 0, 2; model 0 takes one
        // from position 0 and model 1 takes two from position 1.
        for (std::size_t s = 0; s < d.skeletons.size(); ++s)
            for (std::size_t m = 0; m < d.meshes.size(); ++m)
                if (m_meshSkin[m] == static_cast<int>(s)) d.meshBindings.push_back({d.meshes[m].get()});
        std::size_t binding = 0;
        for (std::size_t s = 0; s < d.skeletons.size(); ++s) {
            const std::size_t first = binding;
            // Relies on the order made just above. A skeleton without meshes does not move the
            // position and gets a model with a binding count of 0.
            while (binding < d.meshBindings.size() &&
                   m_meshSkin[MeshIndex(d.meshBindings[binding].Mesh)] == static_cast<int>(s))
                ++binding;
            d.models.push_back({d.skeletons[s].Name, &d.skeletons[s], static_cast<granny_int32>(binding - first),
                                d.meshBindings.data() + first});
        }
        for (granny_model& model : d.models) d.modelPointers.push_back(&model);
        for (const SCurveData& stored : m_curves) {
            granny_curve& curve = CurveOf(d.tracks[stored.track], stored.curve);
            curve.Knots = d.curveData[stored.data].data();
            curve.Controls = d.curveData[stored.data + 1].data();
        }
        // A group without tracks gets a pointer too, possibly one past the last track, so readers
        // must go by the group's track count.
        for (std::size_t g = 0; g < d.trackGroups.size(); ++g) d.trackGroups[g].TransformTracks = d.tracks.data() + m_firstTrack[g];
        for (std::size_t a = 0; a < d.animations.size(); ++a) {
            d.trackGroupPointers.push_back(&d.trackGroups[a]);
        }
        for (std::size_t a = 0; a < d.animations.size(); ++a) {
            d.animations[a].TrackGroups = &d.trackGroupPointers[a];
            d.animationPointers.push_back(&d.animations[a]);
        }
    }
    // Leads from a binding back to the mesh's number, by which m_meshSkin is ordered. The bindings
    // hold only pointers taken from this same list, so the 0 at the end is not reached from
    // Publish.
    std::size_t MeshIndex(const granny_mesh* mesh) const
    {
        for (std::size_t m = 0; m < m_document.meshes.size(); ++m)
            if (m_document.meshes[m].get() == mesh) return m;
        return 0;
    }

    // The model, document and error text are borrowed from the caller and must outlive the
    // converter. The finished records point into the document's own storage, so the model may go
    // afterwards.
    const tinygltf::Model& m_model;
    GrannyDocument&        m_document;
    std::string&           m_error;
    // Where a curve's knots and controls lie: curve 0, 1 or 2 of a track, and the first of its
    // two entries in the document's curve data.
    struct SCurveData {
        std::size_t track;
        int         curve;
        std::size_t data;
    };

    std::vector<int>              m_meshSkin;         // per mesh: its skin, -1 for none
    std::vector<std::size_t>      m_firstBone;        // per skeleton
    std::vector<int>              m_materialTexture;  // per material: its texture, -1 for none
    std::vector<std::vector<int>> m_meshMaterials;    // per mesh: the material of each binding
    std::vector<SCurveData>       m_curves;
    std::vector<std::size_t>      m_firstTrack;  // per track group
};

}  // namespace

// Returns true only when the whole file was read, checked and converted. On false, error says why,
// and the document may hold unfinished records that must not be used.
bool ReadGrannyDocument(const std::uint8_t* bytes, std::size_t size, GrannyDocument& document, std::string& error)
{
    // Stands before the load because the size is later narrowed to unsigned int for tinygltf.
    if (size > static_cast<std::size_t>(kGrannyMaxFileBytes)) {
        error = "file too large";
        return false;
    }
    tinygltf::TinyGLTF loader;
    // The file callbacks and the image loader must be set before loading, since tinygltf calls
    // them while it parses.
    loader.SetFsCallbacks({&NoFile, &SamePath, &RefuseFile, &NoWrite, nullptr});
    loader.SetImageLoader(&LoadRawImage, nullptr);
    tinygltf::Model model;
    std::string warning;
    if (!loader.LoadBinaryFromMemory(&model, &error, &warning, bytes, static_cast<unsigned int>(size))) {
        if (error.empty()) error = "not a glTF binary file";
        return false;
    }
    // In a GLB the embedded buffer has no URI. Refusing any that has one also rules out buffers
    // written inline as data URIs.
    for (const tinygltf::Buffer& buffer : model.buffers)
        if (!buffer.uri.empty()) {
            error = "a buffer lies outside the file";
            return false;
        }
    if (!CheckModel(model, error)) return false;
    if (!Converter(model, document, error).Run()) return false;
    // An optional entry: if it is missing or not a string, the name is left as it was and the read
    // still succeeds.
    const tinygltf::Value& art = model.asset.extras;
    if (art.IsObject() && art.Has("art") && art.Get("art").IsString()) document.artToolName = art.Get("art").Get<std::string>();
    return true;
}
