#pragma once
// CFlashHudIconAction: the script action that draws the player's attention to one of six stat
// bar buttons ("Icon To Flash": pick lock, sneak, search traps, force attack, target, inventory)
// by pulsing its hover picture for "Duration" seconds (below 0: the button's default of 10.5;
// 0: until stopped; not a number: the default). Running it again while the button flashes only changes the time left. In a
// program without a HUD, or for a value past the table, it does nothing; it always answers true.

#include "rpg/script/Action.h"

#include <cstdint>

class CEnumNameTable;
class CFlashingButton;
class CQurnStatBar;

// The names of the buttons that the action can flash, in the order of their values.
CEnumNameTable& GetHudButtonNames();

class CFlashHudIconAction : public CAction {
    DECLARE_CLASS_INFO(CFlashHudIconAction)

public:
    ~CFlashHudIconAction() override { DestroyOwnFields(); }
    bool Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator) override;

    // The stat bar's button of a value of "Icon To Flash"; null past the table.
    static CFlashingButton* FindButton(const CQurnStatBar& bar, std::uint32_t icon);

    std::uint32_t m_nIconToFlash = 0;  // "Icon To Flash"
    float         m_fDuration = 20.0f;  // "Duration", seconds
};
