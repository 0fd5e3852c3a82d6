// What the main menu's option screens read beyond the menu itself: the cheat-code item's icon
// (the menu's shared icon), the code screen's heading and perimeter hints, the language
// screen's accept hints, the pad labels and the credits (three pages).

#include "racing/vlgame/demo/DemoContent.h"

void vlAddDemoOptionScreenStrings(std::vector<std::pair<std::string, std::string>>& entries)
{
    for (const auto& [key, text] : {std::pair{"CM_Cheat_Codes", "Cheat codes"}, std::pair{"CheatCodes_Heading", "Enter a code"},
                                    std::pair{"BT_for_hot_keys", "Hot keys"}, std::pair{"BT_to_shift", "Shift"},
                                    std::pair{"BT_to_toggle_hotkey_pages", "More hot keys"}})
        entries.emplace_back(key, text);
    for (const char* code : {"en", "de", "it", "fr", "es"})
        entries.emplace_back(std::string("BT_ok_to_change_language_") + code, "Change language");
    // The pad labels: each reads as its key after "CNTRL_".
    for (const char* key : {"CNTRL_Brake", "CNTRL_Camera", "CNTRL_Downshift", "CNTRL_Gas", "CNTRL_GasBrake",
                            "CNTRL_Handbrake", "CNTRL_Headlights", "CNTRL_Headlights_L3", "CNTRL_Horn", "CNTRL_Horn_R3",
                            "CNTRL_Keyboard", "CNTRL_LookBack", "CNTRL_LookBack_L3", "CNTRL_Map", "CNTRL_MinimapZoom",
                            "CNTRL_MusicNext", "CNTRL_MusicPrevious", "CNTRL_Nitro", "CNTRL_Nitro_R3", "CNTRL_Pause",
                            "CNTRL_Steering", "CNTRL_Upshift", "CNTRL_WeightTransfer"})
        entries.emplace_back(key, key + 6);
}

void vlAddDemoOptionScreenFiles(vlDemoFiles& files)
{
    files["tune/credits.csv"] = "Design,Ada Park,0\n"
                                "Design,\"Smith, John\",1,Lead designer\n"
                                "Programming,Bo Lee,2,Engine,Tools\n"
                                "Programming,Cy Dean\n"
                                "Art,Di Moss,1,Cars\n";
    files["texture_x/ui_pc_icon_cheat_codes.tga"] = files.at("texture_x/ui_pc_icon_options.tga");
}
