#pragma once
// CTargetBodyPartWindow: the body part the player character aims at, chosen with four picture
// toggle buttons ("Arms", "Head", "Legs", "Torso"; at most one down) inside the stat bar's crest.
// It opens with the button of the local sheet's "Body Part Targeted" down; a click sends the
// part's index in the target body part list to the server, which stores it in the sender's
// profile. The pictures ("<part> Pressed", "<part> Hover") carry their screen places; the window
// stands at (154, 473) on the screen. A missing picture is the frame list's fatal not-found
// error.
//
//   "CTargetBodyPartWindow::Server_HandleBodyPartTargetedChangeFromClient": the body part (list index)
//
// Bad input: a call from a player without a character profile, a reference the list cannot
// resolve or an index past the list changes nothing.
//
// Contract: main thread only.

#include "rpg/windows/base/PanelWindow.h"

#include <cstdint>

class CFlashingButton;
class CMessageBlock;

class CTargetBodyPartWindow : public CJPanelWindow {
public:
    static constexpr std::int32_t kScreenX = 154;
    static constexpr std::int32_t kScreenY = 473;
    static constexpr std::uint32_t kParts = 4;

    explicit CTargetBodyPartWindow(CJWindow* parent);
    // Tells the stat bar, which owns the targeting windows.
    ~CTargetBodyPartWindow() override;

    // Sends the choice of body part `part` (0 Arms, 1 Head, 2 Legs, 3 Torso).
    void OnBodyPartButton(std::int32_t part);
    CFlashingButton* GetButton(std::uint32_t part) const { return part < kParts ? m_pButtons[part] : nullptr; }

    static void Server_HandleBodyPartTargetedChangeFromClient(CMessageBlock& block);

private:
    CFlashingButton* m_pButtons[kParts] = {};  // children: Arms, Head, Legs, Torso
};
