#pragma once
// CAffectingPlayerIconWindow (least form)
//
// The HUD's strip of status icons (what affects the local player character), opened with the
// HUD after the stat bar and closed with it; at most one exists, and GetInstance answers it
// (null while there is no HUD). The status-icon screens give it its place and its icons; until
// then it is an empty window. Main thread only.

#include "rpg/windows/base/Window.h"

class CAffectingPlayerIconWindow : public CJWindow {
public:
    // `parent` lends its skin theme; the caller adds the strip to the screen.
    explicit CAffectingPlayerIconWindow(CJWindow* parent);
    ~CAffectingPlayerIconWindow() override;

    static CAffectingPlayerIconWindow* GetInstance();
};
