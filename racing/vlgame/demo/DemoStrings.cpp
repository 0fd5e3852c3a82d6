// The demo's string table "fonts/vlstrings.strtbl": one language (English), every entry in
// the default font, for every key the start-up, the HUD, the pause menu and the replay read.

#include "racing/vlgame/demo/DemoContent.h"

#include "racing/zel/src/text/StringTable.h"

#include <cstdint>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace {

// Key and English text.
constexpr std::pair<const char*, const char*> kStrings[] = {
    {"DEMO_SPRINT", "Demo Sprint"},
    // The controllers the start-up lists.
    {"CC_Keyboard", "Keyboard"}, {"CC_Mouse", "Mouse"},
    // The HUD's lines and results.
    {"hud_go", "GO!"}, {"hud_you_win", "You win!"}, {"hud_you_lose", "You lose"}, {"hud_you_lost", "You lost"},
    {"hud_tie", "A tie"}, {"hud_time_up", "Time is up"}, {"hud_lose_the_cops", "Lose the cops!"},
    {"HUD_LAP", "Lap"}, {"you_unlock_car", "You unlocked a car:"}, {"you_unlock_ability", "You unlocked:"},
    {"Unlock_Nitro", "Nitro"}, {"Unlock_Burnout", "Burnout"}, {"Unlock_InAirControls", "In-air controls"},
    {"Unlock_Slipstream", "Slipstream"}, {"Unlock_TwoWheelDriving", "Two-wheel driving"},
    {"SS_vp_escort", "Escort"},
    // The pause menu.
    {"PM_Quit", "Quit"}, {"PM_AreYouSure", "Are you sure?"}, {"CM_OK", "OK"}, {"CM_BACK", "Back"},
    {"CM_Options", "Options"}, {"CM_AudioOptions", "Audio"}, {"CM_ChangeVehicle", "Change car"},
    {"CM_RestartNewCar", "Restart with the new car"}, {"CM_Track", "Track"}, {"CM_Hud_On", "HUD: on"},
    {"CM_Hud_Off", "HUD: off"}, {"CM_CinematicCam_On", "Cinematic camera: on"},
    {"CM_CinematicCam_Off", "Cinematic camera: off"}, {"CM_vp_escort", "Escort"}, {"RO_CarColor_0", "Red"},
    {"GE_EXIT_TO_FE", "Exit to the menus"}, {"BackToPauseMenu", "Back"},
    {"HUD_IO_Retry", "Retry"}, {"HUD_IO_Cancel", "Cancel"}, {"HUD_IO_GenericSaveError", "The game could not be saved."},
    {"HUD_IO_InsertCorrectCardError", "Insert the memory card this game was saved on."},
    // The front end's perimeter bar when no save game is active.
    {"IO_NoSavegameActive", "No save game"},
    // The replay's help.
    {"REPLAY_Triangle", "Camera"}, {"REPLAY_Circle", "Pause"}, {"REPLAY_X", "Step"}, {"REPLAY_RemoveText", "Hide help"},
};

void Put16(std::string& out, std::uint32_t v) { out.append({char(v), char(v >> 8)}); }
void Put32(std::string& out, std::uint32_t v) { out.append({char(v), char(v >> 8), char(v >> 16), char(v >> 24)}); }

} // namespace

void vlAddDemoStrings(vlDemoFiles& files)
{
    std::vector<std::pair<std::string, std::string>> entries(std::begin(kStrings), std::end(kStrings));
    // The pause menu's four volumes, 0 to 10 each.
    for (const char* volume : {"SFX", "Music", "Voice", "Player_Vehicle"})
        for (int level = 0; level <= 10; ++level)
            entries.emplace_back("CM_" + std::string(volume) + "_Volume_" + std::to_string(level),
                                 std::string(volume) + " " + std::to_string(level));
    std::string table;
    Put32(table, 1);    // languages
    Put32(table, 16);   // English starts after the header and the font list
    Put32(table, 0);    // not read
    Put32(table, 0);    // no font names: entries name their own
    Put32(table, std::uint32_t(entries.size()));
    for (const auto& [key, text] : entries) {
        Put32(table, txtStringHash(key.c_str()));
        Put16(table, 0xFFFF);   // every filter
        Put32(table, 0);        // the default font
        Put32(table, std::uint32_t(text.size()));
        for (const char c : text)
            Put16(table, std::uint8_t(c));
        table += {0, 0, char(0x80), 0x3F, 0, 0, char(0x80), 0x3F};   // scale 1.0 across and down
        table += {0, 0};                                             // no offset
    }
    files["fonts/vlstrings.strtbl"] = table;
}
