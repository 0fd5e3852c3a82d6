#pragma once
// CMouseAnimatedCursorManagerRemoteStub
//
// The server's side of a player's mouse cursor: the controller sets the animated cursor (an
// index in the "Animated Cursor" list) it wants the player to see, and SendIfChanged sends it to
// the player's client only when it differs from the last one sent, or when a restart was asked
// for (the client then starts the cursor again from its enter animation, even an unchanged one).
// Wire form of the call "CMouseAnimatedCursorManagerRemoteStub::Client_ReciveNewValues": the
// restart flag as one bit, then the cursor as a compact reference to the list's entry (index 0
// stands for no cursor).
//
// On a client the call hands the values to the cursor manager that plays them
// (GetMouseAnimatedCursorManager); a reference to an entry the client's list lacks reads as 0.
// Each cursor received is traced as "pointer: <cursor name>" ("none" for 0; ShownTextTrace.h).
// Main thread only.

#include <cstdint>

class CMouseAnimatedCursorManagerRemoteStub {
public:
    void SetCursor(std::uint32_t cursor) { m_nCursor = cursor; }
    void RequestRestart() { m_bRestartRequested = 1; }
    // Sends the cursor to the player when it changed or a restart was asked for; either way the
    // request is spent and the cursor counts as sent.
    void SendIfChanged(std::uint32_t player);

    std::uint32_t GetCursor() const { return m_nCursor; }
    bool          IsRestartRequested() const { return m_bRestartRequested != 0; }

private:
    std::uint32_t m_nCursor = 0;
    std::uint32_t m_nLastSent = 0;
    std::uint8_t  m_bRestartRequested = 0;
};
