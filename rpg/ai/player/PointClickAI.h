#pragma once
// CPointClickAI (least form)
//
// The skeleton AI of a player character moved by clicks on the map. Its clicked destinations and
// targets are not built yet; this least form is the class, so that scripts can find it on a
// character, reset it and refresh its cursor (both are counted, nothing else is kept yet). The AI subsystem
// completes it in place.
//
// Contract: main thread only.

#include "rpg/ai/skeleton/SkeletonAI.h"

#include <cstdint>

class CPointClickAI : public CSkeletonAI {
    DECLARE_CLASS_INFO(CPointClickAI)

public:
    ~CPointClickAI() override { DestroyOwnFields(); }

    // Forgets what the player clicked.
    void          Reset() { ++m_nResets; }
    std::uint32_t GetResetCount() const { return m_nResets; }
    // Chooses the mouse cursor again for what lies under it (counted: the least form has no
    // cursor of its own yet).
    void          RefreshCursor() { ++m_nCursorRefreshes; }
    std::uint32_t GetCursorRefreshCount() const { return m_nCursorRefreshes; }

private:
    std::uint32_t m_nResets = 0;
    std::uint32_t m_nCursorRefreshes = 0;
};
