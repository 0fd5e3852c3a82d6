#pragma once
// The values of an element's tune fields, kept so that a fuzz target can put them back before
// the next input reads its own: what the element registers on a parser (nested parsers
// included) is copied byte for byte, and Restore writes it back and lets the element lay itself
// out again from it, as after a tune file that set nothing. The element must outlive the
// snapshot; a string field of no capacity holds nothing to keep.

#include <cstdint>
#include <cstring>
#include <vector>

#include "racing/zel/src/math/Vector.h"
#include "racing/zel/src/parse/Parser.h"
#include "racing/zel/src/ui/Widget.h"

class TuneSnapshot {
public:
    explicit TuneSnapshot(uiWidget& element) : m_element(&element)
    {
        datParser parser("TuneSnapshot");
        element.RegisterTuneFields(parser);
        Keep(parser);
    }

    void Restore() const
    {
        for (const Kept& kept : m_kept)
            std::memcpy(kept.address, kept.bytes.data(), kept.bytes.size());
        m_element->TuneLoaded();
    }

private:
    struct Kept {
        void*                     address;
        std::vector<std::uint8_t> bytes;
    };

    static std::size_t ElementSize(const datParser::Field& field)
    {
        switch (field.type) {
        case parString: return field.capacity;
        case parBool:
        case parChar:
        case parByte: return 1;
        case parShort: return 2;
        case parInt:
        case parFloat: return 4;
        case parVector2: return sizeof(Vector2);
        case parVector3: return sizeof(Vector3);
        case parVector4: return sizeof(Vector4);
        default: return 0;
        }
    }

    void Keep(const datParser& parser)
    {
        for (const datParser::Field* field = parser.FirstField(); field; field = field->next) {
            if (field->type == parParser) {
                Keep(*static_cast<const datParser*>(field->address));
                continue;
            }
            const std::size_t size = ElementSize(*field) * field->count;
            if (size == 0 || !field->address)
                continue;
            const auto* bytes = static_cast<const std::uint8_t*>(field->address);
            m_kept.push_back({field->address, std::vector<std::uint8_t>(bytes, bytes + size)});
        }
    }

    uiWidget*         m_element;   // borrowed
    std::vector<Kept> m_kept;
};
