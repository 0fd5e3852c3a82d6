#pragma once
// gfxModel: a drawable, reference-counted mesh, one packet list and one shader record per
// material over one vertex buffer and one index buffer, shared by name through one table that
// also remembers names whose load failed. Preloaded "MOD0" resources are handed out as they
// are; a model whose count lies in 15001 .. 24999 is resident and never released.
// Main thread only.

#include "platform/direct3d9/Direct3D9.h"

#include <cstdint>

class datAsciiTokenizer;
class gfxGeometry;
class gfxShaderFactory;
class Matrix34;
class Matrix44;
struct gfxCPVChannel;
struct gfxShader;
struct Vector3;

// Loader flags of gfxModel::Get and GetFrom.
enum gfxModelFlags : unsigned {
    gfxModelNoShaders = 1,        // no shader records, no factory calls
    gfxModelCpvInstance = 2,      // colours from a colour channel on stream 1
    gfxModelSingleWeight = 32,    // one bone a vertex
    gfxModelKeepNoTextures = 128, // texture names are dropped, not loaded
};

class gfxModel {
public:
    std::uint8_t                 packetListCount = 0;
    std::uint8_t                 matrixCount = 0;
    std::uint16_t                refCount = 1;
    gfxShader**                  shaders = nullptr;  // owned
    gfxGeometry**                packetLists = nullptr;  // owned
    IDirect3DVertexBuffer9*      vertexBuffer = nullptr;  // owned: one reference
    IDirect3DVertexShader9*      vertexShader = nullptr;  // borrowed: the shader set's
    IDirect3DVertexDeclaration9* declaration = nullptr;   // borrowed: the shader set's; null: drawn with the flexible vertex format
    std::uint16_t                format = 0;
    std::uint16_t                stride = 0;
    IDirect3DIndexBuffer9*       indexBuffer = nullptr;  // owned: one reference
    float                        sphere[4] = {};          // centre x, y, z and radius

    gfxModel() = default;
    ~gfxModel();
    gfxModel(const gfxModel&) = delete;
    gfxModel& operator=(const gfxModel&) = delete;

    // From the folder "model"; the caller owns one reference (none for a preloaded model).
    static gfxModel* Get(const char* name, unsigned flags = 0, DWORD format = 0);
    static gfxModel* GetFrom(const char* folder, const char* name, unsigned flags = 0, DWORD format = 0);
    static void      Release(gfxModel* model);
    static gfxModel* Create(const char* folder, const char* name, unsigned flags, DWORD format);
    int  RemoveRef();
    void Destroy();

    // The model file (ModelFile.cpp): false when it cannot be opened or is refused.
    bool Load(const char* folder, const char* name, unsigned flags, DWORD format, gfxShaderFactory& factory);
    bool Read(datAsciiTokenizer& tokens, unsigned flags, DWORD format, bool binary, int version,
              gfxShaderFactory& factory);

    void Bind(bool setDeviceState) const;
    void Draw(gfxShader* const* records) const;
    void DrawCpv(const gfxCPVChannel& channel, gfxShader* const* records) const;
    void DrawSkinned(const Matrix34* bones, gfxShader* const* records) const;
    void DrawSkinned44(const Matrix44* bones, gfxShader* const* records) const;

    int     GetVertexCount() const;
    // Copies nothing for an index at or beyond the vertex count.
    void    GetVertexComponent(void* out, int size, int index, DWORD component) const;
    Vector3 GetVertexPosition(int index) const;
};

void gfxModelInitTable();
// Makes the table's slots afresh while it holds no model: a run calls it at its start so that
// the slots lie in the run's heap and not in the layer that asks for the first model.
void gfxStartModels();
void gfxModelPruneTable();

// While set, materials whose names end with it draw last.
extern const char* gfxModelDrawLastSuffix;
// While set, binding a model calls it with the vertex format instead of binding shaders.
extern void (*gfxVertexFormatHook)(DWORD format);
// "mod" by default.
extern const char* gfxModelExtension;
// The matrix count of the model being loaded.
extern int gfxModelMatrixCount;
