#pragma once
// CPointClickAI (least form)
//
// The skeleton AI of a player character moved by clicks on the map. Its clicked destinations and
// targets are not built yet; this least form is the class, so that scripts can find it on a
// character, reset it and refresh its cursor (both are counted), and so that the mouse data the
// player's machine reports reaches it (kept for the next update). The AI subsystem completes it
// in place.
//
// Contract: main thread only.

#include "rpg/ai/skeleton/SkeletonAI.h"

#include <cstdint>

class CPointClickAI : public CSkeletonAI {
    DECLARE_CLASS_INFO(CPointClickAI)

public:
    // The bits of the input word.
    enum EInput : std::uint32_t { kPrimaryButton = 1, kSecondaryButton = 2, kHoldPosition = 4 };

    ~CPointClickAI() override { DestroyOwnFields(); }

    // Forgets what the player clicked.
    void          Reset() { ++m_nResets; }
    std::uint32_t GetResetCount() const { return m_nResets; }
    // Chooses the mouse cursor again for what lies under it (counted: the least form has no
    // cursor of its own yet).
    void          RefreshCursor() { ++m_nCursorRefreshes; }
    std::uint32_t GetCursorRefreshCount() const { return m_nCursorRefreshes; }

    // What the player's machine reported for the next update: the mouse's map point, the input
    // word and whether the cursor is over the map view. A report off the map view forces the
    // cursor to be sent again and blocks clicks until both buttons are released over it.
    void StoreMouseData(std::int32_t x, std::int32_t y, std::uint32_t input, bool overMap);
    bool IsCursorResendForced() const { return m_bForceCursorResend; }
    bool IsWaitingForButtonsUp() const { return m_bDoNothingUntilReleased != 0; }

    std::uint8_t m_bSmartCursorActive = 0;  // "Smart Cursor Active"

private:
    std::uint32_t m_nResets = 0;
    std::uint32_t m_nCursorRefreshes = 0;
    std::int32_t  m_nMouseX = 0, m_nMouseY = 0;
    std::uint32_t m_nInput = 0;
    bool          m_bForceCursorResend = false;
    std::uint8_t  m_bDoNothingUntilReleased = 0;
};
