#pragma once
// The files of the "testphysics" city, by path below the asset folder: a flat square of ground
// 500 m across as the city's geometry bound, its octree limits, ten crates (1 m boxes) above the
// ground, the crate's bound and archetype, and player 0's car tune.

#include <string>
#include <utility>
#include <vector>

inline std::vector<std::pair<std::string, std::string>> TestPhysicsFiles()
{
    std::string world = "extents: -200 -20 -200 200 100 200\nstart: 0 1 0\nfixedProps: 0\nstaticProps: 0\n";
    for (int i = 0; i < 10; ++i)
        world += "crate: " + std::to_string(2 * (i % 5) - 4) + " 2 " + std::to_string(-20 - 2 * (i / 5)) + "\n";
    return {
        {"bound/testphysics.bnd", "version: 1.10\ntype: geometry\nverts: 4 materials: 0 edges: 4 polys: 1\n"
                                  "v -250 0 -250\nv -250 0 250\nv 250 0 250\nv 250 0 -250\n"
                                  "edge 0 1\nedge 1 2\nedge 2 3\nedge 3 0\nquad 0 1 2 3 0 0 1 2 3\n"},
        {"bound/testphysics.bndmax", "maxOtEdges: 300\nmaxOtPolys: 200\nmaxOtVerts: 100\n"},
        {"bound/crate.bnd", "version: 1.10\ntype: box\nsize: 1 1 1\n"},
        {"tune/phys/crate.phys", "version: 100\ntype: PHYS\nmass: 20\n"},
        {"tune/car/stubcar.stub", "mass: 1000\nsize: 2 1 4\nforce: 6000\n"},
        {"city/testphysics/testphysics.world", world},
    };
}
