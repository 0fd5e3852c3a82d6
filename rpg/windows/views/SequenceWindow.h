#pragma once
// CJSequenceWindow: a small window that plays an animation sequence in a loop at the
// sequence's own frame rate (animated pictures in the game's screens). It takes no input; it
// may show a hover text. Its corner is the frames' origin, and it is sized to hold every frame
// of the sequence at its offset (a frame reaching left of or above the origin moves in). The sequence is shared, never owned. A sequence without frames stays
// at position 0. Main thread only.

#include "rpg/windows/base/Window.h"

#include "rpg/core/objects/resources/NamedResourceList.h"

class CSequence;

class CJSequenceWindow : public CJWindow {
public:
    // The sequence of that name in the list (null: the program's sequence list); the window names
    // itself after it. A name the list does not know gives a window without a sequence.
    CJSequenceWindow(CJWindow* parent, const char* sequenceName, CNamedResourceList<CSequence>* list);
    CJSequenceWindow(CJWindow* parent, CSequence* sequence, const char* name);

    void Update(float elapsed) override;
    void Draw(COffsetClippedProxyFrame& frame) override;
    bool OnHover(POINT point) override;

    void  SetHoverText(const char* text) { m_hoverText = text; }
    float GetPosition() const { return m_fPosition; }
    // The frame drawn now: the position rounded to the nearest integer.
    std::int32_t GetFrameIndex() const;
    CSequence*   GetSequence() const { return m_pSequence; }

protected:
    // Animated pictures that steer their own playing (the main menu's eye, head and flies).
    void  SetPosition(float position) { m_fPosition = position; }
    void  SetFrameRate(float rate) { m_fFrameRate = rate; }
    float GetFrameRate() const { return m_fFrameRate; }
    // Plays another sequence from where this one stood, keeping the window's size.
    void  SetSequence(CSequence* sequence) { m_pSequence = sequence; }

private:
    void Start(CSequence* sequence);

    CSequence* m_pSequence = nullptr;  // borrowed: shared
    float      m_fPosition = 0.0f;
    float      m_fFrameRate = 0.0f;
    CStr       m_hoverText;
    POINT      m_drawOffset{};  // where the frames' origin lies in the window
};
