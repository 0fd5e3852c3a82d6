#pragma once
// phBoundBox (kind 2, file type "BOX"): a solid box of the given full size centred on the
// centroid offset, with one material. It is a polyhedron of the fixed topology of BoxTopology.h
// (8 vertices, 12 edges, 6 quads), so the polygon tests work on it, while its point, probe,
// crossing and box-box tests use the box's symmetry.
//
// Text body: size: <v> [centroid: <v>] [cg: <v>] [materials: <n> <material entry>] (without
//   "cg:" a centroid offset read also becomes the centre of gravity; a material is read only for
//   a count of 1).
// Binary body: size (3 f32), centroid offset (3 f32), cg offset (3 f32), s32 material count and,
//   with a count of 1, the material's binary record. Main thread only.

#include "racing/zel/src/phbound/BoundPolyhedron.h"
#include "racing/zel/src/phcore/Polygon.h"

class phBoundBox : public phBoundPolyhedron {
public:
    phBoundBox();

    void           SetSize(const Vector3& size);
    const Vector3& GetSize() const { return m_size; }
    Vector3        HalfSize() const { return (m_boxMax - m_boxMin) * 0.5f; }

    void SetCentroidOffset(const Vector3& offset) override;
    void ShiftOffset(const Vector3& delta) override;
    phMaterialBase* GetMaterial(int) const override { return m_material; }
    void            SetMaterial(phMaterialBase* material) override { m_material = material; }
    phMaterialBase* GetPartMaterial(int, int) const override { return m_material; }
    phMaterialBase* GetVertEdgeMaterial(int) const override { return m_material; }
    float GetVolume() const override;
    void  ComputeAngularInertia(Vector3& out, float mass) const override;
    // Inside when within the box (faces included); the record names the nearest face.
    bool  TestPoint(const Vector3& point, phProbeHit* hit) const override;
    bool  TestProbe(const phProbe& probe, phProbeHit* hit, float largestFraction) const override;
    int   TestCrossing(const phProbe& probe, phProbeHit* first, phProbeHit* second) const override;
    // The box's own sphere tests: the nearest feature (vertex, edge or face) of the centre
    // decides, a centre inside reports its nearest face with depth h - |c| + r.
    bool  TestSphere(const Vector3& centre, float radius, Vector3& position, Vector3& normal,
                     float& depth) const override;
    // The capsule start -> start + axis, or (directed) a sphere moving along it whose depth is
    // the distance travelled after the first touch (the depth passed in is the least accepted),
    // from the feature of the box the capsule's segment comes nearest.
    bool  TestHotdog(const Vector3& start, const Vector3& axis, float radius, float length, Vector3& position,
                     Vector3& normal, float& depth, bool directed) const override;
    // One impact with a sphere partner: its path over the step first, else where it is now.
    bool  FindImpactsToSphere(phImpactList& list) const override;
    // Up to 8 impacts of the least-penetrating contact configuration of two boxes.
    bool  FindImpactsToBox(phImpactList& list) const override;
    float GetExtentAlong(const Vector3& direction) const override;
    float GetEdgeCosine(int) const override { return 0.70710677f; }
    void  GetEdgeNormal(int edge, Vector3& out) const override;
    void  Copy(const phBound& other) override;
    bool  LoadText(datAsciiTokenizer& tokenizer) override;
    bool  LoadBinary(datAsciiTokenizer& tokenizer) override;
    bool  SaveText(datAsciiTokenizer& tokenizer) const override;
    bool  SaveBinary(datAsciiTokenizer& tokenizer) const override;
    void  CalculateExtents() override;

    // The feature of the box nearest a point of the box-centred frame: type -1 inside, 0 vertex,
    // 1 edge, 2 face, with its index.
    struct Feature {
        int type;
        int index;
    };
    static Feature FeatureOfPoint(const Vector3& q, const Vector3& h);

private:
    // Vertices from the size and the centroid offset, then the polygon normals.
    void PlaceVertices();

    Vector3         m_size{1.0f, 1.0f, 1.0f};
    phMaterialBase* m_material;  // borrowed: the material manager's
    Vector3         m_boxVertices[8];
    phPolygon       m_boxPolygons[6];
};
