#pragma once
// The HUD windows' lower rows stand in the session's back buffer below the map's view, where the
// map never draws. A window composes their picture (its background, then its children) each frame
// in a frame of its own and puts it into the back buffer at its place on the screen: into every
// screen buffer where it differs from the picture put there last, else only in the cells that
// something was drawn over last frame. So an idle HUD changes no cell of those rows. The window
// tree draws only the rows above them. Main thread only.

#include "rpg/graphics2d/Frame.h"

#include <cstdint>
#include <functional>

class CFrameInterface;
class COffsetClippedProxyFrame;
class CJWindow;

// The rows of the lower HUD that the back buffer holds, counted from the screen's bottom edge.
constexpr std::int32_t kHudLowerRows = 164;

// False without a session back buffer.
bool DrawIntoMapBackBuffer(const CJWindow& window, bool changed, const std::function<void(CFrameInterface&)>& draw);

// Draws the window's children into the frame's target (screen coordinates) above the window's
// lower kHudLowerRows rows only.
void DrawChildrenAboveLowerRows(CJWindow& window, const COffsetClippedProxyFrame& frame);

class CHudBackBufferPicture {
public:
    // Composes the window's picture, `background` (in the window's coordinates) and then its
    // children, and puts it into the back buffer: the area where it differs from the last one put
    // there (all of it when `changed` or after Forget) into every buffer, the rest only where
    // something was drawn over it. False without a session back buffer.
    bool Put(CJWindow& window, bool changed, const std::function<void(CFrameInterface&)>& background);
    // The next Put reaches every buffer whole (the back buffer's rows were given to the map).
    void Forget() { m_bPut = false; }

private:
    CFrame m_Picture;  // this frame's composition
    CFrame m_Put;      // the composition last put into the back buffer
    bool   m_bPut = false;
};
