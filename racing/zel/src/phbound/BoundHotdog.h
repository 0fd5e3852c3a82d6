#pragma once
// phBoundHotdog (kind 1): a capsule, a cylinder of the length along the bound's y axis from
// -length/2 to +length/2 closed by two half-spheres of the radius, with one material. The
// centroid offset moves it off the origin. Surface parts: 0 the lower cap, 1 the upper cap,
// 2 the side.
//
// Text body: length: <f> radius: <f> [centroid: <v>] [cg: <v>] [materials: <n> <material entry>]
//   (without "cg:" a centroid offset read also becomes the centre of gravity; a material is read
//   only for a count of 1).
// Binary body: f32 length, f32 radius, centroid offset (3 f32), cg offset (3 f32), s32 material
//   count, and with a count of 1 the material's binary record. A binary read always sets the cg
//   offset. Main thread only.

#include "racing/zel/src/phbound/Bound.h"

class phBoundHotdog : public phBound {
public:
    phBoundHotdog();

    // Also clears the centroid offset.
    void  SetRadiusAndLength(float radius, float length);
    float GetRadius() const { return m_capsuleRadius; }
    float GetLength() const { return m_length; }

    void SetCentroidOffset(const Vector3& offset) override;
    void ShiftOffset(const Vector3& delta) override;
    phMaterialBase* GetMaterial(int) const override { return m_material; }
    void            SetMaterial(phMaterialBase* material) override { m_material = material; }
    phMaterialBase* GetPartMaterial(int, int) const override { return m_material; }
    float GetVolume() const override;
    void  ComputeAngularInertia(Vector3& out, float mass) const override;
    bool  TestPoint(const Vector3& point, phProbeHit* hit) const override;
    bool  TestProbe(const phProbe& probe, phProbeHit* hit, float largestFraction) const override;
    int   TestCrossing(const phProbe& probe, phProbeHit* first, phProbeHit* second) const override;
    bool  TestSphere(const Vector3& centre, float radius, Vector3& position, Vector3& normal,
                     float& depth) const override;
    // Directed: a sphere of the radius moving from start along axis (of the length); else a
    // capsule of the radius whose axis runs from start along axis.
    bool  TestHotdog(const Vector3& start, const Vector3& axis, float radius, float length, Vector3& position,
                     Vector3& normal, float& depth, bool directed) const override;
    bool  FindImpactsToSphere(phImpactList& list) const override;
    // One contact, or two along the overlap of nearly parallel axes.
    bool  FindImpactsToHotdog(phImpactList& list) const override;
    float GetExtentAlong(const Vector3& direction) const override;
    void  Copy(const phBound& other) override;
    bool  LoadText(datAsciiTokenizer& tokenizer) override;
    bool  LoadBinary(datAsciiTokenizer& tokenizer) override;
    bool  SaveText(datAsciiTokenizer& tokenizer) const override;
    bool  SaveBinary(datAsciiTokenizer& tokenizer) const override;
    void  CalculateExtents() override;

private:
    float           m_capsuleRadius = 1.0f;
    float           m_length = 1.0f;
    phMaterialBase* m_material;  // borrowed: the material manager's
};
