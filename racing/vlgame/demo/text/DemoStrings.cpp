// The demo's string table "fonts/vlstrings.strtbl": the English texts, every entry in the
// default font, for every key the start-up, the front end's screens, the HUD, the pause menu
// and the replay read.

#include "racing/vlgame/demo/DemoContent.h"
#include "racing/vlgame/demo/text/StandInText.h"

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
    {"SS_vp_escort", "Escort"}, {"SS_vp_cbr929a", "Demo bike"},
    // The pause menu and the race-over and replay pages.
    {"PauseMenu", "Paused"}, {"ContinueRace", "Continue"}, {"ContinueCruise", "Continue"},
    {"RestartRace", "Restart"}, {"RestartCruise", "Restart"}, {"NextRace", "Next race"},
    {"InstantReplay", "Replay"}, {"StartCruise", "Cruise"}, {"Race Over", "Race over"}, {"Replay", "Replay"},
    {"ContinueReplay", "Continue the replay"}, {"EndReplay", "End the replay"}, {"RestartReplay", "Restart the replay"},
    {"ContinueCareer", "Continue the career"}, {"ContinueCareerNewCar", "Continue with the new car"},
    {"GE_EXIT_TO_RE", "Exit to the race editor"}, {"Yes", "Yes"}, {"No", "No"},
    {"RO_CarColor_1", "Blue"}, {"RO_CarColor_2", "Yellow"}, {"RO_CarColor_3", "Black"},
    {"PM_Quit", "Quit"}, {"PM_AreYouSure", "Are you sure?"}, {"CM_OK", "OK"}, {"CM_BACK", "Back"},
    {"CM_Options", "Options"}, {"CM_AudioOptions", "Audio"}, {"CM_ChangeVehicle", "Change car"},
    {"CM_RestartNewCar", "Restart with the new car"}, {"CM_Track", "Track"}, {"CM_Hud_On", "HUD: on"},
    {"CM_Hud_Off", "HUD: off"}, {"CM_CinematicCam_On", "Cinematic camera: on"},
    {"CM_CinematicCam_Off", "Cinematic camera: off"}, {"CM_vp_escort", "Escort"}, {"CM_vp_cbr929a", "Demo bike"},
    {"RO_CarColor_0", "Red"},
    {"GE_EXIT_TO_FE", "Exit to the menus"}, {"BackToPauseMenu", "Back"},
    {"HUD_IO_Retry", "Retry"}, {"HUD_IO_Cancel", "Cancel"}, {"HUD_IO_GenericSaveError", "The game could not be saved."},
    {"HUD_IO_InsertCorrectCardError", "Insert the memory card this game was saved on."},
    // The front end's perimeter bar when no save game is active.
    {"IO_NoSavegameActive", "No save game"},
    // The replay's help.
    {"REPLAY_Triangle", "Camera"}, {"REPLAY_Circle", "Pause"}, {"REPLAY_X", "Step"}, {"REPLAY_RemoveText", "Hide help"},
    // The internet search filters.
    {"CM_City_Any", "Any city"}, {"CM_Arcade_Any", "Any race"}, {"HM_Hookman_Dont_Care", "Any hookman"},
    {"CM_Net_ChkPt_Dont_Care", "Any race"}, {"FILTER_Cars_Any", "Any cars"}, {"FILTER_Cars_LA", "LA cars"},
    {"FILTER_Cars_LA_Paris", "LA and Paris cars"}, {"FILTER_Cars_LA_Paris_Tokyo", "LA, Paris and Tokyo cars"},
    {"FILTER_Cars_Paris", "Paris cars"}, {"FILTER_Cars_Paris_Tokyo", "Paris and Tokyo cars"},
    {"FILTER_Cars_Tokyo", "Tokyo cars"}, {"FILTER_Cars_Motorcycles", "Motorcycles"}, {"FILTER_Cars_Police",
    "Police cars"},
    {"RO_Team_Mode_Any", "Teams: any"}, {"RO_Weather_Any", "Weather: any"}, {"RO_Time_Any", "Time: any"},
    {"RO_PowerUpsMode_Any", "Power-ups: any"},
    {"Net_Filter_City_Grp_Help", "Only games in this city."}, {"Net_Filter_RaceType_Grp_Help",
    "Only games of this kind."},
    {"Net_Filter_Hookmen_Grp_Help", "Only races of this hookman."},
    {"Net_Filter_HookmenRace_Grp_Help", "Only this race."}, {"Net_Filter_Teams_Grp_Help",
    "Only games with these teams."},
    {"Net_Filter_Weather_Grp_Help", "Only games in this weather."},
    {"Net_Filter_TimeOfDay_Grp_Help", "Only games at this time of day."},
    {"Net_Filter_PowerUps_Grp_Help", "Only games with these power-ups."},
    // The internet screens: host select, quick match, login, user names and the error popup.
    {"NetHostSelect_Heading", "Join an internet game"}, {"HS_short_losangeles", "LA"},
    {"HS_short_demo_sprint", "Demo Sprint"}, {"HS_short_demo_chase", "Night Chase"},
    {"HOSTSELECT_Searching", "Searching for games..."},
    {"HOSTSELECT_NoGames", "No games found"}, {"HS_Insert_Password_Heading", "Enter the game's password"},
    {"HS_Connecting", "Connecting..."}, {"HS_SearchFailedMsgBox", "The search for games failed."},
    {"MS_SearchFailedPulledCableMsgBox", "The search failed: is the network cable plugged in?"},
    {"HS_HostUnreachableMsgBox", "The host cannot be reached."},
    {"HS_ConnectionFailedMsgBox", "The connection to the host failed."},
    {"HS_BadCarMsgBox", "Your car is not allowed in this game. Take the best allowed car?"},
    {"HS_HostLeftMsgBox", "The host has left."}, {"HS_NotUnlockedMsgBox",
    "You have not unlocked this game's city or cars."},
    {"HS_BadPasswordMsgBox", "Wrong password."}, {"HS_SessionSealedMsgBox", "The game has started."},
    {"HS_SessionFullMsgBox", "The game is full."}, {"HS_EjectedMsgBox", "The host removed you from the game."},
    {"HS_NotHostingMsgBox", "That machine hosts no game."}, {"HS_ConnectionDeniedMsgBox",
    "The host refused the connection."},
    {"BT_ping_time_legend", "Ping"}, {"BT_padlock_legend", "Password"}, {"net_cable_disconnected",
    "Network cable unplugged"},
    {"BT_Accept", "Accept"}, {"IO_Yes", "Yes"}, {"IO_No", "No"},
    {"NetQuickmatch_Heading", "Quick match"}, {"QM_NoHostsAvailable", "No games found. Host one instead?"},
    {"QM_Host", "Host"}, {"QM_NumPlayers", "Players"}, {"QM_City", "City"}, {"QM_RaceType", "Race"},
    {"QM_RaceHookman", "Hookman"}, {"QM_RaceIndex", "Race name"}, {"QM_TeamType", "Teams"}, {"QM_TimeOfDay", "Time"},
    {"QM_Weather", "Weather"}, {"QM_PowerUps", "Power-ups"}, {"QM_AllowedCars", "Cars"}, {"QM_AllowVoiceMask",
    "Password"},
    {"QM_Arcade", "Arcade"}, {"QM_Checkpoint", "Checkpoint"}, {"QM_RaceEditor", "Race editor"},
    {"QM_BattleModes", "Battle"}, {"QM_Cruise", "Cruise"}, {"QM_CaptureTheFlag", "Capture the flag"},
    {"QM_Detonate", "Detonation"}, {"QM_Team_Mode_Melee", "Every driver alone"}, {"QM_Team_Mode_Cooperative",
    "Together"},
    {"QM_Team_Mode_Opposing", "Two teams"}, {"QM_Dawn", "Dawn"}, {"QM_Midnight", "Midnight"}, {"QM_Dusk", "Dusk"},
    {"QM_Clear", "Clear"}, {"QM_Fog", "Fog"}, {"QM_Rain", "Rain"}, {"QM_PowerUpsMode_None", "None"},
    {"QM_PowerUpsAct_Player_Activated", "Player activated"}, {"QM_PowerUpsAct_Instant_Activated", "Instant"},
    {"QM_PowerUpsAct_Smash_Transfer", "Smash transfer"}, {"QM_Voice", "Yes"}, {"QM_NoVoice", "No"},
    {"IO_Connection_Lost", "The connection to the internet lobby was lost."},
    {"IO_Duplicate_Logon", "Your user name has logged on somewhere else."},
    {"NetUserNames_Heading", "Your user name"}, {"LOGIN_LoggingIn", "Logging in..."},
    {"LOGIN_LoginSucceeded", "Logged in"}, {"LOGIN_LoggedOut", "Logged out"}, {"LOGIN_LoginMessage", ""},
    {"NET_LoginFailed", "The login failed."},
    // The network room's search line and its countdown.
    {"JOIN_NoHost", "Looking for a game..."}, {"LOBBY_ClientStarting", "The host is starting the race"},
    {"LOBBY_Starting", "Starting"}, {"LOBBY_Starting3", "3"}, {"LOBBY_Starting2", "2"}, {"LOBBY_Starting1", "1"},
    {"LOBBY_StartingGo", "Go!"},
    // The network room's rows, headings, button hints and boxes.
    {"JOIN_Host", "Host"}, {"JOIN_Circuit_Race", "Circuit race"}, {"JOIN_Career_Race", "Career race"},
    {"JOIN_Cruise", "Cruise"}, {"JOIN_Race_Editor_Race", "Race editor race"},
    {"JOIN_WaitingForPlayerToJoin", "Waiting for a player"}, {"JOIN_Starting_Game_Num_Players", "Players:"},
    {"CM_TeamsNone", "No teams"}, {"CM_TeamsBalanced", "Balanced teams"}, {"CM_TeamsUnbalanced", "Free teams"},
    {"FEChat_Heading", "Chat"}, {"BT_to_show_chat_keyboard", "Chat"}, {"BT_back_to_cancel_input", "Cancel"},
    {"BT_boot_player", "Boot player"}, {"BT_change_team_membership", "Change team"},
    {"BT_NAT_Ready", "Everyone is connected"}, {"BT_NAT_Waiting", "Connecting the players"},
    {"WP_HostLostMessage", "The host has left the game."}, {"WP_BootMessage", "The host has removed you from the game."},
    {"WP_JoinFailedMessage", "The game could not be joined."}, {"WP_NotHostingMessage", "That machine hosts no game."},
    {"WP_SessionFullMessage", "The game is full."}, {"WP_SessionSealedMessage", "The game has already started."},
    {"WP_BadConnectionMessage", "The connection to the host is too poor."},
    {"WP_CreateGameFailed", "The game could not be created."}, {"MB_ConfirmBoot", "Remove this player from the game?"},
    {"MB_ConfirmExitScreen", "Leave the game?"}, {"MB_ConfirmExitScreen_Host", "Leave the game? It ends for everyone."},
    {"IO_Yes", "Yes"}, {"IO_No", "No"},
    // What a network race shows when members leave or the host picks the next race.
    {"PM_Disconnected", "Disconnected"}, {"PM_Connection_Lost", "The connection was lost"},
    {"PM_Ejected", "You were removed from the game"}, {"PM_Host_Quit", "The host has left"},
    {"CM_InvalidNetworkOption", "Not in a network game"},
    {"host_left", "left the game"}, {"host_me_left", "You left the game"}, {"host_ejected_me", "removed you from the game"},
    {"host_connection_lost", "The connection to the host was lost"}, {"host_disconnected", "The host disconnected"},
    {"peer_left", "left the game"}, {"peer_got_ejected", "was removed from the game"},
    {"peer_connection_lost", "lost the connection"}, {"host_selected_restart", "restarts the race"},
    {"host_selected_next_race", "chose the next race"}, {"net_cable_disconnected", "The network cable is disconnected"},
};

// The front end's title, save-game, main-menu and race-option texts, the perimeter's button
// hints and the memory-card messages: each reads as its key after the first '_', spaced.
constexpr const char* kFrontEndKeys[] = {
    "BT_back_cancel_keyboard_input", "BT_back_to_previous_screen", "BT_change_color_button_explanation",
    "BT_free_more_blocks", "BT_help_button_for_help", "BT_ok_for_cheat_input", "BT_ok_for_controller_config",
    "BT_ok_for_credits", "BT_ok_for_filter_setup", "BT_ok_for_game_name_input", "BT_ok_for_host_select_screen",
    "BT_ok_for_language_select", "BT_ok_for_quick_match_screen", "BT_ok_for_race_editor",
    "BT_ok_for_race_options", "BT_ok_for_resolution_change", "BT_ok_to_continue_without_saving",
    "BT_ok_to_create_savegame", "BT_ok_to_host_game", "BT_ok_to_join_game", "BT_ok_to_load_savegame",
    "BT_ok_to_login", "BT_ok_to_logout", "BT_ok_to_press_key", "BT_ok_to_start_the_game", "CM_1_Players",
    "CM_Arcade", "CM_Arcade_Battle_Modes", "CM_Arcade_Career_Races", "CM_Arcade_Cruise_Race",
    "CM_Arcade_Cruise_Race_Help", "CM_Arcade_Original_Races", "CM_Arcade_Race_Editor_Races", "CM_Audio",
    "CM_Battle_Mode_Capture_The_Flag", "CM_Battle_Mode_Detonation", "CM_Career", "CM_Cinematic_Camera_Off",
    "CM_Cinematic_Camera_On", "CM_Controller_Setup", "CM_Credits", "CM_Default_Camera_1", "CM_Default_Camera_2",
    "CM_Default_Camera_3", "CM_Default_Camera_4", "CM_Default_Camera_POV", "CM_EnterHostName", "CM_Game",
    "CM_Icon_Mode_Transparency_Off", "CM_Icon_Mode_Transparency_On", "CM_InputDevice_Help",
    "CM_Internet_Host_Game", "CM_Internet_Join_Game", "CM_Internet_Join_Specific_Game", "CM_Internet_Login",
    "CM_Internet_Logout", "CM_LAN_Host_Game", "CM_LAN_Join_Game", "CM_Language_Select",
    "CM_Mini_Map_Rotation_Off", "CM_Mini_Map_Rotation_On", "CM_Mirror_Auto", "CM_Mirror_Off", "CM_Mirror_On",
    "CM_Movie_Subtitles_Off", "CM_Movie_Subtitles_On", "CM_Music_Volume_Grp_Help", "CM_Net_Cars_All",
    "CM_Net_Cars_LA", "CM_Net_Cars_LA_Paris", "CM_Net_Cars_LA_Paris_Tokyo", "CM_Net_Cars_Motorcycles",
    "CM_Net_Cars_Paris", "CM_Net_Cars_Paris_Tokyo", "CM_Net_Cars_Police", "CM_Net_Cars_Tokyo",
    "CM_Network_Internet", "CM_Network_LAN", "CM_Networking", "CM_Player_Vehicle_Volume_Grp_Help",
    "CM_RaceEditorSlotSelection_Grp_Help", "CM_Race_Editor", "CM_Race_Filter_Custom", "CM_Race_Filter_Default",
    "CM_Race_Prefix", "CM_Race_Settings_Custom", "CM_Race_Settings_Default", "CM_ResolutionSelection",
    "CM_Resolution_Grp_Help", "CM_SFX_Volume_Grp_Help", "CM_Speedometer_kph", "CM_Speedometer_mph",
    "CM_Transmission_auto", "CM_Transmission_manual", "CM_VehiclePrefix", "CM_VehiclePrefix_player_1",
    "CM_VehiclePrefix_player_2", "CM_Video", "CM_Voice_Volume_Grp_Help", "CM_demo_sprint",
    "CM_fx_envmapping_off", "CM_fx_envmapping_on", "CM_fx_fullscreen_off", "CM_fx_fullscreen_on",
    "CM_fx_reflections_off", "CM_fx_reflections_on", "CM_fx_shadows_off", "CM_fx_shadows_on", "CM_losangeles",
    "CM_paris", "CM_tokyo", "CM_vehicles_multiplayer_player_1_Help", "CM_vehicles_multiplayer_player_2_Help",
    "CM_vehicles_single_player_Help", "Exit_Confirmation", "HS_short_Arcade", "HS_short_BattleModes",
    "HS_short_CTF", "HS_short_Cars_All", "HS_short_Cars_LA", "HS_short_Cars_LA_Paris",
    "HS_short_Cars_LA_Paris_Tokyo", "HS_short_Cars_Motorcycles", "HS_short_Cars_Paris",
    "HS_short_Cars_Paris_Tokyo", "HS_short_Cars_Police", "HS_short_Cars_Tokyo", "HS_short_Checkpoint",
    "HS_short_Cruise", "HS_short_Detonate", "HS_short_RaceEditor", "IO_Cancel", "IO_CancelFormatForward",
    "IO_CancelFormatTitleScreen", "IO_CardNotFormattedError", "IO_Format", "IO_GameAlreadyExistsError",
    "IO_GenericFormatError", "IO_GenericLoadError", "IO_GenericSaveError", "IO_InsertCorrectCardError",
    "IO_MemcardAccessWarning", "IO_MemcardFormatWarning", "IO_MemcardReadWarning", "IO_MemcardWriteWarning",
    "IO_OK", "IO_Retry", "IO_TooManySavegamesError", "MB_ConfirmQuit", "MM_ControllerMissing_1",
    "MM_miles_options", "RO_AIOpponents_Off", "RO_AIOpponents_On", "RO_AI_Vehicle_1_Prefix",
    "RO_AI_Vehicle_2_Prefix", "RO_AI_Vehicle_Team_1_Prefix", "RO_AI_Vehicle_Team_2_Prefix",
    "RO_CPU_Vehicle_Type_1_Grp_Help", "RO_CPU_Vehicle_Type_2_Grp_Help", "RO_Capture_Limit_1",
    "RO_Capture_Limit_10", "RO_Capture_Limit_3", "RO_Capture_Limit_5", "RO_Capture_Limit_None",
    "RO_Capture_Limitc_Grp_Help", "RO_Clear", "RO_Cops_Off", "RO_Cops_On", "RO_Dawn", "RO_Dusk",
    "RO_Entry_Type_Private_Password", "RO_Entry_Type_Public", "RO_Fog", "RO_HeavyDetonator_Off",
    "RO_HeavyDetonator_On", "RO_HeavyFlag_Off", "RO_HeavyFlag_On", "RO_Insert_Password_Heading", "RO_Midnight",
    "RO_Num_CPU_Players_Grp_Help", "RO_Pedestrian_Density_None", "RO_Pedestrian_Density_On", "RO_Peds_Grp_Help",
    "RO_PowerUpsAct_Player_Activated", "RO_PowerUpsMode_None", "RO_PowerUps_Grp_Help", "RO_Rain",
    "RO_Settings_Battle", "RO_Settings_General", "RO_Team_A_Vehicles_Grp_Help", "RO_Team_B_Vehicles_Grp_Help",
    "RO_Team_Mode_Balanced", "RO_Team_Mode_Cooperative", "RO_Team_Mode_Melee", "RO_Team_Mode_Opposing",
    "RO_Team_Mode_Unbalanced", "RO_Team_Mode_Yes", "RO_Time_Limit_10", "RO_Time_Limit_15", "RO_Time_Limit_20",
    "RO_Time_Limit_30", "RO_Time_Limit_5", "RO_Time_Limit_Grp_Help", "RO_Time_Limit_None",
    "RO_Traffic_Density_High", "RO_Traffic_Density_Low", "RO_Traffic_Density_Medium", "RO_Traffic_Density_None",
    "RO_Traffic_Grp_Help", "RO_Vehicles_Per_Team_Grp_Help", "SS_CorruptedSavegame", "SS_CreateNewSavegame",
    "SS_NotEnoughSpaceForSavegame", "SS_SavegameEnterName_Heading", "TS_PressStart",
    // The network room's chat phrases.
    "HK_Race_Again", "HK_I_Host_Next", "HK_Nice_Race", "HK_I_Win", "HK_Try_To_Keep_Up", "HK_Lets_Do_LA",
    "HK_Lets_Do_Paris", "HK_Lets_Do_Tokyo", "HK_Lets_Use_Powerups", "HK_Know_Any_Cheats",
    // The race and hookman rows the main menu keeps for a city whose locale the demo does not ship
    // (Paris and Tokyo): the city data's placeholder names.
    "CM_locale_not_loaded", "HM_locale_not_loaded",
};

} // namespace

// Gathers all key and text pairs in one list and turns it into the table file at the end. The
// fixed texts come first, then the texts made from their keys, then the numbered families, then
// what the four helpers do to the list. The numbered loops alone give 92 entries: 44 volume steps,
// 8 pause pages, 21 opponent names, 7 player counts, 8 opponent counts and 4 team sizes. These
// loops add without looking a key up, so a key that an earlier stage already holds would stand in
// the list twice.
void vlAddDemoStrings(vlDemoFiles& files)
{
    // The constructor copies each pair of C strings into a pair of std::string, so the list owns
    // its texts and a later stage can change one without touching the constant table. An empty
    // text is kept as an entry of its own: "LOGIN_LoginMessage" goes into the file with length 0
    // and no characters. Texts have to stay within ASCII, because the table writer turns each byte
    // into one 16-bit character and the demo's fonts draw only the codes 33 to 126, with a width
    // for the space.
    std::vector<std::pair<std::string, std::string>> entries(std::begin(kStrings), std::end(kStrings));
    // The text depends on the key alone, so a new key of this kind needs just a line in
    // kFrontEndKeys. A key that needs wording of its own belongs in kStrings instead; in both
    // tables it would get two entries. "CM_1_Players" comes from here, which is why the loop over
    // the network player counts further down can start at 2 and still leave no gap from 1 to 8.
    // Some of these keys, such as "CM_Career" and "CM_Video", also have German texts, which the
    // table writer finds by the exact key.
    for (const char* key : kFrontEndKeys)
        entries.emplace_back(key, vlDemoStandInText(key));
    // The pause menu's four volumes, 0 to 10 each.
    for (const auto& [volume, name] : {std::pair{"SFX", "Effects"}, std::pair{"Music", "Music"},
                                       std::pair{"Voice", "Voice"}, std::pair{"Player_Vehicle", "Car"}})
        for (int level = 0; level <= 10; ++level)
            entries.emplace_back("CM_" + std::string(volume) + "_Volume_" + std::to_string(level),
                                 std::string(name) + ": " + std::to_string(level));
    // A pause page opened by one of several players, and the opponents' names on the results
    // (their key is the participant's number after the first city's prefix, then the race's kind:
    // "C" a checkpoint race, "B" a battle, "RE" a race editor's race).
    for (int player = 1; player <= 8; ++player)
        entries.emplace_back("Player" + std::to_string(player) + "Pause", "Player " + std::to_string(player) + " paused");
    // Seven opponents in three kinds of race make 21 entries. Opponent 3 gets the keys "LP03C",
    // "LP03B" and "LP03RE", all reading "Opponent 3", so a driver's name is the same whatever the
    // kind of race. The zero is part of the fixed prefix and not padding: a tenth opponent would
    // get "LP010C", with three digits, so the pattern holds for one-digit numbers only. The upper
    // bound goes with the largest opponent count offered below, "RO_AIPlayers_7"; raising one
    // without the other would leave opponents without a name here.
    for (int opponent = 1; opponent <= 7; ++opponent)
        for (const char* kind : {"C", "B", "RE"})
            entries.emplace_back("LP0" + std::to_string(opponent) + kind, "Opponent " + std::to_string(opponent));
    // The main menu's network player counts and the race options' opponent and team counts.
    for (int players = 2; players <= 8; ++players)
        entries.emplace_back("CM_" + std::to_string(players) + "_Players", std::to_string(players) + " Players");
    // Counts from 0, unlike the loops around it, because a race without opponents is a choice with
    // a text of its own: "RO_AIPlayers_0" reads "0 opponents". With 7 included that makes eight
    // entries. The number in the key is the count itself and not a position in a list, so
    // "RO_AIPlayers_5" reads "5 opponents". The keys "RO_AIOpponents_Off" and "RO_AIOpponents_On"
    // in kFrontEndKeys are separate entries and are not affected by this range.
    for (int opponents = 0; opponents <= 7; ++opponents)
        entries.emplace_back("RO_AIPlayers_" + std::to_string(opponents), std::to_string(opponents) + " opponents");
    // Four entries, from "RO_TeamPlayers_1" with "1 per team" to "RO_TeamPlayers_4" with "4 per
    // team". Two full teams of four come to eight, the same as the highest network player count
    // above, "CM_8_Players", so the two ranges agree and are best changed together. There is no
    // entry for 0 here, unlike the opponent counts.
    for (int players = 1; players <= 4; ++players)
        entries.emplace_back("RO_TeamPlayers_" + std::to_string(players), std::to_string(players) + " per team");
    // From here on the helpers work on the same list, which by now holds both constant tables and
    // every numbered family. Nothing is taken from their return, so what they contribute reaches
    // the file through the list alone. A helper that appends can make the vector move its storage,
    // so no reference, pointer or iterator into the list may be held across these calls; the loops
    // above run over the constant tables and over counters, and none of them leaves one behind.
    vlAddDemoSaveStrings(entries);
    // The list already has texts that name the race editor, among them "GE_EXIT_TO_RE" and
    // "QM_RaceEditor" from kStrings and "CM_Race_Editor" from kFrontEndKeys. When a key moves
    // between those tables and this helper, take it out of the old place, as the table writer
    // neither sorts the list nor drops repeated keys: it writes one record for each entry, in list
    // order.
    vlAddDemoRaceEditorStrings(entries);
    vlAddDemoOptionScreenStrings(entries);
    vlAddDemoMenuTexts(entries);  // last: it replaces the stand-in texts the others left
    // The table is built from the list as it stands now, so an entry added after this line would
    // not be in the file. Each entry takes 24 bytes plus two for each character in each of the two
    // blocks: "GO!" takes 30, an empty text 24. The English block starts at byte 32, after eight
    // 32-bit header words, and the German one follows it. Only a hash of the key is stored, so a
    // misspelt key cannot be read back from the file; check the spelling in the tables above.
    files["fonts/vlstrings.strtbl"] = vlDemoStringTable(entries);
}
