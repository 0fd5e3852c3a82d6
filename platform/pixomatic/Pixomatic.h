#pragma once
// Our deterministic software rasteriser, offering the rasteriser calls the role-playing game's
// 3D renderer makes. One rasteriser per process: every call acts on its single state.
//
// The caller owns every buffer it hands over (frame buffer, depth buffer, mip images) and keeps
// it alive while it is set; the rasteriser copies nothing and frees nothing. Triangles are given
// in screen space (x right, y down, depth 0 nearest .. 1 farthest) and clipped to the viewport
// and the frame; a triangle with a non-finite or far out-of-range coordinate, or with no area,
// draws nothing. Pixels that no triangle covers keep their value; a drawn pixel is never 0.
// Results are the same on every machine: no threads, no processor-dependent paths, and the
// processor's floating-point control word is never changed. Main thread only.
#include <cstdint>

// The processor feature record of PixoGetCPUIDFeatures: four 32-bit words, all zero here.
struct PixoCPUIDFeatures {
    std::uint32_t words[4];
};

// Cull modes.
constexpr std::uint32_t kPixoCullClockwise        = 0;  // draws triangles counter-clockwise on screen
constexpr std::uint32_t kPixoCullCounterClockwise = 1;
constexpr std::uint32_t kPixoCullNone             = 2;

// Write-state values of the diffuse stage.
constexpr std::uint32_t kPixoDiffuseColourOnly = 0x8000;   // the vertex colour alone
constexpr std::uint32_t kPixoDiffuseModulate   = 0x10000;  // texel x vertex colour

// Depth compare and write states, texture format, clear flags.
constexpr std::uint32_t kPixoZCompareNearerOrEqual = 1;
constexpr std::uint32_t kPixoZWriteOn              = 8;
constexpr std::uint32_t kPixoTextureARGB8888       = 0x80;
constexpr std::uint32_t kPixoClearColour           = 1;
constexpr std::uint32_t kPixoClearDepth            = 2;
constexpr std::uint32_t kPixoClearStencil          = 4;  // no stencil buffer: ignored

constexpr std::uint32_t kPixoMaxMipLevels = 16;

int  PixoStartup(std::uint32_t flags);
void PixoShutdown();
void PixoGetCPUIDFeatures(PixoCPUIDFeatures* features, std::uint32_t flags);

// The 32-bit ARGB target, `pitch` bytes per row; the viewport clips every triangle and clear.
void PixoSetFrameBuffer(void* pixels, std::int32_t pitch);
void PixoSetViewport(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height);
// The 16-bit depth buffer, `pitch` bytes per row, covering the viewport.
void PixoSetZBuffer(std::uint16_t* depth, std::int32_t pitch, std::uint32_t flags);
// Clears the viewport: the colour to `colour`, the depth to farthest.
void PixoClearViewport(std::uint32_t flags, std::uint32_t colour, float depth, std::uint32_t stencil);
// As PixoClearViewport for the part of the viewport-relative rectangle inside the viewport.
void PixoClearRect(std::uint32_t flags, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                   std::uint32_t colour, float depth, std::uint32_t stencil);

void PixoSetCullMode(std::uint32_t mode);
void PixoZEnable();
void PixoZDisable();
void PixoSetWStateDiffuse(std::uint32_t state);
void PixoSetWStateZCompare(std::uint32_t state);
void PixoSetWStateZWrite(std::uint32_t state);
void PixoSetWStateAlphatest(std::uint32_t state);

// Textures: a chain of `levels` ARGB8888 images, level k max(1, width >> k) x max(1, height >> k),
// rows packed. PixoSetTexture(0, 0, 0, 0, 0) unbinds the texture; a texture given between
// PixoBeginTextureSpecification and PixoEndTextureSpecification is bound.
void PixoSetTexture(std::uint32_t stage, const void* pixels, std::int32_t width, std::int32_t height,
                    std::uint32_t format);
void PixoBeginTextureSpecification(std::uint32_t stage, std::uint32_t format, std::int32_t width,
                                   std::int32_t height, std::uint32_t levels);
void PixoSetMipImage(std::uint32_t stage, std::uint32_t level, const void* pixels);
void PixoEndTextureSpecification(std::uint32_t stage);

// Immediate triangles: the colour and texture coordinate stick until changed; every third
// PixoVertexScreen3f between Begin and End completes a triangle.
void PixoBeginPrimitive(std::uint32_t type);
void PixoDiffuse1up(std::uint32_t colour);
void PixoTexCoord2f(std::uint32_t stage, float u, float v);
void PixoVertexScreen3f(float x, float y, float depth);
void PixoEndPrimitive();

// Halves an ARGB8888 image: each destination pixel is the rounded mean of a 2x2 source block
// (edge pixels repeat when a side is odd or 1). The destination is max(1, width / 2) x
// max(1, height / 2); pitches are in bytes.
void PixoBilinear2xShrinkARGB8888(void* dst, std::int32_t dstX, std::int32_t dstY, std::int32_t dstPitch,
                                  const void* src, std::int32_t srcX, std::int32_t srcY, std::int32_t srcWidth,
                                  std::int32_t srcHeight, std::int32_t srcPitch);
