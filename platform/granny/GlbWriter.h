#pragma once
// GlbWriter: makes small ".GR2" files (glTF 2.0 binary, embedded buffer) for tests, benchmarks
// and sample content: bones, skins, meshes with materials and textures, and animations. It
// writes what the runtime reads and no more. Not for the game's own use at run time.
#include <cstdint>
#include <string>
#include <vector>

class GlbWriter {
public:
    struct Vertex {
        float        position[3];
        float        normal[3];
        float        uv[2];
        std::uint8_t bones[4];    // skin bone numbers (skinned meshes)
        float        weights[4];  // (skinned meshes)
    };
    struct Primitive {
        std::vector<std::uint32_t> indices;  // three per triangle
        std::int32_t               material = -1;
    };

    // A bone (glTF node) at `translation` below `parent` (-1 for a root); answers its index.
    std::uint32_t AddNode(const std::string& name, const float translation[3], std::int32_t parent = -1);
    // A model: a skin over these bones; answers its index.
    std::uint32_t AddSkin(const std::vector<std::uint32_t>& joints, const std::string& name = "");
    // A texture of width x height 32-bit pixels (alpha on top) named `name`; answers its index.
    std::uint32_t AddTexture(const std::string& name, std::uint32_t width, std::uint32_t height,
                             const std::vector<std::uint32_t>& pixels);
    // A material with a base colour texture (-1: none); answers its index.
    std::uint32_t AddMaterial(const std::string& name, std::int32_t texture);
    // A mesh on a node of its own: skinned by `skin` (its vertices name that skin's bones), or
    // rigid with skin -1.
    void AddMesh(const std::string& name, const std::vector<Vertex>& vertices, const std::vector<Primitive>& primitives,
                 std::int32_t skin);
    // An empty animation; channels are added to it.
    std::uint32_t AddAnimation(const std::string& name);
    // A channel moving one bone's "translation", "rotation" (x, y, z, w keys) or "scale" through
    // `values` at `times` (seconds), linear or stepped.
    void AddChannel(std::uint32_t animation, std::uint32_t node, const char* path, const std::vector<float>& times,
                    const std::vector<float>& values, bool stepped = false);
    // An animation moving one bone through `translations` (x, y, z per key), linearly.
    void AddTranslationAnimation(const std::string& name, std::uint32_t node, const std::vector<float>& times,
                                 const std::vector<float>& translations);
    void SetArtName(const std::string& art) { m_art = art; }

    std::vector<std::uint8_t> Write() const;

private:
    struct Node {
        std::string                name;
        float                      translation[3];
        std::vector<std::uint32_t> children;
        std::int32_t               mesh = -1, skin = -1;
    };
    struct Channel {
        std::uint32_t node;
        const char*   path;
        std::uint32_t inputAccessor, outputAccessor;
        bool          stepped;
    };
    struct Animation {
        std::string          name;
        std::vector<Channel> channels;
    };
    struct Accessor {
        std::uint32_t offset, count;
        const char*   type;
        std::uint32_t componentType;
        float         min, max;  // of a scalar float accessor
    };
    struct Skin {
        std::string                name;
        std::vector<std::uint32_t> joints;
    };
    struct Mesh {
        std::string name;
        struct Part {
            std::uint32_t position, normal, uv, indices;
            std::int32_t  joints, weights, material;
        };
        std::vector<Part> parts;
    };
    struct Image {
        std::string   name;
        std::uint32_t offset, length;
    };
    std::uint32_t AddFloats(const std::vector<float>& values, std::uint32_t count, const char* type);
    std::uint32_t AddBytes(const std::vector<std::uint8_t>& bytes, std::uint32_t count, const char* type,
                           std::uint32_t componentType);
    void          WriteNodes(std::ostream& json) const;
    void          WriteMeshes(std::ostream& json) const;
    void          WriteAnimations(std::ostream& json) const;

    std::vector<Node>         m_nodes;
    std::vector<Skin>         m_skins;
    std::vector<Mesh>         m_meshes;
    std::vector<Image>        m_images;
    std::vector<std::int32_t> m_materials;  // their textures
    std::vector<std::string>  m_materialNames;
    std::vector<Animation>    m_animations;
    std::vector<Accessor>     m_accessors;
    std::vector<std::uint8_t> m_binary;
    std::string               m_art;
};
