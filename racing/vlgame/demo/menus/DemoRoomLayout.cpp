// The network room's layout on the 640 x 480 screen: the race description down the left under
// the top bar, the chat box beside it on the right, the player list under the band that crosses
// the middle of the screen, and the countdown's line under the list, where the perimeter shows no
// button while the countdown runs. The chat keyboard opens in the middle under its heading. The
// texts are drawn smaller than the menus' largest font so that six description rows, eight chat
// lines and eight players fit without running into each other.

#include "racing/vlgame/demo/DemoContent.h"

#include <string>

namespace {

constexpr const char* kFolder = "tune/ui/640x480/en/";
constexpr const char* kScreen = "WaitingForPlayers";

std::string Tune(const std::string& fields) { return "type: a\nui {\n" + fields + "}\n"; }

std::string At(const std::string& element, int x, int y)
{
    return element + ".PosX " + std::to_string(x) + "\n" + element + ".PosY " + std::to_string(y) + "\n";
}

// The description's six rows, one under the other from the top left.
constexpr int kDescriptionX = 40, kDescriptionY = 60, kDescriptionRowHeight = 24;
// The countdown's line: the start text, its number beside it and the player count to the right.
constexpr int kCountdownY = 404;

std::string Screen()
{
    const std::string screen = kScreen;
    const std::string table = screen + "-DescriptionsTable";
    std::string       fields = At(table, kDescriptionX, kDescriptionY);
    for (int row = 0; row < 6; ++row)
        fields += table + ".Row:" + std::to_string(row) + ".Height " + std::to_string(kDescriptionRowHeight) + "\n";
    fields += At(screen + "-WaitingForDataText", kDescriptionX, kDescriptionY);
    for (const char* text : {"-RaceStartingText", "-ClientRaceStartingText"})
        fields += At(screen + text, kDescriptionX, kCountdownY);
    for (const char* number : {"-RaceStarting3Text", "-RaceStarting2Text", "-RaceStarting1Text", "-RaceStartingGoText"})
        fields += At(screen + number, 180, kCountdownY);
    fields += At(screen + "-RaceStartingNumPl", 400, kCountdownY);
    fields += At("FE_Chat_Heading", 170, 110);
    fields += screen + ".TextScale 0.8\n" + screen + ".RaceStartTextScale 0.8\n" + screen + ".ShadowOffsetX 2\n" +
              screen + ".ShadowOffsetY 2\n";
    return Tune(fields);
}

// Icon, name, left arrow, car, right arrow; a row for each of up to eight players.
std::string PlayerList()
{
    return Tune(At("PlayerList", kDescriptionX, 256) +
                "BoundingBoxHeight 144\nRowHeight 18\nTextZoom 0.7\nColumn_0.Width 24\nColumn_1.Width 220\n"
                "Column_2.Width 24\nColumn_3.Width 150\nColumn_4.Width 24\n");
}

// Eight chat lines in a column as wide as the right half leaves.
std::string ChatBox()
{
    return Tune(At("NetLobbyChatBox", 360, kDescriptionY) +
                "BoundingBoxHeight 144\nRowHeight 18\nTextZoom 0.7\nColumn_0.Width 250\n");
}

} // namespace

void vlAddDemoRoomLayout(vlDemoFiles& files)
{
    const std::string folder = kFolder;
    files[folder + kScreen + ".ui"] = Screen();
    files[folder + "PlayerList.ui"] = PlayerList();
    files[folder + "NetLobbyChatBox.ui"] = ChatBox();
    files[folder + "LobbyChatKeyboard.ui"] = Tune("LobbyChatKeyboard.left 170\nLobbyChatKeyboard.top 150\n");
}
