// The one reader of glTF in the tree. Files are GLB with embedded buffers; images are our raw
// format ("image/x-qurn-argb": 32-bit width, 32-bit height, then width x height 32-bit pixels,
// little-endian). Nothing outside the bytes is ever opened.
#define TINYGLTF_IMPLEMENTATION
#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NO_EXTERNAL_IMAGE
#define TINYGLTF_NO_INCLUDE_STB_IMAGE
#define TINYGLTF_NO_INCLUDE_STB_IMAGE_WRITE
#include <tiny_gltf.h>

#include "platform/granny/internal/GrannyDocument.h"

#include <cstring>

namespace {

constexpr std::uint32_t kMaxImageSide = 8192;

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
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

bool LoadRawImage(tinygltf::Image* image, int, std::string* error, std::string*, int, int, const unsigned char* bytes,
                  int size, void*)
{
    if (image->mimeType != "image/x-qurn-argb" || size < 8) {
        *error = "image is not in the raw 32-bit format";
        return false;
    }
    const std::uint32_t width = ReadU32(bytes), height = ReadU32(bytes + 4);
    if (width == 0 || height == 0 || width > kMaxImageSide || height > kMaxImageSide ||
        static_cast<std::uint64_t>(width) * height * 4 + 8 != static_cast<std::uint64_t>(size)) {
        *error = "image size does not fit its data";
        return false;
    }
    image->width = static_cast<int>(width);
    image->height = static_cast<int>(height);
    image->component = 4;
    image->bits = 8;
    image->pixel_type = TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE;
    image->image.assign(bytes + 8, bytes + size);
    return true;
}

bool Valid(int index, std::size_t count) { return index >= 0 && static_cast<std::size_t>(index) < count; }

// The accessor lies inside its view and buffer.
bool CheckAccessor(const tinygltf::Model& model, const tinygltf::Accessor& accessor)
{
    if (accessor.sparse.isSparse || !Valid(accessor.bufferView, model.bufferViews.size())) return false;
    const tinygltf::BufferView& view = model.bufferViews[static_cast<std::size_t>(accessor.bufferView)];
    if (!Valid(view.buffer, model.buffers.size())) return false;
    const std::uint64_t bufferSize = model.buffers[static_cast<std::size_t>(view.buffer)].data.size();
    if (view.byteOffset > bufferSize || view.byteLength > bufferSize - view.byteOffset) return false;
    const int componentSize = tinygltf::GetComponentSizeInBytes(static_cast<std::uint32_t>(accessor.componentType));
    const int components = tinygltf::GetNumComponentsInType(static_cast<std::uint32_t>(accessor.type));
    if (componentSize <= 0 || components <= 0 || accessor.count == 0) return false;
    const std::uint64_t element = static_cast<std::uint64_t>(componentSize) * static_cast<std::uint64_t>(components);
    const std::uint64_t stride = view.byteStride != 0 ? view.byteStride : element;
    if (stride < element) return false;
    const std::uint64_t span = accessor.byteOffset + (accessor.count - 1) * stride + element;
    return span <= view.byteLength;
}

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
    std::memcpy(&value, at, sizeof(T));
    return value;
}

// The largest value of an unsigned integer accessor.
std::uint64_t LargestIndex(const tinygltf::Model& model, const tinygltf::Accessor& accessor)
{
    const int components = tinygltf::GetNumComponentsInType(static_cast<std::uint32_t>(accessor.type));
    std::uint64_t largest = 0;
    for (std::size_t i = 0; i < accessor.count; ++i)
        for (int c = 0; c < components; ++c) {
            std::uint64_t value = 0;
            switch (accessor.componentType) {
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: value = ReadElement<std::uint8_t>(model, accessor, i, c); break;
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: value = ReadElement<std::uint16_t>(model, accessor, i, c); break;
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: value = ReadElement<std::uint32_t>(model, accessor, i, c); break;
            default: return UINT64_MAX;
            }
            largest = std::max(largest, value);
        }
    return largest;
}

bool CheckModel(const tinygltf::Model& model, std::string& error)
{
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
        if (node.mesh < 0) continue;
        if (!Valid(node.mesh, model.meshes.size()) || (node.skin >= 0 && !Valid(node.skin, model.skins.size()))) {
            error = "a node names a missing mesh or skin";
            return false;
        }
        const std::size_t joints =
            node.skin >= 0 ? model.skins[static_cast<std::size_t>(node.skin)].joints.size() : 0;
        for (const tinygltf::Primitive& primitive : model.meshes[static_cast<std::size_t>(node.mesh)].primitives) {
            const auto position = primitive.attributes.find("POSITION");
            const tinygltf::Accessor* positions =
                position != primitive.attributes.end() ? accessorAt(position->second) : nullptr;
            const tinygltf::Accessor* indices = accessorAt(primitive.indices);
            if (!positions || !indices || LargestIndex(model, *indices) >= positions->count) {
                error = "a mesh's indices reach past its vertices";
                return false;
            }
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
        for (const tinygltf::AnimationChannel& channel : animation.channels)
            if (!Valid(channel.sampler, animation.samplers.size()) || !Valid(channel.target_node, model.nodes.size())) {
                error = "an animation track names a missing curve or bone";
                return false;
            }
    }
    return true;
}

}  // namespace

bool ReadGrannyDocument(const std::uint8_t* bytes, std::size_t size, GrannyDocument& document, std::string& error)
{
    if (size > static_cast<std::size_t>(kGrannyMaxFileBytes)) {
        error = "file too large";
        return false;
    }
    tinygltf::TinyGLTF loader;
    loader.SetFsCallbacks({&NoFile, &SamePath, &RefuseFile, &NoWrite, nullptr});
    loader.SetImageLoader(&LoadRawImage, nullptr);
    tinygltf::Model model;
    std::string warning;
    if (!loader.LoadBinaryFromMemory(&model, &error, &warning, bytes, static_cast<unsigned int>(size))) {
        if (error.empty()) error = "not a glTF binary file";
        return false;
    }
    for (const tinygltf::Buffer& buffer : model.buffers)
        if (!buffer.uri.empty()) {
            error = "a buffer lies outside the file";
            return false;
        }
    if (!CheckModel(model, error)) return false;
    document.modelCount = static_cast<granny_int32>(model.skins.size());
    document.animationCount = static_cast<granny_int32>(model.animations.size());
    const tinygltf::Value& art = model.asset.extras;
    if (art.IsObject() && art.Has("art") && art.Get("art").IsString()) document.artToolName = art.Get("art").Get<std::string>();
    return true;
}
