#pragma once
// The role-playing game's seven player controls and their default bindings: Select (mouse
// button 1), Use Skill (button 2), Movement Not Allowed (left Shift, joystick buttons 2+3+5+6),
// Show Pick Up Items (W), Display Inventory (I, joystick button 10; also while paused), Display
// Scoreboard (S) and Chat (T). A persistent configuration then takes the player's saved bindings.

#include <cstdint>
#include <memory>

class CControlConfiguration;

enum EDefaultControl : std::uint32_t {
    kControlSelect,
    kControlUseSkill,
    kControlMovementNotAllowed,
    kControlShowPickUpItems,
    kControlDisplayInventory,
    kControlDisplayScoreboard,
    kControlChat,
    kDefaultControlCount
};

std::unique_ptr<CControlConfiguration> MakeDefaultControlConfiguration(bool persistent);
