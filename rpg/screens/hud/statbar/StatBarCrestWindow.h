#pragma once
// CStatBarCrestWindow: the stat bar's animated crest. At rest it shows nothing of its own (the
// crest is part of the HUD background); it spins into the target picture when targeting starts,
// where it shows the targeting windows, and spins back when targeting ends; for a conversation it
// spins away to make room for the speaker's portrait, which the stat bar draws, and back when the
// conversation ends. Its sequences ("Varn", "Spin", "Target") are authored in screen
// coordinates. Main thread only.

#include "rpg/windows/base/Window.h"

#include <cstdint>

class CSequence;

class CStatBarCrestWindow : public CJWindow {
public:
    enum EState : std::int32_t {
        kAtRest = 0,
        kSpinningToTarget = 1,
        kTargeting = 2,
        kSpinningToRest = 3,
        kSpinningToPortrait = 4,
        kPortrait = 5,
        kSpinningFromPortrait = 6,
    };

    explicit CStatBarCrestWindow(CJWindow* parent);

    void Update(float elapsed) override;
    void Draw(COffsetClippedProxyFrame& frame) override;

    // Starts the state's sequence from its beginning (the spins back from their end); asking for
    // the spin toward the portrait while spinning back from it goes straight to the portrait.
    void    SetState(std::int32_t state);
    EState  GetState() const { return m_nState; }
    float   GetPosition() const { return m_fPosition; }

private:
    // Whether both targeting windows are there, so that the crest may show the body parts.
    static bool IsTargetingOpen();
    // Reached the target picture: the stat bar's targeting windows appear.
    static void ShowTargetingWindows();

    std::uint32_t m_nRest;
    std::uint32_t m_nSpin;
    std::uint32_t m_nTarget;
    CSequence*    m_pCurrent = nullptr;  // borrowed from the sequence list; null: none
    EState        m_nState = kAtRest;
    float         m_fPosition = 0.0f;
    float         m_fSpeed = 1.0f;
};
