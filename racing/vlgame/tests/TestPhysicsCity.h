#pragma once
// The files of the "testphysics" city, by path below the asset folder: a flat square of ground
// 500 m across as the city's scenery bound (an OT grid of four 250 m cells, a floor quad in each
// cell's octree), its octree limits, a prop file of ten crates (breakable 1 m boxes standing
// on the ground), the crate's bound and archetype, player 0's car (the test car of the vehicle tests
// under the name of the configuration's default car) and two roam races, "race1" and "race2".

#include "racing/vlgame/tests/RoamRaceFile.h"
#include "racing/zel/src/vehicle/tests/CarScene.h"

#include <string>
#include <utility>
#include <vector>

inline std::string TestPhysicsGround()
{
    std::string grid = "version: 1.10\ntype: OTGRID\nCellDim: 250 MinX: -1 MaxX: 0 MinZ: -1 MaxZ: 0\n";
    for (int z = -250; z <= 0; z += 250)
        for (int x = -250; x <= 0; x += 250) {
            const std::string x0 = std::to_string(x), x1 = std::to_string(x + 250);
            const std::string z0 = std::to_string(z), z1 = std::to_string(z + 250);
            grid += "verts: 4 materials: 0 edges: 4 polys: 1\nv " + x0 + " 0 " + z0 + "\nv " + x0 + " 0 " + z1 +
                    "\nv " + x1 + " 0 " + z1 + "\nv " + x1 + " 0 " + z0 +
                    "\nedge 0 1\nedge 1 2\nedge 2 3\nedge 3 0\nquad 0 1 2 3 0 0 1 2 3\n"
                    "otNumCells: 1 otNumPolys: 1 otBoxMin: " + x0 + " -1 " + z0 + " otBoxMax: " + x1 + " 1 " + z1 +
                    " otMaxHeight: 8 otMaxPerCell: 15 otMaxDuplication: 3 otMinCellSize: 1\nt 1 0\n";
        }
    return grid;
}

// The configuration's default car for player 0.
constexpr const char* kTestPhysicsCar = "vp_civica";

inline std::vector<std::pair<std::string, std::string>> TestPhysicsFiles()
{
    const std::string world = "extents: -200 -20 -200 200 100 200\nstart: 0 1 0\nfixedProps: 0\nstaticProps: 0\n";
    std::string props = "prop_count: 10\nfixed_prop_count: 0\ngfx_prop_count: 0\nnum_prop_types: 1\n"
                        "prop_template crate { animation: 0 numparts: 0 }\n";
    for (int i = 0; i < 10; ++i)
        props += "prop " + std::to_string(i) + " { matrix { 1 0 0 0 1 0 0 0 1 " + std::to_string(2 * (i % 5) - 4) +
                 " 0.5 " + std::to_string(-20 - 2 * (i / 5)) + " } prop_template: crate }\n";
    std::vector<std::pair<std::string, std::string>> files = {
        {"bound/testphysics.bnd", TestPhysicsGround()},
        {"bound/testphysics.bndmax", "maxOtEdges: 300\nmaxOtPolys: 200\nmaxOtVerts: 100\n"},
        {"bound/crate.bnd", "version: 1.10\ntype: box\nsize: 1 1 1\n"},
        {"tune/phys/crate.phys", "version: 100\ntype: PHYS\nmass: 20\n"},
        {"city/testphysics/testphysics.world", world},
        {"city/testphysics/testphysics.prop", props},
        // The roam races the world tests enter.
        {"tune/race/testphysics/race1.rac", kTestRoamRace},
        {"tune/race/testphysics/race2.rac", kTestRoamRace},
    };
    for (auto& file : TestCarFiles(kTestPhysicsCar, {0, 1, 2, 3}))
        files.push_back(std::move(file));
    return files;
}
