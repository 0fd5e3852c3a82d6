#pragma once
// GlbWriter: makes small ".GR2" files (glTF 2.0 binary, embedded buffer) for tests and sample
// content: bones, skins and translation animations. It writes what the runtime reads and no
// more. Not for the game's own use at run time.
#include <cstdint>
#include <string>
#include <vector>

class GlbWriter {
public:
    // A bone (glTF node) at `translation` below `parent` (-1 for a root); answers its index.
    std::uint32_t AddNode(const std::string& name, const float translation[3], std::int32_t parent = -1);
    // A model: a skin over these bones.
    void AddSkin(const std::vector<std::uint32_t>& joints);
    // An animation moving one bone through `translations` (x, y, z per key) at `times` (seconds),
    // interpolated linearly.
    void AddTranslationAnimation(const std::string& name, std::uint32_t node, const std::vector<float>& times,
                                 const std::vector<float>& translations);
    void SetArtName(const std::string& art) { m_art = art; }

    std::vector<std::uint8_t> Write() const;

private:
    struct Node {
        std::string name;
        float       translation[3];
        std::vector<std::uint32_t> children;
    };
    struct Animation {
        std::string   name;
        std::uint32_t node;
        std::uint32_t inputAccessor, outputAccessor;
    };
    struct Accessor {
        std::uint32_t offset, count;
        const char*   type;
        float         min, max;  // of a scalar accessor
    };
    std::uint32_t AddFloats(const std::vector<float>& values, std::uint32_t count, const char* type);

    std::vector<Node>                       m_nodes;
    std::vector<std::vector<std::uint32_t>> m_skins;
    std::vector<Animation>                  m_animations;
    std::vector<Accessor>                   m_accessors;
    std::vector<std::uint8_t>               m_binary;
    std::string                             m_art;
};
