#pragma once
// CAutoMapWindow: the automap that the button bar's AutoMap button opens and closes, 800 by 436
// at the screen's top left. It draws the automap (AutoMapDrawing.h) at "AutoMap Origin" under
// the picture "Map Window Background", its two buttons ("Map Window MainMap_Button" opens the
// world map for viewing, "Map Window Close Button" closes the window; each "<base> Pressed" and
// "<base> Hover" carries its screen place) and the current map's description in "Main Menu Font"
// centred at (400, 15). A left press on the automap asks the server to centre the local player's
// view on that map point ("CAutoMapWindow::Server_HandleCameraMoveFromClient": two 32-bit map
// coordinates); a left double click closes the window at once. Its end reports to the HUD, which
// releases its AutoMap button.
//
// Bad input: the server takes the pair only from a player it knows, and moves that player's view
// clamped to the map's camera bounds; a short block moves nothing. A missing background or button
// picture is the frame list's fatal not-found error. Main thread only.

#include "rpg/windows/base/PanelWindow.h"

#include <cstdint>

class CJLatchingPictureButton;
class CMessageBlock;

class CAutoMapWindow : public CJPanelWindow {
public:
    static constexpr std::int32_t  kWidth = 800;
    static constexpr std::int32_t  kHeight = 436;
    // The toolkit's cursor "Set XY Cursor", shown over the whole window.
    static constexpr std::uint32_t kMoveViewCursor = 4;

    explicit CAutoMapWindow(CJWindow* parent);
    ~CAutoMapWindow() override;

    void       Draw(COffsetClippedProxyFrame& frame) override;
    bool       MouseDoubleClick(std::int32_t button, POINT point, bool* passOn) override;
    bool       OnMouseDrag(POINT point, POINT movement, std::uint32_t buttons, CSequence** cursor) override;
    CSequence* GetCursorAt(POINT relative) const override;

    // The map point under a screen point of the window; false without a current map.
    bool ScreenToMapPoint(POINT screen, POINT& map) const;
    // Sends the map point to the server as this machine's view centre.
    static void SendCameraMove(POINT map);
    static void Server_HandleCameraMoveFromClient(CMessageBlock& block);

    CJLatchingPictureButton* GetWorldMapButton() const { return m_pWorldMap; }
    CJLatchingPictureButton* GetCloseButton() const { return m_pClose; }

private:
    void OpenWorldMap();

    CJLatchingPictureButton* m_pWorldMap = nullptr;  // a child
    CJLatchingPictureButton* m_pClose = nullptr;     // a child
};
