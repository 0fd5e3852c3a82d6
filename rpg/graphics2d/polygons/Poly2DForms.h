#pragma once
// The stored forms of a polygon.
//
// Text: "x, y" for each point, points separated by ", " ("%g"); an empty polygon is an empty
// text. Reading appends each "x, y" pair that scans (through AddPoint: equal neighbours collapse
// and at most CPoly2D::kMaxAddedPoints points are taken); a lone point from a text with an 'e'
// in it (an exponent) is dropped.
//
// Binary: the tag "POLY2D" with its zero byte, the version byte 7, the point count (32-bit),
// then each point as two 32-bit floats, little-endian. A read with another tag or version, or
// with a count the remaining bytes cannot hold, answers false and leaves the polygon empty.

#include "rpg/core/text/Str.h"
#include "rpg/graphics2d/polygons/Poly2D.h"

class CFileStream;

void FormatPolygonText(const CPoly2D& polygon, CStr& text);
void ParsePolygonText(const char* text, CPoly2D* polygon);

void WritePolygonBinary(const CPoly2D& polygon, CFileStream& stream);
bool ReadPolygonBinary(CFileStream& stream, CPoly2D* polygon);
