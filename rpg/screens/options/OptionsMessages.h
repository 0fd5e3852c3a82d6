#pragma once
// The messages the option windows hand to the game object's message handler (GetGame()), which
// may answer them; the role-playing game answers neither.
//
// CGetConfigControlWindowPluginMessage: the controls window asks, while it is built, for a
// window of the game's own to show below its tabs; a handler that has one makes it with the
// controls window as parent and leaves it in m_pResult, and the controls window adds it.
// CChangedGammaMessage: the video options changed the screen brightness (1.0 to 1.5).
// Main thread only.

#include "rpg/core/shell/messages/Messages.h"

class CJWindow;

class CGetConfigControlWindowPluginMessage : public CMessage {
public:
    static std::uint32_t TypeId();
    explicit CGetConfigControlWindowPluginMessage(CJWindow* controlsWindow)
        : CMessage(TypeId()), m_pParent(controlsWindow), m_pAsker(controlsWindow)
    {
    }

    CJWindow* m_pParent;            // the parent a plug-in window is made with
    CJWindow* m_pAsker;
    CJWindow* m_pResult = nullptr;  // the handler's window; the controls window takes it over
};

class CChangedGammaMessage : public CMessage {
public:
    static std::uint32_t TypeId();
    explicit CChangedGammaMessage(float brightness) : CMessage(TypeId()), m_fBrightness(brightness) {}

    float m_fBrightness;
};

// Hands the message to the game object's handler; false without a game object or when the
// handler leaves it.
bool HandToGame(CMessage& message);
