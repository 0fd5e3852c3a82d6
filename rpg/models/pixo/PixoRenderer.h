#pragma once
// CPixoRenderer: the game's one software 3D renderer, a thin layer over the rasteriser. It keeps
// a model-view matrix stack, one directional light, the textures of every loaded 3D model (each a
// chain of pre-shrunk levels) and a 16-bit depth buffer; it transforms and lights vertices
// itself and hands screen-space triangles to the rasteriser, which fills them into a 32-bit
// CFrame.
//
// Matrices are 16 floats, rows of four, applied to row vectors (p' = p x M, translation in
// elements 12..14); every operation puts its matrix on the left of the current one, so the last
// one given acts first on the vertices.
//
// Ownership: the renderer owns its textures and depth buffer until exit; the render target and
// the screen-vertex output belong to the caller. Bad input: a matrix push past the 32 entries, a
// pop below the first, a transform or draw that would reach past the screen-vertex array, and
// an upload with no or an oversized image are refused and reported through the game's report
// operation. Main thread only.
#include "rpg/models/hue/HueRemapHolderList.h"

#include <cstdint>
#include <memory>
#include <vector>

class CFrame;

// One transformed model vertex as the rasteriser takes it.
struct PixoScreenVertex {
    float         x, y;   // target pixels, y downwards
    float         depth;
    float         u, v;
    std::uint32_t colour;  // alpha in the top byte, then red, green, blue
};
static_assert(sizeof(PixoScreenVertex) == 24);

// A source vertex: position, normal and texture coordinates.
struct PNT332Vertex {
    float position[3];
    float normal[3];
    float uv[2];
};
static_assert(sizeof(PNT332Vertex) == 32);

struct PixoMatrix {
    float m[16];
};

class CPixoRenderer {
public:
    enum State : std::uint32_t {
        kStateCull = 1,
        kStateDepthTest = 2,
        kStateTexture = 4,
        kStateVertexColour = 8,
        kStateSpecular = 0x40,  // recorded only: the specular term is always added
    };
    static constexpr std::uint32_t kMaxScreenVertices = 3000;
    static constexpr std::int32_t  kMatrixStackSize = 32;
    static constexpr std::uint32_t kMaxTextureSide = 8192;

    CPixoRenderer();
    virtual ~CPixoRenderer();
    CPixoRenderer(const CPixoRenderer&) = delete;
    CPixoRenderer& operator=(const CPixoRenderer&) = delete;

    void SetRenderTarget(CFrame* frame);
    // As SetRenderTarget, and the pixel where model-space (0, 0) lands; the size and field of
    // view are accepted and unused.
    void SetView(CFrame* frame, std::int32_t width, std::int32_t height, std::int32_t originX, std::int32_t originY,
                 float fieldOfView);
    void SetupZBuffer();
    void EnableState(std::uint32_t state);
    void DisableState(std::uint32_t state);
    void SetLightDirection(float x, float y, float z);

    void SetMatrixMode(std::uint32_t mode);
    void PushMatrix();
    void PopMatrix();
    void MultMatrix(const PixoMatrix& matrix);
    void Rotate(float degrees, float x, float y, float z);
    void Scale(float sx, float sy, float sz);
    void Shear(float a, float b);
    void InvertMatrix();
    void SaveTransform();

    // Write `count` screen vertices at the screen-vertex output.
    void TransformLit(const PNT332Vertex* vertices, std::uint32_t count);
    void TransformUnlit(const PNT332Vertex* vertices, std::uint32_t count);
    // point := point x transform matrix; result := (x, -y), relative to the model-space origin.
    void ProjectPoint(float point[3], float result[2]) const;
    void GetDrawnBounds(float bounds[4]) const;

    // Adds a texture from width x height 32-bit pixels (rows packed); an all-zero image gives
    // texture 0.
    std::uint32_t UploadTexture(std::uint32_t width, std::uint32_t height, const std::uint32_t* pixels);
    void          SetTexture(std::uint32_t index);
    // Triangles of the screen-vertex output, three 32-bit indices each.
    void DrawTriangles(const std::uint32_t* indices, std::uint32_t triangleCount);
    void ClearHueRemap() { m_nHueRemapIndex = 0; }

    std::uint32_t     GetTextureCount() const { return static_cast<std::uint32_t>(m_textures.size()); }
    std::uint32_t     GetTextureLevelCount(std::uint32_t index) const;
    CHueRemappableFrame* GetTextureLevel(std::uint32_t index, std::uint32_t level) const;
    const PixoMatrix& GetCurrentMatrix() const { return m_stack[m_nStackDepth]; }
    std::uint32_t     GetStateWord() const { return m_nStateWord; }
    // The program-wide screen-vertex array that transforms write into.
    PixoScreenVertex* GetScreenVertices() { return m_screenVertices.get(); }

    // Plain members that the model files and the character render path set and read directly.
    float             m_fAmbient = 0.2f;
    float             m_lightDirection[3] = {0.0f, 0.0f, 1.0f};
    float             m_drawnBounds[4] = {};  // smallest x, smallest y, largest x, largest y
    float             m_fNearDepth = -400.0f;
    float             m_fFarDepth = 800.0f;
    std::uint32_t     m_nHueRemapIndex = 0;
    PixoScreenVertex* m_pScreenVertexOutput = nullptr;
    std::int32_t      m_nViewOriginX = 0;
    std::int32_t      m_nViewOriginY = 0;

private:
    using Texture = std::vector<std::unique_ptr<CHueRemappableFrame>>;

    // The screen vertex for model-space position p; drawn bounds and depth range follow it.
    PixoScreenVertex Project(const float p[3]);
    bool             ReserveOutput(std::uint32_t count, const char* operation) const;
    void             FinishBounds();
    void             ApplyOnLeft(const PixoMatrix& matrix);

    PixoMatrix                          m_transform{};
    PixoMatrix                          m_stack[kMatrixStackSize]{};
    std::int32_t                        m_nStackDepth = 0;
    std::uint32_t                       m_nStateWord = kStateCull | kStateDepthTest | kStateTexture | kStateVertexColour;
    std::vector<Texture>                m_textures;
    CFrame*                             m_pTarget = nullptr;
    std::unique_ptr<std::uint16_t[]>    m_depthBuffer;
    std::uint32_t                       m_nDepthCapacity = 0;
    std::unique_ptr<PixoScreenVertex[]> m_screenVertices;
};

CPixoRenderer* GetPixoRenderer();
