#pragma once
// CChatWindow ("~ChatWindow"): the chat line of a network game, a 500-pixel edit of at most 200
// characters at the screen's top left (10, 10). Enter sends a line that is not empty to the server
// and closes the window at the next game update; other keys go to the toolkit. Opening it drops
// the characters typed before it, so the key that opened it does not land in the line. While it
// exists IsOpen answers true and the local player's controls are disabled, so what is typed fires
// no action; closing it enables them again (and clears the keyboard state).
//
// Contract: main thread only; the window belongs to the window tree.

#include "rpg/windows/base/Window.h"

class CJTextEdit;

class CChatWindow : public CJWindow {
public:
    static constexpr std::uint8_t  kMaxLineLength = 200;
    static constexpr std::int32_t  kEditWidth = 500;

    CChatWindow();
    ~CChatWindow() override;

    static bool IsOpen();

    bool        Key(std::uint32_t code) override;
    CJTextEdit* GetEdit() const { return m_pEdit; }

private:
    void CloseNow() { Close(); }

    CJTextEdit* m_pEdit = nullptr;  // owned: a child
};
