#pragma once
// CHudSideWindow: a window that the stat bar opens beside the HUD, the inventory on the left or
// the character window on the right, of the HUD's side-window size and fixed in place. Closing
// one, or the stat bar's end, destroys it, and its destructor tells the stat bar. Main thread
// only.

#include "rpg/windows/frames/FramedWindow.h"

#include <cstdint>

class CHudSideWindow : public CJFramedWindow {
public:
    // The side windows stand above the lower HUD, across half the screen.
    static constexpr std::int32_t kWidth = 400;
    static constexpr std::int32_t kHeight = 436;

    CHudSideWindow(CJWindow* parent, const char* name);
    ~CHudSideWindow() override;
};
