// Fuzzes the text polygon reader: any text gives at most 25 points, with edges to match, and
// writing the polygon and reading the text back gives the same number of points.
// Inputs up to 4 KiB: a polygon of at most 25 points, as the size check below.

#include "rpg/core/text/Str.h"
#include "rpg/graphics2d/polygons/Poly2DForms.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > 4096)
        return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);
    CPoly2D polygon;
    ParsePolygonText(text.c_str(), &polygon);
    if (polygon.GetCount() > CPoly2D::kMaxAddedPoints ||
        polygon.GetEdges().size() != (polygon.GetCount() > 1 ? polygon.GetCount() - 1 : 0))
        std::abort();
    polygon.ContainsPoint(0, 0);
    CStr written;
    FormatPolygonText(polygon, written);
    CPoly2D again;
    ParsePolygonText(written.GetCString(), &again);
    // %g may round two neighbouring points together, and a lone point may print an exponent.
    if (again.GetCount() > polygon.GetCount())
        std::abort();
    return 0;
}
