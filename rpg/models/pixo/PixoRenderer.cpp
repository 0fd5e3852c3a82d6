/*
 * Turns model-space vertices into lit screen vertices and feeds them to the Pixomatic rasteriser
 * triangle by triangle. A caller sets the target or view, then the depth buffer, which takes its
 * size from that target, and builds a matrix on the stack. A transform call copies the stack's
 * top, writes screen vertices from m_pScreenVertexOutput on and widens the shared bounds and depth
 * range. DrawTriangles reads from that same pointer, so it must not move between the two calls.
 * Textures are kept as chains of levels and bound by index, if the state word allows texturing.
 */
#include "rpg/models/pixo/PixoRenderer.h"

#include "platform/pixomatic/Pixomatic.h"
#include "rpg/core/maths/MathTables.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/script/ScriptReports.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// A span of 1500 view units in z covers depths 0 to 1.
constexpr float kDepthScale = 1.0f / 1500.0f;
constexpr float kDegreesToRadians = 0.017453292f;

PixoMatrix Identity()
{
    PixoMatrix matrix{};
    matrix.m[0] = matrix.m[5] = matrix.m[10] = matrix.m[15] = 1.0f;
    return matrix;
}

PixoMatrix Multiply(const PixoMatrix& a, const PixoMatrix& b)
{
    // Built apart from the inputs and returned by value, so ApplyOnLeft can store the product over
    // one of its own factors.
    PixoMatrix result{};
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) sum += a.m[row * 4 + k] * b.m[k * 4 + column];
            result.m[row * 4 + column] = sum;
        }
    return result;
}

// Scales v to unit length unless it has none.
void Normalise(float v[3])
{
    const float length = FastSqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (length != 0.0f)
        for (int i = 0; i < 3; ++i) v[i] /= length;
}

// A frame's pitch in bytes (frames count their pitch in pixels; the rasteriser in bytes).
std::int32_t BytePitch(const CFrame& frame)
{
    return static_cast<std::int32_t>(frame.GetPitch() * frame.GetBytesPerPixel());
}

void FillFrame(CFrame& frame, const std::uint32_t* pixels, std::uint32_t width, std::uint32_t height)
{
    // Copied row by row because the source rows are packed while the frame's rows are a pitch
    // apart. The frame must already be 32-bit and at least width x height.
    for (std::uint32_t y = 0; y < height; ++y)
        std::memcpy(frame.GetPixels() + static_cast<std::size_t>(y) * static_cast<std::size_t>(BytePitch(frame)),
                    pixels + static_cast<std::size_t>(y) * width, static_cast<std::size_t>(width) * 4);
}

void Report(const char* operation, const char* problem)
{
    // snprintf cuts a longer message at 159 characters and still ends it with a zero.
    char text[160];
    std::snprintf(text, sizeof(text), "3D renderer: %s refused: %s", operation, problem);
    ReportScriptMessage(text);
}

}  // namespace

CPixoRenderer::CPixoRenderer() : m_screenVertices(new PixoScreenVertex[kMaxScreenVertices]{})
{
    // Both the stack's first entry and the saved transform start as the identity, so ProjectPoint
    // gives usable results before any SaveTransform or transform call.
    m_stack[0] = Identity();
    m_transform = m_stack[0];
    PixoZEnable();
    PixoSetCullMode(kPixoCullClockwise);
    PixoSetWStateDiffuse(kPixoDiffuseModulate);
    PixoDiffuse1up(0xFF000000);
    const std::uint32_t transparent = 0;
    // This takes index 0 while the texture list is still empty. UploadTexture later answers 0 for
    // refused and all-zero images, so this transparent pixel must stay the first upload.
    UploadTexture(1, 1, &transparent);
    PixoStartup(0);
    PixoSetWStateZCompare(kPixoZCompareNearerOrEqual);
    PixoSetWStateZWrite(kPixoZWriteOn);
    PixoSetWStateAlphatest(0);
    // The rasteriser reports no processor features, so the floating-point control word is left
    // as it is: denormals are never flushed to zero.
}

CPixoRenderer::~CPixoRenderer() { PixoShutdown(); }

CPixoRenderer* GetPixoRenderer()
{
    // Built on the first call and destroyed at program exit, which is when the rasteriser is shut
    // down; callers share this one instance and must not delete it.
    static CPixoRenderer renderer;
    return &renderer;
}

void CPixoRenderer::SetRenderTarget(CFrame* frame)
{
    // The frame is borrowed, and the rasteriser is handed its raw pixel address. A frame that is
    // freed or given new pixels must therefore be replaced or set again before the next draw. A
    // null frame detaches the target and also turns SetupZBuffer into a no-op.
    m_pTarget = frame;
    if (!frame) {
        PixoSetFrameBuffer(nullptr, 0);
        return;
    }
    PixoSetFrameBuffer(frame->GetPixels(), BytePitch(*frame));
    PixoSetViewport(0, 0, static_cast<std::int32_t>(frame->GetWidth()), static_cast<std::int32_t>(frame->GetHeight()));
}

void CPixoRenderer::SetView(CFrame* frame, std::int32_t, std::int32_t, std::int32_t originX, std::int32_t originY, float)
{
    SetRenderTarget(frame);
    m_nViewOriginX = originX;
    m_nViewOriginY = originY;
}

void CPixoRenderer::SetupZBuffer()
{
    if (!m_pTarget) return;
    const std::uint32_t width = m_pTarget->GetWidth();
    const std::uint32_t n = width * m_pTarget->GetHeight();
    // The buffer grows and never shrinks. A 400 x 700 target needs 280,000 entries with a row
    // pitch of 800 bytes; a later 700 x 400 target fits the same memory and changes just the
    // pitch, to 1400.
    if (m_nDepthCapacity < n) {
        // new[] leaves these 16-bit entries uninitialised, so a fresh buffer is cleared once the
        // rasteriser has its address. The reuse branch below issues no clear.
        m_depthBuffer.reset(new std::uint16_t[n]);
        m_nDepthCapacity = n;
        PixoSetZBuffer(m_depthBuffer.get(), static_cast<std::int32_t>(width * 2), 0);
        PixoClearViewport(kPixoClearDepth | kPixoClearStencil, 0, 0.0f, 0);
    } else {
        PixoSetZBuffer(m_depthBuffer.get(), static_cast<std::int32_t>(width * 2), 0);
    }
}

void CPixoRenderer::EnableState(std::uint32_t state)
{
    // Each test compares the whole argument, so pass one state per call: a mask such as 3 (cull
    // and depth test) would change the state word and make no rasteriser call. Enabling
    // kStateTexture binds nothing by itself; the next SetTexture does.
    if (state == kStateCull) PixoSetCullMode(kPixoCullClockwise);
    if (state == kStateDepthTest) PixoZEnable();
    if (state == kStateVertexColour) {
        PixoSetWStateDiffuse(kPixoDiffuseModulate);
        PixoDiffuse1up(0xFF000000);
    }
    m_nStateWord |= state;
}

void CPixoRenderer::DisableState(std::uint32_t state)
{
    if (state == kStateCull) PixoSetCullMode(kPixoCullNone);
    if (state == kStateDepthTest) PixoZDisable();
    // Unbinds at once, and while the bit stays clear SetTexture keeps binding nothing.
    if (state == kStateTexture) PixoSetTexture(0, nullptr, 0, 0, 0);
    if (state == kStateVertexColour) {
        PixoSetWStateDiffuse(kPixoDiffuseColourOnly);
        PixoDiffuse1up(0xFF000000);
    }
    m_nStateWord &= ~state;
}

void CPixoRenderer::SetLightDirection(float x, float y, float z)
{
    m_lightDirection[0] = x;
    m_lightDirection[1] = y;
    m_lightDirection[2] = z;
}

void CPixoRenderer::SetMatrixMode(std::uint32_t) {}  // one stack: mode 0 keeps its top current

void CPixoRenderer::PushMatrix()
{
    // m_nStackDepth is the index of the top entry, 0 to 31, so the push that would need index 32
    // is refused and the current matrix stays as it was.
    if (m_nStackDepth + 1 >= kMatrixStackSize) {
        Report("PushMatrix", "the matrix stack is full");
        return;
    }
    m_stack[m_nStackDepth + 1] = m_stack[m_nStackDepth];
    ++m_nStackDepth;
}

void CPixoRenderer::PopMatrix()
{
    if (m_nStackDepth == 0) {
        Report("PopMatrix", "the matrix stack is empty");
        return;
    }
    // The entry below still holds its matrix from before the push, so lowering the index restores
    // it. The saved m_transform is not affected.
    --m_nStackDepth;
}

void CPixoRenderer::ApplyOnLeft(const PixoMatrix& matrix)
{
    m_stack[m_nStackDepth] = Multiply(matrix, m_stack[m_nStackDepth]);
}

void CPixoRenderer::MultMatrix(const PixoMatrix& matrix) { ApplyOnLeft(matrix); }

void CPixoRenderer::Rotate(float degrees, float x, float y, float z)
{
    const float c = std::cos(degrees * kDegreesToRadians);
    const float s = std::sin(degrees * kDegreesToRadians);
    float axis[3] = {x, y, z};
    // The formula below holds for a unit axis, so the caller may pass any length but zero. A zero
    // axis stays zero and leaves the cosine on the diagonal, which scales instead of rotating.
    Normalise(axis);
    x = axis[0];
    y = axis[1];
    z = axis[2];
    const float t = 1.0f - c;
    // Laid out for row vectors: 90 degrees about (0, 0, 1) gives a first row of about (0, -1, 0),
    // so the point (1, 0, 0) goes to (0, -1, 0).
    const PixoMatrix rotation{{x * x * t + c, x * y * t - z * s, x * z * t + y * s, 0.0f,  //
                               x * y * t + z * s, y * y * t + c, y * z * t - x * s, 0.0f,  //
                               x * z * t - y * s, y * z * t + x * s, z * z * t + c, 0.0f,  //
                               0.0f, 0.0f, 0.0f, 1.0f}};
    ApplyOnLeft(rotation);
}

void CPixoRenderer::Scale(float sx, float sy, float sz)
{
    PixoMatrix scale = Identity();
    scale.m[0] = sx;
    scale.m[5] = sy;
    scale.m[10] = sz;
    ApplyOnLeft(scale);
}

void CPixoRenderer::Shear(float a, float b)
{
    // With row vectors this gives x' = x + b * y and y' = y + a * x; a = 0.5, b = 0 takes (2, 1)
    // to (2, 2).
    PixoMatrix shear = Identity();
    shear.m[1] = a;
    shear.m[4] = b;
    ApplyOnLeft(shear);
}

void CPixoRenderer::InvertMatrix()
{
    // Inverts by transposing the 3 x 3 part, which is correct for rotations and translations
    // alone. A matrix that also holds a scale or shear does not come out inverted.
    const PixoMatrix& m = m_stack[m_nStackDepth];
    PixoMatrix inverse = Identity();
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column) inverse.m[row * 4 + column] = m.m[column * 4 + row];
    // Since p' = p x R + t, going back gives p = p' x R^T - t x R^T; this row is that last term.
    // It reads the transposed part, so that has to be filled in first.
    for (int column = 0; column < 3; ++column)
        inverse.m[12 + column] = -(m.m[12] * inverse.m[column] + m.m[13] * inverse.m[4 + column] +
                                   m.m[14] * inverse.m[8 + column]);
    m_stack[m_nStackDepth] = inverse;
}

// Freezes the current top for ProjectPoint, whatever is pushed or popped afterwards. TransformLit
// and TransformUnlit overwrite the saved matrix with the top of their own moment.
void CPixoRenderer::SaveTransform() { m_transform = m_stack[m_nStackDepth]; }

bool CPixoRenderer::ReserveOutput(std::uint32_t count, const char* operation) const
{
    const PixoScreenVertex* first = m_screenVertices.get();
    const PixoScreenVertex* output = m_pScreenVertexOutput;
    // The pointer is checked before the subtraction, so the remaining room cannot be negative when
    // it is cast. With the output at entry 2900, a count of 100 passes and 101 is refused. Nothing
    // is set aside: the pointer stays put, and a caller that wants to append must advance it.
    if (!output || output < first || output > first + kMaxScreenVertices ||
        count > static_cast<std::uint32_t>(first + kMaxScreenVertices - output)) {
        Report(operation, "more screen vertices than the 3000 of one render");
        return false;
    }
    return true;
}

PixoScreenVertex CPixoRenderer::Project(const float p[3])
{
    const float* m = m_transform.m;
    const float x = p[0] * m[0] + p[1] * m[4] + p[2] * m[8] + m[12];
    const float y = p[0] * m[1] + p[1] * m[5] + p[2] * m[9] + m[13];
    const float z = p[0] * m[2] + p[1] * m[6] + p[2] * m[10] + m[14];
    PixoScreenVertex out{};
    // Model y points up and target y points down, hence the subtraction. With the origin at (200,
    // 350), a transformed point (10, 20) lands on pixel (210, 330).
    out.x = x + static_cast<float>(m_nViewOriginX);
    out.y = static_cast<float>(m_nViewOriginY) - y;
    // With the default near depth of -400, z = -400 gives depth 0 and z = 800 gives 1200 / 1500 =
    // 0.8.
    out.depth = (z - m_fNearDepth) * kDepthScale;
    // The bounds and the depth range only widen here, so several transforms add up to one
    // rectangle. A caller that wants the extent of a single model must reset these public members
    // first.
    m_drawnBounds[0] = std::min(m_drawnBounds[0], out.x);
    m_drawnBounds[1] = std::min(m_drawnBounds[1], out.y);
    m_drawnBounds[2] = std::max(m_drawnBounds[2], out.x);
    m_drawnBounds[3] = std::max(m_drawnBounds[3], out.y);
    m_fNearDepth = std::min(m_fNearDepth, z);
    m_fFarDepth = std::max(m_fFarDepth, z);
    return out;
}

void CPixoRenderer::FinishBounds()
{
    // Rounds outwards so that partly covered pixels count: x from 10.3 to 20.2 becomes 10 to 21.
    // Whole numbers do not change, so running this after every transform adds no drift.
    m_drawnBounds[0] = std::floor(m_drawnBounds[0]);
    m_drawnBounds[1] = std::floor(m_drawnBounds[1]);
    m_drawnBounds[2] = std::ceil(m_drawnBounds[2]);
    m_drawnBounds[3] = std::ceil(m_drawnBounds[3]);
}

void CPixoRenderer::TransformLit(const PNT332Vertex* vertices, std::uint32_t count)
{
    if (!ReserveOutput(count, "TransformLit")) return;
    m_transform = m_stack[m_nStackDepth];
    const float* m = m_transform.m;
    const float* light = m_lightDirection;
    // The viewer is taken to look along z, so the half vector is light + (0, 0, 1) at unit length.
    // The light itself is used at the length given, which scales the diffuse term. A light of (0,
    // 0, -1) leaves a zero half vector and so no highlight.
    float half[3] = {light[0], light[1], light[2] + 1.0f};
    Normalise(half);
    for (std::uint32_t i = 0; i < count; ++i) {
        const PNT332Vertex& source = vertices[i];
        PixoScreenVertex out = Project(source.position);
        out.u = source.uv[0];
        out.v = source.uv[1];
        const float* n = source.normal;
        // Directions take no translation, so elements 12 to 14 are left out. Normalising
        // afterwards removes any length the matrix added.
        float normal[3] = {n[0] * m[0] + n[1] * m[4] + n[2] * m[8], n[0] * m[1] + n[1] * m[5] + n[2] * m[9],
                           n[0] * m[2] + n[1] * m[6] + n[2] * m[10]};
        Normalise(normal);
        const float d = std::max(0.0f, normal[0] * light[0] + normal[1] * light[1] + normal[2] * light[2]);
        const float s = std::max(0.0f, normal[0] * half[0] + normal[1] * half[1] + normal[2] * half[2]);
        const float q = std::max(0.0f, s * s);
        const float a = std::clamp(d + m_fAmbient, 0.0f, 1.0f);
        // q is s squared, so the highlight is s to the eighth power. For s = 0.5 and d = 0.3 with
        // ambient 0.2, it is 0.0039 + 0.5, times 255 = 128.5 (just under), giving level 128 and
        // colour 0xFF808080. The sum can reach 2, hence the outer clamp.
        const float intensity = std::clamp(std::nearbyint((q * q * q * q + a) * 255.0f), 0.0f, 255.0f);
        const auto level = static_cast<std::uint32_t>(intensity);
        out.colour = 0xFF000000u + level * 0x10000u + level * 0x100u + level;
        m_pScreenVertexOutput[i] = out;
    }
    FinishBounds();
}

void CPixoRenderer::TransformUnlit(const PNT332Vertex* vertices, std::uint32_t count)
{
    if (!ReserveOutput(count, "TransformUnlit")) return;
    m_transform = m_stack[m_nStackDepth];
    for (std::uint32_t i = 0; i < count; ++i) {
        // Same projection, bounds and depth as the lit path, but the source normal is never read
        // and each vertex gets the same colour.
        PixoScreenVertex out = Project(vertices[i].position);
        out.u = vertices[i].uv[0];
        out.v = vertices[i].uv[1];
        out.colour = 0xFF000000u;
        m_pScreenVertexOutput[i] = out;
    }
    FinishBounds();
}

void CPixoRenderer::ProjectPoint(float point[3], float result[2]) const
{
    const float* m = m_transform.m;
    const float x = point[0] * m[0] + point[1] * m[4] + point[2] * m[8] + m[12];
    const float y = point[0] * m[1] + point[1] * m[5] + point[2] * m[9] + m[13];
    const float z = point[0] * m[2] + point[1] * m[6] + point[2] * m[10] + m[14];
    // The caller's point is overwritten with its transformed position, so all three sums are
    // finished before the first store. Add the view origin to the result to get the target pixel
    // that Project would give.
    point[0] = x;
    point[1] = y;
    point[2] = z;
    result[0] = x;
    result[1] = -y;
}

void CPixoRenderer::GetDrawnBounds(float bounds[4]) const { std::copy_n(m_drawnBounds, 4, bounds); }

std::uint32_t CPixoRenderer::UploadTexture(std::uint32_t width, std::uint32_t height, const std::uint32_t* pixels)
{
    if (!pixels || width == 0 || height == 0 || width > kMaxTextureSide || height > kMaxTextureSide) {
        Report("UploadTexture", "no image, or one too large");
        return 0;
    }
    const std::size_t count = static_cast<std::size_t>(width) * height;
    // An all-zero image shares texture 0 instead of taking a new entry. The empty check lets the
    // constructor's own transparent pixel through.
    if (!m_textures.empty() && std::all_of(pixels, pixels + count, [](std::uint32_t p) { return p == 0; })) return 0;

    auto level = std::make_unique<CHueRemappableFrame>();
    level->GetPlainFrame().Create(width, height, 32);
    FillFrame(level->GetPlainFrame(), pixels, width, height);

    const auto index = static_cast<std::uint32_t>(m_textures.size());
    Texture& texture = m_textures.emplace_back();
    // Large textures keep only their reduced levels.
    const bool keepFull = width < 256 && height < 256;
    // The longer side sets the number of halvings, and the shorter one stops at 1: 64 x 16 goes
    // through 32 x 8, 16 x 4, 8 x 2, 4 x 1 and 2 x 1 to 1 x 1.
    const std::uint32_t shrinks =
        std::max(level->GetPlainFrame().GetWidthLog2(), level->GetPlainFrame().GetHeightLog2());
    std::unique_ptr<CHueRemappableFrame> source = std::move(level);
    // Taken before the move below, since moving the unique_ptr leaves the frame at the same
    // address. If the full image is not kept, source still owns it until the function returns,
    // long enough for the first shrink to read it.
    CHueRemappableFrame* previous = source.get();
    if (keepFull) texture.push_back(std::move(source));
    for (std::uint32_t i = 0; i < shrinks; ++i) {
        const CFrame& from = previous->GetPlainFrame();
        auto next = std::make_unique<CHueRemappableFrame>();
        CFrame& to = next->GetPlainFrame();
        to.Create(std::max(1u, from.GetWidth() / 2), std::max(1u, from.GetHeight() / 2), 32);
        PixoBilinear2xShrinkARGB8888(to.GetPixels(), 0, 0, BytePitch(to), from.GetPixels(), 0,
                                     0, static_cast<std::int32_t>(from.GetWidth()),
                                     static_cast<std::int32_t>(from.GetHeight()),
                                     BytePitch(from));
        previous = next.get();
        texture.push_back(std::move(next));
    }
    return index;
}

void CPixoRenderer::SetTexture(std::uint32_t index)
{
    if (!(m_nStateWord & kStateTexture) || m_textures.empty()) {
        PixoSetTexture(0, nullptr, 0, 0, 0);
        return;
    }
    // An index past the end falls back to the last texture. The subtraction cannot wrap, because
    // an empty list has already returned above.
    const Texture& texture = m_textures[std::min<std::size_t>(index, m_textures.size() - 1)];
    // The size given to the rasteriser is that of the first kept level, which for large textures
    // is already half the uploaded size. Each level is fetched with the same hue remap index, so
    // changing the index takes effect at the next SetTexture.
    const CFrame* first = texture.front()->GetFrame(m_nHueRemapIndex);
    PixoBeginTextureSpecification(0, kPixoTextureARGB8888, static_cast<std::int32_t>(first->GetWidth()),
                                  static_cast<std::int32_t>(first->GetHeight()),
                                  static_cast<std::uint32_t>(texture.size()));
    for (std::uint32_t level = 0; level < texture.size(); ++level)
        PixoSetMipImage(0, level, texture[level]->GetFrame(m_nHueRemapIndex)->GetPixels());
    PixoEndTextureSpecification(0);
}

void CPixoRenderer::DrawTriangles(const std::uint32_t* indices, std::uint32_t triangleCount)
{
    const PixoScreenVertex* output = m_pScreenVertexOutput;
    const PixoScreenVertex* first = m_screenVertices.get();
    if (!output || output < first || output >= first + kMaxScreenVertices) {
        Report("DrawTriangles", "no screen-vertex output");
        return;
    }
    // Indices count from the output pointer, not from the start of the array, so the limit shrinks
    // as the pointer advances. It guards the array's end and knows nothing of how many vertices
    // were last transformed; callers must keep their indices below that count.
    const auto available = static_cast<std::uint32_t>(first + kMaxScreenVertices - output);
    for (std::uint32_t t = 0; t < triangleCount; ++t) {
        const std::uint32_t* corner = indices + static_cast<std::size_t>(t) * 3;
        // One bad corner drops its whole triangle before the primitive is begun, and the remaining
        // triangles are still drawn.
        if (corner[0] >= available || corner[1] >= available || corner[2] >= available) {
            Report("DrawTriangles", "a vertex index past the screen vertices");
            continue;
        }
        PixoBeginPrimitive(0);
        for (int k = 0; k < 3; ++k) {
            const PixoScreenVertex& v = output[corner[k]];
            PixoDiffuse1up(v.colour);
            PixoTexCoord2f(0, v.u, v.v);
            PixoVertexScreen3f(v.x, v.y, v.depth);
        }
        PixoEndPrimitive();
    }
}

std::uint32_t CPixoRenderer::GetTextureLevelCount(std::uint32_t index) const
{
    return index < m_textures.size() ? static_cast<std::uint32_t>(m_textures[index].size()) : 0;
}

CHueRemappableFrame* CPixoRenderer::GetTextureLevel(std::uint32_t index, std::uint32_t level) const
{
    // The frame stays owned by the renderer. Level 0 is the first kept level, not necessarily the
    // full uploaded image.
    if (index >= m_textures.size() || level >= m_textures[index].size()) return nullptr;
    return m_textures[index][level].get();
}
