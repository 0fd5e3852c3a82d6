/*
 * Converts polygons to and from comma-separated text and a tagged binary record. Both readers
 * clear the target first; the text reader then adds point by point under AddPoint's limit and
 * duplicate rule, while the binary reader hands the whole array to SetPoints.
 */
#include "rpg/graphics2d/polygons/Poly2DForms.h"

#include "rpg/core/files/devices/FileStream.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace {
constexpr char          kTag[7]  = "POLY2D";
constexpr std::uint8_t  kVersion = 7;
}  // namespace

void FormatPolygonText(const CPoly2D& polygon, CStr& text)
{
    text = "";
    const auto& points = polygon.GetPoints();
    for (std::size_t i = 0; i < points.size(); ++i) {
        char pair[64];
        // %g writes six significant digits, so the text can round: 1234.567 becomes 1234.57.
        std::snprintf(pair, sizeof pair, "%g, %g%s", static_cast<double>(points[i].x),
                      static_cast<double>(points[i].y), i + 1 < points.size() ? ", " : "");
        text.Append(pair);
    }
}

void ParsePolygonText(const char* text, CPoly2D* polygon)
{
    polygon->Clear();
    const char* at = text;
    for (;;) {
        float x = 0.0f, y = 0.0f;
        // A pair needs both numbers, so "1, 2, 3" yields one point and the odd value is dropped.
        if (std::sscanf(at, "%f, %f", &x, &y) != 2)
            break;
        polygon->AddPoint(x, y, -1);
        // Behind the second comma from here: the one after y.
        const char* comma = std::strchr(at, ',');
        comma = comma != nullptr ? std::strchr(comma + 1, ',') : nullptr;
        if (comma == nullptr)
            break;
        at = comma + 1;
    }
    if (polygon->GetCount() == 1 && std::strchr(text, 'e') != nullptr)
        polygon->Clear();
}

void WritePolygonBinary(const CPoly2D& polygon, CFileStream& stream)
{
    // The size includes the terminating zero, so the tag takes 7 bytes, and the reader compares
    // all of them.
    stream.Write(kTag, sizeof kTag);
    stream.WriteByte(kVersion);
    stream.WriteDword(polygon.GetCount());
    for (const Poly2DPoint& p : polygon.GetPoints()) {
        std::uint32_t words[2];
        std::memcpy(words, &p, sizeof words);
        stream.WriteDword(words[0]).WriteDword(words[1]);
    }
}

bool ReadPolygonBinary(CFileStream& stream, CPoly2D* polygon)
{
    // Clearing first means that every failed read leaves an empty polygon.
    polygon->Clear();
    char          tag[sizeof kTag];
    std::uint8_t  version = 0;
    std::uint32_t count   = 0;
    if (stream.Read(tag, sizeof tag) != static_cast<int>(sizeof tag) || std::memcmp(tag, kTag, sizeof tag) != 0 ||
        !stream.ReadByte(version) || version != kVersion || !stream.ReadDword(count))
        return false;
    // The points take 8 bytes each and must fit in the rest of the stream before memory is
    // reserved for them. The 64-bit product cannot wrap.
    const std::int64_t remaining = std::int64_t{stream.GetSize()} - stream.GetPosition();
    if (std::int64_t{count} * 8 > remaining)
        return false;
    std::vector<Poly2DPoint> points(count);
    if (count > 0 && stream.Read(points.data(), static_cast<int>(count * 8)) != static_cast<int>(count * 8))
        return false;
    polygon->SetPoints(points.data(), count);
    return true;
}
