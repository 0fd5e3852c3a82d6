/*
 * Builds one tile in memory as text and bytes, touching no files. MakeCityTile writes the vertex,
 * edge and quad lines and collects one bounding box per quad; the box's position in that vector is
 * the polygon's index everywhere else. The same boxes, index list and root box then go to
 * WriteTree twice and to WriteTerrainCell once. Both recursions halve a cell with Child, filter
 * its list with Inside and stop at a short list or a depth limit.
 */
#pragma once
// A generated city tile for the tree tests and benchmarks: n x n planar quads (heights
// f(column line) + g(row line): street level with blocks raised in steps, so every quad stays
// flat), as a geometry text body, with an octree and a quadtree section and a terrain-octree
// image built over it by a plain recursive split (each polygon listed in every cell its box
// overlaps), the way an offline tool would.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "racing/zel/src/math/Vector.h"

// The geometry text starts at its counts, without version or type lines, and the tree sections are
// separate strings, so a caller joins what it needs. The box is the trees' root cell, not the
// tight bounds of the quads.
struct CityTile {
    std::string               geometry;   // the geometry body of a bound file
    std::string               octree;     // the tree sections
    std::string               quadtree;
    std::vector<std::uint8_t> terrainImage;
    Vector3                   boxMin, boxMax;
};

namespace city_detail {
struct Box {
    Vector3 lo, hi;
};
// Across x and z a polygon must reach into the cell, not just touch its side (the quads share
// their sides with the cell lines); in y, flat ones lie on a cell face.
inline bool Overlaps(const Box& a, const Box& b)
{
    // A quad ending at x = 4 is not listed in the cell starting at 4. A flat quad at y = 3 on a
    // cell face at 3 is listed both above and below; strict tests in y would drop it from both.
    return a.lo.x < b.hi.x && a.hi.x > b.lo.x && a.lo.y <= b.hi.y && a.hi.y >= b.lo.y && a.lo.z < b.hi.z &&
           a.hi.z > b.lo.z;
}
// Child box with child bits (bx: x, bz: z, by: y); `axes` 2 leaves y whole.
inline Box Child(const Box& box, bool bx, bool by, bool bz, bool splitY)
{
    // Siblings compute the same midpoint from the same parent, so their shared faces agree exactly
    // and no gap opens between them.
    const Vector3 c = (box.lo + box.hi) * 0.5f;
    Box out = box;
    (bx ? out.lo.x : out.hi.x) = c.x;
    (bz ? out.lo.z : out.hi.z) = c.z;
    if (splitY)
        (by ? out.lo.y : out.hi.y) = c.y;
    return out;
}
inline std::vector<int> Inside(const std::vector<Box>& polys, const std::vector<int>& from, const Box& box)
{
    // The parent's order is kept. A polygon crossing a midplane lands in several children, so the
    // children's lists together can be longer than the parent's.
    std::vector<int> out;
    for (const int p : from)
        if (Overlaps(polys[static_cast<std::size_t>(p)], box))
            out.push_back(p);
    return out;
}
// Writes cells in preorder, parent before children. The two counters run through the whole
// recursion and must start at 0; entries counts a polygon once for each leaf that lists it.
inline void WriteTree(std::string& out, int& cells, int& entries, const std::vector<Box>& polys,
                      const std::vector<int>& list, const Box& box, int depth, bool octree)
{
    ++cells;
    // These limits match the otMaxPerCell and otMaxHeight values written in the header. The depth
    // limit also ends splits that no longer thin the list. An empty cell is a leaf with count 0.
    if (list.size() <= 12 || depth >= 5) {
        out += "t " + std::to_string(list.size()) + " ";
        for (const int p : list)
            out += std::to_string(p) + " ";
        out += "\n";
        entries += static_cast<int>(list.size());
        return;
    }
    out += "s ";
    for (int child = 0; child < (octree ? 8 : 4); ++child) {
        // Bit 0 is x, bit 1 is z and bit 2 is y, so a quadtree's children 0 to 3 never set the y
        // bit. Child 5 is high x, low z, high y.
        const Box b = Child(box, child & 1, child & 4, child & 2, octree);
        WriteTree(out, cells, entries, polys, Inside(polys, list, b), b, depth + 1, octree);
    }
    if (octree)
        out += "\n";
}
inline void Put32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v)
{
    // The bytes must already exist in the buffer. Copying allows any alignment, which matters
    // because leaf records can end on an address that is not a multiple of 4.
    std::memcpy(out.data() + at, &v, 4);
}
inline void PutBox(std::vector<std::uint8_t>& out, std::size_t at, const Box& box)
{
    const float f[6] = {box.lo.x, box.lo.y, box.lo.z, box.hi.x, box.hi.y, box.hi.z};
    std::memcpy(out.data() + at, f, sizeof f);
}
// Writes the cell at `at` (space reserved by the caller).
inline void WriteTerrainCell(std::vector<std::uint8_t>& out, std::size_t at, const std::vector<Box>& polys,
                             const std::vector<int>& list, const Box& box, int depth)
{
    // A cell takes 32 bytes: 24 of box, the children's offset at 24 and the leaf's offset at 28.
    // It is addressed by offset because the resizes below may move the buffer.
    PutBox(out, at, box);
    if (list.size() <= 8 || depth >= 6) {
        const std::size_t leaf = out.size();
        // A leaf holds a 24-byte box, a 16-bit count and 16-bit indexes: 3 polygons take 32 bytes.
        out.resize(leaf + 26 + 2 * list.size());
        // Starting inside out lets the first polygon set both corners, so the result is the union
        // of the polygons' boxes and may reach outside the cell. An empty leaf keeps the inverted
        // box.
        Box around{box.hi, box.lo};
        for (const int p : list) {
            const Box& b = polys[static_cast<std::size_t>(p)];
            around.lo = Vector3{std::min(around.lo.x, b.lo.x), std::min(around.lo.y, b.lo.y), std::min(around.lo.z, b.lo.z)};
            around.hi = Vector3{std::max(around.hi.x, b.hi.x), std::max(around.hi.y, b.hi.y), std::max(around.hi.z, b.hi.z)};
        }
        PutBox(out, leaf, around);
        const std::uint16_t count = static_cast<std::uint16_t>(list.size());
        std::memcpy(out.data() + leaf + 24, &count, 2);
        for (std::size_t i = 0; i < list.size(); ++i) {
            // Indexes must fit 16 bits, which holds for n up to 256 (65536 quads, last index
            // 65535).
            const std::uint16_t p = static_cast<std::uint16_t>(list[i]);
            std::memcpy(out.data() + leaf + 26 + 2 * i, &p, 2);
        }
        // Offset 0 lies in the image header, so it can stand for no children here and for no leaf
        // in a split cell.
        Put32(out, at + 24, 0);
        Put32(out, at + 28, static_cast<std::uint32_t>(leaf));
        return;
    }
    const std::size_t children = out.size();
    // All eight child cells are reserved before any recursion, so they stay adjacent and one
    // offset finds them; their descendants are appended behind.
    out.resize(children + 8 * 32);
    Put32(out, at + 24, static_cast<std::uint32_t>(children));
    Put32(out, at + 28, 0);
    for (int child = 0; child < 8; ++child) {
        // Terrain children: bit 0 x, bit 1 y, bit 2 z.
        const Box b = Child(box, child & 1, child & 2, child & 4, true);
        WriteTerrainCell(out, children + 32 * static_cast<std::size_t>(child), polys, Inside(polys, list, b), b,
                         depth + 1);
    }
}
inline float Step(int line, unsigned seed)
{
    const unsigned block = static_cast<unsigned>(line / 6) * 2654435761u + seed;
    return line % 6 == 0 ? 0.0f : static_cast<float>((block >> 13) % 4) * 3.0f;
}
}   // namespace city_detail

inline CityTile MakeCityTile(int n, float x0, float z0, float size, unsigned seed)
{
    using namespace city_detail;
    CityTile tile;
    // Rows use another seed than columns. As a sum of a column and a row term, opposite corners of
    // a quad add up equally, which keeps it planar.
    const auto height = [&](int i, int j) { return Step(i, seed) + Step(j, seed * 7u + 1u); };
    std::vector<Vector3> verts;
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i)
            verts.push_back(Vector3{x0 + size * static_cast<float>(i), height(i, j), z0 + size * static_cast<float>(j)});
    const auto v = [&](int i, int j) { return i + j * (n + 1); };
    // Edges along x are numbered first, then those along z. For n = 2 these are 0 to 5 and 6 to
    // 11.
    const int horizontal = n * (n + 1);
    const auto hEdge = [&](int i, int j) { return i + j * n; };
    const auto vEdge = [&](int i, int j) { return horizontal + i + j * (n + 1); };
    std::string& g = tile.geometry;
    char line[128];
    g = "verts: " + std::to_string(verts.size()) + "\nmaterials: 0\nedges: " +
        std::to_string(horizontal + n * (n + 1)) + "\npolys: " + std::to_string(n * n) + "\n";
    for (const Vector3& p : verts) {
        std::snprintf(line, sizeof line, "v %.6f %.6f %.6f\n", p.x, p.y, p.z);
        g += line;
    }
    // The order of these two loops must match hEdge and vEdge, since quads refer to edges by line
    // position.
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i < n; ++i)
            g += "edge " + std::to_string(v(i, j)) + " " + std::to_string(v(i + 1, j)) + "\n";
    for (int j = 0; j < n; ++j)
        for (int i = 0; i <= n; ++i)
            g += "edge " + std::to_string(v(i, j)) + " " + std::to_string(v(i, j + 1)) + "\n";
    std::vector<Box> boxes;
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            // The corners wind so that a level quad faces up, and edge k joins corner k to the
            // next. For n = 2 the first line is "quad 0 3 4 1 0 6 2 7 0".
            std::snprintf(line, sizeof line, "quad %d %d %d %d 0 %d %d %d %d\n", v(i, j), v(i, j + 1), v(i + 1, j + 1),
                          v(i + 1, j), vEdge(i, j), hEdge(i, j + 1), vEdge(i + 1, j), hEdge(i, j));
            g += line;
            Box b{verts[static_cast<std::size_t>(v(i, j))], verts[static_cast<std::size_t>(v(i, j))]};
            for (const int k : {v(i, j + 1), v(i + 1, j + 1), v(i + 1, j)}) {
                const Vector3& p = verts[static_cast<std::size_t>(k)];
                b.lo = Vector3{std::min(b.lo.x, p.x), std::min(b.lo.y, p.y), std::min(b.lo.z, p.z)};
                b.hi = Vector3{std::max(b.hi.x, p.x), std::max(b.hi.y, p.y), std::max(b.hi.z, p.z)};
            }
            boxes.push_back(b);
        }
    // Heights run from 0 to 18 (9 + 9), so the root box leaves room below and above.
    Box all{Vector3{x0, -1.0f, z0}, Vector3{x0 + size * static_cast<float>(n), 20.0f, z0 + size * static_cast<float>(n)}};
    tile.boxMin = all.lo;
    tile.boxMax = all.hi;
    std::vector<int> every(boxes.size());
    for (std::size_t i = 0; i < every.size(); ++i)
        every[i] = static_cast<int>(i);
    for (const bool octree : {true, false}) {
        std::string cells;
        int count = 0, entries = 0;
        // The cells are written first because the header in front of them needs the final counts.
        WriteTree(cells, count, entries, boxes, every, all, 0, octree);
        std::snprintf(line, sizeof line, "otBoxMin: %f %f %f\notBoxMax: %f %f %f\n", all.lo.x, all.lo.y, all.lo.z,
                      all.hi.x, all.hi.y, all.hi.z);
        (octree ? tile.octree : tile.quadtree) = "otNumCells: " + std::to_string(count) + "\notNumPolys: " +
                                                 std::to_string(entries) + "\n" + line +
                                                 "otMaxHeight: 5\notMaxPerCell: 12\notMaxDuplication: 3\n"
                                                 "otMinCellSize: 0.01\n" + cells;
    }
    std::vector<std::uint8_t>& image = tile.terrainImage;
    // Room for the 8-byte header and the root cell, whose offset 8 is stored at byte 4.
    image.assign(8 + 32, 0);
    std::memcpy(image.data(), "BND0", 4);
    Put32(image, 4, 8);
    WriteTerrainCell(image, 8, boxes, every, all, 0);
    return tile;
}
