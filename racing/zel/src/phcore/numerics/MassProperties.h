#pragma once
// Mass and inertia of spheres, capsules, boxes and closed polygon meshes, the clamp that keeps a
// body's smallest moments from vanishing, and the second moments of a triangle.
//
// Densities are relative to water: mass = 1000 x volume x density. Inertia is three principal
// moments (a Vector3); capsules lie along their y axis. Single precision; free functions
// without state working on caller-owned memory.

#include "racing/zel/src/math/Matrix34.h"

class phPolygon;

float phSphereMass(float density, float radius);
void  phSphereInertia(float mass, float radius, Vector3& inertia);
void  phSphereMassProperties(float density, float radius, float& mass, Vector3& inertia);

// A cylinder of the given length with half-spheres of the radius at its ends.
float phCapsuleMass(float density, float radius, float length);
void  phCapsuleInertia(float mass, float radius, float length, Vector3& inertia);
void  phCapsuleMassProperties(float density, float radius, float length, float& mass, Vector3& inertia);

float phBoxMass(float density, float x, float y, float z);
void  phBoxInertia(float mass, float x, float y, float z, Vector3& inertia);
void  phBoxMassProperties(float density, float x, float y, float z, float& mass, Vector3& inertia);

// Every moment below a twentieth of the largest becomes a twentieth of it.
void phClampInertia(Vector3& inertia);

// Second moments of the tetrahedron spanned by the origin and the triangle, per unit height of
// the origin above the triangle's plane: the diagonal (xx, yy, zz) and the products (xy, xz, yz).
// A triangle without area gives zeros.
void phTriangleMoments(const Vector3 triangle[3], Vector3& diagonal, Vector3& products);

// A closed mesh about the reference point. With a principal frame asked for, strongly coupled
// moments are diagonalised (phPrincipalAxes): the moments become principal moments, the
// principal frame is filled and `frame` is turned into the principal axes; otherwise both frames
// are left as they are. The polygons' facing does not matter.
void phMeshMassProperties(float density, const Vector3* vertices, const phPolygon* polygons, int count,
                          const Vector3& reference, float& mass, Vector3& inertia, Matrix34* principal,
                          Matrix34& frame);
// The same for a given mass: the moments of density 1 scaled to it (zero for a mesh without
// volume).
void phMeshMassPropertiesForMass(float mass, const Vector3* vertices, const phPolygon* polygons, int count,
                                 const Vector3& reference, Vector3& inertia, Matrix34* principal, Matrix34& frame);

// Parts of a body gathered into one mass, centre of mass and inertia (three moments about the
// centre, along the body's axes) by the parallel-axis rule. Each part has its principal moments
// along the axes of the matrix that places it; off-axis products are dropped.
struct phMassAccumulator {
    float   mass = 0.0f;
    Vector3 centre{0.0f, 0.0f, 0.0f};
    Vector3 inertia{0.0f, 0.0f, 0.0f};

    void Add(float partMass, const Vector3& partInertia, const Matrix34& placement);
};
