// The demo city: 4 x 4 blocks between 5 x 5 intersections 100 m apart (x and z from 0 to 400),
// a building on each block, flat ground around them, the road network over the streets, the
// race in the city's arcade list (kDemoLapCorners) with two bangers of its own, and the night chase
// (kDemoChaseRace), its hookman's one race. The city's collision bound and
// its drawn model share the blocks and buildings; the model adds the streets' asphalt and
// dashed centre lines.

#include "racing/vlgame/demo/DemoContent.h"
#include "racing/vlgame/demo/DemoMesh.h"

#include "racing/vlgame/world/roads/GridCity.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int   kIntersections = 5;      // along x and along z
constexpr float kSpacing = 100.0f;       // metres between intersections
constexpr float kKerb = 25.0f;           // from an intersection's centre line to a building
constexpr float kGroundFrom = -50.0f, kGroundTo = 450.0f;
constexpr int   kGroundQuads = 10;       // along each side

// The building on the block right of and below the intersection (column, row): its low and high
// corners, of a height that varies from block to block.
struct Building {
    float lo[3], hi[3];
};
Building BuildingOn(int column, int row)
{
    const float h = 10.0f + 6.0f * float((column * 3 + row * 5) % 4);
    return {{kSpacing * float(column) + kKerb, 0.0f, kSpacing * float(row) + kKerb},
            {kSpacing * float(column + 1) - kKerb, h, kSpacing * float(row + 1) - kKerb}};
}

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
            const Building b = BuildingOn(column, row);
            int v[8];
            for (int k = 0; k < 8; ++k)
                v[k] = geometry.Vertex({k & 1 ? b.hi[0] : b.lo[0], k & 2 ? b.hi[1] : 0.0f, k & 4 ? b.hi[2] : b.lo[2]});
            geometry.Quad(v[2], v[6], v[7], v[3]);   // roof
            geometry.Quad(v[0], v[2], v[3], v[1]);   // facing -z
            geometry.Quad(v[4], v[5], v[7], v[6]);   // facing +z
            geometry.Quad(v[0], v[4], v[6], v[2]);   // facing -x
            geometry.Quad(v[1], v[3], v[7], v[5]);   // facing +x
        }
    return geometry.Text();
}

// The city's colours, one texel each across an 8 x 1 texture.
constexpr std::uint32_t kCityColours[8] = {0xFF3C3C40, 0xFF9A968A, 0xFFE0D8B0, 0xFF505860,
                                           0xFFB08468, 0xFF8C9AA8, 0xFFC8B890, 0xFF9C6C5C};
constexpr float CityColour(int texel) { return (float(texel) + 0.5f) / 8.0f; }
const float kAsphalt = CityColour(0), kPavement = CityColour(1), kLinePaint = CityColour(2), kRoof = CityColour(3);
constexpr int kWallColours = 4;   // texels 4 to 7

// The drawn city: the ground cut along the blocks' edges into asphalt (streets and the ground
// round the city) and pavement (the blocks), dashes along the middle of each street between its
// intersections a hand's breadth above the asphalt, and the buildings.
std::string CityModel()
{
    vlDemoMesh mesh;
    float cuts[2 * kIntersections];
    cuts[0] = kGroundFrom;
    for (int i = 0; i + 1 < kIntersections; ++i) {
        cuts[2 * i + 1] = kSpacing * float(i) + kKerb;
        cuts[2 * i + 2] = kSpacing * float(i + 1) - kKerb;
    }
    cuts[2 * kIntersections - 1] = kGroundTo;
    constexpr std::size_t kCells = 2 * kIntersections - 1;
    // Odd cells between cuts lie along the blocks.
    for (std::size_t j = 0; j < kCells; ++j)
        for (std::size_t i = 0; i < kCells; ++i)
            mesh.Ground(cuts[i], cuts[j], cuts[i + 1], cuts[j + 1], 0.0f, i % 2 && j % 2 ? kPavement : kAsphalt);
    constexpr float kDash = 3.0f, kDashGap = 3.0f, kDashHalfWidth = 0.15f, kPaintHeight = 0.02f;
    for (int line = 0; line < kIntersections; ++line)
        for (int block = 0; block + 1 < kIntersections; ++block)
            for (float at = kSpacing * float(block) + kKerb + kDashGap; at + kDash <= kSpacing * float(block + 1) - kKerb;
                 at += kDash + kDashGap) {
                const float middle = kSpacing * float(line);
                mesh.Ground(at, middle - kDashHalfWidth, at + kDash, middle + kDashHalfWidth, kPaintHeight, kLinePaint);
                mesh.Ground(middle - kDashHalfWidth, at, middle + kDashHalfWidth, at + kDash, kPaintHeight, kLinePaint);
            }
    for (int row = 0; row + 1 < kIntersections; ++row)
        for (int column = 0; column + 1 < kIntersections; ++column) {
            const Building b = BuildingOn(column, row);
            mesh.Box(b.lo, b.hi, CityColour(4 + (column + 2 * row) % kWallColours), kRoof);
        }
    return mesh.Text("city", std::string(kDemoCity) + "_city");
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

// The AI's route round the lap's corners, `laps` times.
std::string LapRoute(int laps)
{
    const vlGridCity city = Streets();
    std::string route = "Route { NumOfLaps " + std::to_string(laps) + " numWaypoints 4";
    for (const auto& corner : kDemoLapCorners)
        route += " waypoint " + std::to_string(Intersection(city, corner)) + " 0 0 -1";
    return route + " numEdges 5 edge -1 0 1 -1 edge 0 1 1 -1 edge 1 2 1 -1 edge 2 3 1 -1 edge 3 -1 1 -1 }";
}

// A race round the lap's corners `laps` times from the player's start, with the opponents' entries
// `opponents` (their count first), the lines `bangers` and the helicopter over the first street.
std::string LapRace(int laps, const std::string& opponents, const std::string& bangers)
{
    std::string text = "racetype cp_ordered NumOfLaps " + std::to_string(laps) + "\n" + opponents;
    text += "numcheckpoints " + std::to_string(4 * laps) + "\n";
    for (int lap = 0; lap < laps; ++lap)
        for (const auto& corner : kDemoLapCorners)
            text += Format("checkpoint %g %g %g 8 10 5 0\n", double(corner[0]), 0.0, double(corner[1]));
    text += bangers + vlDemoRaceHelicopters();
    return text + "PlayerPosDir 130 0 100 1 0 0\nNumShortcut 0\n";
}

// Of the demo race's opponents, the share of full throttle they drive with.
constexpr float kOpponentThrottle = 0.4f;

std::string RaceFile()
{
    // The opponents start behind the player's grid, one in each lane, facing along the street.
    // They hold back their throttle once rolling (a rubber band whose lowest speed is 0 applies the
    // limit at every speed), so that a person on a first try can beat them.
    std::string opponents = "numopponents 2\n";
    for (const float lane : {-2.0f, 2.0f})
        opponents += "opponent { cartype " + std::string(kDemoCar) +
                     Format(" posdir %g %g %g 1 0 0 ", 112.0, 0.5, double(kSpacing + lane)) +
                     "ThrottleLimit " + std::to_string(kOpponentThrottle) +
                     " NumUsedRubberBand 1 RubberBand { RubberBandMinSpeed 0 } numPersonality 0 " +
                     LapRoute(kDemoLaps) + " }\n";
    // Two lamps of the race's own along the street at x = 390 (the city's props: DemoProps.cpp).
    return LapRace(kDemoLaps, opponents,
                   "numBangers 2\nlamp 390 2 320 1 0 0 0 0 - - - -\nlamp 390 2 340 1 0 0 0 0 - - - -\n");
}

// The chase: one lap, and a police car parked on the first street (it waits until it sees an
// offence, then pursues), under the helicopter.
std::string ChaseRaceFile()
{
    const std::string police = "numopponents 1\nopponent { cartype " + std::string(kDemoPoliceCar) +
                               Format(" posdir %g %g %g 1 0 0 DisabledAtStart 1 numPersonality 0 ",
                                      double(kDemoChasePolice[0]), 0.5, double(kDemoChasePolice[1])) +
                               LapRoute(1) + " }\n";
    return LapRace(1, police, "numBangers 0\n");
}

} // namespace

void vlAddDemoCity(vlDemoFiles& files)
{
    const std::string city = kDemoCity;
    files["bound/" + city + ".bnd"] = CityBound();
    files["city/" + city + "/" + city + ".world"] =
        "extents: -60 -20 -60 460 100 460\nstart: 130 1 100\nfixedProps: 0\nstaticProps: 0\nmodel: " + city + "_city\n";
    files["model/" + city + "_city.xmod"] = CityModel();
    files["texture_x/" + city + "_city.tga"] = vlDemoTarga(8, 1, [](int x, int) { return kCityColours[x]; });
    files["city/" + city + "/" + city + ".roads"] = Streets().Text();
    files["tune/race/" + city + "/" + kDemoRace + ".rac"] = RaceFile();
    files["tune/race/" + city + "/" + kDemoChaseRace + ".rac"] = ChaseRaceFile();
    files["tune/race/" + city + "/" + city + ".srac"] = "NumShortcut 0\n";
    // A car that falls off the city is put back at the lap's corners.
    files["tune/city/" + city + ".reset"] = "4\n100 0.5 100 0 corner0\n200 0.5 100 0 corner1\n"
                                            "200 0.5 200 0 corner2\n100 0.5 200 0 corner3\n";
    // The octree's scratch lists: more than the city bound's 180 quads and their corners.
    files["bound/" + city + ".bndmax"] = "maxOtEdges: 1024\nmaxOtPolys: 512\nmaxOtVerts: 1024\n";
    // City 0's races: the sprint in the arcade list, at dusk in clear weather, and the chase in the
    // list of its hookman (a career race, offered once the races are unlocked), at midnight.
    files["tune/race/" + city + ".loc"] = "city " + city + " numhookmen 2 hookman { name arcade numraces 1 cp_ordered " +
                                          kDemoRace + " } hookman { name " + kDemoChaseHookman +
                                          " numraces 1 cp_ordered " + kDemoChaseRace + " } movies { nummovies 0 }\n";
    files["tune/race/" + city + ".locinf"] =
        std::string(kDemoRace) + " { dusk clear x }\n" + kDemoChaseRace + " { midnight clear x }\n";
    // The demo car and city 0 have no rules (always there); nitro and the second city come with
    // a win of the demo race.
    files["tune/unlockingrules_demo.csv"] = "Unlocking rules of the demo\n\n\n\n\n\nItem,Name,C1,V1\n"
                                            "NITRO,nitro,R," + std::string(kDemoRace) + "\n"
                                            "C,qualcomm,R," + std::string(kDemoRace) + "\n";
}
