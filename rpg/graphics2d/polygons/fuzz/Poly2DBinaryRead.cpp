// Fuzzes the binary polygon reader: any bytes either give a polygon whose point count the data
// held, with edges and bounds to match, or a refusal that leaves the polygon empty.
// Inputs up to 64 KiB: a polygon of as many points as its count claims, as the size check below.

#include "rpg/core/files/devices/FileBuf.h"
#include "rpg/core/files/devices/FileStream.h"
#include "rpg/graphics2d/polygons/Poly2DForms.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > (1u << 16))
        return 0;
    CFileStream stream;
    stream.Attach(new CFileBuf(const_cast<std::uint8_t*>(data), static_cast<int>(size), false), kOpenRead);
    CPoly2D polygon;
    polygon.AddPoint(1, 1);
    const bool read = ReadPolygonBinary(stream, &polygon);
    if (!read && !polygon.IsEmpty())
        std::abort();
    if (read && (size < 12 + 8 * std::size_t{polygon.GetCount()} ||
                 polygon.GetEdges().size() != (polygon.GetCount() > 1 ? polygon.GetCount() - 1 : 0)))
        std::abort();
    polygon.ContainsPoint(0.5f, 0.5f);
    polygon.Intersects({0, 0}, &polygon, {1, 1});
    return 0;
}
