#pragma once
// The join handshake.
//
// 1. The client, once connected, sends its options ("CClientOptionsToServerBlockReader": name,
//    colour 1, colour 2, the weapon auto-switch bit, the network build, the join password).
//    The server refuses a build below GetOldestCompatibleBuild() ("Version") and a password that differs from
//    its own other than in case ("password") by disconnecting the player with the reason;
//    only then are the options stored and the player admitted (until then the server reads no
//    other block of the player and sends it nothing, GameSessionCallbacks.h). A player whose
//    character is tinted by a hue remap (options sent again once it plays) gets its colours there. An address that
//    keeps sending wrong passwords is slowed (JoinPasswordGuesses.h): while it waits, its
//    password is refused unchecked.
// 2. The server sends the start-game information ("CStartGameInfoBlockReader": the game type,
//    the map below "Levels/", the server id), written when the player joined and sent once it
//    is admitted. The client starts its game on that map and answers with its persistent player
//    number for that server and its character file ("CClientReadyToSpawnBlockReader").
// 3. The server gives a player without a number (or with one it did not hand out, or one that
//    a live player holds) a new one ("Client_RecieveClientPlayerID": server id, number), keeps
//    the character file, spawns the character beside player 0's and announces the arrival.
//
// Each step is taken once a join: the server takes one ready-to-spawn of a player, and a client
// one start-game information and one player number, for the server id that the start named, so
// no map is loaded twice and the number store is written at most once a join on either side.
//
// Peer input: a cut block, a string without its end, a character file longer than the block or
// than kMaxCharacterFile drops the message before anything is stored; the file's content is
// checked by the character files' reader when the character is made (CharacterFile.h). A name
// is cut to CPlayerOptions::kMaxNameLength characters and a map name to what a map path takes;
// a password longer than kMaxPasswordLength is wrong. Main thread only.

#include "rpg/session/net/messages/MessageBlock.h"

#include <cstdint>

class CGameConnection;
struct CPlayerOptions;

class CClientOptionsToServerBlockReader : public CBlockReader {
public:
    static constexpr std::uint32_t kMaxPasswordLength = 255;  // characters

    CClientOptionsToServerBlockReader();
    static CClientOptionsToServerBlockReader& Get();

    // The password that the client joins with (the multiplayer window's).
    static void        SetJoinPassword(const char* password);
    static const char* GetJoinPassword();

    // Sends the local player's options to the server while the session is active.
    bool Send();
    // The local player changed its options: the session's record of them takes the change, which
    // then goes to the server (false without an active session).
    bool SendChanged(const CPlayerOptions& local);
    void Read(CMessageBlock& block) override;
};

class CStartGameInfoBlockReader : public CBlockReader {
public:
    CStartGameInfoBlockReader();
    static CStartGameInfoBlockReader& Get();

    bool Send(CMessageBlock& block, CGameConnection& connection);
    void Read(CMessageBlock& block) override;
};

class CClientReadyToSpawnBlockReader : public CBlockReader {
public:
    static constexpr std::uint32_t kMaxCharacterFile = 1u << 20;

    CClientReadyToSpawnBlockReader();
    static CClientReadyToSpawnBlockReader& Get();

    // The number and the file "Characters/Last Character.RPG" as stored (length 0 without one).
    bool Send(CMessageBlock& block, std::uint32_t clientPlayerNumber);
    void Read(CMessageBlock& block) override;
};
