#pragma once
// phBound: the collision shape of the physics engine. Every archetype holds one; probes, pair
// tests and mass computation all go through its virtual operations, which each kind (sphere,
// capsule, ...) overrides as it needs. The base keeps the box, the two enclosing radii, the
// centroid and centre-of-gravity offsets and the contact margins.
//
// Bounds are shared by reference count, which counts only while the engine-wide switch
// (phArchetype::SetRefCounting) is on; while it is off, AddRef and Release do nothing and
// nothing is deleted through them. Kind numbers are those of the bound files (BoundFile.h).
// Main thread only.

#include <cstdint>

#include "racing/zel/src/math/Matrix34.h"

class datAsciiTokenizer;
class phImpactList;
struct phProbeBatch;
class phMaterialBase;
struct phProbe;
struct phProbeHit;

class phBound {
public:
    enum Kind : std::uint8_t {
        kSphere = 0, kHotdog = 1, kBox = 2, kGeometry = 3, kKind4 = 4, kPolytreeA = 5, kPolytreeB = 6,
        kTerrainA = 7, kTerrainB = 8, kOctree = 9, kQuadtree = 10, kOTGrid = 11, kForceField = 14,
        kComposite = 16, kUnset = 255,
    };

    phBound();
    virtual ~phBound() = default;
    phBound(const phBound&) = delete;
    phBound& operator=(const phBound&) = delete;

    virtual void Reset() {}
    virtual void SetCentroidOffset(const Vector3& offset);
    virtual void ShiftOffset(const Vector3& delta);
    virtual void SetCGOffset(const Vector3& offset);
    virtual int  GetNumMaterials() const { return m_materialCount; }
    virtual phMaterialBase* GetMaterial(int index) const = 0;
    virtual void            SetMaterial(phMaterialBase*) {}
    virtual phMaterialBase* GetPartMaterial(int /*element*/, int /*part*/) const { return nullptr; }
    virtual int             GetPartMaterialIndex(int /*element*/, int /*part*/) const { return 0; }
    virtual phMaterialBase* GetVertEdgeMaterial(int /*index*/) const { return nullptr; }
    virtual bool  HasVertices(int /*part*/) const { return false; }
    virtual bool  IsForceField() const { return false; }
    virtual float GetVolume() const { return 0.0f; }
    virtual void  ComputeAngularInertia(Vector3& out, float mass) const;

    // Tests in the bound's own frame. The record, when given, receives the contact.
    virtual bool TestPoint(const Vector3& point, phProbeHit* hit) const;
    virtual bool TestProbe(const phProbe& probe, phProbeHit* hit, float largestFraction) const = 0;
    // Number of crossings (0, 1 or 2), the first in `first` and the second in `second`.
    virtual int  TestCrossing(const phProbe& probe, phProbeHit* first, phProbeHit* second) const = 0;
    virtual bool TestSphere(const Vector3& centre, float radius, Vector3& position, Vector3& normal,
                            float& depth) const;
    // The capsule start + t * axis (t in [0, 1]) of the radius; `directed` makes it the path
    // of a sphere moving along axis, whose length is `length`.
    virtual bool TestHotdog(const Vector3& start, const Vector3& axis, float radius, float length,
                            Vector3& position, Vector3& normal, float& depth, bool directed) const;

    // Each probe of the batch that passes within the centroid radius of the batch's centre is
    // taken into the bound's frame and tested up to the fraction already in its hit record;
    // the probes that hit are listed. True when any hit.
    virtual bool TestProbes(phProbeBatch& batch) const;

    // Pair tests: this bound is the list's bound A, the partner bound B.
    virtual bool FindImpactsToSphere(phImpactList&) const { return false; }
    virtual bool FindImpactsToHotdog(phImpactList&) const { return false; }
    virtual bool FindImpactsToBox(phImpactList&) const { return false; }
    virtual bool FindImpactsToGeometry(phImpactList&) const { return false; }
    virtual bool FindImpactsToKind4(phImpactList&) const { return false; }
    virtual bool FindImpactsToForceField(phImpactList&) const { return false; }
    // Dispatches on the partner's kind: 0 to 4 reach their pair test, any other kind is false.
    virtual bool FindImpacts(phImpactList& list) const;

    virtual float    GetExtentAlong(const Vector3& /*direction*/) const { return m_radius; }
    // Takes the shared fields of the other bound; the count of holders starts again at 0.
    virtual void     Copy(const phBound& other);
    // A new bound of the same kind from the factory with this one copied into it (none when
    // the factory has no such kind).
    virtual phBound* Clone() const;

    // Kind bodies of the bound files (header excluded). The base warns and answers false.
    virtual bool LoadText(datAsciiTokenizer& tokenizer);
    virtual bool LoadBinary(datAsciiTokenizer& tokenizer);
    virtual bool SaveText(datAsciiTokenizer& tokenizer) const;
    virtual bool SaveBinary(datAsciiTokenizer& tokenizer) const;
    virtual void CalculateExtents();

    void AddRef();
    // Answers the count left (1 while counting is off); at 0 the bound deletes itself when asked.
    int  Release(bool deleteAtZero = true);
    int  RefCount() const { return m_refCount; }

    void    GetWorldCentroid(const Matrix34& matrix, Vector3& out) const;
    Vector3 GetWorldCentroid(const Matrix34& matrix) const;
    void    GetWorldCG(const Matrix34& matrix, Vector3& out) const;

    int            GetKind() const { return m_kind; }
    const Vector3& GetBoxMin() const { return m_boxMin; }
    const Vector3& GetBoxMax() const { return m_boxMax; }
    const Vector3& GetCentroidOffset() const { return m_centroidOffset; }
    const Vector3& GetCGOffset() const { return m_cgOffset; }
    bool           HasCentroidOffset() const { return m_centroidOffsetSet != 0; }
    bool           HasCGOffset() const { return m_cgOffsetSet != 0; }
    float          GetRadiusAroundCentroid() const { return m_centroidRadius; }
    float          GetRadiusAroundOrigin() const { return m_radius; }
    float          GetMargin() const { return m_margin; }
    float          GetSmallMargin() const { return m_smallMargin; }

    // The margin factor v and the small-margin factor 0.3 v of bounds whose extents are
    // calculated from now on.
    static void  SetMarginFactor(float factor);
    static float MarginFactor();
    static float SmallMarginFactor();

protected:
    // The enclosing spheres from the box: centroid at the box centre, radius about the origin
    // from the farther box face on each axis.
    void CalculateSphereFromBox();
    // Margins from the smallest box side (at least 0.01).
    void CalculateMargins();
    // A point relative to the centroid when the bound has a centroid offset.
    Vector3 Relative(const Vector3& point) const;

    std::uint8_t  m_kind = kUnset;
    std::uint8_t  m_materialCount = 0;
    std::uint8_t  m_centroidOffsetSet = 0;
    std::uint8_t  m_cgOffsetSet = 0;
    Vector3       m_boxMin{0.0f, 0.0f, 0.0f};
    Vector3       m_boxMax{0.0f, 0.0f, 0.0f};
    Vector3       m_centroidOffset{0.0f, 0.0f, 0.0f};
    Vector3       m_cgOffset{0.0f, 0.0f, 0.0f};
    float         m_centroidRadius = 0.0f;
    float         m_radius = 0.0f;
    float         m_margin;
    float         m_smallMargin;
    std::uint16_t m_refCount = 0;
};

// Probes tested together against one placed bound.
struct phProbeBatch {
    int                  count;
    const phProbe* const* probes;  // borrowed: the caller's
    Vector3              centre;     // the test centre, world
    const Matrix34*      matrix;     // borrowed: the bound's world matrix
    phProbeHit* const*   hits;       // borrowed: the caller's; one record per probe; its fraction limits the test
    int                  hitCount;
    std::uint16_t*       hitIndices;  // borrowed: the caller's
};

// The engine-wide switch of reference counting for archetypes and bounds (off at start).
bool phRefCountingOn();
void phSetRefCounting(bool on);
