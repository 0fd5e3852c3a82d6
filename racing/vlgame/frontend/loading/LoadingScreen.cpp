/*
 * Animates a card inside a black band, with no thread or timer callback behind it: file reads
 * passing through ReadHook call Draw when a redraw is due. Begin resets the phase and alpha and
 * sets the active flag, which the hook tests. End clears that flag, so the fade steps afterwards
 * come only from direct calls of Draw. All state lives in this file's variables.
 */
#include "racing/vlgame/frontend/loading/LoadingScreen.h"

#include "racing/vlgame/services/Renderer.h"
#include "racing/zel/src/core/Timer.h"
#include "racing/zel/src/gfx/pipeline/Pipeline.h"
#include "racing/zel/src/text/GfxText.h"

#include <cmath>
#include <cstdint>
#include <memory>

namespace {

constexpr const char* kLogo = "ui_vl2load_logo";
constexpr const char* kNowLoading = "ui_vl2load_nowloading";
constexpr int         kPictureCentreAboveBottom = 59;
constexpr float       kMaxHalfHeight = 40.0f;
constexpr int         kFadeStep = 8;
constexpr std::uint32_t kBlack = 0xFF000000u;

gfxTexture*    g_logo = nullptr;
gfxTexture*    g_nowLoading = nullptr;
bool           g_active = false;
bool           g_fading = false;
bool           g_held = false;
int            g_alpha = 255;
float          g_phase = 0.0f;
std::uint32_t  g_lastTick = 0;
std::unique_ptr<Timer> g_redrawTimer;   // made on the first file read
std::uint32_t  g_lastRedraw = 0;

void ScreenSize(int& width, int& height)
{
    width = gfxScreenWidth();
    height = gfxScreenHeight();
}

void FillBand()
{
    gfxSetTexture(static_cast<gfxTexture*>(nullptr));
    int width = 0;
    int height = 0;
    ScreenSize(width, height);
    gfxDrawRect(0, height - vlLoadingScreen::kBandHeight, width, height, kBlack);
}

} // namespace

void vlLoadingScreen::LoadImages()
{
    g_logo = gfxGetTexture(kLogo, 1, 0);
    g_nowLoading = gfxGetTexture(kNowLoading, 1, 0);
}

void vlLoadingScreen::ReleaseImages()
{
    gfxReleaseTexture(g_logo);
    gfxReleaseTexture(g_nowLoading);
    // With the pointers cleared, a later Draw finds no picture and gives the card a width of 0.
    g_logo = nullptr;
    g_nowLoading = nullptr;
}

void vlLoadingScreen::Begin()
{
    PIPE.SetAfterPresentOn(false);
    g_fading = false;
    g_active = true;
    g_alpha = 255;
    g_phase = 0.0f;
    // Without this the first Draw would add the time since the previous band to the phase.
    g_lastTick = Timer::Ticks();
}

void vlLoadingScreen::End(bool clearBand)
{
    PIPE.SetAfterPresentOn(true);
    g_fading = true;
    g_active = false;
    if (clearBand)
        FillBand();
}

void vlLoadingScreen::Draw()
{
    const std::uint32_t now = Timer::Ticks();
    // The difference of unsigned ticks stays right when the counter wraps once between two draws.
    g_phase += static_cast<float>(now - g_lastTick) * Timer::SecondsPerTick();
    g_lastTick = now;
    const float s = std::sin(g_phase);
    const float halfHeight = std::fabs(s * 0.5f);

    if (g_fading) {
        // Fading goes by draws, not by time: 31 draws show alpha 247 down to 7, and the 32nd
        // reaches the limit, stores 0 and returns before it opens a scene.
        g_alpha -= kFadeStep;
        if (g_alpha < 1) {
            g_active = false;
            g_alpha = 0;
            return;
        }
    }

    gfxBeginDraw(false);
    gfxSetZFunc(gfxCompareAlways);
    FillBand();
    int width = 0;
    int height = 0;
    ScreenSize(width, height);
    gfxTexture* picture = s > 0.0f ? g_nowLoading : g_logo;
    const int   pictureWidth = picture ? picture->width : 0;
    // The sine is halved and then multiplied by 40, so the half-height is at most 20. At 1.4 s the
    // sine is about 0.985, which gives 19 and a card 38 pixels high.
    const int   hh = static_cast<int>(halfHeight * kMaxHalfHeight);
    const int   y = height - kPictureCentreAboveBottom;
    gfxSetTexture(picture);
    // The full picture width is used on each side of the middle, so a picture 64 wide covers 256
    // to 384 on a 640 wide screen.
    gfxDrawRect(width / 2 - pictureWidth, y - hh, width / 2 + pictureWidth, y + hh,
                static_cast<std::uint32_t>(g_alpha) << 24 | 0xFFFFFFu);
    gfxSetTexture(static_cast<gfxTexture*>(nullptr));
    gfxEndDraw();
}

int vlLoadingScreen::ReadHook(const FileDevice& previous, int handle, void* buffer, int count)
{
    if (g_active && !g_held) {
        if (!g_redrawTimer)
            g_redrawTimer = std::make_unique<Timer>();
        const std::uint32_t now = g_redrawTimer->GetTicks();
        if (static_cast<float>(now - g_lastRedraw) * Timer::SecondsPerTick() >= kRedrawSeconds) {
            // Noted before drawing, so that a file read made during Draw does not at once count as
            // due for another redraw.
            g_lastRedraw = now;
            Draw();
        }
    }
    return previous.Read(handle, buffer, count);
}

bool  vlLoadingScreen::IsActive() { return g_active; }
bool& vlLoadingScreen::Held() { return g_held; }
int   vlLoadingScreen::GetAlpha() { return g_alpha; }
