/*
 * Runs the renderer against a small frame and checks texture levels, lighting, depth, matrices,
 * refusals and finished pixels. The fixture connects the frame, the depth buffer and the screen
 * vertex output before each test, and turns culling off. Tests then follow the renderer's own
 * path: a transform call fills the screen vertices, which are either read directly or turned into
 * pixels by drawing indexed triangles. Refused calls show up as collected report texts, so an
 * expected count covers all reports since the test began or last cleared them.
 */
#include "rpg/models/pixo/PixoRenderer.h"

#include "rpg/graphics2d/Frame.h"
#include "rpg/script/ScriptReports.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// A renderer of its own drawing into a cleared 32 x 32 frame, its reports collected.
class PixoRendererTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The lambda captures nothing, so it converts to a plain function pointer; it reaches
        // m_reports through the context argument.
        m_previous = SetScriptReportListener(
            [](const char* text, void* context) { static_cast<std::vector<std::string>*>(context)->push_back(text); },
            &m_reports);
        m_target.Create(32, 32, 32);
        // The pitch counts pixels, so a row takes pitch x 4 bytes at 32 bits per pixel.
        std::memset(m_target.GetPixels(), 0, static_cast<std::size_t>(m_target.GetPitch()) * 4 * 32);
        m_renderer.SetView(&m_target, 32, 32, 16, 16, 1.0f);
        m_renderer.SetupZBuffer();
        m_renderer.DisableState(CPixoRenderer::kStateCull);
        // The transforms write their results through this pointer, so it must be aimed at the
        // vertex array before a test calls them.
        m_renderer.m_pScreenVertexOutput = m_renderer.GetScreenVertices();
    }
    // The listener was given the address of m_reports, so it has to be replaced before the fixture
    // and its vector are destroyed.
    void TearDown() override { SetScriptReportListener(m_previous, nullptr); }

    std::uint32_t Pixel(int x, int y) const
    {
        std::uint32_t value;
        // Copying the bytes avoids reading them through a pointer of another type.
        std::memcpy(&value, m_target.GetPixels() + (y * m_target.GetPitch() + x) * 4, 4);
        return value;
    }
    // A triangle covering the frame's upper left, in model space around the view origin.
    void DrawCorner(bool lit)
    {
        // Screen y runs against model y and the view centre is (16, 16), so the points land on (0,
        // 0), (32, 0) and (0, 32). Pixel (1, 1) is inside, while (30, 30) lies beyond the slanted
        // edge.
        const PNT332Vertex corner[3] = {{{-16, 16, 0}, {0, 0, 1}, {0, 0}},
                                        {{16, 16, 0}, {0, 0, 1}, {1, 0}},
                                        {{-16, -16, 0}, {0, 0, 1}, {0, 1}}};
        if (lit)
            m_renderer.TransformLit(corner, 3);
        else
            m_renderer.TransformUnlit(corner, 3);
        const std::uint32_t indices[3] = {0, 1, 2};
        m_renderer.DrawTriangles(indices, 1);
    }

    std::vector<std::string> m_reports;
    ScriptReportListener     m_previous = nullptr;
    // Declared before the renderer, which holds its address from SetUp on, so the frame is
    // destroyed after it.
    CFrame                   m_target;
    CPixoRenderer            m_renderer;
};

TEST_F(PixoRendererTest, TexturesKeepTheirReducedLevels)
{
    struct Case {
        // Each level halves the sides, never below 1, down to 1 x 1. 256 x 64 starts at 128 x 32
        // and goes on 64 x 16, 32 x 8, 16 x 4, 8 x 2, 4 x 1, 2 x 1, 1 x 1: eight levels.
        std::uint32_t width, height, levels, firstWidth, firstHeight;
    } cases[] = {{256, 64, 8, 128, 32}, {128, 64, 8, 128, 64}, {3, 1, 2, 3, 1}, {1, 1, 1, 1, 1}};
    for (const Case& test : cases) {
        const std::vector<std::uint32_t> pixels(test.width * test.height, 0xFF204060);
        const std::uint32_t index = m_renderer.UploadTexture(test.width, test.height, pixels.data());
        ASSERT_EQ(index + 1, m_renderer.GetTextureCount());
        ASSERT_EQ(m_renderer.GetTextureLevelCount(index), test.levels) << test.width << "x" << test.height;
        const CFrame& first = m_renderer.GetTextureLevel(index, 0)->GetPlainFrame();
        EXPECT_EQ(first.GetWidth(), test.firstWidth);
        EXPECT_EQ(first.GetHeight(), test.firstHeight);
        const CFrame& last = m_renderer.GetTextureLevel(index, test.levels - 1)->GetPlainFrame();
        EXPECT_EQ(last.GetWidth() * last.GetHeight(), 1u);
    }
    const std::vector<std::uint32_t> blank(16, 0);
    EXPECT_EQ(m_renderer.UploadTexture(4, 4, blank.data()), 0u);
    EXPECT_EQ(m_renderer.UploadTexture(0, 4, blank.data()), 0u);
    // The product of the sides is 2^40, which wraps to 0 in 32 bits, and blank holds just 16
    // pixels, so the call has to return before it reads any.
    EXPECT_EQ(m_renderer.UploadTexture(1u << 20, 1u << 20, blank.data()), 0u);
    EXPECT_EQ(m_reports.size(), 2u);
}

TEST_F(PixoRendererTest, LightingGivesAmbientSpecularAndClampedGreys)
{
    struct Case {
        float         normal[3];
        float         light[3];
        std::uint32_t colour;
    } cases[] = {
        {{0, 0, 0}, {0, 0, 1}, 0xFF333333},   // no normal: ambient alone, round(0.2 x 255)
        {{0, 0, 1}, {0, 0, 1}, 0xFFFFFFFF},   // facing the light: clamped
        {{0, 0, -1}, {0, 0, 1}, 0xFF333333},  // facing away
        {{1, 0, 0}, {0, 0, 1}, 0xFF333333},
    };
    for (const Case& test : cases) {
        m_renderer.SetLightDirection(test.light[0], test.light[1], test.light[2]);
        const PNT332Vertex vertex{{0, 0, 0}, {test.normal[0], test.normal[1], test.normal[2]}, {0.25f, 0.5f}};
        m_renderer.TransformLit(&vertex, 1);
        // Entry 0 is read on every pass, which relies on a transform leaving the output pointer
        // where SetUp put it.
        const PixoScreenVertex& out = m_renderer.GetScreenVertices()[0];
        EXPECT_EQ(out.colour, test.colour) << test.normal[0] << "," << test.normal[1] << "," << test.normal[2];
        EXPECT_EQ(out.u, 0.25f);
        EXPECT_EQ(out.v, 0.5f);
        EXPECT_EQ(out.x, 16.0f);
    }
}

TEST_F(PixoRendererTest, ANearerVertexLowersTheDepthOrigin)
{
    const PNT332Vertex vertices[2] = {{{0, 0, -700}, {}, {}}, {{3.5f, -2.5f, -700}, {}, {}}};
    // The bounds start inside out, so the first vertex replaces both the minimum and the maximum.
    m_renderer.m_drawnBounds[0] = m_renderer.m_drawnBounds[1] = 1000.0f;
    m_renderer.m_drawnBounds[2] = m_renderer.m_drawnBounds[3] = -1000.0f;
    m_renderer.TransformUnlit(vertices, 2);
    const PixoScreenVertex* out = m_renderer.GetScreenVertices();
    // The expected -300 means a depth origin of -400 when this vertex was measured. The origin
    // then drops to -700, so the second vertex at the same z gets (-700 + 700) / 1500 = 0.
    EXPECT_FLOAT_EQ(out[0].depth, -300.0f / 1500.0f);
    EXPECT_EQ(out[1].depth, 0.0f);
    EXPECT_EQ(m_renderer.m_fNearDepth, -700.0f);
    EXPECT_EQ(out[0].colour, 0xFF000000u);
    float bounds[4];
    m_renderer.GetDrawnBounds(bounds);
    EXPECT_EQ(bounds[0], 16.0f);
    EXPECT_EQ(bounds[1], 16.0f);
    EXPECT_EQ(bounds[2], 20.0f);  // ceiling of 19.5
    EXPECT_EQ(bounds[3], 19.0f);  // ceiling of 18.5
}

TEST_F(PixoRendererTest, MatrixOperationsComposeOnTheLeft)
{
    m_renderer.PushMatrix();
    m_renderer.Rotate(60.0f, 0, 0, 0);  // a zero axis scales the 3x3 part by cos(angle)
    const PixoMatrix& zero = m_renderer.GetCurrentMatrix();
    EXPECT_NEAR(zero.m[0], 0.5f, 1e-6f);
    EXPECT_NEAR(zero.m[5], 0.5f, 1e-6f);
    EXPECT_NEAR(zero.m[1], 0.0f, 1e-6f);
    EXPECT_EQ(zero.m[15], 1.0f);
    m_renderer.PopMatrix();
    m_renderer.PopMatrix();
    EXPECT_EQ(m_reports.size(), 1u);  // popping the first entry is refused

    // Vectors are rows, so the move sits in elements 12 to 14.
    PixoMatrix move{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 5, 6, 7, 1}};
    m_renderer.PushMatrix();
    m_renderer.MultMatrix(move);
    // The axis has length 2, yet the expected values are those of a unit axis.
    m_renderer.Rotate(30.0f, 0, 0, 2);
    m_renderer.Scale(2, 2, 2);
    m_renderer.SaveTransform();
    float point[3] = {1, 0, 0};
    float projected[2];
    // The point is overwritten with its transformed place: (1, 0, 0) scales to (2, 0, 0), turns to
    // (1.732, -1, 0) and moves to (6.732, 5, 7). The projected y is then -5.
    m_renderer.ProjectPoint(point, projected);
    // Scale, then rotate, then move: the last operation given acts first.
    EXPECT_NEAR(point[0], 5.0f + 2.0f * std::cos(0.5235988f), 1e-4f);
    EXPECT_NEAR(projected[1], -(6.0f - 2.0f * std::sin(0.5235988f)), 1e-4f);  // row vectors turn clockwise

    m_renderer.PopMatrix();
    m_renderer.PushMatrix();
    m_renderer.Rotate(40.0f, 0, 1, 0);
    m_renderer.MultMatrix(move);
    // Taken as a copy, because the next call changes the current matrix in place.
    const PixoMatrix forward = m_renderer.GetCurrentMatrix();
    m_renderer.InvertMatrix();
    m_renderer.MultMatrix(forward);
    // Indexes 0, 5, 10 and 15 are the diagonal, so this checks for the identity.
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(m_renderer.GetCurrentMatrix().m[i], i % 5 == 0 ? 1.0f : 0.0f, 1e-4f);

    // The current matrix is the identity here, so both shear factors can be read straight from
    // their elements.
    m_renderer.Shear(0.5f, 0.25f);
    EXPECT_NEAR(m_renderer.GetCurrentMatrix().m[1], 0.5f, 1e-4f);
    EXPECT_NEAR(m_renderer.GetCurrentMatrix().m[4], 0.25f, 1e-4f);
}

TEST_F(PixoRendererTest, RendersPastTheStackOrTheScreenVerticesAreRefused)
{
    for (int i = 0; i < 40; ++i) m_renderer.PushMatrix();
    EXPECT_EQ(m_reports.size(), 9u);  // 31 pushes fit above the first entry

    std::vector<PNT332Vertex> many(CPixoRenderer::kMaxScreenVertices + 1, PNT332Vertex{});
    m_reports.clear();
    m_renderer.TransformLit(many.data(), static_cast<std::uint32_t>(many.size()));
    // One place is left in the array, so two vertices do not fit.
    m_renderer.m_pScreenVertexOutput = m_renderer.GetScreenVertices() + 2999;
    m_renderer.TransformUnlit(many.data(), 2);
    const std::uint32_t outside[3] = {0, 1, 5};
    m_renderer.DrawTriangles(outside, 1);
    // One report for each of the three refused calls.
    EXPECT_EQ(m_reports.size(), 3u);
    EXPECT_NE(m_reports[0].find("3000"), std::string::npos);
}

TEST_F(PixoRendererTest, DrawsTexturedLitAndShadowTriangles)
{
    const std::vector<std::uint32_t> red(4 * 4, 0xFFFF0000), green(4 * 4, 0xFF00FF00);
    m_renderer.UploadTexture(4, 4, red.data());
    m_renderer.UploadTexture(4, 4, green.data());
    m_renderer.SetTexture(99);  // past the end: the last texture
    m_renderer.SetLightDirection(0, 0, 1);
    DrawCorner(true);
    // The light faces the triangle, so the vertex colour is white and the texture's green comes
    // through unchanged.
    EXPECT_EQ(Pixel(1, 1), 0xFF00FF00u);
    EXPECT_EQ(Pixel(30, 30), 0u);

    // The shadow pass: no vertex colour, unlit: opaque black where drawn.
    std::memset(m_target.GetPixels(), 0, static_cast<std::size_t>(m_target.GetPitch()) * 4 * 32);
    m_renderer.DisableState(CPixoRenderer::kStateVertexColour);
    m_renderer.DisableState(CPixoRenderer::kStateDepthTest);
    DrawCorner(false);
    EXPECT_EQ(Pixel(1, 1), 0xFF000000u);
    EXPECT_EQ(Pixel(30, 30), 0u);
    // Culling went off in SetUp, vertex colour and depth test just above, which leaves the texture
    // bit alone.
    EXPECT_EQ(m_renderer.GetStateWord(), CPixoRenderer::kStateTexture);

    // With texturing off, SetTexture only unbinds: the lit colour alone is drawn.
    m_renderer.EnableState(CPixoRenderer::kStateVertexColour);
    m_renderer.DisableState(CPixoRenderer::kStateTexture);
    m_renderer.SetTexture(1);
    DrawCorner(true);
    // The frame still holds the black triangle and the depth test is still off, so white here must
    // come from this last draw.
    EXPECT_EQ(Pixel(1, 1), 0xFFFFFFFFu);
}

}  // namespace
