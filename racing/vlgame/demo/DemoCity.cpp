// The demo city: 4 x 4 blocks between 5 x 5 intersections 100 m apart (x and z from 0 to 400),
// a building on each block, flat ground around them, the road network over the streets, and
// the one race (kDemoLapCorners).

#include "racing/vlgame/demo/DemoContent.h"

#include "racing/vlgame/world/GridCity.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int   kIntersections = 5;      // along x and along z
constexpr float kSpacing = 100.0f;       // metres between intersections
constexpr float kKerb = 25.0f;           // from an intersection's centre line to a building
constexpr float kGroundFrom = -50.0f, kGroundTo = 450.0f;
constexpr int   kGroundQuads = 10;       // along each side

struct Point {
    float x, y, z;
};

// A GEOMETRY bound's text: vertices, the edges the polygons share, and quads over them.
class GeometryText {
public:
    int Vertex(Point p)
    {
        m_vertices.push_back(p);
        return int(m_vertices.size()) - 1;
    }
    // Corners counter-clockwise seen from the side the quad faces.
    void Quad(int a, int b, int c, int d) { m_quads.push_back({a, b, c, d}); }

    std::string Text() const
    {
        std::vector<std::pair<int, int>> edges;
        std::string                      quads;
        for (const auto& corners : m_quads) {
            quads += "quad";
            for (int v : corners)
                quads.append(" ").append(std::to_string(v));
            quads += " 0";
            for (std::size_t k = 0; k < 4; ++k)
                quads.append(" ").append(std::to_string(EdgeIndex(edges, corners[k], corners[(k + 1) % 4])));
            quads += "\n";
        }
        std::string text = "version: 1.10\ntype: geometry\nverts: " + std::to_string(m_vertices.size()) +
                           "\nmaterials: 0\nedges: " + std::to_string(edges.size()) +
                           "\npolys: " + std::to_string(m_quads.size()) + "\n";
        char line[96];
        for (const Point& p : m_vertices) {
            std::snprintf(line, sizeof line, "v %g %g %g\n", double(p.x), double(p.y), double(p.z));
            text += line;
        }
        for (const auto& [a, b] : edges)
            text += "edge " + std::to_string(a) + " " + std::to_string(b) + "\n";
        return text + quads;
    }

private:
    static int EdgeIndex(std::vector<std::pair<int, int>>& edges, int a, int b)
    {
        const std::pair<int, int> key{std::min(a, b), std::max(a, b)};
        for (std::size_t i = 0; i < edges.size(); ++i)
            if (edges[i] == key)
                return int(i);
        edges.push_back(key);
        return int(edges.size()) - 1;
    }

    std::vector<Point>              m_vertices;
    std::vector<std::vector<int>>   m_quads;
};

// The ground, a grid of quads facing up, and on each block a building: four walls facing out
// and a roof, of a height that varies from block to block.
std::string CityBound()
{
    GeometryText geometry;
    constexpr float kStep = (kGroundTo - kGroundFrom) / kGroundQuads;
    std::vector<int> ground;
    for (int j = 0; j <= kGroundQuads; ++j)
        for (int i = 0; i <= kGroundQuads; ++i)
            ground.push_back(geometry.Vertex({kGroundFrom + kStep * float(i), 0.0f, kGroundFrom + kStep * float(j)}));
    for (int j = 0; j < kGroundQuads; ++j)
        for (int i = 0; i < kGroundQuads; ++i) {
            const int a = j * (kGroundQuads + 1) + i;
            geometry.Quad(ground[a], ground[a + kGroundQuads + 1], ground[a + kGroundQuads + 2], ground[a + 1]);
        }
    for (int row = 0; row + 1 < kIntersections; ++row)
        for (int column = 0; column + 1 < kIntersections; ++column) {
            const float x0 = kSpacing * float(column) + kKerb, x1 = kSpacing * float(column + 1) - kKerb;
            const float z0 = kSpacing * float(row) + kKerb, z1 = kSpacing * float(row + 1) - kKerb;
            const float h = 10.0f + 6.0f * float((column * 3 + row * 5) % 4);
            int v[8];
            for (int k = 0; k < 8; ++k)
                v[k] = geometry.Vertex({k & 1 ? x1 : x0, k & 2 ? h : 0.0f, k & 4 ? z1 : z0});
            geometry.Quad(v[2], v[6], v[7], v[3]);   // roof
            geometry.Quad(v[0], v[2], v[3], v[1]);   // facing -z
            geometry.Quad(v[4], v[5], v[7], v[6]);   // facing +z
            geometry.Quad(v[0], v[4], v[6], v[2]);   // facing -x
            geometry.Quad(v[1], v[3], v[7], v[5]);   // facing +x
        }
    return geometry.Text();
}

vlGridCity Streets()
{
    vlGridCity city;
    city.columns = kIntersections;
    city.rows = kIntersections;
    city.spacing = kSpacing;
    city.lanes = 2;
    city.streetSpeed = 20.0f;
    return city;
}

// The intersection (column, row) at a lap corner.
int Intersection(const vlGridCity& city, const float (&corner)[2])
{
    return city.IntersectionIndex(int(corner[0] / kSpacing), int(corner[1] / kSpacing));
}

std::string Format(const char* format, double a, double b, double c)
{
    char text[128];
    std::snprintf(text, sizeof text, format, a, b, c);
    return text;
}

std::string RaceFile()
{
    const vlGridCity city = Streets();
    std::string route = "Route { NumOfLaps " + std::to_string(kDemoLaps) + " numWaypoints 4";
    for (const auto& corner : kDemoLapCorners)
        route += " waypoint " + std::to_string(Intersection(city, corner)) + " 0 0 -1";
    route += " numEdges 5 edge -1 0 1 -1 edge 0 1 1 -1 edge 1 2 1 -1 edge 2 3 1 -1 edge 3 -1 1 -1 }";
    // The opponents start behind the player's grid, one in each lane, facing along the street.
    std::string text = "racetype cp_ordered NumOfLaps " + std::to_string(kDemoLaps) + "\nnumopponents 2\n";
    for (const float lane : {-2.0f, 2.0f})
        text += "opponent { cartype " + std::string(kDemoCar) +
                Format(" posdir %g %g %g 1 0 0 numPersonality 0 ", 112.0, 0.5, double(kSpacing + lane)) + route + " }\n";
    text += "numcheckpoints " + std::to_string(4 * kDemoLaps) + "\n";
    for (int lap = 0; lap < kDemoLaps; ++lap)
        for (const auto& corner : kDemoLapCorners)
            text += Format("checkpoint %g %g %g 8 10 5 0\n", double(corner[0]), 0.0, double(corner[1]));
    return text + "PlayerPosDir 130 0 100 1 0 0\nNumShortcut 0\n";
}

} // namespace

void vlAddDemoCity(vlDemoFiles& files)
{
    const std::string city = kDemoCity;
    files["bound/" + city + ".bnd"] = CityBound();
    files["city/" + city + "/" + city + ".world"] =
        "extents: -60 -20 -60 460 100 460\nstart: 130 1 100\nfixedProps: 0\nstaticProps: 0\n";
    files["city/" + city + "/" + city + ".roads"] = Streets().Text();
    files["tune/race/" + city + "/" + kDemoRace + ".rac"] = RaceFile();
    files["tune/race/" + city + "/" + city + ".srac"] = "NumShortcut 0\n";
    // A car that falls off the city is put back at the lap's corners.
    files["tune/city/" + city + ".reset"] = "4\n100 0.5 100 0 corner0\n200 0.5 100 0 corner1\n"
                                            "200 0.5 200 0 corner2\n100 0.5 200 0 corner3\n";
    // The octree's scratch lists: more than the city bound's 180 quads and their corners.
    files["bound/" + city + ".bndmax"] = "maxOtEdges: 1024\nmaxOtPolys: 512\nmaxOtVerts: 1024\n";
    // City 0's one race, in the arcade list; at dusk in clear weather.
    files["tune/race/" + city + ".loc"] = "city " + city + " numhookmen 1 hookman { name arcade numraces 1 cp_ordered " +
                                          kDemoRace + " } movies { nummovies 0 }\n";
    files["tune/race/" + city + ".locinf"] = std::string(kDemoRace) + " { dusk clear x }\n";
    // The demo car and city 0 have no rules (always there); nitro and the second city come with
    // a win of the demo race.
    files["tune/unlockingrules_demo.csv"] = "Unlocking rules of the demo\n\n\n\n\n\nItem,Name,C1,V1\n"
                                            "NITRO,nitro,R," + std::string(kDemoRace) + "\n"
                                            "C,qualcomm,R," + std::string(kDemoRace) + "\n";
}
