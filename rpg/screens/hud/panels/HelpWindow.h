#pragma once
// CHelpWindow: the in-game help page above the lower HUD (800 by 436 at the screen's top left):
// the picture "Help Window Background" with the text overlays of the overlay set "Help" laid
// over it, and one close button ("Help Window Close Button Pressed" and "... Hover", which carry
// their screen places). The button bar's Help button (F1) opens and closes it; Escape and the
// close button close it too. While it is open a single-player game pauses. Its end reports to
// the button bar, which releases its Help button. A missing close-button picture is the frame
// list's fatal not-found error; a missing background or overlay set draws nothing in its place.
// Main thread only.

#include "rpg/windows/base/PanelWindow.h"

#include <cstdint>

class CJLatchingPictureButton;

class CHelpWindow : public CJPanelWindow {
public:
    static constexpr std::int32_t kWidth = 800;
    static constexpr std::int32_t kHeight = 436;
    static constexpr std::int32_t kEscapeKey = 27;
    // The top of the map that an open help window leaves free.
    static constexpr std::int32_t kFreeAreaTop = 198;

    explicit CHelpWindow(CJWindow* parent);
    ~CHelpWindow() override;

    void Draw(COffsetClippedProxyFrame& frame) override;
    bool HotKey(std::uint32_t code) override;
    // Escape closes the window; false for any other key.
    bool CloseOnEscapeKey(std::uint32_t code);
    void AdjustFreeArea(RECT& area) const;

    CJLatchingPictureButton* GetCloseButton() const { return m_pClose; }

private:
    CJLatchingPictureButton* m_pClose = nullptr;  // a child
};
