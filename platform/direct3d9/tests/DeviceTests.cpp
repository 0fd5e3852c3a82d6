/*
 * Drives the Direct3D 9 device through its public calls and checks the outcome by reading
 * back-buffer pixels, by return codes, by the recorder's log or by a written picture file. The
 * device tests run once on each driver; those that need rasterised triangles skip unless OpenGL is
 * selected, while clears, resets, injected faults and screenshots are checked on both. The base
 * fixture makes a fresh 64 x 48 device for each test, but injected faults, the recorder and the
 * headless script sit outside it, so tests that change them also put them back. The last two tests
 * need no device.
 */
#include "platform/direct3d9/Recorder.h"
#include "platform/direct3d9/tests/DeviceTestSupport.h"

#include "platform/win32/headless/Headless.h"
#include "platform/win32/ui/Messages.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace {

// The member order is the memory layout of D3DFVF_XYZRHW | D3DFVF_DIFFUSE: four floats, then the
// packed colour. Its size is passed as the stride, so a new member needs a matching format flag.
struct ScreenVertex {
    float x, y, z, rhw;
    D3DCOLOR colour;
};

using DeviceTest = DeviceTestBase;

TEST_P(DeviceTest, ClearFillsTheViewportWithTheColour)
{
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF0A0A1Eu, 1.0f, 0);
    EXPECT_EQ(Pixel(0, 0), 0xFF0A0A1Eu);
    EXPECT_EQ(Pixel(63, 47), 0xFF0A0A1Eu);
    // The right and bottom edges are exclusive: x runs over 4..7, so pixel (4, 2) turns green and
    // (8, 2) keeps the first clear's colour.
    const D3DRECT rect{4, 2, 8, 6};
    device->Clear(1, &rect, D3DCLEAR_TARGET, 0xFF00FF00u, 1.0f, 0);
    EXPECT_EQ(Pixel(4, 2), 0xFF00FF00u);
    EXPECT_EQ(Pixel(8, 2), 0xFF0A0A1Eu);
}

TEST_P(DeviceTest, ScreenSpaceQuadCoversItsPixelsWithTopRowFirst)
{
    if (!Gl())
        GTEST_SKIP() << "only the OpenGL driver draws";
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
    device->SetRenderState(D3DRS_LIGHTING, FALSE);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    // Selecting the diffuse argument makes the output exactly the vertex colour, so the pixels can
    // be compared without a tolerance.
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
    device->SetFVF(D3DFVF_XYZRHW | D3DFVF_DIFFUSE);
    // Pixels 10..19 across and 4..7 down, with the half-pixel shift that aligns edges.
    const ScreenVertex quad[4] = {{9.5f, 3.5f, 0, 1, 0xFFFF0000u}, {9.5f, 7.5f, 0, 1, 0xFFFF0000u},
                                  {19.5f, 3.5f, 0, 1, 0xFFFF0000u}, {19.5f, 7.5f, 0, 1, 0xFFFF0000u}};
    // Direct3D 9 puts pixel centres at whole coordinates. Across, 10 and 19 lie between 9.5 and
    // 19.5 while 9 and 20 fall outside; down, 4 and 7 lie between 3.5 and 7.5 while 3 and 8 do
    // not.
    EXPECT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(ScreenVertex)), D3D_OK);
    EXPECT_EQ(Pixel(10, 4), 0xFFFF0000u);
    EXPECT_EQ(Pixel(19, 7), 0xFFFF0000u);
    EXPECT_EQ(Pixel(9, 4), 0xFF000000u);
    EXPECT_EQ(Pixel(20, 4), 0xFF000000u);
    EXPECT_EQ(Pixel(10, 3), 0xFF000000u);
    EXPECT_EQ(Pixel(10, 8), 0xFF000000u);
}

TEST_P(DeviceTest, CullingFollowsDirect3DWinding)
{
    if (!Gl())
        GTEST_SKIP() << "only the OpenGL driver draws";
    device->SetRenderState(D3DRS_LIGHTING, FALSE);
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
    device->SetFVF(D3DFVF_XYZRHW | D3DFVF_DIFFUSE);
    // Clockwise on screen: drawn under the default counter-clockwise culling, not under CW.
    const ScreenVertex clockwise[3] = {{0, 0, 0, 1, 0xFFFFFFFFu}, {40, 0, 0, 1, 0xFFFFFFFFu}, {0, 40, 0, 1, 0xFFFFFFFFu}};
    const struct {
        DWORD    cull;
        D3DCOLOR expected;
    } cases[] = {{D3DCULL_CCW, 0xFFFFFFFFu}, {D3DCULL_CW, 0xFF000000u}, {D3DCULL_NONE, 0xFFFFFFFFu}};
    for (const auto& c : cases) {
        // Clearing for each case keeps a triangle drawn by the previous one from passing for this
        // one's result.
        device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
        device->SetRenderState(D3DRS_CULLMODE, c.cull);
        device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, clockwise, sizeof(ScreenVertex));
        // (5, 5) is well inside the triangle, whose long edge runs along x + y = 40, so edge rules
        // cannot affect the answer.
        EXPECT_EQ(Pixel(5, 5), c.expected) << "cull mode " << c.cull;
    }
}

TEST_P(DeviceTest, ResetNeedsDefaultPoolResourcesReleasedAndKeepsManagedOnes)
{
    IDirect3DVertexBuffer9* dynamic = nullptr;
    IDirect3DTexture9*      managed = nullptr;
    ASSERT_EQ(device->CreateVertexBuffer(96, D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY, 0, D3DPOOL_DEFAULT, &dynamic, nullptr), D3D_OK);
    ASSERT_EQ(device->CreateTexture(8, 8, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &managed, nullptr), D3D_OK);
    // The 1 is the number of polls that still report the device lost: the first
    // TestCooperativeLevel answers DEVICELOST, the second DEVICENOTRESET, and from then on a reset
    // may be tried.
    d3dInjectDeviceLost(1);
    EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3DERR_DEVICELOST);
    EXPECT_EQ(device->TestCooperativeLevel(), D3DERR_DEVICELOST);
    EXPECT_EQ(device->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
    // The dynamic buffer is in the default pool and still alive, so the reset is refused; the same
    // call succeeds once it is released, with the managed texture still held.
    EXPECT_EQ(device->Reset(&parameters), D3DERR_INVALIDCALL);
    dynamic->Release();
    EXPECT_EQ(device->Reset(&parameters), D3D_OK);
    EXPECT_EQ(device->TestCooperativeLevel(), D3D_OK);
    D3DSURFACE_DESC desc;
    EXPECT_EQ(managed->GetLevelDesc(0, &desc), D3D_OK);
    managed->Release();
}

TEST_P(DeviceTest, InjectedFailuresFailTheirCalls)
{
    // One more creation may succeed before they fail, hence the first buffer is made and the
    // second is not. -1 turns the fault off again.
    d3dFailCreationsAfter(1);
    IDirect3DVertexBuffer9* first = nullptr;
    IDirect3DVertexBuffer9* second = nullptr;
    EXPECT_EQ(device->CreateVertexBuffer(32, 0, 0, D3DPOOL_MANAGED, &first, nullptr), D3D_OK);
    EXPECT_EQ(device->CreateVertexBuffer(32, 0, 0, D3DPOOL_MANAGED, &second, nullptr), D3DERR_OUTOFVIDEOMEMORY);
    EXPECT_EQ(second, nullptr);
    d3dFailCreationsAfter(-1);
    first->Release();
    // The count is used up by the first reset, so the second goes through with the same
    // parameters.
    d3dFailResets(1);
    EXPECT_EQ(device->Reset(&parameters), D3DERR_DEVICELOST);
    EXPECT_EQ(device->Reset(&parameters), D3D_OK);
}

TEST_P(DeviceTest, RecorderSeesEveryStateCall)
{
    d3dGetRecorder().Start();
    device->SetRenderState(D3DRS_ZFUNC, D3DCMP_LESS);
    device->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0);
    // Recording stops before the checks, so the log holds just the calls made in between, with
    // SetRenderState first; its args[1] is the value that was set.
    d3dGetRecorder().Stop();
    EXPECT_EQ(d3dGetRecorder().Count("SetRenderState"), 1);
    EXPECT_EQ(d3dGetRecorder().Count("SetSamplerState"), 1);
    EXPECT_EQ(d3dGetRecorder().Count("Clear"), 1);
    EXPECT_EQ(d3dGetRecorder().Calls()[0].args[1], std::uint64_t(D3DCMP_LESS));
}

TEST_P(DeviceTest, ASessionScriptWritesThePresentedPicture)
{
    // The process id in the name keeps test processes running at the same time from writing over
    // each other's picture.
    const std::filesystem::path shot =
        std::filesystem::temp_directory_path() / ("d3d_shot_" + std::to_string(::getpid()) + ".tga");
    std::string error;
    ASSERT_TRUE(LoadHeadlessScript("1 screenshot " + shot.string() + "\n", &error)) << error;
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF204080u, 1.0f, 0);
    ASSERT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFFFFFFFFu, 1.0f, 0);   // drawn, never presented
    MSG message{};
    // Pumping the message queue is what advances the script's passes; the file is read only after
    // pass 1 has played the event.
    while (HeadlessPassCount() < 2)   // the event plays as pass 1 looks at the queue
        PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE);

    std::ifstream     in(shot, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // 64 x 48, 24 bits, top row first; each row one run of 64 pixels (blue, green, red).
    ASSERT_EQ(bytes.size(), 18u + 48u * 4u);
    // The length is given explicitly because the expected bytes contain zeros, which would end a
    // plain C string early.
    EXPECT_EQ(bytes.substr(12, 6), std::string("\x40\0\x30\0\x18\x20", 6));
    // 0xBF is the run flag 0x80 plus 63, meaning 64 pixels; the presented 0xFF204080 follows as 80
    // 40 20. The white clear would have given FF FF FF.
    EXPECT_EQ(bytes.substr(18, 4), "\xBF\x80\x40\x20");
    EXPECT_EQ(bytes.substr(bytes.size() - 4), "\xBF\x80\x40\x20");
    std::filesystem::remove(shot);
    ASSERT_TRUE(LoadHeadlessScript("", &error));
}

INSTANTIATE_TEST_SUITE_P(Drivers, DeviceTest, ::testing::Values("memory", "gl"));

TEST(VertexFormat, SizesAddUpTheComponents)
{
    const struct {
        DWORD fvf;
        UINT  size;
    } cases[] = {{D3DFVF_XYZ, 12},
                 {D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1, 24},
                 {D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_SPECULAR | D3DFVF_TEX1, 32},
                 {D3DFVF_XYZB3 | D3DFVF_NORMAL | D3DFVF_TEX2, 24 + 12 + 16},
                 {D3DFVF_XYZ | D3DFVF_PSIZE, 16}};
    // For example, XYZB3 is three position floats and three blend weights (24 bytes), the normal
    // adds 12, and two coordinate pairs add 16, giving 52.
    for (const auto& c : cases)
        EXPECT_EQ(d3dVertexSize(c.fvf), c.size) << c.fvf;
}

TEST(Direct3D, CreateNeedsTheSdkVersionAndCanBeMadeToFail)
{
    EXPECT_EQ(Direct3DCreate9(30), nullptr);
    d3dFailDirect3DCreate(true);
    EXPECT_EQ(Direct3DCreate9(D3D_SDK_VERSION), nullptr);
    // The switch outlives the failed call, so it must be cleared before the creation below can
    // succeed.
    d3dFailDirect3DCreate(false);
    IDirect3D9* d3d = Direct3DCreate9(D3D_SDK_VERSION);
    ASSERT_NE(d3d, nullptr);
    EXPECT_EQ(d3d->GetAdapterModeCount(0, D3DFMT_X8R8G8B8), 6u);
    EXPECT_EQ(d3d->CheckDeviceFormat(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, 0, D3DRTYPE_TEXTURE, D3DFMT_P8),
              D3DERR_NOTAVAILABLE);
    d3d->Release();
}

} // namespace
