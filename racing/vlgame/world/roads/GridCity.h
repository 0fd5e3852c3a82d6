#pragma once
// vlGridCity: builds the road network of a grid city in the text form aiRailNetwork reads
// (README.md): intersections on a square grid, streets between neighbouring ones with 1 to 3
// lanes (lane 0 runs from the lower-numbered intersection, the next lane back, and so on), nodes
// every fifth of a street, optional stop flags where lanes enter an intersection and an optional
// freeway ring half a block outside the grid, joined to the four corner intersections. Tests and
// the city tool use it; the values are clamped to what the network's 16-bit indices hold.

#include <string>

struct vlGridCity {
    int   columns = 3;            // intersections along x, 1 to 40
    int   rows = 3;               // intersections along z, 1 to 40
    float spacing = 100.0f;       // metres between intersections
    float intersectionRadius = 10.0f;
    int   lanes = 1;              // per street, 1 to 3
    float laneWidth = 3.5f;
    float streetSpeed = 13.4f;    // m/s
    float freewaySpeed = 30.0f;
    bool  stopNodes = true;
    bool  freewayRing = false;

    // The network's text. Roads: the intersections first ("isect_<column>_<row>", index
    // row * columns + column), then the streets along x ("street_x_<column>_<row>", towards
    // column + 1), then those along z, then the freeway pieces ("freeway_<n>").
    std::string Text() const;
    int         IntersectionIndex(int column, int row) const { return row * columns + column; }
    int         StreetXIndex(int column, int row) const;   // the street from (column, row) to (column + 1, row)
    int         StreetZIndex(int column, int row) const;   // the street from (column, row) to (column, row + 1)
    int         FreewayIndex(int piece) const;
};
