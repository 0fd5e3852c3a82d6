#pragma once
// CMousePointer: the one global mouse pointer of the game-drawn window toolkit.
//
// The message pump writes its input fields (position in client pixels, held buttons, double
// clicks, wheel notches; see SPointerInput); the screen window reads them once per frame. The
// pointer draws an animated cursor sequence in place of the system cursor, with an optional
// drag image under it, and decides which system cursor shows over the game's window: the
// standard arrow when the system cursor is asked for, while the application is inactive, or
// while the pointer is visible without a sequence; none otherwise. Main thread only.

#include "rpg/core/shell/AppShell.h"

class CFrame;
class CFrameInterface;
class CSequence;

class CMousePointer : public SPointerInput {
public:
    static CMousePointer& GetInstance();

    // ---- position and input ----
    void          GetPosition(std::int32_t* x, std::int32_t* y) const { *x = m_nX, *y = m_nY; }
    POINT         GetPosition() const { return POINT{m_nX, m_nY}; }
    // Stores the position and moves the system cursor to that point of the main window.
    void          SetPosition(std::int32_t x, std::int32_t y);
    std::uint32_t GetButtons() const { return m_nButtons; }
    // A waiting double click of the button bit: taken, and the bit's held state cleared.
    bool          TakeDoubleClick(std::uint32_t bit);
    // Whole wheel notches, toward zero; the remainder stays.
    std::int32_t  TakeWheelSteps();

    // ---- cursor sequence ----
    // Answers the previous sequence.
    CSequence*    SetCursorSequence(CSequence* sequence, bool looping, bool reversed);
    CSequence*    GetCursorSequence() const { return m_pCursorSequence; }
    void          RestartSequence();
    void          Advance(float elapsed);
    float         GetFramePosition() const { return m_framePosition; }
    // Raised when the animation passes its end (its first frame when reversed): each cycle of a
    // looping one, once for another; it stays raised until cleared.
    bool          IsFinished() const { return m_bFinished; }
    void          ClearFinished() { m_bFinished = false; }
    void          Draw(CFrameInterface& frame);
    // The current frame's rectangle at the pointer; false without one.
    bool          GetCursorRect(RECT* out) const;
    void          SetDragImage(CFrame* image, float opacity);
    bool          HasDragImage() const { return m_pDragImage != nullptr; }

    // ---- the system cursor ----
    void UseSystemCursor();
    // Show and Hide answer the previous visible flag.
    bool Show();
    bool Hide();
    bool SetVisible(bool visible);
    bool IsVisible() const { return m_bVisible; }
    void ApplyCursorVisibility();
    void SetAppInactive();
    void ClearAppInactive();
    bool IsAppInactive() const { return m_bAppInactive; }

private:
    std::uint32_t FrameCount() const;

    CSequence* m_pCursorSequence = nullptr;  // borrowed: from a sequence list
    CFrame*    m_pDragImage = nullptr;  // borrowed: the dragged item's
    float      m_dragOpacity = 1.0f;
    float      m_framePosition = 0.0f;
    bool       m_bSystemCursor = false;
    bool       m_bVisible = false;
    bool       m_bLooping = true;
    bool       m_bFinished = false;
    bool       m_bReversed = false;
    bool       m_bAppInactive = false;
};
