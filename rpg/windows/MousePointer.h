#pragma once
// CMousePointer: the one global mouse pointer of the game-drawn window toolkit.
//
// The message pump writes its input fields (position, held buttons, double clicks, wheel;
// see SPointerInput); the pointer's own update consumes them. It decides which system cursor
// shows over the game's window: none while the game draws its own pointer, the standard
// arrow while the application is inactive or the pointer is hidden without a cursor sequence.
// Main thread only.

#include "rpg/core/shell/AppShell.h"

class CMousePointer : public SPointerInput {
public:
    static CMousePointer& GetInstance();

    void SetAppInactive();
    void ClearAppInactive();
    bool IsAppInactive() const { return m_bAppInactive; }

    // Clears the hidden flag; answers its previous value.
    bool Show();
    bool IsHidden() const { return m_bHidden; }

    // The system cursor for the window's client area.
    void OnSetCursor();

    // The animated cursor the game draws; null: none set.
    void        SetCursorSequence(const void* sequence) { m_pCursorSequence = sequence; }
    const void* GetCursorSequence() const { return m_pCursorSequence; }

private:
    bool        m_bAppInactive = false;
    bool        m_bHidden = true;
    const void* m_pCursorSequence = nullptr;
};
