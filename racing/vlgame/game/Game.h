#pragma once
// vlGame: the game object. It creates the game-wide services at start-up and removes them at
// the end, runs one simulation step of the race world, draws a race frame with the load
// transition, resets the world for a race or a replay, and owns the main loop, which each pass
// lets the game-state machine handle its requests and then acts by the current state.
// One instance, reached through vlGame::GetInstance. Main thread only.

#include "racing/zel/src/dat/Base.h"

#include <cstdint>

class loadTransition;

class vlGame : public datBase {
public:
    static void    Create();
    static void    Destroy();
    static vlGame* GetInstance();

    ~vlGame() override;

    void Init();
    void PreUpdate();
    static void Update();
    void PostUpdate();
    void Draw();
    void ResetRace(bool replay);
    // The main loop; returns when the quit state has been drawn once or the window asks to quit.
    void Execute();

    loadTransition* GetLoadTransition() const { return mLoadTransition; }
    void            SetLoadTransition(loadTransition* transition) { mLoadTransition = transition; }

private:
    // One pass's work for the current state; false once the game quits.
    bool RunState(int state);
    void RunRaceFrame();
    void RunFrontEnd();
    void RunRaceEditor();

    loadTransition* mLoadTransition = nullptr;   // borrowed: the race layer's
};

// Four components 0..1 to a 32-bit colour: each times 255, truncated; alpha in the top byte,
// then red, green, blue. A component below 0 or NaN packs as 0, one above 1 as 255.
std::uint32_t PackColorARGB(float red, float green, float blue, float alpha);
// Depth compare less-or-equal when on, always otherwise.
void vlSetDepthTest(bool on);

// The pause the main loop takes per pass while the application is inactive.
constexpr unsigned kInactiveSleepMs = 30;
// How long the legal screen stays before the front end runs the first time.
constexpr unsigned kLegalScreenMs = 5000;
// Set until the front end's first pass after the legal screen, which keeps that screen up while
// the front end loads.
bool& vlFirstFrontEndAfterLegal();
