/*
 * Renders a scene into the six faces of a cube texture and binds the result to a stage. Init makes
 * the cube, a depth surface for each face and a square viewport; then Begin saves the current
 * targets, viewport and camera, SetFace directs drawing to a face, and End puts the saved state
 * back. SetFace and End do nothing unless Begin has succeeded. A small white texture is shared
 * between cube maps through a user count.
 */
#include "racing/zel/src/gfx/view/CubeMap.h"

#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/gfx/image/Image.h"
#include "racing/zel/src/gfx/pipeline/Pipeline.h"
#include "racing/zel/src/gfx/texture/Texture.h"
#include "racing/zel/src/gfx/view/CubeMapReflection.h"
#include "racing/zel/src/gfx/view/Transform.h"
#include "racing/zel/src/gfx/view/Viewport.h"
#include "racing/zel/src/math/Vector.h"

#include <cstring>

namespace {

gfxTexture* g_white = nullptr;
int         g_whiteUsers = 0;

// Look and up directions of the faces, in the device's face order.
const Vector3 kLook[gfxCubeMap::kFaces] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
// Up must not be parallel to the look direction, or the cross product in FaceMatrix would be zero.
// The two faces that look along Y therefore use Z as up.
const Vector3 kUp[gfxCubeMap::kFaces] = {{0, 1, 0}, {0, 1, 0}, {0, 0, -1}, {0, 0, 1}, {0, 1, 0}, {0, 1, 0}};

// The first user builds the texture and later ones just raise the count. On failure g_white stays
// null and the next call tries again.
void TakeWhite()
{
    if (g_white) {
        ++g_whiteUsers;
        return;
    }
    gfxImage* image = gfxImage::Create(8, 8, gfxImage::kRGBA32, 0);
    if (!image)
        return;
    std::memset(image->pixels, 255, std::size_t(image->stride) * 8);
    g_white = gfxCreateTextureFromImage(image, false);
    image->Release();
    g_whiteUsers = g_white ? 1 : 0;
}

void DropWhite()
{
    if (!g_white || --g_whiteUsers > 0)
        return;
    gfxReleaseTexture(g_white);
    g_white = nullptr;
}

void DropViewport(gfxViewport*& viewport)
{
    if (viewport)
        viewport->Release();
    viewport = nullptr;
}

template <typename T> void ReleaseHeld(T*& held)
{
    if (held)
        held->Release();
    held = nullptr;
}

} // namespace

const gfxTexture* gfxCubeMapWhiteTexture() { return g_white; }

// Builds a rotation whose third row points against the look direction. Face 0 looks along (1, 0,
// 0), so z is (-1, 0, 0) and y comes out as (0, 1, 0). The face must be 0 to 5; SetFace checks
// that before calling.
Matrix44 gfxCubeMap::FaceMatrix(int face)
{
    Vector3 z = -kLook[face];
    Vector3 x;
    x.Cross(z, kUp[face]);
    x.Normalize();
    Vector3 y;
    y.Cross(x, z);
    y.Normalize();
    Matrix44 m;
    m.Identity();
    m.SetRow(0, {x.x, x.y, x.z, 0.0f});
    m.SetRow(1, {y.x, y.y, y.z, 0.0f});
    m.SetRow(2, {z.x, z.y, z.z, 0.0f});
    return m;
}

gfxCubeMap::~gfxCubeMap()
{
    ReleaseHeld(m_savedTarget);
    ReleaseHeld(m_savedDepth);
    DropViewport(m_viewport);
    DropViewport(m_savedViewport);
    // Has to be asked before m_cube is cleared below, since Init takes the white texture only when
    // the cube exists.
    if (m_cube)
        DropWhite();
    for (int i = 0; i < kFaces; ++i) {
        ReleaseHeld(m_faces[i]);
        PIPE.ReleaseResource(m_depth[i]);
        m_depth[i] = nullptr;
    }
    PIPE.ReleaseResource(m_cube);
    m_cube = nullptr;
}

void gfxCubeMap::Init(int edge, float nearZ, float farZ)
{
    if (m_cube) {
        coreWarningf("CubeMap already initialized, returning");
        return;
    }
    // A negative edge becomes 0 instead of wrapping to a huge unsigned size.
    const UINT size = edge > 0 ? UINT(edge) : 0u;
    if (PIPE.CreateCubeTexture(size, 1, D3DUSAGE_RENDERTARGET, D3DFMT_X8R8G8B8, D3DPOOL_DEFAULT, &m_cube) != D3D_OK) {
        m_cube = nullptr;
        coreErrorf("Could not create cubemap texture");
    }
    for (int i = 0; i < kFaces; ++i)
        if (PIPE.CreateDepthStencilSurface(size, size, D3DFMT_D24S8, D3DMULTISAMPLE_NONE, &m_depth[i]) != D3D_OK) {
            m_depth[i] = nullptr;
            coreErrorf("Could not create depth/stencil surface for face %i", i);
        }
    if (!m_viewport)
        m_viewport = gfxCreateViewport();
    m_viewport->SetWindow(0, 0, edge, edge, 0.0f, 1.0f);
    // Six square views of 90 degrees meet at their edges and cover every direction once.
    m_viewport->SetPerspective(90.0f, 1.0f, nearZ, farZ);
    gfxSetReflectionVertexShader(nullptr);
    gfxSetReflectionPixelShader(nullptr);
    if (m_cube)
        TakeWhite();
}

void gfxCubeMap::Begin()
{
    if (!m_cube || m_begun)
        return;
    // End leaves this reference in place, so the one from the previous round is given back here.
    DropViewport(m_savedViewport);
    m_savedViewport = gfxGetCurrentViewport();
    if (m_savedViewport)
        ++m_savedViewport->refCount;
    m_savedCamera = gfxTransforms().camera;
    IDirect3DDevice9* device = PIPE.Device();
    // Direct3D adds a reference to the surfaces it returns here and below; End or the destructor
    // gives them back.
    device->GetRenderTarget(0, &m_savedTarget);
    if (device->GetDepthStencilSurface(&m_savedDepth) != D3D_OK)
        m_savedDepth = nullptr;
    for (int i = 0; i < kFaces; ++i)
        m_cube->GetCubeMapSurface(D3DCUBEMAP_FACES(i), 0, &m_faces[i]);
    m_begun = true;
}

void gfxCubeMap::SetFace(const Matrix44& placement, int face)
{
    if (!m_begun || face < 0 || face >= kFaces)
        return;
    IDirect3DDevice9* device = PIPE.Device();
    device->SetRenderTarget(0, m_faces[face]);
    device->SetDepthStencilSurface(m_depth[face]);
    // Comes after SetRenderTarget, which resets the device viewport to the size of the new target.
    gfxSetViewport(m_viewport);
    Matrix44 camera = FaceMatrix(face);
    camera.Multiply(placement);
    gfxSetCameraMatrix44(camera);
}

void gfxCubeMap::End()
{
    if (!m_begun)
        return;
    IDirect3DDevice9* device = PIPE.Device();
    if (m_savedTarget)
        device->SetRenderTarget(0, m_savedTarget);
    // A null surface is passed on purpose: it restores the state of having no depth buffer.
    device->SetDepthStencilSurface(m_savedDepth);
    for (IDirect3DSurface9*& face : m_faces)
        ReleaseHeld(face);
    if (m_savedViewport) {
        m_savedViewport->dirty |= gfxViewport::kDirtyViewport;   // the face targets changed the device viewport
        m_savedViewport->Apply();
        gfxSetViewport(m_savedViewport);
    }
    gfxSetCameraMatrix44(m_savedCamera);
    ReleaseHeld(m_savedTarget);
    ReleaseHeld(m_savedDepth);
    m_begun = false;
}

// Goes straight to the device; without a cube this passes null and empties the stage.
void gfxCubeMap::Bind(int stage) const { PIPE.Device()->SetTexture(DWORD(stage), m_cube); }
