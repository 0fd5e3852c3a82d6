/*
 * Builds a ready-to-use control configuration from a fixed table. Each row is copied into the
 * action of the same index, the result is recorded as the defaults, and a persistent configuration
 * then loads the player's own bindings over it. The reserved keys come last; they limit later
 * captures, not the table or the loaded values.
 */
#include "rpg/screens/options/DefaultControls.h"

#include "rpg/core/text/LocalizedCaption.h"
#include "rpg/screens/options/ControlConfiguration.h"

namespace {

CLocalizedCaption s_General("General");
CLocalizedCaption s_Interface("Interface");
CLocalizedCaption s_Multiplayer("Multiplayer");
CLocalizedCaption s_Select("Select");
CLocalizedCaption s_UseSkill("Use Skill");
CLocalizedCaption s_MovementNotAllowed("Movement Not Allowed");
CLocalizedCaption s_ShowPickUpItems("Show Pick Up Items");
CLocalizedCaption s_DisplayInventory("Display Inventory");
CLocalizedCaption s_DisplayScoreboard("Display Scoreboard");
CLocalizedCaption s_Chat("Chat");

constexpr std::uint32_t kRepeatMs = 250;

struct SDefaultControl {
    const CLocalizedCaption& group;
    const CLocalizedCaption& name;
    std::uint32_t            mode;
    bool                     activeWhilePaused;
    std::uint32_t            key, joystickMask, mouseMask;
};

}  // namespace

std::unique_ptr<CControlConfiguration> MakeDefaultControlConfiguration(bool persistent)
{
    // Rows must stay in the order of EDefaultControl, because the row number is the action index.
    const SDefaultControl controls[kDefaultControlCount] = {
        {s_General, s_Select, 2, false, 0, 0, 1},
        {s_General, s_UseSkill, 2, false, 0, 0, 2},
        {s_General, s_MovementNotAllowed, 2, false, 42, 54, 0},
        {s_General, s_ShowPickUpItems, 2, false, 17, 0, 0},
        {s_Interface, s_DisplayInventory, 1, true, 23, 512, 0},
        {s_Multiplayer, s_DisplayScoreboard, 1, false, 31, 0, 0},
        {s_Multiplayer, s_Chat, 1, false, 20, 0, 0},
    };
    auto configuration = std::make_unique<CControlConfiguration>(persistent, 0, 0, kDefaultControlCount);
    for (std::uint32_t i = 0; i < kDefaultControlCount; ++i) {
        const SDefaultControl& control = controls[i];
        // Comes before SetBinding, whose exclusions depend on the mode set here.
        configuration->SetActionInfo(i, control.group.GetCString(), control.name.GetCString(), control.mode, kRepeatMs,
                                     0, control.activeWhilePaused);
        configuration->SetBinding(i, control.key, 0, control.joystickMask, control.mouseMask);
    }
    // Must precede Load; otherwise RestoreDefaults would bring back the player's saved bindings
    // instead of the table's.
    configuration->StoreDefaults();
    if (persistent) configuration->Load();
    // Keys 1, 59 and 68 are already reserved by the constructor, and AddReservedKey skips
    // duplicates.
    for (const std::uint32_t key : {1u, 59u, 68u, 87u, 88u, 57u}) configuration->AddReservedKey(key);
    return configuration;
}
