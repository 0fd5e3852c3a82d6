// The rasteriser's state and its immediate-mode triangle path.
//
// Edges are evaluated in 28.4 fixed point at pixel centres with the top-left fill rule, so two
// triangles that share an edge cover each pixel along it exactly once. Depth, texture
// coordinates and colour are interpolated linearly in screen space; the texture level is chosen
// once per triangle from its texel-to-pixel area ratio and sampled at the nearest texel,
// wrapping. The depth buffer holds 0xFFFF - depth x 0xFFFF, so a cleared (zero) buffer is
// farthest.
#include "platform/pixomatic/Pixomatic.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// A pixel is 16 units wide, so x = 2.5 becomes 40, and 40 >> 4 gives back pixel 2. The two
// constants must agree.
constexpr int   kSubpixelBits = 4;
constexpr float kSubpixelScale = 16.0f;
// Coordinates beyond this many pixels from the origin are refused, which keeps every edge
// product inside 64 bits.
constexpr float kCoordinateLimit = 1048576.0f;

struct ScreenVertex {
    float         x, y, depth, u, v;
    std::uint32_t colour;
};

// Points at the caller's pixels without copying them, so the images must stay valid while bound.
// Width and height are those of level 0.
struct Texture {
    const std::uint32_t* levels[kPixoMaxMipLevels] = {};
    std::int32_t         width = 0, height = 0;
    std::uint32_t        levelCount = 0;
};

struct State {
    std::uint8_t*  frame = nullptr;
    std::int32_t   framePitch = 0;
    std::int32_t   viewX = 0, viewY = 0, viewWidth = 0, viewHeight = 0;
    // Its first entry belongs to the viewport's top-left pixel, while `frame` starts at the
    // frame's own origin.
    std::uint16_t* depth = nullptr;
    std::int32_t   depthPitch = 0;
    std::uint32_t  cullMode = kPixoCullClockwise;
    bool           depthTest = true;
    std::uint32_t  diffuse = kPixoDiffuseModulate;
    std::uint32_t  zCompare = kPixoZCompareNearerOrEqual;
    std::uint32_t  zWrite = kPixoZWriteOn;
    std::uint32_t  alphaTest = 0;
    Texture        texture;    // bound; levelCount 0 when none
    // Kept apart from `texture`, so a chain being built does not disturb the one being drawn with.
    Texture        specified;  // being specified
    std::uint32_t  colour = 0xFF000000;
    float          u = 0.0f, v = 0.0f;
    ScreenVertex   pending[3] = {};
    int            pendingCount = 0;
    bool           inPrimitive = false;
};

State g_state;

// Multiplies the four channels separately, alpha included, treating 255 as one. Adding 127 rounds
// to nearest: 128 x 128 gives 16511 / 255 = 64, and 255 leaves the other factor unchanged.
std::uint32_t Modulate(std::uint32_t texel, std::uint32_t colour)
{
    std::uint32_t result = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const std::uint32_t t = (texel >> shift) & 0xFF;
        const std::uint32_t c = (colour >> shift) & 0xFF;
        result |= ((t * c + 127) / 255) << shift;
    }
    return result;
}

// Turns a texture coordinate into a texel index from 0 to `size - 1`. With size 8, 1.25 scales to
// 10 and wraps to 2, while -0.25 scales to -2 and wraps to 6.
std::int32_t WrapTexel(float coordinate, std::int32_t size)
{
    float scaled = coordinate * static_cast<float>(size);
    // Written as a negated comparison so that NaN is caught along with huge values; both use texel
    // 0, since converting them to an integer could be undefined.
    if (!(std::fabs(scaled) < 1.0e9f)) scaled = 0.0f;
    std::int64_t index = static_cast<std::int64_t>(std::floor(scaled)) % size;
    // The C++ remainder takes the dividend's sign, so negative results are moved up by one size.
    if (index < 0) index += size;
    return static_cast<std::int32_t>(index);
}

// The level whose texels come nearest to one per pixel.
std::uint32_t ChooseLevel(const Texture& texture, const ScreenVertex (&v)[3], float pixelArea)
{
    // This cross product is twice the triangle's area in texture space. `pixelArea` is doubled in
    // the same way, so the factor cancels in the ratio.
    const float uvArea = std::fabs((v[1].u - v[0].u) * (v[2].v - v[0].v) - (v[2].u - v[0].u) * (v[1].v - v[0].v));
    float ratio = uvArea * static_cast<float>(texture.width) * static_cast<float>(texture.height) / pixelArea;
    std::uint32_t level = 0;
    // Each level has a quarter of the texels of the one before. A ratio of 9 falls to 2.25 and
    // then 0.5625, choosing level 2 if the chain is that long; a NaN ratio fails the comparison
    // and stays at level 0.
    while (level + 1 < texture.levelCount && ratio > 2.0f) {
        ratio *= 0.25f;
        ++level;
    }
    return level;
}

// Relies on the clockwise winding that `DrawTriangle` sets up: with y pointing down, left edges
// run upwards and a flat top edge runs to the right.
bool IsTopLeft(std::int64_t dx, std::int64_t dy) { return dy < 0 || (dy == 0 && dx > 0); }

float Channel(std::uint32_t colour, int shift) { return static_cast<float>((colour >> shift) & 0xFF); }

// Walks the triangle's bounding box inside the viewport and tests each pixel centre against three
// edge functions, whose values also serve as the interpolation weights. It may reorder `v`, so the
// caller must not rely on the vertices' order afterwards.
void DrawTriangle(ScreenVertex (&v)[3])
{
    State& s = g_state;
    if (!s.frame || s.viewWidth <= 0 || s.viewHeight <= 0) return;
    // The negated test refuses NaN coordinates too. Texture coordinates need no check here,
    // because `WrapTexel` copes with any value.
    for (const ScreenVertex& vertex : v)
        if (!(std::fabs(vertex.x) < kCoordinateLimit && std::fabs(vertex.y) < kCoordinateLimit) ||
            !std::isfinite(vertex.depth))
            return;

    std::int64_t fx[3], fy[3];
    for (int i = 0; i < 3; ++i) {
        fx[i] = std::llround(v[i].x * kSubpixelScale);
        fy[i] = std::llround(v[i].y * kSubpixelScale);
    }
    // Twice the signed area in subpixel units: corners (0,0), (1,0) and (0,1) in pixels give 16 x
    // 16 = 256.
    std::int64_t area = (fx[1] - fx[0]) * (fy[2] - fy[0]) - (fy[1] - fy[0]) * (fx[2] - fx[0]);
    // A triangle without area covers nothing, and would make `inverseArea` below a division by
    // zero.
    if (area == 0) return;
    // Positive area is clockwise on screen (y points down).
    if ((s.cullMode == kPixoCullClockwise && area > 0) || (s.cullMode == kPixoCullCounterClockwise && area < 0))
        return;
    // One winding makes all edge values positive inside, so a single test serves both. Whole
    // vertices are swapped to keep colour, depth and texture coordinates with their corners.
    if (area < 0) {
        std::swap(v[1], v[2]);
        std::swap(fx[1], fx[2]);
        std::swap(fy[1], fy[2]);
        area = -area;
    }

    // The shift rounds down, also for negative positions, so no covered pixel is lost. The bounds
    // are inclusive, and the edge test drops pixels the box takes in needlessly.
    const std::int32_t left = std::max<std::int64_t>(s.viewX, (std::min({fx[0], fx[1], fx[2]}) >> kSubpixelBits));
    const std::int32_t top = std::max<std::int64_t>(s.viewY, (std::min({fy[0], fy[1], fy[2]}) >> kSubpixelBits));
    const std::int32_t right =
        std::min<std::int64_t>(s.viewX + s.viewWidth - 1, (std::max({fx[0], fx[1], fx[2]}) >> kSubpixelBits));
    const std::int32_t bottom =
        std::min<std::int64_t>(s.viewY + s.viewHeight - 1, (std::max({fy[0], fy[1], fy[2]}) >> kSubpixelBits));
    if (left > right || top > bottom) return;

    // Edge k runs opposite vertex k; its value at a point is the weight of vertex k.
    std::int64_t ex[3], ey[3], bias[3];
    for (int k = 0; k < 3; ++k) {
        const int a = (k + 1) % 3, b = (k + 2) % 3;
        ex[k] = fx[b] - fx[a];
        ey[k] = fy[b] - fy[a];
        // Edge values are integers, so -1 turns away exactly those centres lying on an edge that
        // is neither top nor left; the neighbouring triangle draws them.
        bias[k] = IsTopLeft(ex[k], ey[k]) ? 0 : -1;
    }

    const bool textured = s.diffuse == kPixoDiffuseModulate && s.texture.levelCount > 0;
    std::uint32_t level = 0;
    std::int32_t texWidth = 0, texHeight = 0;
    const std::uint32_t* texels = nullptr;
    if (textured) {
        // Dividing by 256 converts subpixel units squared to pixels squared.
        level = ChooseLevel(s.texture, v, static_cast<float>(area) / (kSubpixelScale * kSubpixelScale));
        // Sizes halve per level but never drop below 1: a 64 x 16 texture is 2 x 1 at level 5.
        texWidth = std::max(1, s.texture.width >> level);
        texHeight = std::max(1, s.texture.height >> level);
        texels = s.texture.levels[level];
    }
    const bool useDepth = s.depthTest && s.depth;
    const float inverseArea = 1.0f / static_cast<float>(area);

    for (std::int32_t py = top; py <= bottom; ++py) {
        // Adding half a pixel samples the centre: row 3 is tested at 3 x 16 + 8 = 56.
        const std::int64_t sy = (static_cast<std::int64_t>(py) << kSubpixelBits) + (1 << (kSubpixelBits - 1));
        auto* row = reinterpret_cast<std::uint32_t*>(s.frame + static_cast<std::ptrdiff_t>(py) * s.framePitch);
        // Pitches are in bytes, hence the byte pointers. The depth row counts from the viewport's
        // top, whereas the frame row above is absolute.
        std::uint16_t* depthRow =
            useDepth ? reinterpret_cast<std::uint16_t*>(reinterpret_cast<std::uint8_t*>(s.depth) +
                                                        static_cast<std::ptrdiff_t>(py - s.viewY) * s.depthPitch)
                     : nullptr;
        for (std::int32_t px = left; px <= right; ++px) {
            const std::int64_t sx = (static_cast<std::int64_t>(px) << kSubpixelBits) + (1 << (kSubpixelBits - 1));
            std::int64_t w[3];
            bool inside = true;
            for (int k = 0; k < 3; ++k) {
                const int a = (k + 1) % 3;
                // The three values add up to `area`, so after scaling the weights sum to 1 apart
                // from rounding. The bias enters the coverage test only, never the weights.
                w[k] = ex[k] * (sy - fy[a]) - ey[k] * (sx - fx[a]);
                inside = inside && w[k] + bias[k] >= 0;
            }
            if (!inside) continue;
            const float l0 = static_cast<float>(w[0]) * inverseArea;
            const float l1 = static_cast<float>(w[1]) * inverseArea;
            const float l2 = static_cast<float>(w[2]) * inverseArea;

            const float depth = std::clamp(v[0].depth * l0 + v[1].depth * l1 + v[2].depth * l2, 0.0f, 1.0f);
            // Depth 0 is stored as 0xFFFF, 0.5 as 32767 and 1 as 0, so a larger value is nearer.
            const auto closeness = static_cast<std::uint16_t>(0xFFFF - static_cast<std::uint32_t>(depth * 65535.0f + 0.5f));
            std::uint16_t* depthCell = depthRow ? depthRow + (px - s.viewX) : nullptr;
            // Equal depth passes, so of two coplanar triangles the later one shows.
            if (depthCell && s.zCompare == kPixoZCompareNearerOrEqual && closeness < *depthCell) continue;

            std::uint32_t colour = 0;
            for (int shift = 0; shift < 32; shift += 8) {
                const float c = Channel(v[0].colour, shift) * l0 + Channel(v[1].colour, shift) * l1 +
                                Channel(v[2].colour, shift) * l2;
                // The clamp absorbs rounding in the weights, which could otherwise carry a channel
                // past 255 into its neighbour.
                colour |= static_cast<std::uint32_t>(std::clamp(c + 0.5f, 0.0f, 255.0f)) << shift;
            }
            if (textured) {
                const float tu = v[0].u * l0 + v[1].u * l1 + v[2].u * l2;
                const float tv = v[0].v * l0 + v[1].v * l1 + v[2].v * l2;
                const std::uint32_t texel =
                    texels[static_cast<std::size_t>(WrapTexel(tv, texHeight)) * texWidth + WrapTexel(tu, texWidth)];
                colour = Modulate(texel, colour);
            }
            // Drops only pixels whose alpha is 0. It comes before the depth write, so fully
            // transparent texels do not hide what is drawn behind them later.
            if (s.alphaTest != 0 && (colour >> 24) == 0) continue;
            if (depthCell && s.zWrite == kPixoZWriteOn) *depthCell = closeness;
            // Untouched pixels are 0, so a drawn pixel must never be.
            row[px] = colour != 0 ? colour : 0x01000000u;
        }
    }
}

}  // namespace

int PixoStartup(std::uint32_t)
{
    g_state = State{};
    return 1;
}

void PixoShutdown() { g_state = State{}; }

void PixoGetCPUIDFeatures(PixoCPUIDFeatures* features, std::uint32_t)
{
    // No feature is reported, so no caller switches the processor to flush denormals to zero.
    if (features) std::memset(features, 0, sizeof(*features));
}

// The pitch is in bytes. With null pixels, triangles and colour clears do nothing.
void PixoSetFrameBuffer(void* pixels, std::int32_t pitch)
{
    g_state.frame = static_cast<std::uint8_t*>(pixels);
    g_state.framePitch = pitch;
}

// The viewport must lie within the frame buffer, whose size is never passed in. Keeping the origin
// at 0 or above keeps pixel offsets from going negative.
void PixoSetViewport(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height)
{
    g_state.viewX = std::max(0, x);
    g_state.viewY = std::max(0, y);
    g_state.viewWidth = width;
    g_state.viewHeight = height;
}

void PixoSetZBuffer(std::uint16_t* depth, std::int32_t pitch, std::uint32_t)
{
    g_state.depth = depth;
    g_state.depthPitch = pitch;
}

// Clearing depth writes 0, the farthest value, whatever depth is passed.
void PixoClearRect(std::uint32_t flags, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                   std::uint32_t colour, float, std::uint32_t)
{
    State& s = g_state;
    // Viewport-relative, clipped to the viewport.
    const std::int32_t left   = std::max(x, 0);
    const std::int32_t top    = std::max(y, 0);
    // Summed in 64 bits so that a huge width cannot overflow. With x = -5 and width 20, columns 0
    // to 14 are cleared.
    const std::int32_t right  = static_cast<std::int32_t>(std::min<std::int64_t>(std::int64_t{x} + width, s.viewWidth));
    const std::int32_t bottom = static_cast<std::int32_t>(std::min<std::int64_t>(std::int64_t{y} + height, s.viewHeight));
    // The fill count must not be negative; an empty range of rows simply ends the loop below.
    if (right <= left) return;
    for (std::int32_t row = top; row < bottom; ++row) {
        if ((flags & kPixoClearColour) && s.frame) {
            auto* line = reinterpret_cast<std::uint32_t*>(s.frame + static_cast<std::ptrdiff_t>(s.viewY + row) * s.framePitch);
            std::fill_n(line + s.viewX + left, right - left, colour);
        }
        if ((flags & kPixoClearDepth) && s.depth) {
            auto* line = reinterpret_cast<std::uint16_t*>(reinterpret_cast<std::uint8_t*>(s.depth) +
                                                          static_cast<std::ptrdiff_t>(row) * s.depthPitch);
            std::fill_n(line + left, right - left, std::uint16_t{0});
        }
    }
}

void PixoClearViewport(std::uint32_t flags, std::uint32_t colour, float depth, std::uint32_t stencil)
{
    PixoClearRect(flags, 0, 0, g_state.viewWidth, g_state.viewHeight, colour, depth, stencil);
}

void PixoSetCullMode(std::uint32_t mode) { g_state.cullMode = mode; }
void PixoZEnable() { g_state.depthTest = true; }
void PixoZDisable() { g_state.depthTest = false; }
void PixoSetWStateDiffuse(std::uint32_t state) { g_state.diffuse = state; }
void PixoSetWStateZCompare(std::uint32_t state) { g_state.zCompare = state; }
void PixoSetWStateZWrite(std::uint32_t state) { g_state.zWrite = state; }
void PixoSetWStateAlphatest(std::uint32_t state) { g_state.alphaTest = state; }

void PixoSetTexture(std::uint32_t, const void* pixels, std::int32_t width, std::int32_t height, std::uint32_t format)
{
    // Unbinds first, so a refused request leaves no texture and triangles show their vertex
    // colours alone.
    g_state.texture = Texture{};
    if (!pixels || width <= 0 || height <= 0 || format != kPixoTextureARGB8888) return;
    g_state.texture.levels[0] = static_cast<const std::uint32_t*>(pixels);
    g_state.texture.width = width;
    g_state.texture.height = height;
    g_state.texture.levelCount = 1;
}

void PixoBeginTextureSpecification(std::uint32_t, std::uint32_t format, std::int32_t width, std::int32_t height,
                                   std::uint32_t levels)
{
    // The bound texture stays in use until `PixoEndTextureSpecification`. A refused format or size
    // leaves the level count at 0, so later images are ignored and ending the specification binds
    // nothing.
    g_state.specified = Texture{};
    if (format != kPixoTextureARGB8888 || width <= 0 || height <= 0) return;
    g_state.specified.width = width;
    g_state.specified.height = height;
    g_state.specified.levelCount = std::min(levels, kPixoMaxMipLevels);
}

void PixoSetMipImage(std::uint32_t, std::uint32_t level, const void* pixels)
{
    if (level < g_state.specified.levelCount) g_state.specified.levels[level] = static_cast<const std::uint32_t*>(pixels);
}

void PixoEndTextureSpecification(std::uint32_t)
{
    Texture& texture = g_state.specified;
    // A chain with a missing image binds only the levels before it.
    std::uint32_t complete = 0;
    while (complete < texture.levelCount && texture.levels[complete]) ++complete;
    // With images for levels 0, 1 and 3 the count becomes 2, so `ChooseLevel` cannot reach the
    // null level 2.
    texture.levelCount = complete;
    g_state.texture = texture;
}

// Discards vertices left from an unfinished triangle; the current colour and texture coordinates
// carry over.
void PixoBeginPrimitive(std::uint32_t)
{
    g_state.inPrimitive = true;
    g_state.pendingCount = 0;
}

void PixoDiffuse1up(std::uint32_t colour) { g_state.colour = colour; }

void PixoTexCoord2f(std::uint32_t, float u, float v)
{
    g_state.u = u;
    g_state.v = v;
}

// Each vertex takes the colour and texture coordinates current at this call, so those must be set
// first. Every third vertex draws a separate triangle; none are shared.
void PixoVertexScreen3f(float x, float y, float depth)
{
    State& s = g_state;
    if (!s.inPrimitive) return;
    s.pending[s.pendingCount++] = ScreenVertex{x, y, depth, s.u, s.v, s.colour};
    if (s.pendingCount == 3) {
        DrawTriangle(s.pending);
        // Reset at once, which keeps the next write inside the three entries.
        s.pendingCount = 0;
    }
}

// One or two vertices still waiting are dropped without drawing.
void PixoEndPrimitive()
{
    g_state.inPrimitive = false;
    g_state.pendingCount = 0;
}
