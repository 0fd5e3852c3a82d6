#pragma once
// The HUD windows' lower rows stand in the session's back buffer below the map's view, where the
// map never draws. A window paints its background there at its place on the screen: into every
// screen buffer when the picture changed, else only in the cells that something was drawn over
// last frame. Main thread only.

#include <functional>

class CFrameInterface;
class CJWindow;

// False without a session back buffer.
bool DrawIntoMapBackBuffer(const CJWindow& window, bool changed, const std::function<void(CFrameInterface&)>& draw);
