/*
 * Holds constant tables that link a box's vertices, edges and faces by index, so renumbering a
 * feature in one of them means changing the others and the sphere test's region table too.
 */
#include "racing/zel/src/phbound/box/BoxTopology.h"

namespace {
constexpr float kHalfRoot2 = 0.70710677f;
}

const Vector3 kBoxVertexSigns[8] = {{1, 1, 1},  {-1, 1, 1},  {-1, -1, 1},  {1, -1, 1},
                                    {1, 1, -1}, {-1, 1, -1}, {-1, -1, -1}, {1, -1, -1}};
const std::uint8_t kBoxOppositeVertex[8] = {6, 7, 4, 5, 2, 3, 0, 1};
const Vector3 kBoxFaceNormals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
// Vertices run counter-clockwise seen from outside. Entry i of the same row in kBoxFaceEdges is
// the edge from vertex entry i to the next, wrapping at the end: face 0 starts 4, 0 and its first
// edge is 8.
const std::uint8_t kBoxFaceVertices[6][4] = {{4, 0, 3, 7}, {2, 1, 5, 6}, {1, 0, 4, 5},
                                             {7, 3, 2, 6}, {3, 0, 1, 2}, {5, 4, 7, 6}};
const std::uint8_t kBoxFaceEdges[6][4] = {{8, 3, 11, 7}, {1, 9, 5, 10}, {0, 8, 4, 9},
                                          {11, 2, 10, 6}, {3, 0, 1, 2}, {4, 7, 6, 5}};
const std::uint8_t kBoxEdgeVertices[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                                              {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
const std::uint8_t kBoxEdgeFaces[12][2] = {{2, 4}, {1, 4}, {3, 4}, {0, 4}, {2, 5}, {1, 5},
                                           {3, 5}, {0, 5}, {0, 2}, {1, 2}, {1, 3}, {0, 3}};
// Each is the sum of the normals of the edge's two faces in kBoxEdgeFaces, scaled to unit length:
// edge 0 has faces 2 and 4, so +y and +z.
const Vector3 kBoxEdgeNormals[12] = {
    {0, kHalfRoot2, kHalfRoot2},  {-kHalfRoot2, 0, kHalfRoot2},  {0, -kHalfRoot2, kHalfRoot2},
    {kHalfRoot2, 0, kHalfRoot2},  {0, kHalfRoot2, -kHalfRoot2},  {-kHalfRoot2, 0, -kHalfRoot2},
    {0, -kHalfRoot2, -kHalfRoot2}, {kHalfRoot2, 0, -kHalfRoot2}, {kHalfRoot2, kHalfRoot2, 0},
    {-kHalfRoot2, kHalfRoot2, 0}, {-kHalfRoot2, -kHalfRoot2, 0}, {kHalfRoot2, -kHalfRoot2, 0}};
const std::uint8_t kBoxVertexEdges[8][3] = {{0, 3, 8}, {0, 9, 1}, {2, 1, 10}, {3, 2, 11},
                                            {4, 8, 7}, {4, 5, 9}, {5, 6, 10}, {6, 7, 11}};
