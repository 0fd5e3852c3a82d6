#pragma once
// phBoundGeometry (kind 3, file type "GEOMETRY"): a mesh of triangles and quads with a material
// per polygon, an edge list and a packed normal per edge (EdgeNormal.h). Props, buildings and
// scenery that are neither boxes nor spheres use it.
//
// It reads four forms, every count and index checked against what the bound holds before use
// (a bad one refuses the load with a warning; material counts above 255 and negative counts
// are refused):
// - text version 1.10 ("verts: N [cg: v] materials: M edges: E polys: P [readedgenormals: K]",
//   N "v x y z" lines, M material entries, ["vertedgematerial: i"], E "edge a b [nx ny nz]"
//   lines, P "tri a b c m e0 e1 e2" or "quad a b c d m e0 e1 e2 e3" lines), the body of the bound
//   files; a material count of 0 gives one default material;
// - the same values through the binary tokenizer (counts N M E P K as int32, polygon words
//   "tri " and "quad " with a NUL after them);
// - text version 1.01 ("verts: materials: edges: polys:", no edge numbers in polygons);
// - the old binary file: a byte, int32 N, M, P, vertices, materials, then per polygon four
//   uint16 vertex indices and a uint16 material.
// A quad whose fourth vertex is 0 is stored turned round as (b, c, 0, a), since a 0 fourth index
// marks a triangle. Polygons whose normal is not unit length (degenerate ones) are dropped.
// Missing edges are added and edge normals computed where a form does not carry them.
// Main thread only.

#include <memory>

#include "racing/zel/src/phbound/BoundPolyhedron.h"
#include "racing/zel/src/phbound/EdgeNormal.h"

class Stream;

class phBoundGeometry : public phBoundPolyhedron {
public:
    phBoundGeometry();
    ~phBoundGeometry() override;

    // Allocates the arrays for the counts (vertices rounded up to a multiple of 4, the spare ones
    // zero); the edge normals are dropped.
    void Init(int numVerts, int numMaterials, int numEdges, int numPolys);

    // The bound of that name in the folder "bound": the old binary "bbnd" file when there is one,
    // else the "bnd" text file. The scale, when given, multiplies the vertices of the 1.01 text
    // and old binary forms.
    bool Load(const char* name, const Vector3* scale);
    bool LoadAscii(const char* name, const Vector3* scale);
    bool LoadOldBinary(const char* name, const Vector3* scale);
    // The text file's header and body from a tokenizer.
    bool ReadAscii(datAsciiTokenizer& tokenizer, const Vector3* scale);
    // The old binary body: 1 when read, -1 for a material index above 255, -2 for one not below
    // the material count, -3 for other bad or short data.
    int  ReadOldBinary(Stream& stream, const char* name, const Vector3* scale);

    void SetCentroidOffset(const Vector3& offset) override;
    void ShiftOffset(const Vector3& delta) override;
    phMaterialBase* GetMaterial(int index) const override;
    void            SetMaterial(phMaterialBase* material) override;
    phMaterialBase* GetPartMaterial(int polygon, int element) const override;
    int             GetPartMaterialIndex(int polygon, int element) const override;
    phMaterialBase* GetVertEdgeMaterial(int index) const override;
    // A box partner meets the mesh through the pair test of two polygon bounds (a box always
    // comes second to a mesh in a pair).
    bool  FindImpactsToBox(phImpactList& list) const override { return FindImpactsToGeometry(list); }
    float GetEdgeCosine(int edge) const override;
    void  GetEdgeNormal(int edge, Vector3& out) const override;
    void     Copy(const phBound& other) override;
    phBound* Clone() const override;
    bool LoadText(datAsciiTokenizer& tokenizer) override;
    bool LoadBinary(datAsciiTokenizer& tokenizer) override;
    bool SaveText(datAsciiTokenizer& tokenizer) const override;
    bool SaveBinary(datAsciiTokenizer& tokenizer) const override;
    void CalculateExtents() override;
    // Completes the edges, numbers the polygons' edges, computes missing edge normals and the
    // extents.
    virtual void PostLoad();

    // The first of the first `count` edges joining a and b either way, or -1.
    static int FindEdge(int a, int b, int count, const phEdge* edges);
    // Appends every polygon side that is not an edge yet.
    void AddMissingEdges();
    // Fills each polygon's edge slot j with the edge from corner j to corner j + 1.
    void ComputeEdgeNums();
    // Allocates and computes the edge normals from the faces; refused (with a warning) when
    // they exist.
    void ComputeEdgeNormals();
    void CalculateEdgeNormals();

    const phPackedEdgeNormal* GetEdgeNormals() const { return m_edgeNormals.get(); }
    int                       GetVertEdgeMaterialIndex() const { return m_vertEdgeMaterial; }

private:
    bool ReadBody110(datAsciiTokenizer& tokenizer, bool filePath);
    bool ReadBody101(datAsciiTokenizer& tokenizer, const Vector3* scale);
    // The binary body after its kind. The readers below take the tokenizer's own type, so that
    // through a datBinTokenizer (final) the thousands of number reads of a mesh are inline.
    template <class Tokenizer>
    bool ReadBinaryBody(Tokenizer& tokenizer);
    // Reads one polygon's corners (a quad with a 0 fourth corner turned round) into slot, with
    // its material and, for the 1.10 forms, edge numbers. False on a bad word or index.
    template <class Tokenizer>
    bool ReadPolygon(Tokenizer& tokenizer, int slot, bool withEdges, bool binary);
    // Reads one edge's two vertex numbers into its slot, and its normal when the file lists
    // them. False when a vertex number is out of range.
    template <class Tokenizer>
    bool ReadEdge(Tokenizer& tokenizer, int index, bool readNormal);
    // Reports a polygon whose normal is not unit length, with its corners.
    void ReportNonUnit(const char* prefix, int index, const phPolygon& polygon) const;
    void DropNonUnitPolygons();
    void FixEdgeCosines(const phPolygon& polygon);
    void ZeroSpareVertices();
    void AllocateEdgeNormals();
    void ScaleVertices(const Vector3* scale);

    std::unique_ptr<Vector3[]>            m_vertexStore;
    std::unique_ptr<phPolygon[]>          m_polygonStore;
    std::unique_ptr<phEdge[]>             m_edgeStore;
    std::unique_ptr<phMaterialBase*[]>    m_materials;
    std::unique_ptr<phPackedEdgeNormal[]> m_edgeNormals;
    int                                   m_vertexCapacity = 0;
    int                                   m_vertEdgeMaterial = -1;
};
