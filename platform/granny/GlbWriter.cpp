#include "platform/granny/GlbWriter.h"

#include <algorithm>
#include <cstring>
#include <sstream>

namespace {

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

std::string Quoted(const std::string& text)
{
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

}  // namespace

std::uint32_t GlbWriter::AddNode(const std::string& name, const float translation[3], std::int32_t parent)
{
    const auto index = static_cast<std::uint32_t>(m_nodes.size());
    m_nodes.push_back({name, {translation[0], translation[1], translation[2]}, {}});
    if (parent >= 0) m_nodes[static_cast<std::size_t>(parent)].children.push_back(index);
    return index;
}

void GlbWriter::AddSkin(const std::vector<std::uint32_t>& joints) { m_skins.push_back(joints); }

std::uint32_t GlbWriter::AddFloats(const std::vector<float>& values, std::uint32_t count, const char* type)
{
    const auto offset = static_cast<std::uint32_t>(m_binary.size());
    for (float value : values) {
        std::uint32_t bits;
        std::memcpy(&bits, &value, 4);
        PutU32(m_binary, bits);
    }
    float low = 0, high = 0;
    if (!values.empty()) {
        low = *std::min_element(values.begin(), values.end());
        high = *std::max_element(values.begin(), values.end());
    }
    m_accessors.push_back({offset, count, type, low, high});
    return static_cast<std::uint32_t>(m_accessors.size() - 1);
}

void GlbWriter::AddTranslationAnimation(const std::string& name, std::uint32_t node, const std::vector<float>& times,
                                        const std::vector<float>& translations)
{
    const std::uint32_t input = AddFloats(times, static_cast<std::uint32_t>(times.size()), "SCALAR");
    const std::uint32_t output = AddFloats(translations, static_cast<std::uint32_t>(translations.size() / 3), "VEC3");
    m_animations.push_back({name, node, input, output});
}

std::vector<std::uint8_t> GlbWriter::Write() const
{
    std::ostringstream json;
    json << "{\"asset\":{\"version\":\"2.0\"";
    if (!m_art.empty()) json << ",\"extras\":{\"art\":" << Quoted(m_art) << "}";
    json << "},\"scene\":0,\"scenes\":[{\"nodes\":[";
    bool first = true;
    for (std::size_t i = 0; i < m_nodes.size(); ++i) {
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
        json << (i ? "," : "") << "{\"name\":" << Quoted(node.name) << ",\"translation\":[" << node.translation[0] << ","
             << node.translation[1] << "," << node.translation[2] << "]";
        if (!node.children.empty()) {
            json << ",\"children\":[";
            for (std::size_t c = 0; c < node.children.size(); ++c) json << (c ? "," : "") << node.children[c];
            json << "]";
        }
        json << "}";
    }
    json << "]";
    if (!m_skins.empty()) {
        json << ",\"skins\":[";
        for (std::size_t s = 0; s < m_skins.size(); ++s) {
            json << (s ? "," : "") << "{\"joints\":[";
            for (std::size_t j = 0; j < m_skins[s].size(); ++j) json << (j ? "," : "") << m_skins[s][j];
            json << "]}";
        }
        json << "]";
    }
    if (!m_animations.empty()) {
        json << ",\"animations\":[";
        for (std::size_t a = 0; a < m_animations.size(); ++a) {
            const Animation& animation = m_animations[a];
            json << (a ? "," : "") << "{\"name\":" << Quoted(animation.name)
                 << ",\"samplers\":[{\"input\":" << animation.inputAccessor << ",\"output\":" << animation.outputAccessor
                 << ",\"interpolation\":\"LINEAR\"}],\"channels\":[{\"sampler\":0,\"target\":{\"node\":"
                 << animation.node << ",\"path\":\"translation\"}}]}";
        }
        json << "]";
    }
    if (!m_accessors.empty()) {
        json << ",\"buffers\":[{\"byteLength\":" << m_binary.size() << "}],\"bufferViews\":[{\"buffer\":0,\"byteLength\":"
             << m_binary.size() << "}],\"accessors\":[";
        for (std::size_t i = 0; i < m_accessors.size(); ++i) {
            const Accessor& accessor = m_accessors[i];
            json << (i ? "," : "") << "{\"bufferView\":0,\"byteOffset\":" << accessor.offset
                 << ",\"componentType\":5126,\"count\":" << accessor.count << ",\"type\":\"" << accessor.type << "\"";
            if (std::strcmp(accessor.type, "SCALAR") == 0)
                json << ",\"min\":[" << accessor.min << "],\"max\":[" << accessor.max << "]";
            json << "}";
        }
        json << "]";
    }
    json << "}";

    std::string text = json.str();
    while (text.size() % 4) text += ' ';
    std::vector<std::uint8_t> binary = m_binary;
    while (binary.size() % 4) binary.push_back(0);
    std::vector<std::uint8_t> out;
    PutU32(out, 0x46546C67);  // "glTF"
    PutU32(out, 2);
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
