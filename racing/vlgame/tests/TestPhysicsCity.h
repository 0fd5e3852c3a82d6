#pragma once
// The files of the "testphysics" city, by path below the asset folder: a ground sphere of 10 km
// as the city's bound (nearly flat where the cars and crates are), its octree limits, ten crates
// above the ground, the crate's bound and archetype, and player 0's car tune.

#include <string>
#include <utility>
#include <vector>

inline std::vector<std::pair<std::string, std::string>> TestPhysicsFiles()
{
    std::string world = "extents: -200 -20 -200 200 100 200\nstart: 0 1 0\nfixedProps: 0\nstaticProps: 0\n";
    for (int i = 0; i < 10; ++i)
        world += "crate: " + std::to_string(2 * (i % 5) - 4) + " 2 " + std::to_string(-20 - 2 * (i / 5)) + "\n";
    return {
        {"bound/testphysics.bnd", "version: 1.10\ntype: sphere\nradius: 10000\ncentroid: 0 -10000 0\n"},
        {"bound/testphysics.bndmax", "maxOtEdges: 300\nmaxOtPolys: 200\nmaxOtVerts: 100\n"},
        {"bound/crate.bnd", "version: 1.10\ntype: sphere\nradius: 0.5\n"},
        {"tune/phys/crate.phys", "version: 100\ntype: PHYS\nmass: 20\n"},
        {"tune/car/stubcar.stub", "mass: 1000\nradius: 1\nforce: 6000\n"},
        {"city/testphysics/testphysics.world", world},
    };
}
