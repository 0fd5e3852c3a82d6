#pragma once
// Shared by the tune fuzz targets: a tune file in which every field of a tunable object takes a
// value drawn from the fuzz input. The fields are the object's own registration (AddFields),
// nested blocks included, taken once into a layout, so a field is fuzzed as soon as it is
// registered and no mutation has to guess a field's name first.
//
// Each number draws one selector byte: below 0x80 it picks one of the values that break careless
// maths (zero, negatives, tiny and huge magnitudes), from 0x80 on the next four bytes are the
// value itself (little-endian; a non-finite float, which the tokenizer would refuse, reads as 0).
// Strings keep their defaults. Once the input runs out the remaining fields are left out of the
// file and keep their defaults.

#include "racing/zel/src/parse/FileIO.h"
#include "racing/zel/src/parse/Parser.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

class FuzzTuneValues {
public:
    FuzzTuneValues(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}

    bool More() const { return m_at < m_size; }
    float Float()
    {
        static constexpr float kValues[] = {0.0f,  -1.0f,  1.0f, 0.5f,  1e-30f, -1e-30f, 1e-3f, 2.0f,
                                            10.0f, 100.0f, 1e5f, -1e5f, 1e30f,  -1e30f,  3e38f, -3e38f};
        const std::uint8_t selector = Byte();
        if (selector < 0x80)
            return kValues[selector % (sizeof kValues / sizeof kValues[0])];
        const std::uint32_t bits = Word();
        float value;
        std::memcpy(&value, &bits, sizeof value);
        return std::isfinite(value) ? value : 0.0f;
    }
    int Int()
    {
        static constexpr int kValues[] = {0, 1, -1, 2, 3, 8, 255, 32767, -32768, 2147483647, -2147483647 - 1};
        const std::uint8_t selector = Byte();
        if (selector < 0x80)
            return kValues[selector % (sizeof kValues / sizeof kValues[0])];
        return static_cast<int>(Word());
    }

private:
    std::uint8_t  Byte() { return m_at < m_size ? m_data[m_at++] : 0; }
    std::uint32_t Word()
    {
        std::uint32_t bits = 0;
        for (int i = 0; i < 4; ++i)
            bits |= static_cast<std::uint32_t>(Byte()) << (8 * i);
        return bits;
    }

    const std::uint8_t* m_data;
    std::size_t         m_size;
    std::size_t         m_at = 0;
};

// The fields of a tunable object in file order; a nested block is an entry of type parParser
// that opens it and an entry of type kClose that closes it.
struct FuzzTuneLayout {
    static constexpr int kClose = -1;
    struct Entry {
        std::string name;
        int         type = parFloat;
        int         count = 1;
    };
    std::string        className;
    std::vector<Entry> entries;
};

inline void FuzzTuneLayoutAdd(const datParser& parser, FuzzTuneLayout& layout)
{
    for (const datParser::Field* field = parser.FirstField(); field; field = field->next) {
        if (field->type == parString)
            continue;
        layout.entries.push_back({field->name, field->type, field->count});
        if (field->type == parParser) {
            FuzzTuneLayoutAdd(*static_cast<const datParser*>(field->address), layout);
            layout.entries.push_back({"}", FuzzTuneLayout::kClose, 0});
        }
    }
}

// The layout of the fields registered on a parser named after the tune type.
inline FuzzTuneLayout FuzzTuneLayoutOf(const datParser& parser)
{
    FuzzTuneLayout layout;
    layout.className = parser.GetName();
    FuzzTuneLayoutAdd(parser, layout);
    return layout;
}

inline FuzzTuneLayout FuzzTuneLayoutOf(parFileIO& object)
{
    datParser parser(object.GetClassName());
    object.AddFields(parser);
    return FuzzTuneLayoutOf(parser);
}

// A whole tune file of the layout's type with every field's values drawn from the input; the
// blocks still open when the input runs out are closed.
inline std::string FuzzTuneFile(const FuzzTuneLayout& layout, FuzzTuneValues& values)
{
    std::string text = "type: a\n" + layout.className + " {\n";
    int         open = 0;
    char        number[32];
    for (const FuzzTuneLayout::Entry& entry : layout.entries) {
        if (entry.type == FuzzTuneLayout::kClose) {
            text += "}\n";
            --open;
            continue;
        }
        if (!values.More())
            break;
        text += entry.name;
        if (entry.type == parParser) {
            text += " {\n";
            ++open;
            continue;
        }
        const int components = entry.type == parVector2 ? 2 : entry.type == parVector3 ? 3 : entry.type == parVector4 ? 4 : 1;
        const bool integer = entry.type != parFloat && components == 1;
        for (int i = 0; i < entry.count * components; ++i) {
            if (integer)
                std::snprintf(number, sizeof number, " %d", values.Int());
            else
                std::snprintf(number, sizeof number, " %.9g", static_cast<double>(values.Float()));
            text += number;
        }
        text += "\n";
    }
    for (; open > 0; --open)
        text += "}\n";
    return text + "}\n";
}
