/*
 * Turns elapsed counter time into calls of the virtual Update and Draw, and hands sound, music,
 * fades, windows and text to the entries of GetGameServices, testing each for null before calling
 * it. RunFrame drives the rest: Update runs the deferred calls first, then advances the services
 * and notes its rate, which a later Draw prints. The draw cadence and the rate counters live at
 * file level, not in the object, so they outlast a game object. Program-wide messages come in
 * through three member handlers, which pass them to virtual operations or to a service.
 */
#include "rpg/core/shell/GameBase.h"

#include "rpg/core/shell/GameServices.h"
#include "rpg/core/shell/input/KeyboardState.h"
#include "rpg/core/shell/system/Clock.h"
#include "rpg/core/shell/system/RateCounter.h"

#include <cstdio>
#include <cstring>

namespace {

CGameBase* s_pGame = nullptr;

// Process-wide frame state: the draw cadence, the rate counters of the frame-rate line and
// the update at which U, P and D were last restarted.
std::uint32_t s_nFrameCounter = 0;
// Advances only on draws of the line below kPoorFrameRate; its lowest bit picks the colour.
std::uint32_t s_nBlinkCounter = 0;
// Written at the end of Update and read by Draw, because U is measured in one and shown by the
// other.
float         s_UpdateRate = 0.0f;

// Each restart field holds the update or draw number at which its counter last began an interval;
// A has none, as it is only ticked.
struct SRateCounters {
    CRateCounter  update, draw, present, draws;  // U, D, P, A
    std::uint32_t updateRestart = 0, presentRestart = 0, drawRestart = 0;
};

// A local static is built on first use, so the counters are ready whichever static initialiser
// asks first.
SRateCounters& RateCounters()
{
    static SRateCounters counters;
    return counters;
}

// Lets several callers ask for a restart within one update or draw while only the first takes
// effect. With restart 4 and number 5 the interval starts and 5 is stored; a second call with 5
// changes nothing and keeps the earlier start.
void RestartIfUnseen(CRateCounter& counter, std::uint32_t& restart, std::uint32_t number)
{
    if (restart < number) {
        counter.StartInterval();
        restart = number;
    }
}

constexpr float kGoodFrameRate = 30.0f;
constexpr float kPoorFrameRate = 20.0f;

}  // namespace

CGameBase* GetGame() { return s_pGame; }

CGameBase::CGameBase(float minFrameTime, float updateStep, float maxFrameTime)
    : m_MinFrameTime(minFrameTime),
      m_UpdateStep(updateStep),
      m_MaxFrameTime(maxFrameTime),
      m_IdleHandler(*this, &CGameBase::OnIdleMessage, static_cast<std::int32_t>(CDoIdleProcessingMessage::TypeId())),
      m_CharacterHandler(*this, &CGameBase::OnCharacterMessage, static_cast<std::int32_t>(CCharacterTypedMessage::TypeId())),
      m_PlaySoundHandler(*this, &CGameBase::OnPlaySoundMessage, static_cast<std::int32_t>(CPlaySoundMessage::TypeId()))
{
    s_pGame = this;
}

CGameBase::~CGameBase()
{
    // Calls still waiting are dropped, newest first, without being made.
    for (std::uint32_t i = m_DeferredCalls.GetCount(); i-- > 0;)
        delete m_DeferredCalls[i];
    m_DeferredCalls.Clear();
    // False for an object built with the three-argument constructor, which has no engine to stop.
    if (m_bEngineStarted)
        StopEngineSound();
    if (m_pRootWindow && GetGameServices().deleteScreenWindow)
        GetGameServices().deleteScreenWindow(m_pRootWindow);
    m_pRootWindow = nullptr;
    if (m_bEngineStarted)
        StopEngineStorage();
    // Clears the pointer only if it still names this object, so a game object made later is not
    // lost.
    if (s_pGame == this)
        s_pGame = nullptr;
}

// ---- frames -----------------------------------------------------------------------------------

float CGameBase::RunFrame()
{
    const double now = static_cast<double>(ReadCounter());
    // Without real time each frame counts as exactly one update step, whatever the clock says, and
    // the carry is not added.
    float        t   = m_UpdateStep;
    if (m_bRealTime) {
        // m_LastCount starts at 0, so the first frame measures the counter's whole value; the cap
        // below cuts that down to m_MaxFrameTime.
        t = static_cast<float>((now - m_LastCount) / static_cast<double>(GetCounterFrequency()) + m_Carry);
        if (t > m_MaxFrameTime)
            t = m_MaxFrameTime;  // the excess is dropped
    }
    m_LastCount = now;

    // With a minimum of 1/90 s and a step of 1/30 s, 0.05 s gives an update of 0.0333 and one of
    // 0.0167, leaving nothing. 0.04 s gives one update of 0.0333; the remaining 0.0067 is below
    // the minimum and is carried, and the frame answers about 0.0044 s to wait.
    if (t >= m_MinFrameTime) {
        do {
            if (t > m_UpdateStep) {
                Update(m_UpdateStep);
                m_TotalTime += m_UpdateStep;
                t -= m_UpdateStep;
            } else {
                Update(t);
                m_TotalTime += t;
                t = 0.0f;
            }
        } while (m_nDrawEvery == 1 && t >= m_MinFrameTime);

        // Counts only frames that made an update: with m_nDrawEvery at 3, two of them pass and the
        // third draws.
        if (++s_nFrameCounter >= m_nDrawEvery) {
            s_nFrameCounter = 0;
            Draw();
        }
    }
    m_Carry = t;
    // Zero or less means that enough time is already left for the next frame, which can happen
    // when m_nDrawEvery is above 1.
    return m_MinFrameTime - t;
}

void CGameBase::Update(float seconds)
{
    ++m_nUpdates;
    // Calls posted by a deferred call run in the same pass. A call that updates the game itself
    // leaves the rest of the queue to this loop, so that the calls run one after another.
    if (!m_bRunningDeferredCalls) {
        m_bRunningDeferredCalls = true;
        while (m_DeferredCalls.GetCount() != 0) {
            CCallback* callback = m_DeferredCalls[0];
            // Taken off the queue before it is invoked, so calls it posts line up behind the
            // others and index 0 is again the next one to run.
            m_DeferredCalls.RemoveAt(0);
            callback->Invoke();
            delete callback;
        }
        m_bRunningDeferredCalls = false;
    }

    const SGameServices& services = GetGameServices();
    if (services.updateSound)
        services.updateSound();
    if (services.tickMusic)
        services.tickMusic(seconds);
    if (services.updateScreenFade && services.isScreenModeSet && services.isScreenModeSet())
        services.updateScreenFade(seconds);
    if (m_pRootWindow && services.updateScreenWindow)
        services.updateScreenWindow(m_pRootWindow, seconds);

    // Ticked last, so the interval covers the deferred calls and services above.
    s_UpdateRate = RateCounters().update.Tick();
}

bool CGameBase::Draw()
{
    SRateCounters& counters = RateCounters();
    // Uses the draw count before it is raised. A derived Draw that called BeginDrawTiming at its
    // own start passed the same number, so this call keeps that earlier start.
    BeginDrawTiming();
    ++m_nDraws;

    if (m_pFrameRateFont) {
        // The counters tick even while the line is hidden, so its figures are current as soon as
        // it is switched on. With no font they do not tick at all.
        const float presentRate = counters.present.Tick();
        const float drawRate    = counters.draw.Tick();
        const float drawsRate   = counters.draws.Tick();
        if (m_bShowFrameRate && drawsRate != 0.0f)
            DrawFrameRateLine(s_UpdateRate, drawRate, presentRate, drawsRate);
    }
    // The next draw's first line starts at the top row again.
    m_nFrameRateRow = 0;

    // An inactive game still counts the draw but does not flip the screen.
    if (!m_bActiveForFrames)
        return false;
    const SGameServices& services = GetGameServices();
    return services.flipScreen && services.flipScreen();
}

void CGameBase::DrawFrameRateLine(float updateRate, float drawRate, float presentRate, float drawsRate)
{
    const SGameServices& services = GetGameServices();
    if (!services.drawFrameRateLine || !services.getScreenWidth || !services.getFontPointSize || !services.getCharWidth)
        return;

    char text[96];
    std::snprintf(text, sizeof text, "U:%3.1f D:%3.1f P:%3.1f A:%3.1f FPS", updateRate, drawRate, presentRate, drawsRate);
    // The width is an estimate, the width of 'X' times the number of characters: 40 characters of
    // 8 pixels make 320, and on an 800-pixel screen the box runs from 240 to 560.
    const std::int32_t width   = services.getCharWidth(m_pFrameRateFont, 'X') * static_cast<std::int32_t>(std::strlen(text));
    const std::int32_t height  = services.getFontPointSize(m_pFrameRateFont);
    const std::int32_t centreX = services.getScreenWidth() / 2;
    const std::int32_t top     = static_cast<std::int32_t>(m_nFrameRateRow++) * height;
    const RECT         box{centreX - width / 2, top, centreX + width / 2, top + height};

    SRgba colour{0, 0, 1, 255};
    if (presentRate < kPoorFrameRate) {
        // Too slow: the box blinks yellow and red from one draw to the next.
        colour = (s_nBlinkCounter++ & 1) ? SRgba{255, 0, 0, 255} : SRgba{255, 255, 0, 255};
    } else if (presentRate < kGoodFrameRate) {
        // Red grows as the rate falls from 30 to 20: 25 gives 5 / 10 * 255 = 127.5, stored as 127.
        // The branches keep the quotient above 0 and at most 1, so the cast cannot overflow.
        colour.r = static_cast<std::uint8_t>((kGoodFrameRate - presentRate) / (kGoodFrameRate - kPoorFrameRate) * 255.0f);
        colour.b = 0;
    }
    services.drawFrameRateLine(m_pFrameRateFont, box, colour, text, centreX, top);
}

// The callback must not be null and must come from new, since Update invokes it and then deletes
// it.
void CGameBase::PostDeferredCall(CCallback* callback) { m_DeferredCalls.Append(callback); }

// Both counters go by the update number, so P measures from the start of an update to the Tick in
// Draw.
void CGameBase::BeginUpdateTiming()
{
    SRateCounters& counters = RateCounters();
    RestartIfUnseen(counters.update, counters.updateRestart, m_nUpdates);
    RestartIfUnseen(counters.present, counters.presentRestart, m_nUpdates);
}

void CGameBase::BeginDrawTiming()
{
    SRateCounters& counters = RateCounters();
    RestartIfUnseen(counters.draw, counters.drawRestart, m_nDraws);
}

void CGameBase::ResetRateCounters()
{
    SRateCounters& counters = RateCounters();
    counters.update.Reset();
    counters.draw.Reset();
    counters.present.Reset();
    counters.draws.Reset();
}

// ---- activation, pauses, messages -------------------------------------------------------------

bool CGameBase::SetAppActive(bool active)
{
    // Repeated notices of the same state stop here, so keys, sound and pointer are touched only on
    // a real change.
    if (active == (m_bAppActive != 0))
        return false;
    // The release of a key held during the switch may go to another window, so the key state is
    // dropped in both directions.
    CKeyboardState::GetInstance().ClearAll(true);
    const SGameServices& services = GetGameServices();
    if (services.activateSound)
        services.activateSound(active);
    if (services.setPointerAppInactive)
        services.setPointerAppInactive(!active);
    m_bAppActive = active ? 1 : 0;
    return true;
}

// Pauses nest: after two calls and one Resume the game is still paused. The two kinds are counted
// apart, so a Resume must pass the same flag as its Pause.
void CGameBase::Pause(bool conditional) { ++(conditional ? m_nConditionalPauses : m_nPauses); }
void CGameBase::Resume(bool conditional) { --(conditional ? m_nConditionalPauses : m_nPauses); }

bool CGameBase::IsPaused() const
{
    // A plain pause always holds; a conditional one gives way when a derived class overrides
    // IgnoresConditionalPauses to answer true.
    return m_nPauses > 0 || (m_nConditionalPauses > 0 && !IgnoresConditionalPauses());
}

bool CGameBase::IgnoresConditionalPauses() const { return false; }

bool CGameBase::HandleMessage(CMessage&) { return false; }

bool CGameBase::OnIdleProcessing(CMessage&)
{
    if (GetGameServices().startNextSong)
        GetGameServices().startNextSong();
    return true;
}

bool CGameBase::OnCharacterTyped(std::uint32_t) { return false; }

bool CGameBase::OnCharacterMessage(CMessage& message)
{
    // The cast relies on the constructor having registered this handler under the type id of
    // CCharacterTypedMessage; OnPlaySoundMessage depends on its own id in the same way.
    return OnCharacterTyped(static_cast<CCharacterTypedMessage&>(message).m_nCharacterCode);
}

bool CGameBase::OnPlaySoundMessage(CMessage& message)
{
    if (GetGameServices().playSound)
        GetGameServices().playSound(static_cast<CPlaySoundMessage&>(message).m_SoundName);
    return true;
}

// ---- loading and windows ----------------------------------------------------------------------

void CGameBase::LoadGameData(CProgressWindow*)
{
    // Ends in a null pointer because no count is passed along, and is static so that the array
    // outlives the call.
    static const char* const kSoundExtensions[] = {".wav", ".ogg", nullptr};
    const SGameServices& services = GetGameServices();
    if (services.initBlitColorTables)
        services.initBlitColorTables("Palettes", "GamePalette");
    if (services.setUpSoundList)
        services.setUpSoundList("Sounds", kSoundExtensions);
}

void CGameBase::InitWindows(CFrame* rootFrame, CTypedVirtualArray* toolkitDefault1,
                            CTypedVirtualArray* toolkitDefault2, CFont* defaultFont, CFont* frameRateFont)
{
    if (GetGameServices().setToolkitDefaults)
        GetGameServices().setToolkitDefaults(toolkitDefault1, toolkitDefault2, defaultFont);
    // Falls back to the default font; if both are null, Draw skips the frame-rate line and its
    // counters.
    m_pFrameRateFont = frameRateFont ? frameRateFont : defaultFont;
    if (rootFrame)
        m_pRootWindow = CreateScreenWindow(rootFrame, defaultFont);
}

CScreenWindow* CGameBase::CreateScreenWindow(CFrame* frame, CFont* font)
{
    // Null when the service is not filled in; the code that uses m_pRootWindow tests it for that
    // reason.
    return GetGameServices().createScreenWindow ? GetGameServices().createScreenWindow(frame, font) : nullptr;
}

void CGameBase::RedrawRootWindow()
{
    if (m_pRootWindow && GetGameServices().redrawScreenWindow)
        GetGameServices().redrawScreenWindow(m_pRootWindow);
}

void CGameBase::AddWindow(CJWindow* window, bool centred)
{
    constexpr std::int32_t kCentred = 6;
    if (m_pRootWindow && GetGameServices().openWindowOnTop)
        GetGameServices().openWindowOnTop(m_pRootWindow, window, centred ? kCentred : 0);
}

void CGameBase::RefreshResourceLists()
{
    if (GetGameServices().refreshResourceLists)
        GetGameServices().refreshResourceLists();
}
