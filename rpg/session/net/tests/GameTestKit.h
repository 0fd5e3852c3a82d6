#pragma once
// Helpers for tests that run whole games over the network session: player options by name, the
// character the host makes for a joining player, a game without loading pictures and a frame
// loop that waits for an event (60 s at most, a safety net), an empty map to play on, and a game
// client for a child process.

#include "rpg/session/net/NetSession.h"
#include "rpg/session/tests/PlainCharacterGame.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

constexpr float kTestFrameSeconds = 1.0f / 30.0f;

CPlayerOptions Player(const char* name);
// A character entity at its defaults (the maker of joining players' characters).
CLayerPart*    MakeCharacter(std::uint32_t player);

// Hosts the game's network session from the loopback address as "Host", under the server name;
// when a map is given, the leader (may be null) becomes player 0's character on it first and the
// map becomes player 0's. False when the session cannot be hosted.
bool HostGame(CLayerHolder& game, const char* address, const char* serverName, CLayer* map = nullptr,
              CLayerPart* leader = nullptr);

// Writes an empty 512 x 512 map "Hall" to the data folder; false when it cannot be written.
bool    WriteEmptyHall(CLayerHolder& game);
// Writes the hall and loads it; the game owns it. Null when it cannot be written or loaded.
CLayer* LoadEmptyHall(CLayerHolder& game);
// Writes the hall and starts a new network game on it, as the program does, hosted from the
// loopback address as "Host" under the server name "Hall"; false when any step fails.
bool    HostNewGameOnHall(CKivLayerHolder& game, const char* address);

// Runs frames of the game (update and draw), and polls the other sessions, until the condition
// holds; false after 60 s.
bool RunFrames(CLayerHolder& game, const std::function<bool()>& done, const std::vector<CNetSession*>& others = {});

class CChildProcessGuard;
// The host's end of a test whose game client runs in a child process: tells the child through
// the `done` pipe to finish, runs the host's frames until it exits, closes the host's session and
// both pipes. The child's exit code; -1 when it outlives 120 s.
int FinishClientChild(CChildProcessGuard& client, CLayerHolder& game, int go[2], int done[2]);

// A game whose data has no loading pictures and whose new games make no characters: tests put
// their own on the map; joining players get MakeCharacter's.
class CTestGame : public CPlainCharacterGame {
public:
    CFrame*     GetLoadingImage(const char*) override { return nullptr; }
    void        CreatePlayers(CLayer*, std::int32_t, const char*, std::int32_t) override {}
    CLayerPart* CreatePlayerCharacter(std::uint32_t player) override { return MakeCharacter(player); }
};

// A game client in a child process of a network test (see ForkSessionChild), in a folder of its
// own made under the test's (its own "Servers.txt" and character files), reading the test's game
// data and speaking from its own loopback address. The address stays set for the rest of the
// process. Game() may be used once Join has answered true.
class CGameClient {
public:
    using GameMaker = std::function<std::unique_ptr<CTestGame>()>;
    // `make` makes the client's game, in its folder; a plain CTestGame when empty.
    CGameClient(const char* folder, const char* address, const GameMaker& make = {});
    // Joins the host at the loopback address as the named player, as the program's start of a
    // network game does; false when the session cannot start or the folder could not be entered.
    bool Join(const char* host, const char* name);
    CTestGame& Game() { return *m_game; }

private:
    std::unique_ptr<CTestGame> m_game;
};
