// The frame settings of the three kinds of state (front end, movie, game) and their
// installation in the engine clock, the frame timer, the city level and the renderer.

#include "racing/vlgame/config/Config.h"
#include "racing/vlgame/frontend/options/Cheats.h"
#include "racing/vlgame/game/Clock.h"
#include "racing/vlgame/game/GameState.h"
#include "racing/vlgame/services/Renderer.h"
#include "racing/vlgame/services/WorldServices.h"
#include "racing/zel/src/core/FrameTimer.h"
#include "racing/zel/src/dat/Args.h"
#include "racing/zel/src/gfx/pipeline/Window.h"

#include <cmath>

namespace {

constexpr std::uint32_t kMenuClearColour = 0xFF0A0A1Du;
constexpr std::uint32_t kMovieClearColour = 0xFF000000u;
constexpr float         kLargestDefaultFrameTime = 0.1f;
constexpr float         kSmallestFrameTime = 0.0001f;

// The window keeps running while another application has the focus (menus and races), or
// waits in its pump for the focus to come back (movies).
void RunWhileInactive(bool on)
{
    if (on)
        gfxWindowFlags() |= gfxWindowRunInactive;
    else
        gfxWindowFlags() &= ~unsigned(gfxWindowRunInactive);
}

int RefreshRate() { return gfxGetFrameRate().framesPerSecond; }

} // namespace

// The Use methods fill m_frame first and call this last, since it works from m_frame.
void vlGameState::ApplyFrameSettings()
{
    vlFrameSettings& f = m_frame;
    // Worked out anew from baseRate, so a caller must set that one: a base of 60 with a scale of
    // 0.5 gives 120.
    f.rate = f.baseRate / f.scale;
    // maximumRate counts in mode 1 alone; a cap of 25 also shortens the longest frame time below
    // from 0.1 s to 0.04 s.
    const bool capped = f.mode == 1 && f.maximumRate > 0.0f;
    if (f.mode == 1) {
        datClock::SetVariableFrameTime();
        datFrameTimer::LimitFrameRate(capped ? f.maximumRate : 0.0f);
    } else {
        // The game-speed cheat stretches or shrinks every fixed step.
        const float speed = vlCheats::GameSpeedFactor;
        // A factor that is zero, negative, infinite or NaN counts as 1.
        const bool  faster = std::isfinite(speed) && speed > 0.0f;
        // At a rate of 30 with two steps per frame, a factor of 1 gives a step of 1/60 s and a
        // factor of 2 gives 1/30 s.
        datClock::SetFixedFrameTime((faster ? speed : 1.0f) / (f.rate * float(f.stepsPerFrame)));
        datFrameTimer::FixedStep(f.rate, f.stepsPerFrame);
    }
    datClock::SetFrameTimeLimits(kSmallestFrameTime, capped ? 1.0f / f.maximumRate : kLargestDefaultFrameTime);
    if (vlWorldPresent().cityLevel)
        vlCityWorldCall(f.mode == 1 || f.frameLock == 2 ? "vlCityLevel::SetRefreshRate(30)" : "vlCityLevel::SetRefreshRate(60)");
    gfxPresentation().interval = f.frameLock;
}

void vlGameState::UseFrontEndFrameSettings()
{
    m_frame = vlFrameSettings();
    RunWhileInactive(true);
    gfxPresentation().clearColour = kMenuClearColour;
    gfxPresentation().splitScreen = false;
    ApplyFrameSettings();
}

void vlGameState::UseMovieFrameSettings()
{
    m_frame = vlFrameSettings();
    m_frame.mode = 0;
    // Half the refresh rate goes with the frame lock of 2: 60 gives 30, and 75 gives 37.5 since
    // the division is in float.
    m_frame.baseRate = m_frame.rate = float(RefreshRate()) / 2.0f;
    m_frame.frameLock = 2;
    RunWhileInactive(false);
    gfxPresentation().clearColour = kMovieClearColour;
    gfxPresentation().splitScreen = false;
    ApplyFrameSettings();
    vlConfig::DisableFullScreenEffects();
}

void vlGameState::UseGameFrameSettings()
{
    m_frame = vlFrameSettings();
    m_frame.maximumRate = 25.0f;
    int framerate = RefreshRate();
    int framelock = 0;
    // The first switch found wins: framerate, then framelock, then realtime.
    if (argIsSet("framerate")) {
        argGetInt("framerate", 0, &framerate);
        m_frame.mode = 0;
        m_frame.baseRate = m_frame.rate = float(framerate);
        m_frame.stepsPerFrame = 1;
        // Whole-number division: 60 gives 1, 30 and 25 give 2, and anything above 60 gives 0.
        m_frame.frameLock = framerate > 0 ? 60 / framerate : 0;
    } else if (argGetInt("framelock", 0, &framelock)) {
        m_frame.frameLock = framelock;
        m_frame.mode = 1;
    } else if (argIsSet("realtime")) {
        // A negative maximum lifts the cap in ApplyFrameSettings, which then passes the timer a
        // limit of 0.
        m_frame.maximumRate = -1.0f;
        m_frame.frameLock = 0;
        m_frame.mode = 1;
    }
    const vlRaceConfig& loaded = VLCONFIG.mLoadedRaceConfig;
    // A factor of 0 leaves the scale at its default, and so does a network race.
    if (vlGameSpeedFactor() != 0.0f && !loaded.mNetworkRace)
        m_frame.scale = vlGameSpeedFactor() / float(m_frame.frameLock);
    RunWhileInactive(true);
    gfxPresentation().clearColour = kMenuClearColour;
    gfxPresentation().splitScreen = loaded.mNumViews > 1;
    ApplyFrameSettings();
}
