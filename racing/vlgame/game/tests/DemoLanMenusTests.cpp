// Two copies of the program on the demo meet in the LAN room through the front end at the keys,
// as two players would, each in a process of its own with an address of its own on loopback:
// the host on 127.0.0.2, started first, the member on 127.0.0.3 once the host's room is up. Each
// goes from the title through a new save game of its own name ("ABC" on the host, "DEF" on the
// member) to the main menu. The host walks the form to Networking, LAN, Host, the demo city, two
// players, the city's races, "Demo Sprint", the default settings and the demo car, and its Enter
// opens the room; the member walks to Networking, LAN, Join and the demo car, and its Enter
// searches the LAN, finds the host's room and joins it. Both rooms then list both names, the
// member's race description names "Demo Sprint", and the member says "HELLO" on the chat
// keyboard. Both rooms, drawn with OpenGL, show both players and the line, each row's connection
// icon and, on each side's own row under its cursor, that player's car arrows beside its car, and
// equal the kept pictures; then the host's
// Enter counts down into the race, which gets under way on both as the network race of two
// players. Each side acts on what its screens, its race and its network manager show, never on
// the time; the parent orders the two starts by the host's word that its room is up.

#include "racing/uikit/frame/Smoke.h"
#include "racing/vlgame/config/Config.h"
#include "racing/vlgame/frontend/network/FeChatListMenu.h"
#include "racing/vlgame/frontend/network/FeNetworkWaitForPlayersScreen.h"
#include "racing/vlgame/frontend/network/FePlayerListMenu.h"
#include "racing/vlgame/frontend/widgets/FeWidgets.h"
#include "racing/vlgame/services/NetManager.h"
#include "racing/vlgame/services/WorldServices.h"
#include "racing/vlgame/tests/FrontEndKeysTestSupport.h"
#include "racing/vlgame/tests/PictureTestSupport.h"
#include "racing/vlgame/tests/ProgramSidesTestSupport.h"
#include "racing/vlgame/tests/SideClockTestSupport.h"
#include "racing/vlrace/players/Player.h"
#include "racing/vlrace/players/PlayerManager.h"
#include "racing/vlrace/race/RaceState.h"
#include "racing/zel/src/net/IO.h"
#include "racing/zel/src/net/tests/PeerTestSupport.h"
#include "racing/zel/src/net/tests/TestPorts.h"
#include "racing/zel/src/ui/Base.h"
#include "racing/zel/src/ui/Clock.h"

#include "platform/direct3d9/Control.h"
#include "platform/win32/headless/Headless.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using programSides::kMeetSetting;
using programSides::kRoleSetting;
using programSides::Seen;
using programSides::WaitUntilSaid;

constexpr const char* kPortSetting = "VL2_NET_PORT";   // the game port both sides use
constexpr int         kKeyD = 0x20, kKeyE = 0x12, kKeyF = 0x21, kKeyH = 0x23, kKeyL = 0x26, kKeyO = 0x18;
constexpr int         kKeyBackspace = 0x0E, kKeyTab = 0x0F;

// The member's "HELLO" at the keys: Tab opens the room's chat keyboard, the letters are typed with
// Shift, Enter sends the line and Backspace closes the keyboard again.
class HelloTyper {
public:
    // Called once a tick while the keys are idle and the room shows; true once the line is sent
    // and the room takes keys again.
    bool Step(const vlFeNetworkWaitForPlayersScreen& room, KeyPresser& keys)
    {
        using Room = vlFeNetworkWaitForPlayersScreen;
        const Room::State state = room.GetState();
        switch (m_step) {
        case Phase::Open:
            if (state == Room::kInRoom) {
                keys.Press(kKeyTab);
                m_step = Phase::Type;
            }
            return false;
        case Phase::Type:
            if (state != Room::kChatting || room.GetChatKeyboard()->IsFading())
                return false;
            if (m_typed < std::size(kHello)) {
                keys.Press(kHello[m_typed++], true);
            } else {
                keys.Press(kKeyEnter);
                m_step = Phase::Close;
            }
            return false;
        case Phase::Close:
            keys.Press(kKeyBackspace);
            m_step = Phase::Closing;
            return false;
        case Phase::Closing: return state == Room::kInRoom;
        }
        return false;
    }

private:
    enum class Phase { Open, Type, Close, Closing };
    static constexpr int kHello[] = {kKeyH, kKeyE, kKeyL, kKeyL, kKeyO};
    Phase       m_step = Phase::Open;
    std::size_t m_typed = 0;
};

// The room's picture, the same on every run although the room opens at no fixed frame: the smoke
// behind the room is started afresh between two frames and the picture taken a fixed number of
// drawn frames later, both at the height of the player list's cursor pulse (the sine of the
// engine clock that weights the cursor row's colour). When the picture's frame missed the height
// (a frame that took longer than the others), the smoke starts afresh for another picture.
class SteadyPicture {
public:
    // Called once a tick while the room shows what the picture needs; true once it is taken.
    bool Step(vlUiSmoke& smoke, float pulseSpeed)
    {
        const unsigned frame = PIPE.FrameCount();
        if (!m_started) {
            if (AtPulseHeight(pulseSpeed)) {
                smoke.Restart();
                m_from = frame;
                m_started = true;
            }
            return false;
        }
        if (frame - m_from < kFrames)
            return false;
        m_started = false;
        if (frame - m_from != kFrames || !AtPulseHeight(pulseSpeed))
            return false;
        picture = BackBufferPicture();
        return true;
    }
    Picture picture;

private:
    // 137 frames of 1/60 s are within 2 ms of two periods of the pulse at the list's usual 2.75
    // a second (0.004 of a radian), and long enough for the smoke to rise into the room.
    static constexpr unsigned kFrames = 137;
    static bool AtPulseHeight(float speed) { return std::fabs(std::sin(uiNow() * speed)) > 0.999f; }
    bool     m_started = false;
    unsigned m_from = 0;
};

enum class Stage { Save, Form, Room, Race, Done };

// What one side saw on its way, written to the meeting folder for the parent.
struct SideRun {
    bool               host = false;
    fs::path           meet;
    Stage              stage = Stage::Save;
    KeyPresser         keys;
    SaveCreatingPlayer save;
    int                demoRace = -1;
    bool               hostingSaid = false, describedSaid = false, racingSaid = false, quitAsked = false;
    bool               chatted = false, picturedSaid = false;
    HelloTyper         hello;
    SteadyPicture      roomPicture;
    std::string        chatLine;      // the chat box's first line when the picture was taken
    std::string        listCells;     // the player list's icon and arrow cells in it (ListCellPixels)
    std::string        names;         // both players' names as the room has them, once it has both
    int                roomRows = -1;   // the rows the room's player list shows then
    std::string        description;   // the member's race description, its rows one after another
    std::string        launch;        // the race as it got under way
    std::uint64_t      giveUp = 0;    // on the side's clock
};
SideRun* gSide = nullptr;

const char* Role(const SideRun& side) { return side.host ? "host" : "member"; }

void Say(const SideRun& side, const char* word) { programSides::Say(side.meet, Role(side), word); }

bool OtherSaid(const SideRun& side, const char* word)
{
    return programSides::Said(side.meet, side.host ? "member" : "host", word);
}

vlFeNetworkWaitForPlayersScreen* Room(vlFeHUB* hub)
{
    return hub ? dynamic_cast<vlFeNetworkWaitForPlayersScreen*>(hub->GetScreen(eWaitingForPlayersToJoin)) : nullptr;
}

// The host's walk: Networking, LAN, Host, the demo city, two players, the city's races, the demo
// race, the default settings and the demo car; the member's: Networking, LAN, Join, the demo car.
std::vector<FormStep> Walk(const SideRun& side, const vlFeMainMenu::Rows& rows)
{
    const int car = vlFindName(vlCarNames, kDemoCar);
    if (!side.host)
        return {{rows.first.Get(), kMainSelectionVar, kFeNetwork},
                {rows.networkType.Get(), kNetworkTypeVar, eNetworkTypeLAN},
                {rows.lanRole.Get(), kLANRoleVar, eLANRoleJoin},
                {rows.arcadeVehicles.Get(), kVehiclePlayer1Var, car}};
    return {{rows.first.Get(), kMainSelectionVar, kFeNetwork},
            {rows.networkType.Get(), kNetworkTypeVar, eNetworkTypeLAN},
            {rows.lanRole.Get(), kLANRoleVar, eLANRoleHost},
            {rows.city.Get(), kCityVar, kCityLosAngeles},
            {rows.networkPlayers.Get(), kNetworkNumberOfPlayersVar, 2},
            {rows.raceType[kCityLosAngeles].Get(), kArcadeRaceTypeVar, kFeCityRace},
            {rows.arcadeRaces[kCityLosAngeles].Get(), kRaceVar, side.demoRace},
            {rows.raceSettings.Get(), kIsRaceCustomizedVar, 0},
            {rows.arcadeVehicles.Get(), kVehiclePlayer1Var, car}};
}

void WalkTheForm(SideRun& side, vlFeHUB* hub)
{
    if (!ScreenReady(hub, eMainMenu))
        return;
    if (side.demoRace < 0 && vlCityData::GetInstance())
        vlCityData::GetInstance()->LookupRace(kCityLosAngeles, kDemoRace, &side.demoRace);
    const auto* menu = dynamic_cast<vlFeMainMenu*>(hub->GetScreen(eMainMenu));
    const int   key = NextKeyAlong(*hub, *menu->GetRows()->flow, Walk(side, *menu->GetRows()));
    side.keys.Press(key);
    if (key == kKeyEnter)
        side.stage = Stage::Room;
}

constexpr int kStrongCellPixels = 20;   // what a drawn icon or arrow gives at the least

// How many pixels of the cell (row, column) of the player list, in the picture, are of a strong
// colour (the connection icons' greens, yellows and reds, the arrows' amber), which the room's
// greys and blues behind the list are not; -1 when the row is not laid out.

int StrongPixelsInCell(const Picture& picture, const vlFePlayerListMenu& list, int row, int column)
{
    int top = 0;
    if (!list.GetRowTop(row, &top))
        return -1;
    int left = list.GetX();
    for (int c = 0; c < column; ++c)
        left += list.GetColumnWidth(c);
    int strong = 0;
    for (int y = std::max(top, 0); y < std::min(top + list.GetRowHeight(), picture.height); ++y)
        for (int x = std::max(left, 0); x < std::min(left + list.GetColumnWidth(column), picture.width); ++x) {
            const std::uint32_t rgb = picture.At(x, y);
            const int r = int(rgb >> 16 & 0xFF), g = int(rgb >> 8 & 0xFF), b = int(rgb & 0xFF);
            strong += r > b + 50 || g > b + 50 ? 1 : 0;
        }
    return strong;
}

// The strong pixels of each row's connection icon ("icon0=", "icon1=" ...), then of the own row's
// two car arrows when the cursor is on it ("arrowLeft=", "arrowRight="), a line each.
std::string ListCellPixels(const Picture& picture, const vlFePlayerListMenu& list)
{
    std::string lines;
    for (int row = 0; row < list.GetShownRowCount(); ++row)
        lines += "icon" + std::to_string(row) + "=" + std::to_string(StrongPixelsInCell(picture, list, row, 0)) + "\n";
    const int own = list.GetOwnRow();
    if (own >= 0 && list.GetCursorRow() == own)
        lines += "arrowLeft=" + std::to_string(StrongPixelsInCell(picture, list, own, 2)) + "\narrowRight=" +
                 std::to_string(StrongPixelsInCell(picture, list, own, 4)) + "\n";
    return lines;
}

// The room's picture once both players and the member's line are listed and everything has
// settled; its file goes to the meeting folder (nothing is drawn without an OpenGL context).
void PictureTheRoom(SideRun& side, vlFeHUB& hub, const vlFeNetworkWaitForPlayersScreen& room)
{
    const vlFePlayerListMenu* list = room.GetPlayerList();
    const vlFeChatListMenu*   chat = room.GetChatList();
    auto* smoke = hub.GetRoot() ? hub.GetRoot()->FindChildAs<vlUiSmoke>("Smoke", "vlUiSmoke") : nullptr;
    if (!list || !chat || !smoke || chat->GetLineCount() != 1 || !list->IsIdle() || !chat->IsIdle() ||
        room.IsCountdownRunning())
        return;
    const bool drawn = std::strcmp(d3dDriverName(), "gl") == 0;
    if (drawn && !side.roomPicture.Step(*smoke, list->GetCursorPulseSpeed()))
        return;
    side.chatLine = Narrow(chat->GetLine(0));
    if (drawn) {
        WritePicture((side.meet / (std::string(Role(side)) + "_room.tga")).string(), side.roomPicture.picture);
        side.listCells = ListCellPixels(side.roomPicture.picture, *list);
    }
    Say(side, "pictured");
    side.picturedSaid = true;
}

// In the room: the host says once it is up; both note the names once both are in, the member its
// race description, and the member chats; both take the room's picture, and the host's Enter
// starts the countdown once the member has taken its own.
void InTheRoom(SideRun& side, vlFeHUB* hub, vlNetManagerDerived& net)
{
    vlFeNetworkWaitForPlayersScreen* room = Room(hub);
    if (!room || !ScreenReady(hub, eWaitingForPlayersToJoin) ||
        (room->GetState() != vlFeNetworkWaitForPlayersScreen::kInRoom &&
         room->GetState() != vlFeNetworkWaitForPlayersScreen::kChatting))
        return;
    if (side.host && !side.hostingSaid && net.IsHost()) {
        Say(side, "hosting");
        side.hostingSaid = true;
    }
    const vlFePlayerListMenu* list = room->GetPlayerList();
    const bool bothIn = (net.GetValidMask() & 3u) == 3u && net.GetPeerName(1) && net.GetPeerName(1)[0] && list &&
                        list->GetShownRowCount() == 2;
    if (!bothIn)
        return;
    side.names = Narrow(net.GetPeerName(0)) + " " + Narrow(net.GetPeerName(1));
    side.roomRows = list->GetShownRowCount();
    if (!side.host && !side.describedSaid && room->IsRaceConfigValid()) {
        for (int row = 0; row < vlFeNetworkWaitForPlayersScreen::kDescriptionRows; ++row)
            if (const std::uint16_t* text = room->GetDescriptionRow(row); text && text[0])
                side.description += (side.description.empty() ? "" : "|") + Narrow(text);
        Say(side, "described");
        side.describedSaid = true;
    }
    if (!side.host && side.describedSaid && !side.chatted) {
        side.chatted = side.hello.Step(*room, side.keys);
        return;
    }
    if (!side.picturedSaid && room->GetState() == vlFeNetworkWaitForPlayersScreen::kInRoom)
        PictureTheRoom(side, *hub, *room);
    if (side.host && side.picturedSaid && OtherSaid(side, "pictured")) {
        side.keys.Press(kKeyEnter);
        side.stage = Stage::Race;
    }
}

// Under way: the race as each side loaded it; a side is done once the other is under way too.
void InTheRace(SideRun& side)
{
    const vlRaceConfig& loaded = VLCONFIG.mLoadedRaceConfig;
    if (vlGameState::GetInstance()->GetState() != kStateGame || vlRaceStateNow().state < vlRaceStateDerived::kRacing ||
        !vlGetPlayer(loaded.LocalPlayer()))
        return;
    if (!side.racingSaid) {
        side.launch = std::string(loaded.mRaceName) + " " + std::to_string(loaded.mNetworkRace) + " " +
                      std::to_string(loaded.mNumPlayers) + " " + std::to_string(loaded.mLocalNetworkSlot);
        Say(side, "racing");
        side.racingSaid = true;
    }
    if (OtherSaid(side, "racing"))
        side.stage = Stage::Done;
}

void StepSide()
{
    SideRun*     side = gSide;
    vlGameState* machine = vlGameState::GetInstance();
    if (!side || !machine || side->quitAsked)
        return;
    side->keys.Step();
    vlFeHUB*             hub = machine->GetState() == kStateFrontEnd ? vlFeHUB::Get() : nullptr;
    vlNetManagerDerived* net = vlNetManagerDerived::GetInstance();
    if (!side->keys.Busy() && net) {
        switch (side->stage) {
        case Stage::Save:
            if (side->save.Step(hub, side->keys))
                side->stage = Stage::Form;
            break;
        case Stage::Form: WalkTheForm(*side, hub); break;
        case Stage::Room: InTheRoom(*side, hub, *net); break;
        case Stage::Race: break;
        case Stage::Done: break;
        }
    }
    // The member's room takes no key once its picture is taken: it moves on with the host's.
    if (!side->host && side->stage == Stage::Room && side->picturedSaid)
        side->stage = Stage::Race;
    if (side->stage == Stage::Race)
        InTheRace(*side);
    // A bound far beyond what the run needs, so that a side that never meets the other ends.
    QuitOnceDoneOrStuck(side->stage == Stage::Done || programSides::OwnClock() > side->giveUp, side->keys,
                        side->quitAsked);
}

class DemoLanMenus : public DemoFrontEndPictureFolder {};

// One side, in a process the two-process test starts.
TEST_F(DemoLanMenus, OneSideStartedByTheTwoProcessTest)
{
    const char* role = std::getenv(kRoleSetting);
    const char* port = std::getenv(kPortSetting);
    const char* meet = std::getenv(kMeetSetting);
    if (!role || !port || !meet)
        GTEST_SKIP() << "runs only as a side of TwoPlayersMeetInTheLanRoomThroughTheMenusAndStartDemoSprint";
    vlNetManagerDerived::SetDefaultPort(static_cast<std::uint16_t>(std::atoi(port)));
    SideRun side;
    side.host = std::string(role) == "host";
    side.meet = meet;
    if (!side.host)
        side.save.name = {kKeyD, kKeyE, kKeyF};
    side.giveUp = programSides::OwnClock() + 10 * 60 * 1'000'000ull;
    programSides::KeepInStep(side.meet);
    gSide = &side;
    AddHeadlessClockListener(StepSide);
    const int code = Main();
    gSide = nullptr;
    std::ofstream(side.meet / (std::string(role) + ".log")) << console;
    std::ofstream(side.meet / (std::string(role) + ".seen"))
        << "stage=" << static_cast<int>(side.stage) << "\nnames=" << side.names << "\nroomRows=" << side.roomRows
        << "\ndescription=" << side.description << "\nchat=" << side.chatLine << "\n"
        << side.listCells << "launch=" << side.launch
        << "\ndrawn=" << (std::strcmp(d3dDriverName(), "gl") == 0) << "\n";
    EXPECT_EQ(code, 0);
}

pid_t StartSide(const char* role, const char* address, int port, const fs::path& meet)
{
    return programSides::StartSide("DemoLanMenus.OneSideStartedByTheTwoProcessTest", role, address, meet,
                                   {std::string(kPortSetting) + "=" + std::to_string(port)});
}

TEST_F(DemoLanMenus, TwoPlayersMeetInTheLanRoomThroughTheMenusAndStartDemoSprint)
{
    if (std::getenv(kRoleSetting))
        GTEST_SKIP() << "a side does not start sides of its own";
    const fs::path meet = folder / "meet";
    fs::create_directories(meet);
    const int port = FreePortRun(2 * netIO::kPortsTried);
    ASSERT_NE(port, 0);

    CChildProcessGuard host(StartSide("host", "127.0.0.2", port, meet));
    ASSERT_GT(host.Pid(), 0);
    // The member binds its port after the host, which takes the first of the run.
    auto log = [&](const char* role) { return ReadWhole(meet / (std::string(role) + ".log")); };
    ASSERT_TRUE(WaitUntilSaid(meet, "host", "hosting", host.Pid()))
        << "the host's room never came up\n" << log("host");
    CChildProcessGuard member(StartSide("member", "127.0.0.3", port, meet));
    ASSERT_GT(member.Pid(), 0);
    const int memberCode = member.Wait(programSides::kSideBackstop);
    const int hostCode = host.Wait(programSides::kSideBackstop);
    EXPECT_EQ(hostCode, 0) << log("host");
    EXPECT_EQ(memberCode, 0) << log("member");

    const std::string race = std::string(kDemoRace);
    for (const char* role : {"host", "member"}) {
        SCOPED_TRACE(role);
        const bool host = std::string(role) == "host";
        EXPECT_EQ(Seen(meet, role, "stage"), std::to_string(static_cast<int>(Stage::Done))) << log(role);
        // Each room lists both players under the names of their save games.
        EXPECT_EQ(Seen(meet, role, "names"), "ABC DEF");
        EXPECT_EQ(Seen(meet, role, "roomRows"), "2");
        // The network race of two players on "Demo Sprint", each side in its own slot.
        EXPECT_EQ(Seen(meet, role, "launch"), race + " 1 2 " + (host ? "0" : "1"));
        EXPECT_NE(log(role).find("WaitForSync(PLAYING)"), std::string::npos);
        EXPECT_EQ(MissingFileLines(log(role)), "");
    }
    // Both rooms list the member's line under its name, with both players and the race's
    // description apart from each other, as kept.
    for (const char* role : {"host", "member"}) {
        SCOPED_TRACE(role);
        EXPECT_EQ(Seen(meet, role, "chat"), "DEF: HELLO");
        if (Seen(meet, role, "drawn") != "1")
            continue;   // no OpenGL context: nothing was drawn
        // Every row shows its connection icon, and each side's own row (the host's first, the
        // member's second), under its cursor, its two car arrows, drawn over the room's greys and
        // blues.
        const auto strong = [&](const char* cell) { return std::atoi(Seen(meet, role, cell).c_str()); };
        EXPECT_GE(strong("icon0"), kStrongCellPixels);
        EXPECT_GE(strong("icon1"), kStrongCellPixels);
        EXPECT_GE(strong("arrowLeft"), kStrongCellPixels);
        EXPECT_GE(strong("arrowRight"), kStrongCellPixels);
        const Picture room = ReadScreenshotFile((meet / (std::string(role) + "_room.tga")).string());
        ASSERT_FALSE(room.pixels.empty());
        const std::string name = "demo_room_" + std::string(role);
        const std::string taken = (folder / (name + ".tga")).string();
        EXPECT_EQ(PixelsDifferingFromKept(room, name, taken), 0) << "taken: " << taken;
    }
    // The member's room describes the host's choice: the demo city and "Demo Sprint".
    const std::string description = Seen(meet, "member", "description");
    EXPECT_NE(description.find("Los Angeles"), std::string::npos) << description;
    EXPECT_NE(description.find("Demo Sprint"), std::string::npos) << description;
}

} // namespace
