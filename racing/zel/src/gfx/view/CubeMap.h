#pragma once
// gfxCubeMap: a cube-map render target re-rendered from a reflecting object's position: six
// faces drawn one after the other, each with its own depth surface, through the cube map's own
// 90° viewport. Begin saves the current target, depth surface, viewport and camera; SetFace
// makes a face current with the camera turned to it; End puts everything back. The cube texture
// and the depth surfaces are tracked by the pipeline and rebuilt after a lost device, so a
// cube map must not move once initialised.
//
// Init is refused with a warning the second time; what it cannot create is reported and left
// out: a cube map without its texture ignores Begin, SetFace and End. Faces outside 0..5 are
// ignored. Main thread only.

#include "platform/direct3d9/Direct3D9.h"
#include "racing/zel/src/math/Matrix44.h"

class gfxTexture;
class gfxViewport;

class gfxCubeMap {
public:
    static constexpr int kFaces = 6;

    gfxCubeMap() = default;
    ~gfxCubeMap();
    gfxCubeMap(const gfxCubeMap&) = delete;
    gfxCubeMap& operator=(const gfxCubeMap&) = delete;

    void Init(int edge, float nearZ, float farZ);
    void Begin();
    // The camera becomes the face's rotation times the placement.
    void SetFace(const Matrix44& placement, int face);
    void End();
    void Bind(int stage) const;

    IDirect3DCubeTexture9* Texture() const { return m_cube; }
    gfxViewport*           Viewport() const { return m_viewport; }

    // The rotation of a face's camera: rows right, up, back (the negated look) and (0, 0, 0, 1).
    static Matrix44 FaceMatrix(int face);

private:
    IDirect3DCubeTexture9* m_cube = nullptr;                  // tracked
    IDirect3DSurface9*     m_faces[kFaces] = {};              // one reference each between Begin and End
    IDirect3DSurface9*     m_savedTarget = nullptr;           // one reference between Begin and End
    IDirect3DSurface9*     m_savedDepth = nullptr;            // one reference between Begin and End
    IDirect3DSurface9*     m_depth[kFaces] = {};              // tracked
    Matrix44               m_savedCamera{};
    gfxViewport*           m_viewport = nullptr;              // one reference
    gfxViewport*           m_savedViewport = nullptr;         // one reference
    bool                   m_begun = false;
};

// The white texture that untextured reflecting surfaces show in shader mode (8 x 8, opaque), shared
// by every initialised cube map.
const gfxTexture* gfxCubeMapWhiteTexture();
