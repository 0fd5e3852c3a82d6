// What the main menu's option screens read beyond the menu itself: the cheat-code item's icon
// (the menu's shared icon), the code screen's heading and perimeter hints, the language
// screen's accept hints, the pad labels, the controller configuration screen's texts and warning
// icon and layout, and the credits (three pages).

#include "racing/vlgame/demo/DemoContent.h"

#include <string>

namespace {

// The controller configuration screen: its column headings, hints (Enter changes the highlighted
// control, Backspace saves and goes back, R resets every control, C clears the control's device
// input, Escape cancels a wait for an input), questions, and the names of the controls and inputs.
void AddControllerConfigStrings(std::vector<std::pair<std::string, std::string>>& entries)
{
    for (const auto& [key, text] :
         {std::pair{"cc_col_button", "Control"}, std::pair{"cc_col_keyboard", "Keyboard"}, std::pair{"cc_col_alt", "Device"},
          std::pair{"NA", "-"}, std::pair{"BT_map_control", "Enter: change"}, std::pair{"BT_cancel_mapping", "Esc: cancel"},
          std::pair{"BT_press_any_key_or_button", "Press a key or button"}, std::pair{"BT_save_and_back", "Backspace: save"},
          std::pair{"BT_reset_to_defaults", "R: defaults"}, std::pair{"BT_reset_current_alt_mapping", "C: clear"},
          std::pair{"MB_ConfirmResetMapping", "Reset every control?"},
          std::pair{"MB_ConfirmUnmappedControls", "A needed control has no input. Leave anyway?"}})
        entries.emplace_back(key, text);
    vlAddDemoControlNames(entries);
}

// The controller configuration's layout on the 640 x 480 screen: the device's name at the top
// left, the column headings under it and the controls below them in smaller type, the warning
// mark's column narrow, the control names wider than the two input columns. The list shows
// twelve rows and scrolls within them; it leaves a row free above and below its box for the row
// that scrolls in, so that no row reaches the column headings or the hints at the bottom
// (which start at y 424).
void AddControllerConfigLayout(vlDemoFiles& files)
{
    const std::string folder = "tune/ui/640x480/en/";
    const auto tune = [](const std::string& fields) { return "type: a\nui {\n" + fields + "}\n"; };
    const std::string columns = "TextZoom 0.75\nColumn_0.Width 24\nColumn_1.Width 236\nColumn_2.Width 160\n"
                                "Column_3.Width 160\n";
    constexpr int kRowHeight = 22, kHeadingY = 92, kListY = kHeadingY + 2 * kRowHeight, kShownRows = 12;
    const std::string rowHeight = "RowHeight " + std::to_string(kRowHeight) + "\n";
    files[folder + "ControllerConfigScreen.ui"] =
        tune("ControllerConfig_Heading.PosX 40\nControllerConfig_Heading.PosY 56\n");
    files[folder + "ControllerConfigList_heading.ui"] =
        tune("ControllerConfigList_heading.PosX 40\nControllerConfigList_heading.PosY " + std::to_string(kHeadingY) +
             "\n" + rowHeight + "BoundingBoxHeight " + std::to_string(kRowHeight) + "\n" + columns);
    files[folder + "ControllerConfigList.ui"] =
        tune("ControllerConfigList.PosX 40\nControllerConfigList.PosY " + std::to_string(kListY) + "\n" + rowHeight +
             "BoundingBoxHeight " + std::to_string(kShownRows * kRowHeight) + "\n" + columns);
}

} // namespace

void vlAddDemoOptionScreenStrings(std::vector<std::pair<std::string, std::string>>& entries)
{
    for (const auto& [key, text] : {std::pair{"CM_Cheat_Codes", "Cheat codes"}, std::pair{"CheatCodes_Heading", "Enter a code"},
                                    std::pair{"BT_for_hot_keys", "Hot keys"}, std::pair{"BT_to_shift", "Shift"},
                                    std::pair{"BT_to_toggle_hotkey_pages", "More hot keys"}})
        entries.emplace_back(key, text);
    for (const char* code : {"en", "de", "it", "fr", "es"})
        entries.emplace_back(std::string("BT_ok_to_change_language_") + code, "Enter: change language");
    // The pad labels: each reads as its key after "CNTRL_".
    for (const char* key : {"CNTRL_Brake", "CNTRL_Camera", "CNTRL_Downshift", "CNTRL_Gas", "CNTRL_GasBrake",
                            "CNTRL_Handbrake", "CNTRL_Headlights", "CNTRL_Headlights_L3", "CNTRL_Horn", "CNTRL_Horn_R3",
                            "CNTRL_Keyboard", "CNTRL_LookBack", "CNTRL_LookBack_L3", "CNTRL_Map", "CNTRL_MinimapZoom",
                            "CNTRL_MusicNext", "CNTRL_MusicPrevious", "CNTRL_Nitro", "CNTRL_Nitro_R3", "CNTRL_Pause",
                            "CNTRL_Steering", "CNTRL_Upshift", "CNTRL_WeightTransfer"})
        entries.emplace_back(key, key + 6);
    AddControllerConfigStrings(entries);
}

void vlAddDemoOptionScreenFiles(vlDemoFiles& files)
{
    files["tune/credits.csv"] = "Design,Ada Park,0\n"
                                "Design,\"Smith, John\",1,Lead designer\n"
                                "Programming,Bo Lee,2,Engine,Tools\n"
                                "Programming,Cy Dean\n"
                                "Art,Di Moss,1,Cars\n";
    files["texture_x/ui_pc_icon_cheat_codes.tga"] = files.at("texture_x/ui_pc_icon_options.tga");
    // The controller configuration's mark on a needed control without an input.
    files["texture_x/ui_ping_unknown.tga"] = files.at("texture_x/ui_pc_icon_options.tga");
    AddControllerConfigLayout(files);
}
