/*
 * Sets up and drives whole games over the network session for the tests. A hall is written to
 * disk, then either loaded into a running game and hosted, or started as a new network game;
 * frames of that game run until a condition holds, while other sessions are polled in step. A
 * client game lives in a child process, joins with the same start call and is told through a pipe
 * when to finish.
 */
#include "rpg/session/net/tests/GameTestKit.h"

#include "rpg/core/files/devices/VirtualFileSystem.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/session/net/hosting/HostSettings.h"
#include "rpg/world/entities/characters/EntityCharacter.h"
#include "rpg/world/map/Layer.h"

#include "platform/win32/tests/ChildProcessGuard.h"

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

CPlayerOptions Player(const char* name)
{
    CPlayerOptions options;
    options.m_Name = name;
    return options;
}

bool HostGame(CLayerHolder& game, const char* address, const char* serverName, CLayer* map, CLayerPart* leader)
{
    if (map && leader) {
        game.GetPlayerCharacters().Add(leader);
        game.AddPartToLayer(leader, map);
    }
    setenv("DIRECTPLAY8_LOCAL_ADDRESS", address, 1);
    CNetSession& session = *game.GetNetSession();
    SHostSettings settings;
    settings.m_ServerName = serverName;
    const bool hosted = session.PrepareObjects(true, nullptr) && session.Host(Player("Host"), settings) != nullptr;
    // The address is process-wide, so it goes again once hosting has been tried; sessions made
    // later in this process set their own.
    unsetenv("DIRECTPLAY8_LOCAL_ADDRESS");
    if (hosted && map) game.SetPlayerLayer(map, 0);
    return hosted;
}

bool WriteEmptyHall(CLayerHolder& game)
{
    std::unique_ptr<CLayer> map(new CLayer(game.GetBackBuffer()));
    map->SetSize(512, 512);
    map->SetName("Hall");
    return map->SaveToFile("Levels/Hall.kiv", true);
}

CLayer* LoadEmptyHall(CLayerHolder& game) { return WriteEmptyHall(game) ? game.LoadMap("Hall", 0) : nullptr; }

bool HostNewGameOnHall(CKivLayerHolder& game, const char* address)
{
    if (!WriteEmptyHall(game)) return false;
    setenv("DIRECTPLAY8_LOCAL_ADDRESS", address, 1);
    SHostSettings settings;
    settings.m_ServerName = "Hall";
    settings.m_StartMap = "Hall";
    const bool started = game.GetNetSession()->PrepareObjects(true, nullptr) &&
                         game.StartNetworkGame(nullptr, nullptr, nullptr, Player("Host"), settings);
    unsetenv("DIRECTPLAY8_LOCAL_ADDRESS");
    return started;
}

CLayerPart* MakeCharacter(std::uint32_t)
{
    auto* character = new CEntityCharacter;
    character->ResetToDefaults();
    return character;
}

bool RunFrames(CLayerHolder& game, const std::function<bool()>& done, const std::vector<CNetSession*>& others)
{
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // Asked before the first frame, so a condition that already holds runs none.
    while (!done()) {
        if (std::chrono::steady_clock::now() > limit) return false;
        game.Update(kTestFrameSeconds);
        game.Draw();
        for (CNetSession* other : others) other->Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

int FinishClientChild(CChildProcessGuard& client, CLayerHolder& game, int go[2], int done[2])
{
    int code = -1;
    // When the byte cannot be written the wait is skipped and -1 is returned; the session and the
    // pipes are closed regardless.
    if (write(done[1], "d", 1) == 1)
        code = client.Wait(std::chrono::seconds(120), [&] {
            game.Update(kTestFrameSeconds);
            game.Draw();
        });
    game.GetNetSession()->Close();
    for (int* fds : {go, done}) {
        close(fds[0]);
        close(fds[1]);
    }
    return code;
}

CGameClient::CGameClient(const char* folder, const char* address, const GameMaker& make)
{
    char here[4096];
    if (!getcwd(here, sizeof here)) return;
    // Made absolute before the chdir below, as the data lies in the test's folder, not the
    // client's.
    const std::string data = std::string(here) + "/Data";
    mkdir(folder, 0755);
    if (chdir(folder) != 0) return;
    // The child was forked with the test's mounts; they are dropped and the data is mounted by its
    // full path.
    UnmountAll();
    MountArchives(data.c_str(), true, true);
    setenv("DIRECTPLAY8_LOCAL_ADDRESS", address, 1);
    m_game = make ? make() : std::make_unique<CTestGame>();
}

bool CGameClient::Join(const char* host, const char* name)
{
    // m_game is null when the constructor returned early, which is how a folder failure shows
    // here.
    return m_game && m_game->GetNetSession()->PrepareObjects(false, nullptr) &&
           m_game->StartNetworkGame(nullptr, host, nullptr, Player(name), SHostSettings{});
}
