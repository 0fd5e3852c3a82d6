#pragma once
// CGameType and the game type list
//
// A named rule set a game can be played under (the quest game among them): a text object file
// "<Name>.KGT" in "Resources/Game Types" that names a concrete subclass on its first line. The
// session picks one and calls its hooks at fixed moments (when a game starts and ends, every
// frame, when players join, leave or score, when characters are hurt, healed or killed) and
// asks its questions (which keys a player may use, how players are placed and scored). The base
// hooks do nothing and the base answers are the plain game's; a concrete game type overrides
// what it changes. Selecting a game type (OnGameStarted) clears every connection's pending flag.
//
// Contract: main thread only. The connections passed in are the network session's.

#include "rpg/core/objects/Object.h"
#include "rpg/core/objects/classes/ClassInfo.h"
#include "rpg/core/objects/resources/NamedResourceList.h"
#include "rpg/core/text/LocalizedText.h"

#include <cstdint>

class CLayer;
class CLayerPart;
class CNetConnection;

class CGameType : public CObject {
    DECLARE_CLASS_INFO(CGameType)

public:
    ~CGameType() override { DestroyOwnFields(); }

    // ---- hooks, in the order the class table declares them ----
    // The game type became the session's (a new game, a saved game read, a network game
    // started): clears the pending flag of every connection of the network session.
    virtual void OnGameStarted();
    virtual void Update(float elapsedSeconds);
    virtual void OnCharacterKilled(CLayerPart* victim, CLayerPart* killer);
    virtual void AddTeamPoints(std::int32_t team, std::int32_t points);
    virtual void OnGameEnded();
    // A player joined: sets the number the game type keeps for the player (the connection's
    // game-type value) to 0; answers the connection.
    virtual CNetConnection& OnPlayerJoined(CNetConnection& connection);
    virtual void OnCharacterDamaged(CLayerPart* victim, CLayerPart* attacker, float amount);
    // The session's own answer.
    virtual bool CanOpenGameMenu() const;
    virtual void OnPlayerLeft(CNetConnection& connection);
    // Asked every network frame before the inventory key is tested; every game type answers.
    virtual bool AllowsInventoryKey() const = 0;
    // Asked every network frame before the score-board key is tested.
    virtual bool AllowsScoreboardKey() const { return false; }
    virtual bool UsesRandomSpawnPoints() const { return false; }
    virtual bool IsTeamGame() const           { return false; }
    virtual bool AllowsFriendlyFire() const   { return false; }
    virtual bool RespawnsDeadPlayers() const  { return true; }
    // May change colour 1 of the player's character.
    virtual void AdjustPlayerColour(CNetConnection& connection, float& colour);
    virtual std::int32_t GetPlayerScore(std::uint32_t player) const;
    virtual void OnCharacterHealed(CLayerPart* patient, CLayerPart* healer, float amount);
    virtual void OnMapLoaded(CLayer* map);
    // Seconds a game lasts; 0 without a limit.
    virtual float GetTimeLimit() const;
    // The label of the players' score column, localized.
    virtual const char* GetScoreLabel() const;

    const CLocalizedText& GetGameName() const         { return m_GameName; }
    std::uint32_t         GetDefaultPlayerModel() const { return m_nDefaultPlayerModel; }

private:
    CLocalizedText m_GameName;                 // "Game Name"
    std::uint32_t  m_nDefaultPlayerModel = 0;  // "Default Player Model", a model list index
};

CNamedResourceList<CGameType>& GetGameTypeList();
