#pragma once
// CAffectingPlayerIconWindow: the HUD's strip of status icons at the screen's top left (what
// affects the local player character, drawn by the game's draw step from the local sheet). It
// exists while the HUD exists; at most one, and GetInstance answers it (null while there is no
// HUD). Its width follows the icons, 1 pixel when there are none, so it takes no clicks away
// from the map; over an icon it shows the icon's description as a tool tip by the mouse, and it
// leaves the map's own pointer in force.
//
// Contract: main thread only.

#include "rpg/windows/base/Window.h"

class CAffectingPlayerIconWindow : public CJWindow {
public:
    // `parent` lends its skin theme; the caller adds the strip to the screen.
    explicit CAffectingPlayerIconWindow(CJWindow* parent);
    ~CAffectingPlayerIconWindow() override;

    static CAffectingPlayerIconWindow* GetInstance();

    void       Update(float elapsed) override;
    CSequence* GetCursorAt(POINT relative) const override;
    bool       OnHover(POINT point) override;
};
