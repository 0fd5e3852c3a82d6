/*
 * Runs the graphics pipeline from start to shutdown against a controllable Direct3D driver and
 * checks pixels, recorded device calls and printed reports. Tests on the GfxTest fixture begin
 * with Start and leave the shutdown to TearDown, while the GfxPipelineStart tests call PIPE.Init
 * themselves and put the driver settings back by hand. Pixel checks need the "gl" driver and are
 * skipped or left out without it. Failures are injected through the d3dFail and d3dInject calls
 * before the step that should meet them.
 */
#include "racing/zel/src/gfx/tests/GfxTestSupport.h"

#include "racing/zel/src/gfx/Vgl.h"
#include "racing/zel/src/gfx/pipeline/FrameBracket.h"
#include "racing/zel/src/gfx/pipeline/RenderState.h"
#include "racing/zel/src/gfx/pipeline/Window.h"
#include "racing/zel/src/startup/ZelInit.h"
#include "racing/zel/src/text/GfxText.h"

#include "platform/win32/ui/Messages.h"

namespace {

constexpr D3DCOLOR kClearColour = 0xFF0A0A1Eu;
constexpr D3DCOLOR kRed = 0xFFFF0000u;

// A red quad from (100, 100) to (200, 150) in the default viewport's pixel coordinates.
void DrawRedQuad()
{
    // The default viewport is switched on only around the quad, so the setting does not leak into
    // later drawing. The strip runs top left, bottom left, top right, bottom right.
    vglUseDefaultViewport(true);
    vglCurrentColor(kRed);
    vglBegin(D3DPT_TRIANGLESTRIP, 4);
    vglVertex(100, 100, 0);
    vglVertex(100, 150, 0);
    vglVertex(200, 100, 0);
    vglVertex(200, 150, 0);
    vglEnd();
    vglUseDefaultViewport(false);
}

int StateCalls()
{
    // Adds up the three kinds of state call in the current recording; callers restart the recorder
    // before a frame to count that frame alone.
    const d3dRecorder& recorder = d3dGetRecorder();
    return recorder.Count("SetRenderState") + recorder.Count("SetTextureStageState") + recorder.Count("SetSamplerState");
}

TEST_F(GfxTest, FrameClearsAndDrawsARedQuadThroughOpenGL)
{
    Start("gl");
    if (!DrawsPixels())
        GTEST_SKIP() << "no OpenGL context on this machine";
    gfxBeginDraw(true);
    DrawRedQuad();
    // Two points inside the quad, one of them a pixel in from its corner, then points before, to
    // the right of and below it. They are read while the frame is still open.
    EXPECT_EQ(Pixel(150, 125), kRed);
    EXPECT_EQ(Pixel(101, 101), kRed);
    EXPECT_EQ(Pixel(50, 50), kClearColour);
    EXPECT_EQ(Pixel(250, 125), kClearColour);
    EXPECT_EQ(Pixel(150, 160), kClearColour);
    // The count is taken before gfxEndDraw because ending the frame is what advances it.
    const unsigned frames = PIPE.FrameCount();
    gfxEndDraw();
    EXPECT_EQ(PIPE.FrameCount(), frames + 1);
}

TEST_F(GfxTest, FramesClearToTheGamesColourAndShowTheStatisticsLineTopRight)
{
    Start("gl", "vl2 -window -frametime");
    if (!DrawsPixels())
        GTEST_SKIP() << "no OpenGL context on this machine";
    zelInit(".", true, false);
    // The display switches and the clear colour go back for the tests that follow.
    struct Restore {
        gfxPresentSettings saved = gfxPresentation();
        ~Restore()
        {
            gfxPresentation() = saved;
            argFreeAll();
            zelInit(".", true, false);
            zelShutdownAssets();
        }
    } restore;
    // Black differs from kClearColour, which shows that the clear reads the setting, and it lets
    // the checks below treat every other colour as text.
    gfxPresentation().clearColour = 0xFF000000u;
    gfxBeginDraw(true);
    EXPECT_EQ(Pixel(10, 10), 0xFF000000u);
    gfxEndDraw();
    const std::string line = gfxGetFrameStatistics().line;
    ASSERT_EQ(line.compare(0, 7, "CPU UP="), 0) << line;
    // The line ends 40 pixels from the right edge, its glyphs on rows 24 to 31.
    const int left = 640 - (8 * int(line.size()) + 40);
    // Copied once, because Pixel reads back the whole buffer on every call.
    const std::vector<D3DCOLOR> pixels = Pixels();
    // True when a pixel in the half-open box differs from the black background; x1 and y1 are
    // excluded.
    const auto lit = [&](int x0, int x1, int y0, int y1) {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (pixels[std::size_t(y) * 640 + x] != 0xFF000000u)
                    return true;
        return false;
    };
    EXPECT_TRUE(lit(left, left + 8, 24, 32));   // "C"
    // Nothing may be lit to the left of the line, in the 40-pixel margin to its right, or above
    // it.
    EXPECT_FALSE(lit(0, left, 0, 480));
    EXPECT_FALSE(lit(600, 640, 0, 480));
    EXPECT_FALSE(lit(left, 600, 0, 24));
}

TEST_F(GfxTest, FontsDrawThroughTheRendererWhileItRuns)
{
    Start("memory", "vl2 -window", 800, 600);
    int width = 0, height = 0;
    gfxText().GetScreenSize(&width, &height);
    EXPECT_EQ(width, 800);
    EXPECT_EQ(height, 600);
    gfxText().SetBlendMode(gfxBlendAdd, 0);
    EXPECT_EQ(gfxState().blendMode, gfxBlendAdd);
    PIPE.End();
    PIPE.Shutdown();
    // The pipeline is already ended and shut down here, so TearDown must not do it a second time.
    started = false;
    gfxText().GetScreenSize(&width, &height);   // the recording table again
    EXPECT_EQ(width, gfxRecorded().screenWidth);
}

TEST_F(GfxTest, SecondIdenticalFrameSendsNoRedundantState)
{
    Start("gl");
    gfxResetStateCaches();   // as after a reset: the first frame sends what it uses
    d3dGetRecorder().Start();
    gfxBeginDraw(true);
    DrawRedQuad();
    gfxEndDraw();
    const int first = StateCalls();
    // Restarted so that the second frame is counted alone; the first frame's total has to be read
    // before this.
    d3dGetRecorder().Start();
    gfxBeginDraw(true);
    DrawRedQuad();
    gfxEndDraw();
    EXPECT_GT(first, 0);
    EXPECT_EQ(StateCalls(), 0) << d3dGetRecorder().Dump();
    // The draw call still arrives, so the zero above means cached state and not a frame that drew
    // nothing.
    EXPECT_EQ(d3dGetRecorder().Count("DrawPrimitive"), 1);
    if (DrawsPixels()) {
        EXPECT_EQ(Pixel(150, 125), kRed);
    }
}

TEST_F(GfxTest, DeviceLostAtPresentRebuildsTheTrackedBuffers)
{
    Start("memory");
    // A reference to the ring, not a copy, so the checks after the reset see the buffers that the
    // rebuild stored in it.
    vglRing&                ring = *vglCurrentRing();
    IDirect3DVertexBuffer9* before = ring.buffers[0];
    ASSERT_NE(before, nullptr);
    // The two tracked resources are the ring's vertex buffers; the reset has to recreate both and
    // leave the count at 2.
    EXPECT_EQ(PIPE.TrackedCount(), 2);
    gfxBeginDraw(true);
    DrawRedQuad();
    d3dInjectDeviceLost(2);
    // Recording starts after the quad, so the counts cover only what gfxEndDraw does about the
    // lost device.
    d3dGetRecorder().Start();
    gfxEndDraw();
    d3dGetRecorder().Stop();
    EXPECT_EQ(d3dGetRecorder().Count("Reset"), 1);
    EXPECT_EQ(d3dGetRecorder().Count("CreateVertexBuffer"), 2);
    EXPECT_NE(ring.buffers[0], nullptr);
    EXPECT_NE(ring.buffers[1], nullptr);
    EXPECT_EQ(PIPE.TrackedCount(), 2);
    EXPECT_NE(PIPE.BackBuffer(), nullptr);
    EXPECT_EQ(PIPE.Device()->TestCooperativeLevel(), D3D_OK);
    // The next frame draws through the rebuilt ring.
    const unsigned frames = PIPE.FrameCount();
    gfxBeginDraw(true);
    DrawRedQuad();
    gfxEndDraw();
    EXPECT_EQ(PIPE.FrameCount(), frames + 1);
}

TEST_F(GfxTest, ResetThatFailsIsRetriedUntilItWorks)
{
    Start("memory");
    d3dInjectDeviceLost(0);
    d3dFailResets(2);
    d3dGetRecorder().Start();
    gfxBeginDraw(false);
    gfxEndDraw();
    // Two resets fail as injected and the third succeeds, all within one begin and end pair.
    EXPECT_EQ(d3dGetRecorder().Count("Reset"), 3);
    EXPECT_EQ(PIPE.Device()->TestCooperativeLevel(), D3D_OK);
}

TEST_F(GfxTest, CloseMessageSetsTheCloseFlagOnce)
{
    Start("memory");
    EXPECT_FALSE(gfxCloseRequested());
    // Posting only queues the message; the pump delivers it to gfxWindowProc, which sets the flag.
    // The first query clears it and, with no hook installed, answers true; the second finds
    // nothing.
    PostMessageA(gfxGetWindow(), WM_CLOSE, 0, 0);
    gfxPumpMessages();
    EXPECT_NE(gfxGetWindow(), nullptr);   // the window stays
    EXPECT_TRUE(gfxCloseRequested());
    EXPECT_FALSE(gfxCloseRequested());
}

TEST_F(GfxTest, FullTrackerRefusesTheResourceWithAnError)
{
    Start("memory");
    IDirect3DVertexBuffer9* buffers[gfxPipeline::kTrackerSize] = {};
    // The ring's buffers already take 2 of the 128 places, so 126 more fit.
    const int room = gfxPipeline::kTrackerSize - PIPE.TrackedCount();
    for (int i = 0; i < room; ++i)
        ASSERT_EQ(PIPE.CreateVertexBuffer(64, 0, 0, D3DPOOL_DEFAULT, &buffers[i]), D3D_OK);
    IDirect3DVertexBuffer9* extra = nullptr;
    EXPECT_EQ(PIPE.CreateVertexBuffer(64, 0, 0, D3DPOOL_DEFAULT, &extra), D3DERR_OUTOFVIDEOMEMORY);
    EXPECT_EQ(extra, nullptr);
    EXPECT_TRUE(Printed("all 128 tracked resources in use"));
    // Resources outside the default pool are not tracked and still come.
    IDirect3DVertexBuffer9* managed = nullptr;
    EXPECT_EQ(PIPE.CreateVertexBuffer(64, 0, 0, D3DPOOL_MANAGED, &managed), D3D_OK);
    // Released directly since it holds no tracker place, while the tracked buffers go back through
    // PIPE.ReleaseResource, which frees theirs.
    managed->Release();
    for (int i = 0; i < room; ++i)
        PIPE.ReleaseResource(buffers[i]);
    EXPECT_EQ(PIPE.TrackedCount(), 2);
}

TEST_F(GfxTest, LeakedResourcesAreReleasedAndReportedAtEnd)
{
    Start("memory");
    IDirect3DTexture9* texture = nullptr;
    ASSERT_EQ(PIPE.CreateTexture(16, 16, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &texture), D3D_OK);
    PIPE.End();
    EXPECT_TRUE(Printed("Cleaned up 1 D3D resource leaks for you!"));
    // End clears the caller's own variable through the address given to CreateTexture, so a
    // pointer registered this way must still exist when the pipeline ends.
    EXPECT_EQ(texture, nullptr);
    PIPE.End();
    EXPECT_TRUE(Printed("PIPE.End called without PIPE.Begin!"));
    // Begun again because started is still true and TearDown will call End.
    ASSERT_TRUE(PIPE.Begin());
}

TEST_F(GfxTest, ModeThatCannotBeSetFallsBackToThePreviousOne)
{
    Start("memory");
    const int previous = PIPE.GetCurrentMode();
    int width = 0, height = 0, bits = 0;
    PIPE.GetMode(0, previous, &width, &height, &bits);
    EXPECT_EQ(width, 640);
    EXPECT_EQ(bits, 32);
    // Only the first reset fails: the one for the new mode. The following one, back to the
    // previous mode, works, so SetMode reports false but leaves a usable device with its ring
    // buffers rebuilt.
    d3dFailResets(1);
    EXPECT_FALSE(PIPE.SetMode(previous + 1));
    EXPECT_EQ(PIPE.GetCurrentMode(), previous);
    EXPECT_EQ(gfxGetDisplayOptions().width, 640);
    EXPECT_EQ(PIPE.TrackedCount(), 2);
    EXPECT_NE(vglCurrentRing()->buffers[0], nullptr);
    // The mode count is one past the last valid index, so it is refused.
    EXPECT_FALSE(PIPE.SetMode(PIPE.GetModeCount(0)));
    EXPECT_TRUE(PIPE.SetMode(previous + 1));
    EXPECT_EQ(gfxGetDisplayOptions().width, 720);
}

TEST_F(GfxTest, BrightnessAboveOneSaturatesTheRamp)
{
    Start("memory", "vl2");   // full screen: the gamma ramp is used
    PIPE.FadeBrightness(2.0f, 2.0f, 0.0f);
    gfxBeginDraw(false);
    gfxEndDraw();
    D3DGAMMARAMP ramp;
    PIPE.Device()->GetGammaRamp(0, &ramp);
    // An entry is its index times 257 times the brightness, capped at 65535. Entry 64 gives 32896;
    // entry 200 would give 102800 and is cut.
    EXPECT_EQ(ramp.red[64], 64 * 257 * 2);
    EXPECT_EQ(ramp.red[200], 65535);
    EXPECT_EQ(ramp.blue[255], 65535);
}

TEST_F(GfxTest, BrightnessFadeReachesItsTargetAndStays)
{
    Start("memory", "vl2");
    PIPE.FadeBrightness(0.0f, 1.0f, 2.0f);
    for (int frame = 0; frame < 3; ++frame) {
        // Set again before each frame. Three one-second frames run past a fade of length 2, and
        // the exact comparison shows that the value stops at its target instead of overshooting.
        gfxGetFrameStatistics().wholeFrame = 1000.0f;   // a second a frame
        gfxBeginDraw(false);
        gfxEndDraw();
    }
    EXPECT_EQ(PIPE.Brightness(), 1.0f);
}

TEST(GfxPipelineStart, DeviceCreationFollowsTheOptionsAndTheAdapter)
{
    // The last row repeats the options of the first with another adapter id, so the different
    // result comes from the adapter alone.
    const struct {
        const char* options;
        DWORD       deviceId;
        DWORD       firstBehaviour;
        bool        hardware;
    } cases[] = {
        {"vl2 -window", 0x1234, D3DCREATE_HARDWARE_VERTEXPROCESSING | D3DCREATE_PUREDEVICE, true},
        {"vl2 -window -mixedmode", 0x1234, D3DCREATE_MIXED_VERTEXPROCESSING, false},
        {"vl2 -window -nohwtnl", 0x1234, D3DCREATE_SOFTWARE_VERTEXPROCESSING, false},
        {"vl2 -window", 0x175, D3DCREATE_MIXED_VERTEXPROCESSING, false},
    };
    d3dSelectDriver("memory");
    for (const auto& c : cases) {
        argParseString(c.options);
        gfxSetDisplayOptions(640, 480, 32, 32);
        d3dSetAdapterDeviceId(c.deviceId);
        // Recording starts just before Init, so the first recorded call is the device creation,
        // whose first recorded argument holds the behaviour flags.
        d3dGetRecorder().Start();
        ASSERT_TRUE(PIPE.Init()) << c.options;
        d3dGetRecorder().Stop();
        ASSERT_GE(d3dGetRecorder().Calls().size(), 1u);
        EXPECT_EQ(d3dGetRecorder().Calls()[0].args[0], c.firstBehaviour) << c.options;
        EXPECT_EQ(PIPE.HardwareVertexProcessing(), c.hardware) << c.options;
        // Each case needs its own Init, because the options and the adapter are looked at while
        // the device is created.
        PIPE.Shutdown();
        argFreeAll();
    }
    d3dSetAdapterDeviceId(0x1234);
    d3dSelectDriver("gl");
}

TEST(GfxPipelineStart, SizeWithoutAModeTakesTheFirstModeAndFailuresAreReported)
{
    d3dSelectDriver("memory");
    argParseString("vl2 -window -width=1000 -height=700");
    gfxSetDisplayOptions(640, 480, 32, 32);
    // Of these, 320x200 is too small and the 75 Hz entry repeats 800x600, which leaves 800x600 and
    // 1024x768. The requested 1000x700 matches neither, so index 0 is taken, together with its
    // 16-bit format.
    d3dSetAdapterModes({{320, 200, 60, D3DFMT_X8R8G8B8}, {800, 600, 60, D3DFMT_R5G6B5}, {800, 600, 75, D3DFMT_R5G6B5},
                        {1024, 768, 60, D3DFMT_X8R8G8B8}});
    ASSERT_TRUE(PIPE.Init());
    EXPECT_EQ(PIPE.GetModeCount(0), 2);   // too small and refresh-rate twins left out
    EXPECT_EQ(PIPE.GetCurrentMode(), 0);
    EXPECT_EQ(gfxGetDisplayOptions().width, 800);
    EXPECT_EQ(PIPE.PresentParameters().BackBufferFormat, D3DFMT_R5G6B5);
    PIPE.Shutdown();
    d3dSetAdapterModes({});
    ASSERT_TRUE(PIPE.Init());   // no usable mode: the configured size stays
    EXPECT_EQ(PIPE.GetModeCount(0), 0);
    PIPE.Shutdown();
    d3dFailDeviceCreations(3);
    EXPECT_FALSE(PIPE.Init());
    // A failed Init must not leave its window behind.
    EXPECT_EQ(gfxGetWindow(), nullptr);
    d3dSetAdapterModes(d3dDefaultAdapterModes());
    argFreeAll();
    d3dSelectDriver("gl");
}

} // namespace
