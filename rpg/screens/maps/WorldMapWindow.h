#pragma once
// CWorldMapWindow, OpenWorldMapWindow
//
// The world map: the picture "World Map Background" over the whole screen, one icon button per
// point of interest that the local player has found or is near (its "World Map Icon" picture at
// the picture's own place, its translated "Display Name" as hover text), the animated sign "You
// Are Here" at the "Icon Position" of the current map's point (point 1 when the map names none)
// and a close button ("Close World Map Button Normal", "... Pressed", "... Hover").
//
// It opens in one of two modes. Viewing (from the automap): only the close button, Enter, Space or
// Escape end it. Selection (a script's travel request): a click on a point sends its index to the
// server ("CWorldMapWindow::Server_SelectionMade") and closes the window; the close paths send 0,
// which only releases the server's hold. While the window exists a single-player game pauses.
// Points found while it is open get their buttons at the next draw.
//
// Contract: the window owns its buttons as children; a missing picture or sequence is the list's
// fatal not-found error. Main thread only.

#include "rpg/windows/base/PanelWindow.h"

#include <cstdint>
#include <vector>

class CJButton;
class CJLatchingPictureButton;

class CWorldMapWindow : public CJPanelWindow {
public:
    static constexpr std::int32_t  kWidth = 800;
    static constexpr std::int32_t  kHeight = 600;
    static constexpr std::uint32_t kEnterKey = 13;
    static constexpr std::uint32_t kSpaceKey = 32;
    static constexpr std::uint32_t kEscapeKey = 27;

    CWorldMapWindow(CJWindow* parent, bool selectionMode);
    ~CWorldMapWindow() override;

    void Draw(COffsetClippedProxyFrame& frame) override;
    bool Key(std::uint32_t code) override;
    bool HotKey(std::uint32_t code) override;

    bool                     IsSelectionMode() const { return m_bSelectionMode; }
    CJLatchingPictureButton* GetCloseButton() const { return m_pClose; }
    // The point's icon button; null for point 0 and past the list.
    CJButton*                GetPointButton(std::uint32_t point) const;

private:
    void BuildPointButtons();
    void ShowFoundPoints();
    void ChoosePoint(std::int32_t point);
    void ActivateClose();

    std::vector<CJButton*>   m_PointButtons;  // children, one per point; null at 0
    bool                     m_bSelectionMode;
    CJLatchingPictureButton* m_pClose = nullptr;  // a child
};

// Opens the world map over the screen in the mode (themed as the game's primary windows); nothing
// without a game or its screen.
void OpenWorldMapWindow(bool selectionMode);
