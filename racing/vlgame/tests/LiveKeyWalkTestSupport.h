#pragma once
// A test's walk through the running program at the keys: once a drawn frame, when the keys decided
// on the frame before have played through the session script, the key being pressed steps on and,
// while none is, the walk's step decides the next keys (from what is shown; it sets nothing), which
// then play as a person's would. The session ends at its bound or when the walk closes it.
//
// Contract: one walk runs at a time (the clock listener reaches it through a global); main thread
// only.

#include "racing/vlgame/tests/FrontEndKeysTestSupport.h"
#include "racing/vlgame/tests/SessionScriptTestSupport.h"

#include "racing/zel/src/gfx/pipeline/Pipeline.h"

#include "platform/win32/headless/Headless.h"

#include <filesystem>
#include <functional>
#include <string>
#include <utility>

class LiveKeyWalk {
public:
    // The close box comes `passes` passes after the start.
    LiveKeyWalk(const std::filesystem::path& folder, unsigned long passes) : live(folder, passes), m_passes(passes) {}

    LiveSessionKeys live;
    KeyPresser      keys;

    // Runs the program (`main`) with `step` taking the keys; main's result, or -1 when the session
    // could not start.
    int Run(const std::function<int()>& main, std::function<void()> step)
    {
        m_step = std::move(step);
        Current() = this;
        TestKeys() = [](int key, bool down) { Current()->live.Key(key, down); };
        AddHeadlessClockListener(&OnClock);
        const bool started = LoadHeadlessScript(std::to_string(m_passes) + " close\n", nullptr);
        const int  result = started ? main() : -1;
        Current() = nullptr;
        TestKeys() = KeyToTheKeyboard;
        return result;
    }

private:
    // Presses past this many are a walk gone round in circles: it stops deciding.
    static constexpr int kMostPresses = 300;

    static LiveKeyWalk*& Current()
    {
        static LiveKeyWalk* current = nullptr;
        return current;
    }
    static void OnClock()
    {
        LiveKeyWalk* walk = Current();
        if (!walk || !vlGameState::GetInstance() || !LiveSessionKeys::Ready() || PIPE.FrameCount() == walk->m_lastFrame)
            return;
        walk->m_lastFrame = PIPE.FrameCount();
        walk->keys.Step();
        if (!walk->keys.Busy() && walk->keys.presses < kMostPresses)
            walk->m_step();
        walk->live.Play();
    }

    unsigned long         m_passes;
    unsigned              m_lastFrame = 0;
    std::function<void()> m_step;
};
