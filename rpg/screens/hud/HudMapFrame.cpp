#include "rpg/screens/hud/HudMapFrame.h"

#include "rpg/graphics2d/ProxyFrame.h"
#include "rpg/graphics2d/screen/DirtyRectFrame.h"
#include "rpg/windows/base/Window.h"
#include "rpg/world/holder/LayerHolder.h"

bool DrawIntoMapBackBuffer(const CJWindow& window, bool changed, const std::function<void(CFrameInterface&)>& draw)
{
    CLayerHolder*    session = CLayerHolder::GetSession();
    CDirtyRectFrame* map = session ? session->GetDirtyRectFrame() : nullptr;
    if (!map) return false;
    const CScopedDirtyTracking tracking(map, changed ? CDirtyRectFrame::kTrackEveryBuffer
                                                     : CDirtyRectFrame::kTrackInDirtyCellsOnly);
    COffsetClippedProxyFrame onWindow(map);
    const RECT&              place = window.GetScreenRect();
    onWindow.SetOffset(-place.left, -place.top);
    const RECT whole{0, 0, window.GetWidth(), window.GetHeight()};
    onWindow.SetClipRect(&whole);
    draw(onWindow);
    return true;
}
