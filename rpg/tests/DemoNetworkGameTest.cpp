// Two copies of QURN play a network game on the demo: one started with
//   QURN -host -hostname "Demo Game" -name Alice        on 127.0.0.2
//   QURN -connect 127.0.0.2 -name Bob                   on 127.0.0.3
// each on the headless back end in a game folder of its own, whose session script picks the
// first ready-made character and "Begin" in the character window that the command line opens.
// The client's quick status then lists both players with their health, Bob 60 units from Alice
// where the host placed him (nobody clicked, so neither hero has moved), F9 on the host shows the
// client "Game Saving..." for 1.5 seconds, and the client's close box takes Bob out of the host's
// game.
// A game hosted in the menus for two players is full once Bob is in: a third copy's join from the
// command line is refused, and it shows the host's reason over its main menu.
// With Alice's game from the command line and Bob in it, a third copy's "Multiplayer" games window
// finds it by its local search and lists it in one row: ping, "Demo Game", 2/4, the map it plays
// on (the town), "Public" and the version.
// A game hosted in the menus plays in the demo's town: Bob joins it from his own games window, and
// each copy's quick status lists both heroes by its start. There Bob walks to the smith by his
// own clicks and talks with him in his own dialogue window; the quest he takes on shows in both
// copies' quest logs.
// The copies share a private network (a network namespace of their own with its own loopback), so
// the game's fixed ports are theirs alone; its loopback takes the local search's broadcast too. The test follows each copy by what it shows, which the
// copies trace on standard error, and lets a script go on by leaving the file it waits for:
// every step waits for an event; the bound only catches a copy that never gets there.

#include "rpg/models/compiler/main/DemoContent.h"
#include "rpg/tests/DemoGame.h"
#include "rpg/tests/KeptScreenshot.h"
#include "rpg/tests/SessionScript.h"

#include "platform/win32/system/handles/KernelObject.h"
#include "platform/win32/system/processes/CommandLine.h"
#include "platform/win32/tests/ChildProcessGuard.h"
#include "platform/win32/tests/XWindowTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// The character window's first ready-made character, in screen pixels; Enter is its "Begin". The
// list's rows are 14 pixels apart: Aldric, Brenna, Corin.
constexpr int kFirstCharacterX = 40, kFirstCharacterY = 120, kCharacterRowHeight = 14;
constexpr int kBrennaY = kFirstCharacterY + kCharacterRowHeight, kCorinY = kFirstCharacterY + 2 * kCharacterRowHeight;
// In screen pixels: the main menu's "Multiplayer", the games window's "Host Game", the host
// options' down arrow of "Maximum Players:" and their "Start Game".
constexpr int kMultiplayerX = 600, kMultiplayerY = 253;
constexpr int kHostGameX = 45, kHostGameY = 529;
constexpr int kFewerPlayersX = 247, kFewerPlayersY = 285;
constexpr int kStartGameX = 399, kStartGameY = 367;
// In screen pixels: the games window's first listed game, its "Join Game" and its character name.
constexpr int kFirstGameX = 200, kFirstGameY = 157;
constexpr int kJoinGameX = 116, kJoinGameY = 529;
constexpr int kCharacterNameX = 573, kCharacterNameY = 529;
// The town's start, where a hosted game's host arrives (map pixels), and how near it the list
// shows both heroes: the host on it, the client 60 units beside him. The green on which hosted
// games begin is 512 x 384 pixels, so no hero there lies this near.
constexpr float kTownStartX = 560, kTownStartY = 560, kNearTownStart = 100;
// Where the alert of a refused join and the main menu's buttons show.
constexpr SScreenPart kAlertBox{260, 260, 540, 341}, kMenuButtons{470, 170, 730, 450};
// The games window (the menu's scene around it moves with the time) but its ping column, whose
// number is measured afresh each search, and the mouse pointer left where the Multiplayer button
// was clicked, whose colours differ from run to run; in screen pixels.
constexpr int kGamesLeft = 5, kGamesTop = 80, kGamesRight = 795, kGamesBottom = 545;
constexpr int kPingColumnLeft = 12, kPingColumnRight = 62;
constexpr int kPointerLeft = kMultiplayerX - 8, kPointerTop = kMultiplayerY - 8, kPointerRight = kMultiplayerX + 40,
              kPointerBottom = kMultiplayerY + 40;
constexpr SScreenPart kGamesLeftOfPing{kGamesLeft, kGamesTop, kPingColumnLeft, kGamesBottom},
    kGamesAbovePointer{kPingColumnRight, kGamesTop, kGamesRight, kPointerTop},
    kGamesLeftOfPointer{kPingColumnRight, kPointerTop, kPointerLeft, kGamesBottom},
    kGamesRightOfPointer{kPointerRight, kPointerTop, kGamesRight, kGamesBottom},
    kGamesBelowPointer{kPointerLeft, kPointerBottom, kPointerRight, kGamesBottom};
// On a client's screen: the quick status's names and health at the left edge, and the HUD's rows
// below the map left and right of the mana's gauge and number.
constexpr SScreenPart kListedNames{0, 45, 60, 95}, kHudLeftOfMana{0, 440, 240, 600}, kHudRightOfMana{340, 440, 800, 600};
// The view at the town's top left shows map pixels at their screen pixels: there the smith
// (standing at demo::kSmithX, kSmithY; a click a little below his position) and the point
// where Bob walks first, near enough that the fog of war no longer hides the smith.
constexpr const char* kTownTopLeftView = "map view: 0,0\n";
constexpr int kSmithClickX = demo::kSmithX, kSmithClickY = demo::kSmithY + 5;
constexpr int kNearSmithX = demo::kSmithX + 40, kNearSmithY = demo::kSmithY + 60;
constexpr float kNearWalkEnd = 20;  // how near that point Bob stops, as the list gives him
// The dialogue window's first reply, in the button bar, in screen pixels.
constexpr int kFirstReplyX = 472, kFirstReplyY = 523;
// The passes after which start-up has opened the character window in the main menu's place.
constexpr unsigned long kCharacterWindowPass = 150;
// The host's start in a network of its own: its loopback up, and a route that keeps the local
// search's broadcast on it.
constexpr const char* kPrivateNetwork = "ip link set lo up && ip route add 255.255.255.255/32 dev lo src 127.0.0.1 && ";
// "0200007F:68A0": 127.0.0.2, port 26784, as /proc/<id>/net/tcp lists a listening (0A) socket.
constexpr const char* kHostListening = ": 0200007F:68A0 00000000:0000 0A";

std::string FileText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// One copy of the program: its game folder, its session script and what it wrote on standard
// error.
class CCopy {
public:
    CCopy(const fs::path& folder, const char* name) : m_folder(folder / name), m_errors(folder / (std::string(name) + ".err"))
    {
        CopyDemoGame(m_folder);
        fs::copy_file(QURN_PROGRAM, m_folder / "QURN");
    }

    // The script: the first ready-made character and "Begin", then the steps given.
    void Script(const SessionScript& steps) const { std::ofstream(m_folder / "session.txt") << steps.BoundedText(); }

    // Starts the copy as a player on the address: the launcher's words, then a shell that runs
    // the start command (if any) and replaces itself by the program with the arguments and its
    // standard error going to the trace file.
    bool Start(std::vector<std::string> launcher, const std::string& start, const std::string& arguments, const char* address)
    {
        CScopedVariable backend("PLATFORM_BACKEND", "headless");
        CScopedVariable session("PLATFORM_SCRIPT", (m_folder / "session.txt").c_str());
        CScopedVariable locks("PLATFORM_LOCK_DIR", m_folder.c_str());
        CScopedVariable registry("PLATFORM_REGISTRY_DIR", (m_folder / "registry").c_str());
        CScopedVariable own("DIRECTPLAY8_LOCAL_ADDRESS", address);
        CScopedVariable trace("WIN32_DEBUG_OUTPUT", "stderr");
        launcher.insert(launcher.end(), {"/bin/sh", "-c", start + "exec \"$0\" " + arguments + " 2>\"$1\"",
                                         (m_folder / "QURN").string(), m_errors.string()});
        return m_program.Start(JoinCommandLine(launcher), m_folder.c_str());
    }

    // Waits until the copy has shown the line (its trace holds it after what `after` found), or
    // has ended, or the bound ran out; answers where the line ends in the trace, or npos.
    std::size_t WaitForShown(const std::string& line, std::size_t after = 0)
    {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::milliseconds(kRunBackstopMilliseconds);
        while (std::chrono::steady_clock::now() < giveUp) {
            const std::string text = FileText(m_errors);
            if (const std::size_t at = text.find(line, after); at != std::string::npos) return at + line.size();
            if (Ended()) return std::string::npos;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return std::string::npos;
    }

    bool Ended()
    {
        if (!m_bEnded && m_program.Finish(0) != STILL_ACTIVE) m_bEnded = true;
        return m_bEnded;
    }
    DWORD Finish()
    {
        const DWORD code = m_program.Finish(kRunBackstopMilliseconds);
        m_bEnded = true;
        return code;
    }
    DWORD Id() const { return m_program.Id(); }
    std::string Shown() const { return FileText(m_errors); }

private:
    fs::path        m_folder;
    fs::path        m_errors;
    CStartedProgram m_program;
    bool            m_bEnded = false;
};

class DemoNetworkGame : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A private network needs the right to make network namespaces (root) and iproute2.
        if (std::system("unshare --net /bin/sh -c 'ip link set lo up' >/dev/null 2>&1") != 0)
            GTEST_SKIP() << "this machine cannot give the two copies a private network";
        m_folder = fs::temp_directory_path() / ("qurn-network-" + std::to_string(::getpid()));
        fs::remove_all(m_folder);
        fs::create_directories(m_folder);
    }
    void TearDown() override { fs::remove_all(m_folder); }

    fs::path Go(const char* word) const { return m_folder / (std::string("go-") + word); }
    void     Say(const char* word) const { std::ofstream(Go(word)) << "\n"; }

    // The host's script: Begin; F9 once told to save; the close box once told to quit.
    SessionScript HostScript() const
    {
        SessionScript script(kCharacterWindowPass);
        script.Click(kFirstCharacterX, kFirstCharacterY).Key("Enter");
        script.WaitForFile(Go("save")).Key("F9");
        script.WaitForFile(Go("host-quit")).Close();
        return script;
    }
    // The client's script: Begin; the quick status (Tab, with the player list) once its game runs;
    // the close box once told to quit.
    SessionScript ClientScript() const
    {
        SessionScript script(kCharacterWindowPass);
        script.Click(kFirstCharacterX, kFirstCharacterY).Key("Enter");
        script.WaitForFile(Go("playing")).Key("Tab");
        script.WaitForFile(Go("client-quit")).Close();
        return script;
    }
    // A player started as the README says, who picks the ready-made character in the row at `y`
    // and Begins; for the client, the quick status (Tab) once his game runs and a screenshot into
    // the file once told to (a few frames later); the close box once told to quit.
    SessionScript ReadmePlayerScript(const char* name, int y, const fs::path& shot = {}) const
    {
        SessionScript script(kCharacterWindowPass);
        script.Click(kFirstCharacterX, y).Key("Enter");
        if (!shot.empty()) {
            script.WaitForFile(Go("playing")).Key("Tab");
            script.WaitForFile(Go((std::string(name) + "-shot").c_str())).Wait(10).Screenshot(shot);
        }
        script.WaitForFile(Go((std::string(name) + "-quit").c_str())).Close();
        return script;
    }
    // A host for two players made in the menus: "Multiplayer", "Host Game", "Maximum Players:"
    // down from 4 to 2, "Start Game"; the close box once told to quit.
    SessionScript MenuHostScript() const
    {
        SessionScript script(kCharacterWindowPass);
        script.Click(kMultiplayerX, kMultiplayerY).Wait(10).Click(kHostGameX, kHostGameY).Wait(10);
        script.Click(kFewerPlayersX, kFewerPlayersY).Wait(10).Click(kFewerPlayersX, kFewerPlayersY).Wait(10);
        script.Click(kStartGameX, kStartGameY);
        script.WaitForFile(Go("host-quit")).Close();
        return script;
    }
    // A host made in the menus for four players: "Multiplayer", "Host Game", "Start Game", and
    // the quick status (Tab) as the game starts.
    static SessionScript HostTheTownInTheMenus()
    {
        SessionScript script(kCharacterWindowPass);
        script.Click(kMultiplayerX, kMultiplayerY).Wait(10).Click(kHostGameX, kHostGameY).Wait(10);
        script.Click(kStartGameX, kStartGameY).Wait(10).Key("Tab");
        return script;
    }
    // That host; the close box once told to quit.
    SessionScript MenuTownHostScript() const
    {
        SessionScript script = HostTheTownInTheMenus();
        script.WaitForFile(Go("host-quit")).Close();
        return script;
    }
    // Bob in the menus: "Multiplayer", his name typed as the character's; once told, the first
    // listed game and "Join Game"; the quick status (Tab) once his game runs.
    SessionScript JoinInTheMenus() const
    {
        SessionScript script(kCharacterWindowPass);
        script.Click(kMultiplayerX, kMultiplayerY).Wait(10).Click(kCharacterNameX, kCharacterNameY).Type("Bob");
        script.WaitForFile(Go("join")).Click(kFirstGameX, kFirstGameY).Wait(5).Click(kJoinGameX, kJoinGameY);
        script.WaitForFile(Go("playing")).Key("Tab");
        return script;
    }
    // That join; the close box once told to quit.
    SessionScript MenuJoinScript() const
    {
        SessionScript script = JoinInTheMenus();
        script.WaitForFile(Go("client-quit")).Close();
        return script;
    }
    // Bob joined in the menus, each step once told: both arrow keys held to scroll his view to
    // the town's top left, the pointer already where he walks first; the keys up and the button
    // pressed there, held until he sets off (the host tests the way to the pointer only a few
    // times a second, and walks him once a test found it); the smith hovered, then pressed until
    // the conversation shows; its first reply, and the quest log ("q"); the close box.
    SessionScript TalkToTheSmithScript() const
    {
        SessionScript script = JoinInTheMenus();
        script.WaitForFile(Go("scroll")).Hover(kNearSmithX, kNearSmithY).KeyDown("Up").KeyDown("Left");
        script.WaitForFile(Go("walk")).KeyUp("Up").KeyUp("Left").Press();
        script.WaitForFile(Go("walking")).Release();
        script.WaitForFile(Go("arrived")).Hover(kSmithClickX, kSmithClickY);
        script.WaitForFile(Go("talk")).Press();
        script.WaitForFile(Go("talking")).Release().Click(kFirstReplyX, kFirstReplyY).Wait(10).Key("Q");
        script.WaitForFile(Go("client-quit")).Close();
        return script;
    }
    // The town's host who opens the quest log ("q") once told; the close box once told to quit.
    SessionScript QuestLogHostScript() const
    {
        SessionScript script = HostTheTownInTheMenus();
        script.WaitForFile(Go("host-log")).Key("Q");
        script.WaitForFile(Go("host-quit")).Close();
        return script;
    }
    // A player who opens the games window from the main menu, and a screenshot into the file
    // once told to (a few frames later); the close box once told to quit.
    SessionScript BrowserScript(const fs::path& shot) const
    {
        SessionScript script(kCharacterWindowPass);
        script.Click(kMultiplayerX, kMultiplayerY);
        script.WaitForFile(Go("browser-shot")).Wait(10).Screenshot(shot);
        script.WaitForFile(Go("browser-quit")).Close();
        return script;
    }
    // A player who hosts or joins from the command line: Begin; when a file is given, a screenshot into it
    // once told to (a few frames later); the close box once told to quit.
    SessionScript JoinScript(const std::string& name, const fs::path& shot = {}) const
    {
        SessionScript script(kCharacterWindowPass);
        script.Click(kFirstCharacterX, kFirstCharacterY).Key("Enter");
        if (!shot.empty()) script.WaitForFile(Go((name + "-shot").c_str())).Wait(10).Screenshot(shot);
        script.WaitForFile(Go((name + "-quit").c_str())).Close();
        return script;
    }

    // Whether the process lives in a network other than this test's (its own namespace).
    static bool InOwnNetwork(DWORD id)
    {
        std::error_code ignored;
        const fs::path theirs = fs::read_symlink("/proc/" + std::to_string(id) + "/ns/net", ignored);
        return !theirs.empty() && theirs != fs::read_symlink("/proc/self/ns/net", ignored);
    }
    // Waits until the host listens for players in its own network, or has ended.
    static bool WaitUntilListening(CCopy& host)
    {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::milliseconds(kRunBackstopMilliseconds);
        const std::string table = "/proc/" + std::to_string(host.Id()) + "/net/tcp";
        while (std::chrono::steady_clock::now() < giveUp && !host.Ended()) {
            if (InOwnNetwork(host.Id()) && FileText(table).find(kHostListening) != std::string::npos) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

    // The host started in its own network, listening and alone in the town; the client started in
    // that network, its games window's search done; "join" said; the client shows it joined.
    void HostTheTownAndJoinIt(CCopy& host, CCopy& client) const;

    fs::path m_folder;
};

// A player as the list's trace line names it: "<name> <health> at <x>,<y>".
struct SListedPlayer {
    std::string name;
    int         health = -1;
    float       x = 0, y = 0;
};

// The players of a trace line "player list: <player>; <player>; ...".
std::vector<SListedPlayer> ReadListedPlayers(const std::string& line)
{
    std::vector<SListedPlayer> players;
    std::stringstream rows(line.substr(line.find(": ") + 2));
    for (std::string row; std::getline(rows, row, ';');) {
        const std::size_t at = row.rfind(" at ");
        const std::size_t health = at == std::string::npos ? at : row.rfind(' ', at - 1);
        if (health == std::string::npos) return {};
        SListedPlayer player;
        player.name = row.substr(row.find_first_not_of(' '), health - row.find_first_not_of(' '));
        if (std::sscanf(row.c_str() + health, " %d at %f,%f", &player.health, &player.x, &player.y) != 3) return {};
        players.push_back(player);
    }
    return players;
}

std::string LineAt(const std::string& text, std::size_t start)
{
    const std::size_t end = text.find('\n', start);
    return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// Whether the player lies near the town's start.
bool NearTownStart(const SListedPlayer& player)
{
    return std::hypot(player.x - kTownStartX, player.y - kTownStartY) < kNearTownStart;
}

// Waits until the copy's quick status lists players that the check accepts; false when the copy
// ends or the bound runs out first.
template <typename Check>
bool WaitUntilListed(CCopy& copy, Check accepts)
{
    for (std::size_t after = 0;;) {
        const std::size_t at = copy.WaitForShown("player list: ", after);
        if (at == std::string::npos) return false;
        after = at;
        if (accepts(ReadListedPlayers("player list: " + LineAt(copy.Shown(), at)))) return true;
    }
}

// Waits until the copy's quick status lists `count` players, all alive and by the town's start.
bool WaitUntilListedInTown(CCopy& copy, std::size_t count)
{
    return WaitUntilListed(copy, [count](const std::vector<SListedPlayer>& players) {
        return players.size() == count &&
               std::all_of(players.begin(), players.end(),
                           [](const SListedPlayer& player) { return player.health > 0 && NearTownStart(player); });
    });
}

void DemoNetworkGame::HostTheTownAndJoinIt(CCopy& host, CCopy& client) const
{
    ASSERT_TRUE(host.Start({"unshare", "--net"}, kPrivateNetwork, "/SkipMovies", "127.0.0.2"));
    ASSERT_TRUE(WaitUntilListening(host)) << host.Shown();
    ASSERT_TRUE(WaitUntilListedInTown(host, 1)) << host.Shown();
    ASSERT_TRUE(client.Start({"nsenter", "--net=/proc/" + std::to_string(host.Id()) + "/ns/net"}, "", "/SkipMovies",
                             "127.0.0.3"));
    ASSERT_NE(client.WaitForShown("server list: Done: "), std::string::npos) << client.Shown();
    Say("join");
    ASSERT_NE(client.WaitForShown("message: Bob joined the game\n"), std::string::npos) << client.Shown();
}

// Waits until the copy lists two players, the client's hero (listed second, after the host's)
// where the check accepts him; answers that hero as listed then (no name when it never was).
template <typename Check>
SListedPlayer WaitUntilClientHeroListed(CCopy& copy, Check accepts)
{
    SListedPlayer hero;
    WaitUntilListed(copy, [&accepts, &hero](const std::vector<SListedPlayer>& players) {
        if (players.size() != 2 || !accepts(players[1])) return false;
        hero = players[1];
        return true;
    });
    return hero;
}

TEST_F(DemoNetworkGame, BobJoinsAliceFromTheCommandLineSeesHerSaveAndLeaves)
{
    CCopy host(m_folder, "host"), client(m_folder, "client");
    host.Script(HostScript());
    client.Script(ClientScript());

    // The host makes the private network, whose loopback it brings up before it starts.
    ASSERT_TRUE(host.Start({"unshare", "--net"}, kPrivateNetwork, "-host -hostname \"Demo Game\" -name Alice",
                           "127.0.0.2"));
    ASSERT_TRUE(WaitUntilListening(host)) << host.Shown();
    ASSERT_TRUE(client.Start({"nsenter", "--net=/proc/" + std::to_string(host.Id()) + "/ns/net"}, "",
                             "-connect 127.0.0.2 -name Bob", "127.0.0.3"));

    const std::size_t connecting = host.WaitForShown("message: Bob is connecting.\n");
    ASSERT_NE(connecting, std::string::npos) << host.Shown();
    ASSERT_NE(host.WaitForShown("message: Bob joined the game\n", connecting), std::string::npos) << host.Shown();

    // The client's game runs once it shows the join; its quick status then lists both players.
    ASSERT_NE(client.WaitForShown("message: Bob joined the game\n"), std::string::npos) << client.Shown();
    Say("playing");
    std::vector<SListedPlayer> players;
    for (std::size_t after = 0; players.size() < 2;) {
        const std::size_t at = client.WaitForShown("player list: ", after);
        ASSERT_NE(at, std::string::npos) << client.Shown();
        after = at;
        players = ReadListedPlayers("player list: " + LineAt(client.Shown(), at));
    }
    ASSERT_EQ(players.size(), 2u);
    for (const SListedPlayer& player : players) {
        EXPECT_FALSE(player.name.empty());
        EXPECT_GT(player.health, 0) << player.name;
    }

    // F9 on the host saves the game, and the client shows "Game Saving..." for 1.5 seconds.
    Say("save");
    EXPECT_NE(client.WaitForShown("caption: Game Saving... (1.50 s)\n"), std::string::npos) << client.Shown();

    Say("client-quit");
    EXPECT_EQ(client.Finish(), 0u);
    // Bob stays 60 units from Alice in every list the client drew, from the first to its quit:
    // nobody clicked, so neither hero walks. The list gives the middle of each hero's bounds;
    // both heroes have the same model, so the middles lie as far apart as the heroes.
    const std::string shown = client.Shown();
    for (std::size_t at = shown.find("player list: "); at != std::string::npos; at = shown.find("player list: ", at + 1)) {
        const std::vector<SListedPlayer> listed = ReadListedPlayers(LineAt(shown, at));
        if (listed.size() == 2) {
            EXPECT_NEAR(std::hypot(listed[1].x - listed[0].x, listed[1].y - listed[0].y), 60.0f, 0.5f) << LineAt(shown, at);
        }
    }
    EXPECT_NE(host.WaitForShown("message: Bob left the game.\n"), std::string::npos) << host.Shown();
    Say("host-quit");
    EXPECT_EQ(host.Finish(), 0u);
}

// A game hosted in the menus for two players is full once Bob has joined: Carol's join from the
// command line is refused, and her program shows the host's reason in the alert over the main
// menu.
TEST_F(DemoNetworkGame, AGameForTwoRefusesAThirdPlayerWhoSeesTheReasonOverTheMainMenu)
{
    CCopy host(m_folder, "host"), bob(m_folder, "bob"), carol(m_folder, "carol");
    const fs::path shot = m_folder / "refused.tga";
    host.Script(MenuHostScript());
    bob.Script(JoinScript("bob"));
    carol.Script(JoinScript("carol", shot));

    ASSERT_TRUE(host.Start({"unshare", "--net"}, kPrivateNetwork, "/SkipMovies", "127.0.0.2"));
    ASSERT_TRUE(WaitUntilListening(host)) << host.Shown();
    const std::vector<std::string> theirNetwork = {"nsenter", "--net=/proc/" + std::to_string(host.Id()) + "/ns/net"};
    ASSERT_TRUE(bob.Start(theirNetwork, "", "-connect 127.0.0.2 -name Bob", "127.0.0.3"));
    ASSERT_NE(host.WaitForShown("message: Bob joined the game\n"), std::string::npos) << host.Shown();

    ASSERT_TRUE(carol.Start(theirNetwork, "", "-connect 127.0.0.2 -name Carol", "127.0.0.4"));
    EXPECT_NE(carol.WaitForShown("alert: The server rejected you because the server is full.\n"), std::string::npos)
        << carol.Shown();
    Say("carol-shot");
    Say("carol-quit");
    EXPECT_EQ(carol.Finish(), 0u);
    // The alert in front of the menu's buttons; the scene beside them moves with the time.
    ExpectScreenshotPartsMatch(shot, "NetworkServerFullScreen.tga", {kAlertBox, kMenuButtons});
    EXPECT_EQ(host.Shown().find("Carol joined"), std::string::npos) << host.Shown();

    Say("bob-quit");
    EXPECT_EQ(bob.Finish(), 0u);
    Say("host-quit");
    EXPECT_EQ(host.Finish(), 0u);
}

// The game hosted in the menus starts in the town, where the host's quick status lists him
// alone. Bob opens the games window from his own main menu; its local search finds the game,
// whose host listens on 127.0.0.2 alone while its answer leaves from the address the system picks,
// and "Join Game" takes him in beside the host; then each copy's quick status lists both heroes,
// alive, by the town's start.
TEST_F(DemoNetworkGame, AGameHostedInTheMenusPlaysInTheTownWhereHostAndClientSeeEachOther)
{
    CCopy host(m_folder, "host"), client(m_folder, "client");
    host.Script(MenuTownHostScript());
    client.Script(MenuJoinScript());

    ASSERT_NO_FATAL_FAILURE(HostTheTownAndJoinIt(host, client));
    ASSERT_NE(host.WaitForShown("message: Bob joined the game\n"), std::string::npos) << host.Shown();

    Say("playing");
    EXPECT_TRUE(WaitUntilListedInTown(host, 2)) << host.Shown();
    EXPECT_TRUE(WaitUntilListedInTown(client, 2)) << client.Shown();

    Say("client-quit");
    EXPECT_EQ(client.Finish(), 0u);
    Say("host-quit");
    EXPECT_EQ(host.Finish(), 0u);
}

// In the town hosted in the menus Bob plays by his own mouse, which his copy sends to the host
// as the host's frames take it: he scrolls his view to the town's top left, walks by a click near
// the smith and clicks the smith. The conversation opens in Bob's own dialogue window, on the
// client alone, and its first reply takes the quest "Lost Sword" on: the quest log of each copy
// shows it.
TEST_F(DemoNetworkGame, BobWalksToTheSmithByClicksTalksInHisOwnWindowAndBothQuestLogsShowTheQuest)
{
    CCopy host(m_folder, "host"), client(m_folder, "client");
    host.Script(QuestLogHostScript());
    client.Script(TalkToTheSmithScript());

    ASSERT_NO_FATAL_FAILURE(HostTheTownAndJoinIt(host, client));
    Say("playing");
    ASSERT_TRUE(WaitUntilListedInTown(client, 2)) << client.Shown();

    // The arrow keys are held until the view shows the town's top left; the press then walks Bob
    // (listed by his hero's name) to the point under the pointer.
    Say("scroll");
    ASSERT_NE(client.WaitForShown(kTownTopLeftView), std::string::npos) << client.Shown();
    Say("walk");
    const std::string hero =
        WaitUntilClientHeroListed(client, [](const SListedPlayer& bob) { return !NearTownStart(bob); }).name;
    ASSERT_FALSE(hero.empty()) << client.Shown();
    Say("walking");
    ASSERT_FALSE(WaitUntilClientHeroListed(client, [](const SListedPlayer& bob) {
                     return std::hypot(bob.x - kNearSmithX, bob.y - kNearSmithY) < kNearWalkEnd;
                 }).name.empty())
        << client.Shown();

    // Over the smith the host shows the pointer that uses him, once its test found the way to
    // him; the press walks Bob up to him.
    const std::size_t mark = client.Shown().size();
    Say("arrived");
    ASSERT_NE(client.WaitForShown("pointer: Use\n", mark), std::string::npos) << client.Shown();
    Say("talk");
    ASSERT_NE(client.WaitForShown("dialogue: Smith: Still no sword, " + hero +
                                  ". Will you go down to the crypt for it? | I will find it. | Not now.\n"),
              std::string::npos)
        << client.Shown();
    Say("talking");
    constexpr const char* kQuestShown = "quest log: Active: Lost Sword: Find the smith's sword, last seen near the old crypt.\n";
    EXPECT_NE(client.WaitForShown(kQuestShown), std::string::npos) << client.Shown();
    Say("host-log");
    EXPECT_NE(host.WaitForShown(kQuestShown), std::string::npos) << host.Shown();

    Say("client-quit");
    EXPECT_EQ(client.Finish(), 0u);
    Say("host-quit");
    EXPECT_EQ(host.Finish(), 0u);
    // The host showed no conversation with Bob's hero.
    const std::string hostShown = host.Shown();
    for (std::size_t at = hostShown.find("dialogue: "); at != std::string::npos; at = hostShown.find("dialogue: ", at + 1))
        EXPECT_EQ(LineAt(hostShown, at).find(hero), std::string::npos) << LineAt(hostShown, at);
}

TEST_F(DemoNetworkGame, AThirdCopysLocalSearchListsTheGameWithItsTwoPlayers)
{
    CCopy host(m_folder, "host"), bob(m_folder, "bob"), carol(m_folder, "carol");
    const fs::path shot = m_folder / "browser.tga";
    host.Script(JoinScript("host"));
    bob.Script(JoinScript("bob"));
    carol.Script(BrowserScript(shot));

    ASSERT_TRUE(host.Start({"unshare", "--net"}, kPrivateNetwork, "-host -hostname \"Demo Game\" -name Alice",
                           "127.0.0.2"));
    ASSERT_TRUE(WaitUntilListening(host)) << host.Shown();
    const std::vector<std::string> theirNetwork = {"nsenter", "--net=/proc/" + std::to_string(host.Id()) + "/ns/net"};
    ASSERT_TRUE(bob.Start(theirNetwork, "", "-connect 127.0.0.2 -name Bob", "127.0.0.3"));
    ASSERT_NE(host.WaitForShown("message: Bob joined the game\n"), std::string::npos) << host.Shown();

    ASSERT_TRUE(carol.Start(theirNetwork, "", "/SkipMovies", "127.0.0.4"));
    const std::size_t listed = carol.WaitForShown("server list: Done: ");
    ASSERT_NE(listed, std::string::npos) << carol.Shown();
    const std::string row = LineAt(carol.Shown(), listed);
    int ping = -1;
    char rest[200] = {};
    ASSERT_EQ(std::sscanf(row.c_str(), "%d | %199[^\n]", &ping, rest), 2) << row;
    EXPECT_GE(ping, 0);
    EXPECT_STREQ(rest, "Demo Game | 2/4 | Town | Public | 1.0 Build 2993") << "one row";
    Say("browser-shot");
    Say("browser-quit");
    EXPECT_EQ(carol.Finish(), 0u);
    ExpectScreenshotPartsMatch(shot, "NetworkLanBrowserScreen.tga",
                               {kGamesLeftOfPing, kGamesAbovePointer, kGamesLeftOfPointer, kGamesRightOfPointer,
                                kGamesBelowPointer});

    Say("bob-quit");
    EXPECT_EQ(bob.Finish(), 0u);
    Say("host-quit");
    EXPECT_EQ(host.Finish(), 0u);
}

}  // namespace

namespace {

// A hero's tunic: blue well above its red and green, a colour that the town's ground, its paths
// and its trees never show.
bool IsTunicBlue(std::uint32_t pixel)
{
    const int red = int(pixel >> 16 & 0xFF), green = int(pixel >> 8 & 0xFF), blue = int(pixel & 0xFF);
    return blue > red + 30 && blue > green + 10;
}

// The tunic's pixels in the box around a hero whose bounds have their middle at (x, y) on the
// screen: the sprite stands up from there.
int TunicPixelsAround(const std::vector<std::uint32_t>& pixels, int width, int height, int x, int y)
{
    int count = 0;
    for (int row = std::max(y - 40, 0); row < std::min(y + 10, height); ++row)
        for (int column = std::max(x - 20, 0); column < std::min(x + 20, width); ++column)
            count += IsTunicBlue(pixels[std::size_t(row) * std::size_t(width) + std::size_t(column)]) ? 1 : 0;
    return count;
}

// The last view of the map that the copy traced moving to ("map view: <x>,<y>"), in map pixels.
bool LastMapView(const std::string& shown, int& x, int& y)
{
    const std::size_t at = shown.rfind("map view: ");
    return at != std::string::npos && std::sscanf(shown.c_str() + at, "map view: %d,%d", &x, &y) == 2;
}

}  // namespace

// Brenna hosts with `QURN -host` and Corin joins with `QURN -connect ADDRESS`, as the README
// says, each picking a ready-made character in the window the command line opens: both copies
// name the joiner after his character, the client's quick status lists both heroes by name, and
// the client draws both heroes where the list places them, under its whole HUD.
TEST_F(DemoNetworkGame, BothPlayersStartedAsTheReadmeSaysSeeBothHeroesByNameAndAWholeHud)
{
    CCopy host(m_folder, "host"), client(m_folder, "client");
    const fs::path shot = m_folder / "client.tga";
    host.Script(ReadmePlayerScript("host", kBrennaY));
    client.Script(ReadmePlayerScript("client", kCorinY, shot));

    ASSERT_TRUE(host.Start({"unshare", "--net"}, kPrivateNetwork, "-host", "127.0.0.2"));
    ASSERT_TRUE(WaitUntilListening(host)) << host.Shown();
    ASSERT_TRUE(client.Start({"nsenter", "--net=/proc/" + std::to_string(host.Id()) + "/ns/net"}, "",
                             "-connect 127.0.0.2", "127.0.0.3"));
    // Each copy shows the join, naming the joiner.
    for (CCopy* copy : {&host, &client}) {
        const std::size_t joined = copy->WaitForShown(" joined the game\n");
        ASSERT_NE(joined, std::string::npos) << copy->Shown();
        const std::string shown = copy->Shown();
        EXPECT_EQ(LineAt(shown, shown.rfind('\n', joined - 2) + 1), "message: Corin joined the game");
    }

    Say("playing");
    std::vector<SListedPlayer> heroes;
    ASSERT_TRUE(WaitUntilListed(client, [&heroes](const std::vector<SListedPlayer>& players) {
        heroes = players;
        return players.size() == 2;
    })) << client.Shown();
    ASSERT_EQ(heroes[0].name, "Brenna");
    ASSERT_EQ(heroes[1].name, "Corin");
    Say("client-shot");
    Say("client-quit");
    EXPECT_EQ(client.Finish(), 0u);
    Say("host-quit");
    EXPECT_EQ(host.Finish(), 0u);

    // Nobody clicked, so neither hero nor the view moved since the list placed them.
    int viewX = 0, viewY = 0;
    ASSERT_TRUE(LastMapView(client.Shown(), viewX, viewY)) << client.Shown();
    int width = 0, height = 0;
    const std::vector<std::uint32_t> pixels = DecodeScreenshot(ReadBytes(shot), width, height);
    ASSERT_FALSE(pixels.empty()) << "no screenshot " << shot;
    for (const SListedPlayer& hero : heroes)
        EXPECT_GE(TunicPixelsAround(pixels, width, height, int(hero.x) - viewX, int(hero.y) - viewY), 20)
            << hero.name << " is not drawn at " << hero.x << "," << hero.y;
    // The names in the quick status, and the whole HUD: the stat bar, its buttons and the log
    // panel with its tab, all but the mana, which grows while the picture is taken.
    ExpectScreenshotPartsMatch(shot, "NetworkClientScreen.tga", {kListedNames, kHudLeftOfMana, kHudRightOfMana});
}
