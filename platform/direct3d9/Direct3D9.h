#pragma once
// Direct3D 9 stand-in: the interface object with its one adapter and display modes, and the
// device with the render, texture-stage and sampler states, transforms, lights, viewports,
// textures, vertex and index buffers, depth-stencil surfaces, clears, draws, presentation,
// gamma ramps and the lost-device protocol. The racing engine's renderer is written against
// these names, values and argument orders.
//
// The device keeps every state and every resource's memory itself; a driver behind it
// (internal/Driver.h) turns clears and draws into pixels: OpenGL 3.3 on an EGL context, shown
// in the window through SDL when the Windows stand-in runs its sdl back end, or none at all
// (the memory back end). Every call can be recorded (Recorder.h). Objects are reference
// counted and freed by their last Release. Main thread only.

#include "platform/win32/Win32Types.h"
#include "platform/win32/system/Com.h"

#include <cstdint>

using D3DCOLOR = std::uint32_t;   // A8R8G8B8: bytes B, G, R, A in memory

constexpr UINT D3D_SDK_VERSION = 31;

// Status codes.
constexpr HRESULT D3D_OK                     = S_OK;
constexpr HRESULT D3DERR_WRONGTEXTUREFORMAT  = static_cast<HRESULT>(0x88760818);
constexpr HRESULT D3DERR_NOTAVAILABLE        = static_cast<HRESULT>(0x8876086A);
constexpr HRESULT D3DERR_NOTFOUND            = static_cast<HRESULT>(0x88760866);
constexpr HRESULT D3DERR_OUTOFVIDEOMEMORY    = static_cast<HRESULT>(0x8876017C);
constexpr HRESULT D3DERR_DEVICELOST          = static_cast<HRESULT>(0x88760868);
constexpr HRESULT D3DERR_DEVICENOTRESET      = static_cast<HRESULT>(0x88760869);
constexpr HRESULT D3DERR_INVALIDCALL         = static_cast<HRESULT>(0x8876086C);

enum D3DFORMAT : DWORD {
    D3DFMT_UNKNOWN = 0,
    D3DFMT_R8G8B8 = 20, D3DFMT_A8R8G8B8 = 21, D3DFMT_X8R8G8B8 = 22, D3DFMT_R5G6B5 = 23,
    D3DFMT_X1R5G5B5 = 24, D3DFMT_A1R5G5B5 = 25, D3DFMT_A8 = 28, D3DFMT_A2R10G10B10 = 35,
    D3DFMT_P8 = 41, D3DFMT_L8 = 50, D3DFMT_A8L8 = 51, D3DFMT_A4L4 = 52,
    D3DFMT_D32 = 71, D3DFMT_D24S8 = 75, D3DFMT_D24X8 = 77, D3DFMT_D16 = 80,
    D3DFMT_INDEX16 = 101, D3DFMT_INDEX32 = 102,
    D3DFMT_DXT1 = 0x31545844, D3DFMT_DXT3 = 0x33545844, D3DFMT_DXT5 = 0x35545844,
};

enum D3DPOOL : DWORD { D3DPOOL_DEFAULT = 0, D3DPOOL_MANAGED = 1, D3DPOOL_SYSTEMMEM = 2, D3DPOOL_SCRATCH = 3 };
enum D3DDEVTYPE : DWORD { D3DDEVTYPE_HAL = 1, D3DDEVTYPE_REF = 2 };
enum D3DRESOURCETYPE : DWORD { D3DRTYPE_SURFACE = 1, D3DRTYPE_TEXTURE = 3, D3DRTYPE_CUBETEXTURE = 5 };
enum D3DMULTISAMPLE_TYPE : DWORD { D3DMULTISAMPLE_NONE = 0 };
enum D3DSWAPEFFECT : DWORD { D3DSWAPEFFECT_DISCARD = 1 };
enum D3DBACKBUFFER_TYPE : DWORD { D3DBACKBUFFER_TYPE_MONO = 0 };

constexpr DWORD D3DUSAGE_RENDERTARGET = 0x1, D3DUSAGE_DEPTHSTENCIL = 0x2, D3DUSAGE_WRITEONLY = 0x8,
                D3DUSAGE_SOFTWAREPROCESSING = 0x10, D3DUSAGE_POINTS = 0x40, D3DUSAGE_DYNAMIC = 0x200;
constexpr DWORD D3DLOCK_READONLY = 0x10, D3DLOCK_NOSYSLOCK = 0x800, D3DLOCK_NOOVERWRITE = 0x1000,
                D3DLOCK_DISCARD = 0x2000;
constexpr DWORD D3DCLEAR_TARGET = 1, D3DCLEAR_ZBUFFER = 2, D3DCLEAR_STENCIL = 4;
constexpr DWORD D3DCREATE_PUREDEVICE = 0x10, D3DCREATE_SOFTWARE_VERTEXPROCESSING = 0x20,
                D3DCREATE_HARDWARE_VERTEXPROCESSING = 0x40, D3DCREATE_MIXED_VERTEXPROCESSING = 0x80;
constexpr DWORD D3DDEVCAPS_PUREDEVICE = 0x100000;
constexpr UINT  D3DPRESENT_INTERVAL_DEFAULT = 0, D3DPRESENT_INTERVAL_ONE = 1,
                D3DPRESENT_INTERVAL_IMMEDIATE = 0x80000000u;
constexpr DWORD D3DSGR_CALIBRATE = 1;

constexpr DWORD D3DVS_VERSION(DWORD major, DWORD minor) { return 0xFFFE0000u | (major << 8) | minor; }
constexpr DWORD D3DPS_VERSION(DWORD major, DWORD minor) { return 0xFFFF0000u | (major << 8) | minor; }

// Render states (the numbers index the renderer's 210-entry cache).
enum D3DRENDERSTATETYPE : DWORD {
    D3DRS_ZENABLE = 7, D3DRS_FILLMODE = 8, D3DRS_SHADEMODE = 9, D3DRS_ZWRITEENABLE = 14,
    D3DRS_ALPHATESTENABLE = 15, D3DRS_SRCBLEND = 19, D3DRS_DESTBLEND = 20, D3DRS_CULLMODE = 22,
    D3DRS_ZFUNC = 23, D3DRS_ALPHAREF = 24, D3DRS_ALPHAFUNC = 25, D3DRS_ALPHABLENDENABLE = 27,
    D3DRS_FOGENABLE = 28, D3DRS_SPECULARENABLE = 29, D3DRS_FOGCOLOR = 34, D3DRS_FOGTABLEMODE = 35,
    D3DRS_FOGSTART = 36, D3DRS_FOGEND = 37, D3DRS_FOGDENSITY = 38,
    D3DRS_STENCILENABLE = 52, D3DRS_STENCILFAIL = 53, D3DRS_STENCILZFAIL = 54, D3DRS_STENCILPASS = 55,
    D3DRS_STENCILFUNC = 56, D3DRS_STENCILREF = 57, D3DRS_STENCILMASK = 58, D3DRS_STENCILWRITEMASK = 59,
    D3DRS_TEXTUREFACTOR = 60, D3DRS_CLIPPING = 136, D3DRS_LIGHTING = 137,
    D3DRS_AMBIENT = 139, D3DRS_FOGVERTEXMODE = 140, D3DRS_COLORWRITEENABLE = 168, D3DRS_BLENDOP = 171,
    D3DRS_SCISSORTESTENABLE = 174, D3DRS_POINTSIZE = 154, D3DRS_POINTSPRITEENABLE = 156,
    D3DRS_POINTSCALEENABLE = 157, D3DRS_POINTSCALE_A = 158, D3DRS_POINTSCALE_B = 159, D3DRS_POINTSCALE_C = 160,
};
constexpr DWORD D3DRS_COUNT = 210;

enum D3DTEXTURESTAGESTATETYPE : DWORD {
    D3DTSS_COLOROP = 1, D3DTSS_COLORARG1 = 2, D3DTSS_COLORARG2 = 3, D3DTSS_ALPHAOP = 4,
    D3DTSS_ALPHAARG1 = 5, D3DTSS_ALPHAARG2 = 6, D3DTSS_BUMPENVMAT00 = 7, D3DTSS_BUMPENVMAT01 = 8,
    D3DTSS_BUMPENVMAT10 = 9, D3DTSS_BUMPENVMAT11 = 10, D3DTSS_TEXCOORDINDEX = 11,
    D3DTSS_BUMPENVLSCALE = 22, D3DTSS_BUMPENVLOFFSET = 23, D3DTSS_TEXTURETRANSFORMFLAGS = 24,
    D3DTSS_COLORARG0 = 26, D3DTSS_ALPHAARG0 = 27, D3DTSS_RESULTARG = 28, D3DTSS_CONSTANT = 32,
};
enum D3DSAMPLERSTATETYPE : DWORD {
    D3DSAMP_ADDRESSU = 1, D3DSAMP_ADDRESSV = 2, D3DSAMP_ADDRESSW = 3, D3DSAMP_BORDERCOLOR = 4,
    D3DSAMP_MAGFILTER = 5, D3DSAMP_MINFILTER = 6, D3DSAMP_MIPFILTER = 7, D3DSAMP_MIPMAPLODBIAS = 8,
    D3DSAMP_MAXMIPLEVEL = 9, D3DSAMP_MAXANISOTROPY = 10, D3DSAMP_SRGBTEXTURE = 11,
    D3DSAMP_ELEMENTINDEX = 12, D3DSAMP_DMAPOFFSET = 13,
};
constexpr DWORD D3DTSS_COUNT = 33, D3DSAMP_COUNT = 14, D3D_MAX_STAGES = 8;

enum D3DTEXTUREOP : DWORD {
    D3DTOP_DISABLE = 1, D3DTOP_SELECTARG1 = 2, D3DTOP_SELECTARG2 = 3, D3DTOP_MODULATE = 4,
    D3DTOP_MODULATE2X = 5, D3DTOP_MODULATE4X = 6, D3DTOP_ADD = 7, D3DTOP_ADDSIGNED = 8,
    D3DTOP_SUBTRACT = 10, D3DTOP_ADDSMOOTH = 11, D3DTOP_BLENDFACTORALPHA = 14, D3DTOP_BLENDCURRENTALPHA = 16,
};
constexpr DWORD D3DTA_DIFFUSE = 0, D3DTA_CURRENT = 1, D3DTA_TEXTURE = 2, D3DTA_TFACTOR = 3,
                D3DTA_SPECULAR = 4, D3DTA_TEMP = 5;
constexpr DWORD D3DTTFF_DISABLE = 0, D3DTTFF_COUNT2 = 2, D3DTTFF_COUNT3 = 3, D3DTTFF_PROJECTED = 256;
constexpr DWORD D3DTSS_TCI_PASSTHRU = 0, D3DTSS_TCI_CAMERASPACEPOSITION = 0x20000,
                D3DTSS_TCI_CAMERASPACEREFLECTIONVECTOR = 0x30000;
enum D3DCUBEMAP_FACES : DWORD {
    D3DCUBEMAP_FACE_POSITIVE_X = 0, D3DCUBEMAP_FACE_NEGATIVE_X = 1, D3DCUBEMAP_FACE_POSITIVE_Y = 2,
    D3DCUBEMAP_FACE_NEGATIVE_Y = 3, D3DCUBEMAP_FACE_POSITIVE_Z = 4, D3DCUBEMAP_FACE_NEGATIVE_Z = 5,
};
enum D3DTEXTUREADDRESS : DWORD { D3DTADDRESS_WRAP = 1, D3DTADDRESS_MIRROR = 2, D3DTADDRESS_CLAMP = 3 };
enum D3DTEXTUREFILTERTYPE : DWORD { D3DTEXF_NONE = 0, D3DTEXF_POINT = 1, D3DTEXF_LINEAR = 2 };
enum D3DBLEND : DWORD {
    D3DBLEND_ZERO = 1, D3DBLEND_ONE = 2, D3DBLEND_SRCCOLOR = 3, D3DBLEND_INVSRCCOLOR = 4,
    D3DBLEND_SRCALPHA = 5, D3DBLEND_INVSRCALPHA = 6, D3DBLEND_DESTALPHA = 7,
    D3DBLEND_INVDESTALPHA = 8, D3DBLEND_DESTCOLOR = 9, D3DBLEND_INVDESTCOLOR = 10,
};
enum D3DBLENDOP : DWORD { D3DBLENDOP_ADD = 1, D3DBLENDOP_SUBTRACT = 2, D3DBLENDOP_REVSUBTRACT = 3,
                          D3DBLENDOP_MIN = 4, D3DBLENDOP_MAX = 5 };
enum D3DCMPFUNC : DWORD {
    D3DCMP_NEVER = 1, D3DCMP_LESS = 2, D3DCMP_EQUAL = 3, D3DCMP_LESSEQUAL = 4, D3DCMP_GREATER = 5,
    D3DCMP_NOTEQUAL = 6, D3DCMP_GREATEREQUAL = 7, D3DCMP_ALWAYS = 8,
};
// INCR and DECR wrap around; the SAT forms stop at 0 and 255.
enum D3DSTENCILOP : DWORD {
    D3DSTENCILOP_KEEP = 1, D3DSTENCILOP_ZERO = 2, D3DSTENCILOP_REPLACE = 3, D3DSTENCILOP_INCRSAT = 4,
    D3DSTENCILOP_DECRSAT = 5, D3DSTENCILOP_INVERT = 6, D3DSTENCILOP_INCR = 7, D3DSTENCILOP_DECR = 8,
};
enum D3DCULL : DWORD { D3DCULL_NONE = 1, D3DCULL_CW = 2, D3DCULL_CCW = 3 };
enum D3DSHADEMODE : DWORD { D3DSHADE_FLAT = 1, D3DSHADE_GOURAUD = 2 };
enum D3DFOGMODE : DWORD { D3DFOG_NONE = 0, D3DFOG_EXP = 1, D3DFOG_EXP2 = 2, D3DFOG_LINEAR = 3 };
constexpr DWORD D3DCOLORWRITEENABLE_RED = 1, D3DCOLORWRITEENABLE_GREEN = 2,
                D3DCOLORWRITEENABLE_BLUE = 4, D3DCOLORWRITEENABLE_ALPHA = 8;

enum D3DTRANSFORMSTATETYPE : DWORD { D3DTS_VIEW = 2, D3DTS_PROJECTION = 3, D3DTS_TEXTURE0 = 16,
                                     D3DTS_WORLD = 256 };
enum D3DPRIMITIVETYPE : DWORD {
    D3DPT_POINTLIST = 1, D3DPT_LINELIST = 2, D3DPT_LINESTRIP = 3, D3DPT_TRIANGLELIST = 4,
    D3DPT_TRIANGLESTRIP = 5, D3DPT_TRIANGLEFAN = 6,
};
enum D3DLIGHTTYPE : DWORD { D3DLIGHT_POINT = 1, D3DLIGHT_SPOT = 2, D3DLIGHT_DIRECTIONAL = 3 };

// Flexible vertex format bits.
constexpr DWORD D3DFVF_XYZ = 0x2, D3DFVF_XYZRHW = 0x4, D3DFVF_XYZB1 = 0x6, D3DFVF_XYZB2 = 0x8,
                D3DFVF_XYZB3 = 0xA, D3DFVF_XYZB4 = 0xC, D3DFVF_XYZB5 = 0xE, D3DFVF_POSITION_MASK = 0x400E,
                D3DFVF_NORMAL = 0x10, D3DFVF_PSIZE = 0x20, D3DFVF_DIFFUSE = 0x40, D3DFVF_SPECULAR = 0x80,
                D3DFVF_TEXCOUNT_MASK = 0xF00, D3DFVF_TEXCOUNT_SHIFT = 8, D3DFVF_TEX1 = 0x100,
                D3DFVF_TEX2 = 0x200, D3DFVF_LASTBETA_UBYTE4 = 0x1000;

// Vertex declarations.
enum D3DDECLTYPE : std::uint8_t {
    D3DDECLTYPE_FLOAT1 = 0, D3DDECLTYPE_FLOAT2 = 1, D3DDECLTYPE_FLOAT3 = 2, D3DDECLTYPE_FLOAT4 = 3,
    D3DDECLTYPE_D3DCOLOR = 4, D3DDECLTYPE_UBYTE4 = 5, D3DDECLTYPE_UNUSED = 17,
};
enum D3DDECLUSAGE : std::uint8_t {
    D3DDECLUSAGE_POSITION = 0, D3DDECLUSAGE_BLENDWEIGHT = 1, D3DDECLUSAGE_BLENDINDICES = 2, D3DDECLUSAGE_NORMAL = 3,
    D3DDECLUSAGE_PSIZE = 4, D3DDECLUSAGE_TEXCOORD = 5, D3DDECLUSAGE_COLOR = 10,
};
constexpr std::uint8_t D3DDECLMETHOD_DEFAULT = 0;
struct D3DVERTEXELEMENT9 {
    WORD Stream, Offset;
    std::uint8_t Type, Method, Usage, UsageIndex;
};
#define D3DDECL_END() {0xFF, 0, D3DDECLTYPE_UNUSED, 0, 0, 0}

// Shader code. The stand-in runs no Direct3D byte code: a shader's code is its version token,
// the number of one of the programs below, and the end token; the driver draws with its own
// program of that number.
constexpr DWORD D3DSIO_END = 0x0000FFFF;
enum d3dVertexProgram : DWORD {
    d3dProgramUnlitSkinned = 1,    // one bone, white
    d3dProgramLitSkinned = 2,      // one bone, three lights, fog
    d3dProgramLitSkinned3 = 3,     // three weighted bones, three lights, fog
    d3dProgramCubemapFresnel = 4,  // reflection vector and fresnel term
    d3dProgramFresnelHeadlights = 5,  // the fresnel pair's outputs plus two projected coordinates
    d3dVertexProgramLast = 5,
};
// The projected-mask programs light the base by a headlight pattern (stage 3) and its mask
// (stage 2): colour = base x (pattern x mask.a + mask) x 4.
enum d3dPixelProgram : DWORD {
    d3dProgramFresnelPixel = 1,
    d3dProgramProjectedMask = 2,         // base = diffuse x texture 0
    d3dProgramProjectedMaskWindows = 3,  // texture 0 over texture 1 by texture 0's alpha
    d3dProgramProjectedMaskCar = 4,      // diffuse x texture 0 + fresnel x reflection
    d3dProgramProjectedMaskDetail = 5,   // diffuse x texture 0 x texture 1
    d3dPixelProgramLast = 5,
};

struct D3DMATRIX { float m[4][4]; };
struct D3DVECTOR { float x, y, z; };
struct D3DCOLORVALUE { float r, g, b, a; };
struct D3DRECT { LONG x1, y1, x2, y2; };
struct D3DVIEWPORT9 { DWORD X, Y, Width, Height; float MinZ, MaxZ; };
struct D3DLIGHT9 {
    D3DLIGHTTYPE  Type;
    D3DCOLORVALUE Diffuse, Specular, Ambient;
    D3DVECTOR     Position, Direction;
    float         Range, Falloff, Attenuation0, Attenuation1, Attenuation2, Theta, Phi;
};
struct D3DMATERIAL9 { D3DCOLORVALUE Diffuse, Ambient, Specular, Emissive; float Power; };
struct D3DGAMMARAMP { WORD red[256], green[256], blue[256]; };
struct D3DDISPLAYMODE { UINT Width, Height, RefreshRate; D3DFORMAT Format; };
struct D3DLOCKED_RECT { int Pitch; void* pBits; };
struct D3DSURFACE_DESC {
    D3DFORMAT Format; D3DRESOURCETYPE Type; DWORD Usage; D3DPOOL Pool;
    D3DMULTISAMPLE_TYPE MultiSampleType; DWORD MultiSampleQuality; UINT Width, Height;
};
struct D3DPRESENT_PARAMETERS {
    UINT BackBufferWidth, BackBufferHeight; D3DFORMAT BackBufferFormat; UINT BackBufferCount;
    D3DMULTISAMPLE_TYPE MultiSampleType; DWORD MultiSampleQuality; D3DSWAPEFFECT SwapEffect;
    HWND hDeviceWindow; BOOL Windowed; BOOL EnableAutoDepthStencil; D3DFORMAT AutoDepthStencilFormat;
    DWORD Flags; UINT FullScreen_RefreshRateInHz; UINT PresentationInterval;
};
struct D3DCAPS9 {
    D3DDEVTYPE DeviceType; UINT AdapterOrdinal; DWORD DevCaps;
    DWORD MaxTextureWidth, MaxTextureHeight, MaxSimultaneousTextures, MaxActiveLights;
    DWORD VertexShaderVersion, PixelShaderVersion;
};
struct D3DADAPTER_IDENTIFIER9 {
    char Driver[512]; char Description[512]; char DeviceName[32];
    std::int64_t DriverVersion; DWORD VendorId, DeviceId, SubSysId, Revision;
    std::uint8_t DeviceIdentifier[16]; DWORD WHQLLevel;
};

class d3dDeviceCore;
class IDirect3DTexture9;
using INT = std::int32_t;

// Reference counting shared by every object.
class d3dUnknown {
public:
    ULONG AddRef() { return ++m_refs; }
    ULONG Release();
protected:
    virtual ~d3dUnknown() = default;
private:
    ULONG m_refs = 1;
};

// A resource's storage in main memory, shared by surfaces, textures and buffers.
class d3dResource : public d3dUnknown {
public:
    D3DPOOL Pool() const { return m_pool; }
    DWORD   Usage() const { return m_usage; }
    // Bumped by every unlock, so a driver can tell its copy is stale.
    std::uint32_t Version() const { return m_version; }
protected:
    d3dResource(d3dDeviceCore* device, D3DPOOL pool, DWORD usage);
    ~d3dResource() override;
    void Touch() { ++m_version; }
    friend class d3dDeviceCore;   // detaches the resources that outlive their device
    d3dDeviceCore* m_device;
    D3DPOOL        m_pool;
    DWORD          m_usage;
    std::uint32_t  m_version = 0;
};

class IDirect3DSurface9 : public d3dResource {
public:
    HRESULT GetDesc(D3DSURFACE_DESC* desc);
    HRESULT LockRect(D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags);
    HRESULT UnlockRect();
    // Internal: the surface of a back buffer, depth buffer, texture level or plain memory.
    IDirect3DSurface9(d3dDeviceCore* device, UINT width, UINT height, D3DFORMAT format, D3DPOOL pool,
                      DWORD usage, std::uint8_t* bits, int pitch, bool ownsBits);
    ~IDirect3DSurface9() override;
    std::uint8_t* Bits() const { return m_bits; }
    int           Pitch() const { return m_pitch; }
    UINT          Width() const { return m_width; }
    UINT          Height() const { return m_height; }
    D3DFORMAT     Format() const { return m_format; }
    void          MarkChanged() { Touch(); }
    // The texture whose level this surface is (null for other surfaces); holds a reference.
    IDirect3DTexture9* owner = nullptr;
    UINT               ownerLevel = 0;
private:
    UINT          m_width, m_height;
    D3DFORMAT     m_format;
    std::uint8_t* m_bits;
    int           m_pitch;
    bool          m_ownsBits;
};

class IDirect3DTexture9 : public d3dResource {
public:
    DWORD   GetLevelCount() const { return m_levels; }
    HRESULT GetLevelDesc(UINT level, D3DSURFACE_DESC* desc);
    HRESULT LockRect(UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags);
    HRESULT UnlockRect(UINT level);
    HRESULT GetSurfaceLevel(UINT level, IDirect3DSurface9** surface);
    IDirect3DTexture9(d3dDeviceCore* device, UINT width, UINT height, UINT levels, DWORD usage,
                      D3DFORMAT format, D3DPOOL pool);
    ~IDirect3DTexture9() override;
    UINT          Width(UINT level) const;
    UINT          Height(UINT level) const;
    D3DFORMAT     Format() const { return m_format; }
    // Level storage: rows top first, `LevelPitch` bytes apart (block rows for DXT formats).
    std::uint8_t* LevelBits(UINT level) const { return m_bits[level]; }
    void          MarkChanged() { Touch(); }
    int           LevelPitch(UINT level) const;
    std::size_t   LevelSize(UINT level) const;
    // Driver's private record, made and dropped by the driver.
    void*         driverData = nullptr;
private:
    UINT          m_width, m_height, m_levels;
    D3DFORMAT     m_format;
    std::uint8_t* m_bits[16] = {};
};

// Six square faces, each held as a texture of its own (a render target when the cube is one),
// so that a face's surface can be drawn into like any target texture's level.
class IDirect3DCubeTexture9 : public d3dResource {
public:
    IDirect3DCubeTexture9(d3dDeviceCore* device, UINT edge, UINT levels, DWORD usage, D3DFORMAT format,
                          D3DPOOL pool);
    ~IDirect3DCubeTexture9() override;
    // The caller owns one reference; a face or level out of range is refused.
    HRESULT GetCubeMapSurface(D3DCUBEMAP_FACES face, UINT level, IDirect3DSurface9** surface);
    UINT               Edge() const { return m_edge; }
    IDirect3DTexture9* Face(int face) const { return m_faces[face]; }
private:
    UINT               m_edge;
    IDirect3DTexture9* m_faces[6] = {};   // one reference each
};

class IDirect3DVertexBuffer9 : public d3dResource {
public:
    HRESULT Lock(UINT offset, UINT size, void** data, DWORD flags);
    HRESULT Unlock();
    IDirect3DVertexBuffer9(d3dDeviceCore* device, UINT length, DWORD usage, DWORD fvf, D3DPOOL pool);
    ~IDirect3DVertexBuffer9() override;
    const std::uint8_t* Data() const { return m_data; }
    UINT                Length() const { return m_length; }
    void*               driverData = nullptr;
private:
    std::uint8_t* m_data;
    UINT          m_length;
};

class IDirect3DIndexBuffer9 : public d3dResource {
public:
    HRESULT Lock(UINT offset, UINT size, void** data, DWORD flags);
    HRESULT Unlock();
    IDirect3DIndexBuffer9(d3dDeviceCore* device, UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool);
    ~IDirect3DIndexBuffer9() override;
    const std::uint8_t* Data() const { return m_data; }
    UINT                Length() const { return m_length; }
    D3DFORMAT           Format() const { return m_format; }
    void*               driverData = nullptr;
private:
    std::uint8_t* m_data;
    UINT          m_length;
    D3DFORMAT     m_format;
};

struct PALETTEENTRY {
    BYTE peRed, peGreen, peBlue, peFlags;
};

class IDirect3DVertexShader9 : public d3dUnknown {
public:
    explicit IDirect3DVertexShader9(DWORD program) : program(program) {}
    const DWORD program;
};
class IDirect3DPixelShader9 : public d3dUnknown {
public:
    explicit IDirect3DPixelShader9(DWORD program) : program(program) {}
    const DWORD program;
};
class IDirect3DVertexDeclaration9 : public d3dUnknown {
public:
    // Internal: the elements up to the end marker.
    IDirect3DVertexDeclaration9(const D3DVERTEXELEMENT9* elements, UINT count);
    ~IDirect3DVertexDeclaration9() override;
    const D3DVERTEXELEMENT9* Elements() const { return m_elements; }
    UINT                     Count() const { return m_count; }
    // The flexible vertex format with the same components (for the fixed-function pipeline).
    DWORD                    EquivalentFvf() const { return m_fvf; }
private:
    D3DVERTEXELEMENT9* m_elements;
    UINT               m_count;
    DWORD              m_fvf;
};

class IDirect3DDevice9 : public d3dUnknown {
public:
    HRESULT TestCooperativeLevel();
    HRESULT Reset(D3DPRESENT_PARAMETERS* parameters);
    HRESULT Present(const RECT* source, const RECT* dest, HWND window, const void* dirty);
    HRESULT BeginScene();
    HRESULT EndScene();
    HRESULT Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR colour, float z, DWORD stencil);
    HRESULT SetRenderState(D3DRENDERSTATETYPE state, DWORD value);
    HRESULT SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE state, DWORD value);
    HRESULT SetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE state, DWORD value);
    HRESULT SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix);
    HRESULT SetLight(DWORD index, const D3DLIGHT9* light);
    HRESULT LightEnable(DWORD index, BOOL on);
    HRESULT SetMaterial(const D3DMATERIAL9* material);
    HRESULT SetViewport(const D3DVIEWPORT9* viewport);
    HRESULT SetScissorRect(const RECT* rect);
    HRESULT SetVertexShaderConstantF(UINT reg, const float* data, UINT count);
    HRESULT SetVertexShader(IDirect3DVertexShader9* shader);
    HRESULT SetPixelShader(IDirect3DPixelShader9* shader);
    HRESULT SetFVF(DWORD fvf);
    // Streams 0 and 1.
    HRESULT SetStreamSource(UINT stream, IDirect3DVertexBuffer9* buffer, UINT offset, UINT stride);
    HRESULT CreateVertexDeclaration(const D3DVERTEXELEMENT9* elements, IDirect3DVertexDeclaration9** declaration);
    // Null: vertices follow the flexible vertex format again.
    HRESULT SetVertexDeclaration(IDirect3DVertexDeclaration9* declaration);
    // The code is D3DVS_VERSION(1, 1) or D3DPS_VERSION(1, 1), a program number, D3DSIO_END.
    HRESULT CreateVertexShader(const DWORD* code, IDirect3DVertexShader9** shader);
    HRESULT CreatePixelShader(const DWORD* code, IDirect3DPixelShader9** shader);
    HRESULT SetSoftwareVertexProcessing(BOOL on);
    BOOL    GetSoftwareVertexProcessing();
    HRESULT SetIndices(IDirect3DIndexBuffer9* buffer);
    HRESULT SetTexture(DWORD stage, IDirect3DTexture9* texture);
    // A cube map on a stage: held until another texture or cube is set there. The OpenGL
    // driver samples stage 1's cube map in the fresnel pixel program; the fixed-function
    // stages read no texture from a cube.
    HRESULT SetTexture(DWORD stage, IDirect3DCubeTexture9* texture);
    HRESULT SetCurrentTexturePalette(UINT palette);
    // Recorded only: no paletted texture format is offered.
    HRESULT SetPaletteEntries(UINT palette, const PALETTEENTRY* entries);
    HRESULT DrawPrimitive(D3DPRIMITIVETYPE type, UINT startVertex, UINT primitiveCount);
    HRESULT DrawPrimitiveUP(D3DPRIMITIVETYPE type, UINT primitiveCount, const void* vertices, UINT stride);
    // Indices of the index buffer from startIndex, each plus baseVertex, into the streams.
    HRESULT DrawIndexedPrimitive(D3DPRIMITIVETYPE type, INT baseVertex, UINT minIndex, UINT vertexCount,
                                 UINT startIndex, UINT primitiveCount);
    HRESULT DrawIndexedPrimitiveUP(D3DPRIMITIVETYPE type, UINT minIndex, UINT vertexCount, UINT primitiveCount,
                                   const void* indices, D3DFORMAT indexFormat, const void* vertices, UINT stride);
    // Target 0 only: the back buffer or level 0 of a render-target texture.
    HRESULT SetRenderTarget(DWORD index, IDirect3DSurface9* surface);
    HRESULT GetRenderTarget(DWORD index, IDirect3DSurface9** surface);
    HRESULT SetDepthStencilSurface(IDirect3DSurface9* surface);
    // Copies a system-memory surface whole to the point of the destination (the back buffer or
    // a texture level) in the same format.
    HRESULT UpdateSurface(IDirect3DSurface9* source, const RECT* sourceRect, IDirect3DSurface9* destination,
                          const POINT* point);
    HRESULT CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                          IDirect3DTexture9** texture, HANDLE* shared);
    HRESULT CreateCubeTexture(UINT edge, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                              IDirect3DCubeTexture9** texture, HANDLE* shared);
    HRESULT CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                               IDirect3DVertexBuffer9** buffer, HANDLE* shared);
    HRESULT CreateIndexBuffer(UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                              IDirect3DIndexBuffer9** buffer, HANDLE* shared);
    HRESULT CreateDepthStencilSurface(UINT width, UINT height, D3DFORMAT format, D3DMULTISAMPLE_TYPE multisample,
                                      DWORD quality, BOOL discard, IDirect3DSurface9** surface, HANDLE* shared);
    HRESULT CreateOffscreenPlainSurface(UINT width, UINT height, D3DFORMAT format, D3DPOOL pool,
                                        IDirect3DSurface9** surface, HANDLE* shared);
    HRESULT GetBackBuffer(UINT swapChain, UINT index, D3DBACKBUFFER_TYPE type, IDirect3DSurface9** surface);
    HRESULT GetDepthStencilSurface(IDirect3DSurface9** surface);
    // Copies the back buffer's pixels into a system-memory surface of its size and format.
    HRESULT GetRenderTargetData(IDirect3DSurface9* target, IDirect3DSurface9* destination);
    HRESULT GetFrontBufferData(UINT swapChain, IDirect3DSurface9* destination);
    HRESULT EvictManagedResources();
    void    SetGammaRamp(UINT swapChain, DWORD flags, const D3DGAMMARAMP* ramp);
    void    GetGammaRamp(UINT swapChain, D3DGAMMARAMP* ramp);

    explicit IDirect3DDevice9(d3dDeviceCore* core) : m_core(core) {}
    ~IDirect3DDevice9() override;
    d3dDeviceCore& Core() { return *m_core; }
private:
    d3dDeviceCore* m_core;
};

class IDirect3D9 : public d3dUnknown {
public:
    UINT    GetAdapterCount();
    HRESULT GetAdapterIdentifier(UINT adapter, DWORD flags, D3DADAPTER_IDENTIFIER9* identifier);
    UINT    GetAdapterModeCount(UINT adapter, D3DFORMAT format);
    HRESULT EnumAdapterModes(UINT adapter, D3DFORMAT format, UINT index, D3DDISPLAYMODE* mode);
    HRESULT GetAdapterDisplayMode(UINT adapter, D3DDISPLAYMODE* mode);
    HRESULT GetDeviceCaps(UINT adapter, D3DDEVTYPE type, D3DCAPS9* caps);
    HRESULT CheckDeviceFormat(UINT adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat, DWORD usage,
                              D3DRESOURCETYPE resourceType, D3DFORMAT format);
    HRESULT CreateDevice(UINT adapter, D3DDEVTYPE type, HWND focus, DWORD behaviour,
                         D3DPRESENT_PARAMETERS* parameters, IDirect3DDevice9** device);
};

// Null when the SDK version is not 31, or when a test made creation fail.
IDirect3D9* Direct3DCreate9(UINT sdkVersion);

// The size in bytes of a vertex of a flexible vertex format.
UINT d3dVertexSize(DWORD fvf);
