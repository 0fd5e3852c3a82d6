// Depth tests, blends and alpha tests that cannot change a pixel are not handed to OpenGL (a
// software renderer pays for each of them per pixel), and the picture stays what Direct3D's
// states ask for; those that can change one still run.

#include "platform/direct3d9/tests/DrawingTestSupport.h"

// Has to stand ahead of the GL headers: glext.h declares functions such as glGetAttachedShaders
// and glGetShaderSource only under this macro, and FragmentSource calls them directly.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

struct NeedlessStateCase {
    const char*                                  name;
    // Set in order over the loop's defaults. Blend factors, alpha function and alpha reference are
    // not reset between cases, so a case that turns on blending or the alpha test has to set its
    // own.
    std::vector<std::pair<D3DRENDERSTATETYPE, DWORD>> states;
    D3DCOLOR                                     colour;        // of the quad drawn over a blue screen
    bool                                         depthTest;     // handed to OpenGL
    bool                                         blend;
    // Judged by whether the source of the program in use contains "discard".
    bool                                         alphaTest;     // the fragment program drops pixels
    // Compared with its alpha byte, so a copied 0x80FF0000 has to come back as 0x80FF0000.
    D3DCOLOR                                     picture;       // the pixel left
};

// As 0xAARRGGBB. It is also the picture expected where the quad leaves no trace.
const DWORD kBlue = 0xFF0000FFu;

// The screen's depth is 0.5 and the quad's 0.25, so GREATER fails and blue stays. ONE plus ONE
// adds red to blue: 0xFFFF00FF, with alpha held at 0xFF. An alpha of 0x20 is not greater than
// 0x40, so that quad is dropped. With SRCALPHA and INVSRCALPHA an alpha of 0 gives 0 * red + 1 *
// blue, the same blue a dropped pixel leaves, which is why that test can go.
const NeedlessStateCase kCases[] = {
    {"a depth test that always passes and writes nothing is left off",
     {{D3DRS_ZENABLE, TRUE}, {D3DRS_ZFUNC, D3DCMP_ALWAYS}, {D3DRS_ZWRITEENABLE, FALSE}}, 0xFFFF0000u, false, false, false,
     0xFFFF0000u},
    {"one that always passes but writes depths runs",
     {{D3DRS_ZENABLE, TRUE}, {D3DRS_ZFUNC, D3DCMP_ALWAYS}, {D3DRS_ZWRITEENABLE, TRUE}}, 0xFFFF0000u, true, false, false,
     0xFFFF0000u},
    {"one that compares runs and drops what is behind",
     {{D3DRS_ZENABLE, TRUE}, {D3DRS_ZFUNC, D3DCMP_GREATER}, {D3DRS_ZWRITEENABLE, FALSE}}, 0xFFFF0000u, true, false, false,
     kBlue},
    {"a blend that only copies is left off",
     {{D3DRS_ALPHABLENDENABLE, TRUE}, {D3DRS_SRCBLEND, D3DBLEND_ONE}, {D3DRS_DESTBLEND, D3DBLEND_ZERO}}, 0x80FF0000u,
     false, false, false, 0x80FF0000u},
    {"a blend that mixes runs",
     {{D3DRS_ALPHABLENDENABLE, TRUE}, {D3DRS_SRCBLEND, D3DBLEND_ONE}, {D3DRS_DESTBLEND, D3DBLEND_ONE}}, 0xFFFF0000u, false,
     true, false, 0xFFFF00FFu},
    {"an alpha test that drops only the transparent under a see-through blend is left out",
     {{D3DRS_ALPHABLENDENABLE, TRUE}, {D3DRS_SRCBLEND, D3DBLEND_SRCALPHA}, {D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA},
      {D3DRS_ALPHATESTENABLE, TRUE}, {D3DRS_ALPHAFUNC, D3DCMP_NOTEQUAL}, {D3DRS_ALPHAREF, 0}},
     0x00FF0000u, false, true, false, kBlue},
    {"so is one that always passes",
     {{D3DRS_ALPHATESTENABLE, TRUE}, {D3DRS_ALPHAFUNC, D3DCMP_ALWAYS}, {D3DRS_ALPHAREF, 0x80}}, 0x00FF0000u, false,
     false, false, 0x00FF0000u},
    {"one that drops the transparent runs where they would write depths",
     {{D3DRS_ALPHABLENDENABLE, TRUE}, {D3DRS_SRCBLEND, D3DBLEND_SRCALPHA}, {D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA},
      {D3DRS_ALPHATESTENABLE, TRUE}, {D3DRS_ALPHAFUNC, D3DCMP_GREATER}, {D3DRS_ALPHAREF, 0},
      {D3DRS_ZENABLE, TRUE}, {D3DRS_ZFUNC, D3DCMP_ALWAYS}, {D3DRS_ZWRITEENABLE, TRUE}},
     0x00FF0000u, true, true, true, kBlue},
    {"one that drops the translucent too runs",
     {{D3DRS_ALPHABLENDENABLE, TRUE}, {D3DRS_SRCBLEND, D3DBLEND_SRCALPHA}, {D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA},
      {D3DRS_ALPHATESTENABLE, TRUE}, {D3DRS_ALPHAFUNC, D3DCMP_GREATER}, {D3DRS_ALPHAREF, 0x40}},
     0x20FF0000u, false, true, true, kBlue},
    {"one without a blend runs",
     {{D3DRS_ALPHATESTENABLE, TRUE}, {D3DRS_ALPHAFUNC, D3DCMP_NOTEQUAL}, {D3DRS_ALPHAREF, 0}}, 0x00FF0000u, false,
     false, true, kBlue},
};

// The fragment source of the program in use.
std::string FragmentSource()
{
    // Reads what the last draw left bound, so it is called after the draw.
    GLint program = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    GLuint  shaders[2] = {};
    GLsizei count = 0;
    glGetAttachedShaders(GLuint(program), 2, &count, shaders);
    for (GLsizei i = 0; i < count; ++i) {
        GLint kind = 0;
        glGetShaderiv(shaders[i], GL_SHADER_TYPE, &kind);
        if (kind != GL_FRAGMENT_SHADER)
            continue;
        // glGetShaderSource ends the text with a null and cuts it at the buffer's size, so only
        // the first 8191 characters are searched.
        std::vector<char> text(8192);
        glGetShaderSource(shaders[i], GLsizei(text.size()), nullptr, text.data());
        return text.data();
    }
    // With no fragment shader attached the empty text holds no "discard" and counts as no alpha
    // test.
    return {};
}

// A suite name of its own, so that the instantiation below picks the drivers for this test alone.
class NeedlessStateTest : public DrawingTest {};

TEST_P(NeedlessStateTest, OnlyTestsAndBlendsThatCanChangeAPixelReachOpenGl)
{
    // The order and the 20 bytes have to match the FVF set below: position with rhw, then diffuse
    // colour.
    struct Vertex {
        float    x, y, z, rhw;
        D3DCOLOR colour;
    };
    device->SetFVF(D3DFVF_XYZRHW | D3DFVF_DIFFUSE);
    // The quad's colour and alpha are its vertices' own.
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
    device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_DIFFUSE);
    for (const NeedlessStateCase& c : kCases) {
        SCOPED_TRACE(c.name);
        // Undoes the switches and depth states an earlier case may have changed, so that cases do
        // not depend on their order.
        device->SetRenderState(D3DRS_ZENABLE, FALSE);
        device->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
        device->SetRenderState(D3DRS_ZFUNC, D3DCMP_LESSEQUAL);
        device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
        device->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kBlue, 0.5f, 0);
        for (const auto& [state, value] : c.states)
            device->SetRenderState(state, value);
        // Direct3D 9 puts pixel centres at whole coordinates, so -0.5 to 63.5 covers pixels 0 to
        // 63 and -0.5 to 47.5 covers rows 0 to 47.
        const Vertex quad[4] = {{-0.5f, -0.5f, 0.25f, 1, c.colour}, {63.5f, -0.5f, 0.25f, 1, c.colour},
                                {-0.5f, 47.5f, 0.25f, 1, c.colour}, {63.5f, 47.5f, 0.25f, 1, c.colour}};
        // Ends the test on failure, since the checks below read the state this draw leaves in
        // OpenGL.
        ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(Vertex)), D3D_OK);
        EXPECT_EQ(glIsEnabled(GL_DEPTH_TEST) == GL_TRUE, c.depthTest);
        EXPECT_EQ(glIsEnabled(GL_BLEND) == GL_TRUE, c.blend);
        EXPECT_EQ(FragmentSource().find("discard") != std::string::npos, c.alphaTest) << FragmentSource();
        EXPECT_EQ(Pixel(32, 24), c.picture) << std::hex << Pixel(32, 24);
    }
}

INSTANTIATE_TEST_SUITE_P(Drivers, NeedlessStateTest, ::testing::Values("gl"));

} // namespace
