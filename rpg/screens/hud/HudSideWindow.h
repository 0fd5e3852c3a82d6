#pragma once
// CHudSideWindow: a window that the stat bar opens beside the HUD, the inventory on the left or
// the character window (with its page) on the right. The character window's quest-log page shows
// the quest log; the other pages and the inventory are empty framed windows of the HUD's
// side-window size until their contents exist. Closing one, or the stat bar's end, destroys it,
// and its destructor tells the stat bar. Main thread only.

#include "rpg/windows/frames/FramedWindow.h"

#include <cstdint>

class CHudSideWindow : public CJFramedWindow {
public:
    // The side windows stand above the lower HUD, across half the screen.
    static constexpr std::int32_t kWidth = 400;
    static constexpr std::int32_t kHeight = 436;
    static constexpr std::int32_t kQuestLogPage = 1;

    CHudSideWindow(CJWindow* parent, const char* name, std::int32_t page);
    ~CHudSideWindow() override;

    std::int32_t GetPage() const { return m_nPage; }
    void         SetPage(std::int32_t page);

private:
    // The quest log while it is this window's child; the log may be closed from elsewhere.
    CJWindow* ShownQuestLog() const;

    std::int32_t m_nPage = -1;  // the character window's page; -1 for the inventory
};
