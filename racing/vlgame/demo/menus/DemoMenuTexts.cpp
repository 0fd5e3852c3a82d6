// The English texts a player reads on the demo's title, save-game list, main menu, race options,
// video options and perimeter bar. The string table's other front-end keys read as their key;
// these replace that stand-in text so the menus the demo shows read as sentences.

#include "racing/vlgame/demo/DemoContent.h"

#include <algorithm>
#include <utility>

namespace {

constexpr std::pair<const char*, const char*> kMenuTexts[] = {
    // The title and the save games.
    {"TS_PressStart", "Press Enter"},
    {"SS_CreateNewSavegame", "Create a new save game"},
    {"SS_CorruptedSavegame", "Damaged save game"},
    {"SS_NotEnoughSpaceForSavegame", "No room for another save game"},
    {"SS_SavegameEnterName_Heading", "Name your save game"},
    // The perimeter's button hints, each naming the key the screens' input gives its event:
    // Enter accepts, Backspace goes back, F1 changes the colour, F2 helps.
    {"BT_back_to_previous_screen", "Backspace: back"},
    {"BT_back_cancel_keyboard_input", "Backspace: cancel"},
    {"BT_help_button_for_help", "F2: help"},
    {"BT_change_color_button_explanation", "F1: change colour"},
    {"BT_ok_to_create_savegame", "Enter: create save game"},
    {"BT_ok_to_load_savegame", "Enter: load save game"},
    {"BT_ok_to_continue_without_saving", "Enter: play without saving"},
    {"BT_ok_to_start_the_game", "Enter: start"},
    {"BT_ok_for_race_options", "Enter: race options"},
    {"BT_ok_for_game_name_input", "Enter: accept name"},
    {"BT_ok_for_cheat_input", "Enter: cheat codes"},
    {"BT_ok_for_controller_config", "Enter: controller setup"},
    {"BT_ok_for_credits", "Enter: credits"},
    {"BT_ok_for_filter_setup", "Enter: search filters"},
    {"BT_ok_for_host_select_screen", "Enter: find games"},
    {"BT_ok_for_language_select", "Enter: language"},
    {"BT_ok_for_quick_match_screen", "Enter: quick match"},
    {"BT_ok_for_race_editor", "Enter: race editor"},
    {"BT_ok_for_resolution_change", "Enter: change resolution"},
    {"BT_ok_to_host_game", "Enter: host game"},
    {"BT_ok_to_join_game", "Enter: join game"},
    {"BT_ok_to_login", "Enter: log in"},
    {"BT_ok_to_logout", "Enter: log out"},
    {"BT_ok_to_press_key", "Enter: press key"},
    {"BT_free_more_blocks", "Backspace: free space"},
    {"BT_back_to_cancel_input", "Backspace: cancel"},
    {"BT_Accept", "Enter: accept"},
    // The main menu.
    {"CM_Career", "Career"},
    {"CM_Arcade", "Arcade"},
    {"CM_Networking", "Network play"},
    {"CM_Race_Editor", "Race editor"},
    {"CM_Options", "Options"},
    {"CM_losangeles", "Los Angeles"},
    {"CM_paris", "Paris"},
    {"CM_tokyo", "Tokyo"},
    {"CM_demo_sprint", "Demo Sprint"},
    {"HM_patrol", "Night Patrol"},
    {"CM_demo_chase", "Night Chase"},
    {"CM_Arcade_Original_Races", "Original races"},
    {"CM_Arcade_Career_Races", "Career races"},
    {"CM_Arcade_Cruise_Race", "Cruise"},
    {"CM_Arcade_Battle_Modes", "Battle modes"},
    {"CM_Arcade_Race_Editor_Races", "Race editor races"},
    {"CM_Race_Settings_Default", "Default race settings"},
    {"CM_Race_Settings_Custom", "Custom race settings"},
    {"CM_VehiclePrefix", "Car: "},
    {"CM_VehiclePrefix_player_1", "Player 1 car: "},
    {"CM_VehiclePrefix_player_2", "Player 2 car: "},
    {"CM_Race_Prefix", "Race: "},
    {"CM_1_Players", "1 Player"},
    {"CM_vp_cop_l", "Police car"},
    // The video options: a display mode's width, height and colour depth.
    {"CM_ResolutionSelection", "%d x %d, %d bits"},
    // The car statistics beside the career's turntable car.
    {"ui_speed_text", "Speed"},
    {"ui_handling_text", "Handling"},
    {"ui_acceleration_text", "Acceleration"},
    {"ui_nitros_stats_text", "Nitros"},
    // The race options.
    {"RO_Settings_General", "Race settings"},
    {"RO_Clear", "Clear"},
    {"RO_Rain", "Rain"},
    {"RO_Fog", "Fog"},
    {"RO_Dawn", "Dawn"},
    {"RO_Dusk", "Dusk"},
    {"RO_Midnight", "Midnight"},
    {"RO_Traffic_Density_None", "Traffic: none"},
    {"RO_Traffic_Density_Low", "Traffic: low"},
    {"RO_Traffic_Density_Medium", "Traffic: medium"},
    {"RO_Traffic_Density_High", "Traffic: high"},
    {"RO_Pedestrian_Density_None", "Pedestrians: none"},
    {"RO_Pedestrian_Density_On", "Pedestrians: on"},
    {"RO_PowerUpsMode_None", "Power-ups: off"},
    {"RO_PowerUpsAct_Player_Activated", "Power-ups: on"},
    {"RO_AIOpponents_Off", "Opponents: off"},
    {"RO_AIOpponents_On", "Opponents: on"},
    {"RO_Cops_Off", "Cops: off"},
    {"RO_Cops_On", "Cops: on"},
    // The options' video page; the resolution row's format takes the width, height and colour depth.
    {"CM_ResolutionSelection", "%d x %d, %d-bit colour"},
    {"CM_fx_fullscreen_on", "Full-screen effects: on"},
    {"CM_fx_fullscreen_off", "Full-screen effects: off"},
    {"CM_fx_shadows_on", "Shadows: on"},
    {"CM_fx_shadows_off", "Shadows: off"},
    {"CM_fx_reflections_on", "Reflections: on"},
    {"CM_fx_reflections_off", "Reflections: off"},
    {"CM_fx_envmapping_on", "Environment mapping: on"},
    {"CM_fx_envmapping_off", "Environment mapping: off"},
    // The memory-card messages.
    {"IO_OK", "OK"},
    {"IO_Retry", "Retry"},
    {"IO_Cancel", "Cancel"},
    {"IO_GenericLoadError", "The save game could not be loaded."},
    {"IO_GenericSaveError", "The game could not be saved."},
    {"IO_MemcardReadWarning", "Loading. Do not switch off."},
    {"IO_MemcardWriteWarning", "Saving. Do not switch off."},
    {"IO_MemcardAccessWarning", "Accessing saved data. Do not switch off."},
};

} // namespace

void vlAddDemoMenuTexts(std::vector<std::pair<std::string, std::string>>& entries)
{
    for (const auto& menuText : kMenuTexts) {
        const auto entry = std::find_if(entries.begin(), entries.end(),
                                        [&](const auto& e) { return e.first == menuText.first; });
        if (entry != entries.end())
            entry->second = menuText.second;
        else
            entries.emplace_back(menuText.first, menuText.second);
    }
}
