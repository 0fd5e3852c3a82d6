#pragma once
// CGameBase: the engine's game object, the base of the game session classes.
//
// It owns frame timing: `RunFrame`, called once per turn of the main loop, turns the time
// measured on the high-resolution counter into fixed-step updates and a draw. With the game's
// times (1/90 s, 1/30 s, 1/6 s) a frame runs once 1/90 s has gathered, runs updates of 1/30 s
// until less than 1/90 s is left (the last one shorter when the rest lies between the two),
// carries what is left below 1/90 s to the next frame, and never accounts for more than 1/6 s,
// so after a stall the game slows down instead of running a burst of updates. `RunFrame`
// allocates nothing.
//
// It also keeps the pause counters, the queue of deferred calls (run at the start of the next
// update, outside the code that posts them, in the order they were posted; owned; an update made
// inside a deferred call, such as the one a save's screen shot draws with, leaves the queue to the
// update that runs it), the root window (owned), the frame-rate
// line and three handlers of program-wide messages. Derived game classes do their own work in
// `Update` and `Draw` and call the base operations last.
//
// One game object exists at a time; `GetGame` answers it (null before and after). Main thread
// only; a frame is never re-entered.

#include "rpg/core/memory/PooledArray.h"
#include "rpg/core/objects/links/Callback.h"
#include "rpg/core/shell/messages/GlobalHandlers.h"

#include <cstdint>

class CFont;
class CFrame;
class CJWindow;
class CPictureShow;
class CProgressWindow;
class CScreenWindow;
class CTypedVirtualArray;

class CGameBase : public CGlobalKeyHandler {
public:
    // Sets up the frame loop and the message handlers and becomes the game object.
    CGameBase(float minFrameTime, float updateStep, float maxFrameTime);
    // The same, then the engine's start-up (EngineStartup.cpp): configuration file, archives,
    // screen mode, resource lists, sound and music, intro movies (a picture on pictureWindow
    // for a movie that cannot be played), the start-up song, tables and localized strings.
    // pictureWindow, startupSound and movieNames (null-ended) may be null. The destructor
    // then shuts the engine down in reverse.
    CGameBase(float minFrameTime, float updateStep, float maxFrameTime, CPictureShow* pictureWindow,
              const char* startupSound, const char* const* movieNames);
    ~CGameBase() override;

    // ---- virtual operations ----
    bool         HandleMessage(CMessage& message) override;  // false
    virtual void LoadGameData(CProgressWindow* progress);
    virtual void Update(float seconds);
    virtual bool Draw();                                      // true when the screen was presented
    virtual bool OnIdleProcessing(CMessage& message);
    virtual bool SetAppActive(bool active);                   // true when the state changed
    virtual bool OnCharacterTyped(std::uint32_t code);        // false
    virtual void InitWindows(CFrame* rootFrame, CTypedVirtualArray* toolkitDefault1,
                             CTypedVirtualArray* toolkitDefault2, CFont* defaultFont, CFont* frameRateFont);
    virtual void RedrawRootWindow();
    virtual CScreenWindow* CreateScreenWindow(CFrame* frame, CFont* font);
    // Opens the window in front of the root window's children, centred on the screen or at its
    // own place; the root window takes it over.
    virtual void AddWindow(CJWindow* window, bool centred);
    virtual void RefreshResourceLists();
    virtual void Pause(bool conditional);
    virtual void Resume(bool conditional);
    virtual bool IsPaused() const;
    virtual bool IgnoresConditionalPauses() const;           // false
    // Diagnostic texts of the game's subsystems (plug-in traces, data warnings); the role-playing
    // game shows none.
    virtual void ReportTraceText(const char*) {}
    virtual void ReportDebugText(const char*) {}

    // ---- frames ----
    // One turn: updates and perhaps a draw. Answers how long the caller could wait before the
    // next frame would do anything.
    float RunFrame();
    void  SetActive(bool active) { m_bActiveForFrames = active ? 1 : 0; }
    bool  IsActiveForFrames() const { return m_bActiveForFrames != 0; }
    bool  IsAppActive() const { return m_bAppActive != 0; }
    bool  KeepsRunningWhenInactive() const { return m_bKeepRunningWhenInactive != 0; }

    CScreenWindow* GetScreenWindow() const { return m_pRootWindow; }
    // Queues a call for the start of the next update; the game takes ownership.
    void PostDeferredCall(CCallback* callback);

    // Rate counters of the frame-rate line: U (update), D (draw), P (update to draw), A (draws).
    void BeginUpdateTiming();
    void BeginDrawTiming();
    void ResetRateCounters();

    std::uint32_t GetUpdateCount() const { return m_nUpdates; }
    std::uint32_t GetDrawCount() const { return m_nDraws; }
    double        GetTotalTime() const { return m_TotalTime; }
    float         GetMaxFrameTime() const { return m_MaxFrameTime; }  // the cap on one frame's time

protected:
    std::uint8_t  m_bFlag1 = 0;
    std::uint8_t  m_bFlag2 = 0;
    std::uint8_t  m_bShowFrameRate = 0;
    std::uint8_t  m_bShowOverlaysInEditor = 1;
    std::uint8_t  m_bRealTime = 1;                // 0: every frame counts as one update step
    std::uint32_t m_nDrawEvery = 1;               // draw once every this many frames
    std::uint32_t m_nFrameRateRow = 0;
    std::uint8_t  m_bKeepRunningWhenInactive = 0;
    std::uint8_t  m_bActiveForFrames = 0;
    std::int32_t  m_nPauses = 0;
    std::int32_t  m_nConditionalPauses = 0;
    CFont*        m_pFrameRateFont = nullptr;  // borrowed
    CScreenWindow* m_pRootWindow = nullptr;  // owned
    std::uint32_t m_nUpdates = 0;
    std::uint32_t m_nDraws = 0;
    double        m_TotalTime = 0.0;
    double        m_LastCount = 0.0;
    float         m_Carry = 0.0f;
    float         m_MinFrameTime;
    float         m_UpdateStep;
    float         m_MaxFrameTime;
    std::uint8_t  m_bAppActive = 1;

private:
    using CHandler = CGlobalMemberHandler<CGameBase>;

    void StartEngine(CPictureShow* pictureWindow, const char* startupSound, const char* const* movieNames);
    void StopEngineSound();
    void StopEngineStorage();

    bool OnIdleMessage(CMessage& message) { return OnIdleProcessing(message); }
    bool OnCharacterMessage(CMessage& message);
    bool OnPlaySoundMessage(CMessage& message);
    void DrawFrameRateLine(float updateRate, float drawRate, float presentRate, float drawsRate);

    bool                     m_bEngineStarted = false;
    CPooledArray<CCallback*> m_DeferredCalls;
    bool                     m_bRunningDeferredCalls = false;
    CHandler                 m_IdleHandler;
    CHandler                 m_CharacterHandler;
    CHandler                 m_PlaySoundHandler;
};

CGameBase* GetGame();

// Plays one intro movie ("Movies/<name>.bik") until it ends or a key is pressed, pausing while
// the game is inactive; a movie that cannot be opened shows "Interface/<name>.tga" on the
// picture window instead, when one is given. After the last one the screen mode is set again.
void PlayIntroMovies(const char* name, CPictureShow* pictureWindow, bool last);
