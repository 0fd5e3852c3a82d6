#pragma once
// phBoundSphere (kind 0): a sphere of the centroid radius about the bound's centroid, with one
// material.
//
// Text body: radius: <f> [centroid: <v>] [cg: <v>] [materials: <n> <material text entry>]
//   (without "cg:" a centroid offset read also becomes the centre of gravity).
// Binary body: f32 radius, centroid offset (3 f32), cg offset (3 f32), s32 material count, and
//   with a count of 1 the material's binary record. A binary read always sets the cg offset.
// Main thread only.

#include "racing/zel/src/phbound/Bound.h"

class phBoundSphere : public phBound {
public:
    explicit phBoundSphere(float radius = 1.0f);

    void SetRadius(float radius);
    float GetRadius() const { return m_centroidRadius; }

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
    bool  TestHotdog(const Vector3& start, const Vector3& axis, float radius, float length, Vector3& position,
                     Vector3& normal, float& depth, bool directed) const override;
    bool  FindImpactsToSphere(phImpactList& list) const override;
    float GetExtentAlong(const Vector3& direction) const override;
    bool  LoadText(datAsciiTokenizer& tokenizer) override;
    bool  LoadBinary(datAsciiTokenizer& tokenizer) override;
    bool  SaveText(datAsciiTokenizer& tokenizer) const override;
    bool  SaveBinary(datAsciiTokenizer& tokenizer) const override;
    void  CalculateExtents() override;

private:
    phMaterialBase* m_material;  // borrowed: the material manager's
};

// The material of the bound kinds that carry one: the current manager's default (a manager
// is made when there is none).
phMaterialBase* phDefaultBoundMaterial();
// Reads the optional "centroid:" and "cg:" lines of a bound body; without a "cg:" line the
// centre of gravity follows the centroid offset, when there is one.
void phLoadBoundOffsetsText(datAsciiTokenizer& tokenizer, phBound& bound);
// Writes the "centroid:" and "cg:" lines of the offsets the bound has.
void phSaveBoundOffsetsText(datAsciiTokenizer& tokenizer, const phBound& bound);
// Writes the one material of a bound body ("materials: <n>" then the entry).
void phSaveBoundMaterialText(datAsciiTokenizer& tokenizer, const phMaterialBase* material);
// The end of a binary bound body, after its sizes: centroid offset, cg offset, material count,
// and with a count of 1 the material's binary record.
struct phBoundOffsetsBinary {
    Vector3 centroid;
    Vector3 cg;
    int     materials = 0;

    bool Finite() const;
};
// Reads the offsets and the material count.
phBoundOffsetsBinary phReadBoundOffsetsBinary(datAsciiTokenizer& tokenizer);
// Gives the bound the offsets read (after its sizes, which clear them) and reads the material
// into *material when the count is 1.
void phApplyBoundOffsetsBinary(datAsciiTokenizer& tokenizer, const phBoundOffsetsBinary& read, phBound& bound,
                               phMaterialBase** material);
// Writes the bound's offsets and its one material.
void phSaveBoundOffsetsBinary(datAsciiTokenizer& tokenizer, const phBound& bound, const phMaterialBase* material);
// True for a size read from a file that a bound can use: finite and not negative.
bool phUsableSize(float value);
// Where the segment a -> a + d enters (t) and leaves (exit) the sphere of radius r about the
// origin, as fractions of d; false when the line misses it or d is zero.
bool phSegmentSphereFractions(const Vector3& a, const Vector3& d, float r, float& t, float& exit);
