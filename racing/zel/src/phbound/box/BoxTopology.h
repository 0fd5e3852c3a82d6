#pragma once
// The fixed numbering of every box's vertices, faces and edges, which the box tests and the
// box-box test rely on. Vertex i has the signs kBoxVertexSigns[i] on x, y, z; face f has the
// outward normal of axis f / 2, positive for even f.

#include <cstdint>

#include "racing/zel/src/math/Vector.h"

extern const Vector3       kBoxVertexSigns[8];
extern const std::uint8_t  kBoxOppositeVertex[8];
extern const Vector3       kBoxFaceNormals[6];
extern const std::uint8_t  kBoxFaceVertices[6][4];
extern const std::uint8_t  kBoxFaceEdges[6][4];
extern const std::uint8_t  kBoxEdgeVertices[12][2];
extern const std::uint8_t  kBoxEdgeFaces[12][2];
extern const Vector3       kBoxEdgeNormals[12];
extern const std::uint8_t  kBoxVertexEdges[8][3];
