// The race editor's map of the demo city: the city's bounds on the map ("losangeles_dim") and the
// map picture, the streets light on dark ground, 64 texels for the 500 m the bounds span; and the
// editor's English texts.

#include "racing/vlgame/demo/DemoContent.h"

#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr float kFrom = -50.0f, kTo = 450.0f;   // metres the map spans along x and z
constexpr int   kSide = 64;                     // texels

// Whether the texel lies on one of the streets (x or z a multiple of 100 m from 0 to 400).
bool OnStreet(int texel)
{
    const float metres = kFrom + (static_cast<float>(texel) + 0.5f) * (kTo - kFrom) / kSide;
    for (int street = 0; street <= 400; street += 100)
        if (std::abs(metres - static_cast<float>(street)) < 8.0f)
            return true;
    return false;
}

// Key and English text.
constexpr std::pair<const char*, const char*> kEditorStrings[] = {
    {"RE_RaceName", "Race name"}, {"RE_StartLine", "Start"}, {"RE_FinishLine", "Finish"}, {"RE_TimeColon", "Time:"},
    {"RE_Ai", "Opponents"}, {"RE_Enabled", "possible"}, {"RE_Disabled", "not possible"},
    {"RE_GEN_RANDOM", "Random race"}, {"RE_CLEAR_RACE", "Clear the race"}, {"RE_CHANGERACESLOT", "Change the slot"},
    {"RE_CHANGE_RACENAME", "Change the name"}, {"RE_TEST_RACE", "Test race"},
    {"RE_GEN_RANDOM_WARN", "Enter: a new random race"}, {"RE_KEEP_DEFAULT_NAME", "Keep the name"},
    {"RE_L1_R1_HELP", "O, P: move a checkpoint"}, {"RE_L2_R2_HELP", "N, M: its time"},
    {"RE_RIGHT_ANALOG_HELP", "K, L: zoom"}, {"RE_SAVE_HELP", "The race is kept when you leave"},
    {"RE_PlayerOnlyHelp", "Green points are shortcuts"}, {"RE_PlayerOnlyHelp2", "that opponents cannot drive"},
    {"RE_SQUARE_HELP", "R: race options"}, {"RE_CHECKPOINT_TOGGLE", "Space: checkpoint"},
    {"RE_HELP_MENU_BUTTON", "H: help"}, {"RE_CIRCLE_HELP", "E: commands"}, {"RE_EXECUTE_BUTTON", "Enter: accept"},
    {"RE_CIRCLE_BACK_BUTTON", "B: back"}, {"RE_SQUARE_BACK_BUTTON", "B: back"}, {"RE_GO_BACK_BUTTON", "B: back"},
    {"RE_MAX_CHECKPOINTS_ERROR", "A race has at most 64 checkpoints."}, {"RE_EXIT", "Leave"},
    {"AreYouSure", "Are you sure?"}, {"Yes", "Yes"}, {"No", "No"},
    {"RE_RACE_OPTIONS", "Race options"}, {"RE_OPPONENT_OPTIONS", "Opponents"},
    {"RE_PlayerOnlyMessage", "A checkpoint on a shortcut: no opponents"}, {"CM_cp_ordered", "In order"},
    {"CM_cp_unordered", "In any order"}, {"RE_ONE_LAP", "1 lap"}, {"RE_TWO_LAP", "2 laps"},
    {"RE_THREE_LAP", "3 laps"}, {"RE_FOUR_LAP", "4 laps"}, {"CM_time_global", "Race time"},
    {"CM_time_local", "Time per checkpoint"}, {"CM_no_time", "No time"}, {"RE_Vehicle_Select_A", "Car A:"},
    {"RE_Vehicle_Select_B", "Car B:"},
};

} // namespace

void vlAddDemoRaceEditorStrings(std::vector<std::pair<std::string, std::string>>& entries)
{
    entries.insert(entries.end(), std::begin(kEditorStrings), std::end(kEditorStrings));
}

void vlAddDemoRaceEditor(vlDemoFiles& files)
{
    files["tune/raceed/" + std::string(kDemoCity) + "_dim.dim"] =
        "cityMinX: -50\ncityMinZ: -50\ncityMaxX: 450\ncityMaxZ: 450\n";
    files["texture_x/ui_re_mapla.tga"] = vlDemoTarga(kSide, kSide, [](int x, int y) -> std::uint32_t {
        const bool street = (OnStreet(x) && y >= 3 && y < 61) || (OnStreet(y) && x >= 3 && x < 61);
        return street ? 0xFF8C96A0u : 0xFF1E2832u;
    });
}
