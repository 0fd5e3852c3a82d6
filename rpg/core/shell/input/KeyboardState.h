#pragma once
// CKeyboardState: which keys are down, which were pressed since last asked, and a short ring
// of typed characters and control codes.
//
// The message pump writes it, the game polls it. Key numbers are scan codes plus 256 for
// extended keys (1 … 511; 0 stands for no key and counts as always down); numbers outside
// 0 … 511 are ignored. The ring keeps the last 10 codes, dropping the oldest when full.
// The clearing operations drain the message queue first unless told not to, so key messages
// already queued cannot undo the clearing. One static instance; main thread only.

#include <cstdint>

class CKeyboardState {
public:
    static constexpr std::uint32_t kKeyCount = 512;
    static constexpr std::uint32_t kRingSize = 10;

    static CKeyboardState& GetInstance();

    void KeyDown(std::uint32_t key);                  // down and pressed
    void KeyUp(std::uint32_t key);                    // no longer down
    bool IsKeyDown(std::uint32_t key) const;
    bool WasKeyPressed(std::uint32_t key);            // down or pressed since asked; clears pressed

    // The first key (ascending) in the given state, clearing its pressed bit; 0 when none.
    std::uint32_t FirstKeyDownOrPressed();
    std::uint32_t FirstKeyPressed();
    // Every pressed bit met on the way is cleared, the excluded key's included.
    std::uint32_t FirstKeyPressedExcept(std::uint32_t key);

    void ClearPressed(bool noPump);
    void ClearDown(bool noPump);
    void ClearAll(bool noPump);                       // pressed, down, then the ring

    void          PushTypedChar(std::uint32_t code);  // 0 is ignored
    std::uint32_t ReadTypedChar();                    // oldest code, 0 when empty
    void          FlushTypedChars(bool noPump);

private:
    static constexpr std::uint32_t kDown    = 1;
    static constexpr std::uint32_t kPressed = 2;

    void ClearBit(std::uint32_t bit, bool noPump);

    std::uint32_t m_Keys[kKeyCount] = {};
    std::uint8_t  m_Ring[kRingSize] = {};
    std::uint32_t m_nCount = 0;
    std::uint32_t m_nWrite = 0;
    std::uint32_t m_nRead = 0;
};
