#pragma once
// phBoundComposite (kind 16, file type "COMPOSITE"): a bound made of part bounds, each placed by
// its own matrix in the composite's frame (traffic vehicles, ragdolls, multi-part props). Every
// test is handed to the parts with the shape taken into the part's frame and the result taken
// back; pair tests run part by part and tag each impact with the part's index (element A).
//
// Ownership: the composite owns its slot array and its local matrices and holds a reference on
// each part (AddRef/Release, which count only while reference counting is on). An owner may point
// the current and last matrices at arrays of its own, one matrix per slot, that must outlive their
// use here; they are borrowed, never freed. With an active part set, every test is that part's.
//
// Text body: "numBounds: n", optional "centroid: v", "cg: v", "materials: 1" with one material,
// then per part "bound: i", a complete bound text (any kind the tokenizer reader takes, so
// composites do not nest) and "matrix: a b c d" or "position: p" or neither. The count is at
// most kMaxParts and no more than the bytes left; an index outside 0..n-1 refuses the load. A
// part whose bound text fails leaves its slot empty. There is no binary body (the base warns).
// Main thread only.

#include <memory>

#include "racing/zel/src/phbound/Bound.h"

class phBoundComposite : public phBound {
public:
    static constexpr int kMaxParts = 255;

    explicit phBoundComposite(int count = 0);
    ~phBoundComposite() override;

    // count empty slots with identity local matrices, which become the current and last ones;
    // false (no slots) for a count outside 0..kMaxParts.
    bool Init(int count);
    // Takes a reference on the bound and releases the slot's previous one; an index outside the
    // slots is ignored.
    void SetBound(int index, phBound* bound);
    phBound* GetBound(int index) const { return index >= 0 && index < m_numParts ? m_parts[index] : nullptr; }
    int      GetNumParts() const { return m_numParts; }
    void     SetActivePart(phBound* part) { m_activePart = part; }
    phBound* GetActivePart() const { return m_activePart; }
    int      GetLastPart() const { return m_lastPart; }

    Matrix34&       GetLocalMatrix(int index) { return m_localMatrices[index]; }
    const Matrix34& GetCurrentMatrix(int index) const { return m_currentMatrices[index]; }
    // Borrowed arrays of one matrix per slot; none goes back to the local matrices.
    void SetCurrentMatrices(const Matrix34* matrices);
    void SetLastMatrices(const Matrix34* matrices);

    // The mean of the present parts' placed centres becomes the centroid offset; without parts
    // the offset is 0.
    void CenterOnParts();
    phMaterialBase* GetPartMaterialOf(int index, int part) const;

    int             GetNumMaterials() const override;
    phMaterialBase* GetMaterial(int index) const override { return GetPartMaterialOf(index, m_lastPart); }
    void            SetMaterial(phMaterialBase* material) override;
    phMaterialBase* GetPartMaterial(int element, int part) const override;
    int             GetPartMaterialIndex(int element, int part) const override;
    phMaterialBase* GetVertEdgeMaterial(int index) const override;
    bool            HasVertices(int part) const override;
    float           GetVolume() const override;
    void            ComputeAngularInertia(Vector3& out, float mass) const override;

    bool TestPoint(const Vector3& point, phProbeHit* hit) const override;
    bool TestProbe(const phProbe& probe, phProbeHit* hit, float largestFraction) const override;
    int  TestCrossing(const phProbe& probe, phProbeHit* first, phProbeHit* second) const override;
    bool TestSphere(const Vector3& centre, float radius, Vector3& position, Vector3& normal,
                    float& depth) const override;
    bool TestHotdog(const Vector3& start, const Vector3& axis, float radius, float length, Vector3& position,
                    Vector3& normal, float& depth, bool directed) const override;

    bool FindImpactsToSphere(phImpactList& list) const override { return FindImpacts(list); }
    bool FindImpactsToHotdog(phImpactList& list) const override { return FindImpacts(list); }
    bool FindImpactsToBox(phImpactList& list) const override { return FindImpacts(list); }
    bool FindImpactsToGeometry(phImpactList& list) const override { return FindImpacts(list); }
    bool FindImpactsToKind4(phImpactList& list) const override { return FindImpacts(list); }
    // Each part near the partner against the partner, whatever its kind.
    bool FindImpacts(phImpactList& list) const override;

    // Takes the other's parts into the first slots; refused (with a warning) when this composite
    // has fewer slots than the other has parts.
    void Copy(const phBound& other) override;
    bool LoadText(datAsciiTokenizer& tokenizer) override;
    bool SaveText(datAsciiTokenizer& tokenizer) const override;
    void CalculateExtents() override;

private:
    void ReleaseParts();
    // The deepest hit of the parts' test (each in its frame), taken back to the composite's.
    template <typename Test> bool DeepestPart(Vector3& position, Vector3& normal, float& depth, Test test) const;

    int                         m_capacity = 0;
    int                         m_numParts = 0;
    std::unique_ptr<phBound*[]> m_parts;
    phBound*                    m_activePart = nullptr;   // one of the parts, borrowed
    std::unique_ptr<Matrix34[]> m_localMatrices;
    const Matrix34*             m_currentMatrices = nullptr;
    const Matrix34*             m_lastMatrices = nullptr;
    mutable int                 m_lastPart = 0;   // the part of the latest test result
};
