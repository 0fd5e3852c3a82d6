#pragma once
// The animated main menu's live parts, each a sequence window at the menu's top-left corner:
// - CMainMenuEyeWindow plays "Eye" (30 viewing directions of 11 distance steps) by the pointer:
//   its frame is 11 x direction + ring, direction 0 looking down the screen.
// - CMainMenuHeadWindow plays "Menu Head" forward to its last frame while the pointer is on the
//   eye, and back to its first at a third of the speed when it leaves.
// - CMainMenuFlyWindow is one fly covering the whole menu: it hovers by the head, wanders the
//   screen while the pointer is near the eye, and a click within 6 pixels swats it: it plays
//   "Fly Splat main menu.wav" once and falls out of the picture for good.
// The eye's place and size come from the main menu's display options. Main thread only.

#include "rpg/windows/views/SequenceWindow.h"

#include <cstdint>

class CMainMenuEyeWindow : public CJSequenceWindow {
public:
    explicit CMainMenuEyeWindow(CJWindow* parent);
    void Update(float elapsed) override;

    // The frame that shows the eye looking at the point from the eye's centre.
    static std::int32_t FrameLookingAt(float dx, float dy);
};

class CMainMenuHeadWindow : public CJSequenceWindow {
public:
    explicit CMainMenuHeadWindow(CJWindow* parent);
    void Update(float elapsed) override;

private:
    float m_fBaseRate = 0.0f;
};

class CMainMenuFlyWindow : public CJSequenceWindow {
public:
    enum EState : std::int32_t { kHovering = 0, kWandering = 1, kSwatted = 3, kNew = 4 };

    explicit CMainMenuFlyWindow(CJWindow* parent);
    void Update(float elapsed) override;
    void Draw(COffsetClippedProxyFrame& frame) override;

    EState GetState() const { return m_nState; }
    float  GetX() const { return m_fX; }
    float  GetY() const { return m_fY; }

private:
    void FitToParent();
    void Enter(EState state);

    std::uint8_t m_bLeftWasDown = 0;
    float        m_fRangeX = 0.0f, m_fRangeY = 0.0f;  // wander ranges, pixels
    EState       m_nState = kNew;
    float        m_fTargetX = 0.0f, m_fTargetY = 0.0f;
    float        m_fX = 0.0f, m_fY = 0.0f;
    float        m_fVelocityX = 0.0f, m_fVelocityY = 0.0f;  // pixels per second
    CSequence*   m_pFly = nullptr;         // borrowed: the program's sequence list
    CSequence*   m_pFlyReverse = nullptr;  // borrowed: likewise
};
