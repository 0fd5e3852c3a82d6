/*
 * Brackets each frame and times its parts with the tick counter. gfxStartFrame opens the drawing
 * before the update and gfxFinishFrame closes them in the opposite order, so the update runs
 * inside the open scene. The begin calls store a start tick that the matching end calls turn into
 * milliseconds in g_stats. The same record carries the figures to the statistics line and the
 * frame time to the pipeline's brightness fade.
 */
#include "racing/zel/src/gfx/pipeline/FrameBracket.h"

#include "racing/zel/src/core/StringUtil.h"
#include "racing/zel/src/core/Timer.h"
#include "racing/zel/src/gfx/draw2d/DebugFont.h"
#include "racing/zel/src/gfx/pipeline/Clear.h"
#include "racing/zel/src/gfx/pipeline/DisplayOptions.h"
#include "racing/zel/src/gfx/pipeline/Pipeline.h"
#include "racing/zel/src/gfx/pipeline/RenderState.h"
#include "racing/zel/src/gfx/pipeline/Window.h"
#include "racing/zel/src/memory/MemoryAllocator.h"
#include "racing/zel/src/startup/ZelInit.h"

#include <cstdio>
#include <cstring>

namespace {

gfxFrameStatistics g_stats;
gfxPresentSettings g_presentation;
std::uint32_t      g_updateStart = 0, g_drawStart = 0, g_frameEnd = 0;
constexpr int      kStatisticsY = 24;
constexpr D3DCOLOR kWhite = 0xFFFFFFFFu;

// A tick difference that went negative wrapped round the 32-bit counter.
float MillisecondsSince(std::uint32_t start)
{
    // With start 0xFFFFFFF0 and a present count of 0x10 the difference is -4294967264; adding 2^32
    // gives the true 32 ticks.
    const std::int64_t difference = std::int64_t(Timer::Ticks()) - std::int64_t(start);
    return float(difference < 0 ? difference + (std::int64_t(1) << 32) : difference) * Timer::MsPerTick();
}

void CheckHeap()
{
    if (g_stats.memoryCheckMode == 0)
        return;
    if (memMemoryAllocator* heap = memMemoryAllocator::GetCurrent())
        heap->Check();
}

bool StatisticsShown()
{
    const zelDisplaySwitches& switches = zelGetDisplaySwitches();
    return switches.frameTime || switches.miniFrameTime;
}

} // namespace

gfxFrameStatistics& gfxGetFrameStatistics() { return g_stats; }
gfxPresentSettings& gfxPresentation() { return g_presentation; }

void gfxBeginUpdate()
{
    CheckHeap();
    gfxPumpMessages();
    g_updateStart = Timer::Ticks();
}

void gfxEndUpdate()
{
    g_stats.update = MillisecondsSince(g_updateStart);
    CheckHeap();
    // Switched off only after the check above, so mode 1 covers both ends of the first update.
    if (g_stats.memoryCheckMode == 1)
        g_stats.memoryCheckMode = 0;
}

void gfxBeginDraw(bool clear)
{
    const std::uint32_t start = Timer::Ticks();
    PIPE.BeginFrame();
    if (clear)
        gfxClear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, g_presentation.clearColour, 1.0f, 0);
    g_stats.sceneStart = MillisecondsSince(start);
    // Read after the clear, so the draw figure leaves out the time already counted in sceneStart.
    g_drawStart = Timer::Ticks();
}

void gfxEndDraw()
{
    // Between gfxStartFrame and gfxFinishFrame this span also contains the update.
    g_stats.draw = MillisecondsSince(g_drawStart);
    gfxSetBlendMode(0, 0);
    if (StatisticsShown()) {
        // wholeFrame is 0 until a first frame has ended, hence the guard against dividing by it.
        const float rate = g_stats.wholeFrame != 0.0f ? 1010.0f / g_stats.wholeFrame : 0.0f;
        std::snprintf(g_stats.line, sizeof g_stats.line, "CPU UP=%5.2f DRAW=%5.2f[%5.2f/%5.2f] FPS=%.0f",
                      double(g_stats.update), double(g_stats.draw), double(g_stats.sceneStart), double(g_stats.present),
                      double(rate));
        // Right-aligned at 8 pixels a character with a 40-pixel margin.
        const int characters = int(std::strlen(g_stats.line));
        // A 50-character line on a 640-pixel screen starts at 640 - (400 + 40) = 200.
        gfxDrawDebugText(gfxGetDisplayOptions().width - (8 * characters + 40), kStatisticsY, g_stats.line, kWhite);
    }
    const std::uint32_t presentStart = Timer::Ticks();
    PIPE.EndFrame();
    // Covers all of EndFrame, including the after-present callbacks and any wait for a lost
    // device.
    g_stats.present = MillisecondsSince(presentStart);
    g_stats.wholeFrame = MillisecondsSince(g_frameEnd);
    g_frameEnd = Timer::Ticks();
}

void gfxStartFrame(bool clear)
{
    gfxBeginDraw(clear);
    gfxBeginUpdate();
}

void gfxFinishFrame()
{
    gfxEndUpdate();
    gfxEndDraw();
}
