#pragma once
// CKivLayerHolder
//
// The middle layer of the game object, between the engine's session (CLayerHolder) and the
// role-playing game's (CQURNLayerHolder): what every game built on these maps shares. It holds
// the selected game type and calls its hooks, the player pause, the restart request, the music
// intensity rule, the overlay caption (one line across the middle of the screen for a while:
// "Game Saving...", "Loading", texts the server sends), the players' characters and names, the
// map change that carries the party to another map (MapChangeWithParty.cpp), the start of a
// network game and the four remote calls that keep clients in step when the server's world
// jumps (KivNetworkCalls.cpp), saved games and the maps swapped out to temporary files. It keeps
// the program's session callbacks, which the game built on it makes (GetSessionCallbacks).
//
// Bad input: the overlay seconds that a peer sends count 0 when they are NaN or negative; a map
// change without a current map does nothing; player indexes past the players are ignored.
//
// Contract: exactly one game object exists (GetKivSession); main thread only.

#include "rpg/core/properties/values/PairProperty.h"
#include "rpg/core/text/Str.h"
#include "rpg/world/holder/LayerHolder.h"

#include <cstdint>
#include <memory>

class CAutoMapRecord;
class CColor;
class CFileStream;
class CGameSessionCallbacks;
class CGameType;
class CJWindow;
class CLayer;
class CLayerPart;
class CObjectFileStream;
struct CPlayerOptions;
class CSaveGameStats;
struct SFoundHost;
struct SHostSettings;
class CSwappedLayerFilenameMappingTable;

class CKivLayerHolder : public CLayerHolder {
public:
    // m_nReturnMode is a relocate action's "Return to map" (kMapCaching...).
    struct SMapChangeRequest {
        SFloatPair   m_Position;
        CStr         m_MapName;
        CStr         m_StartPointName;
        bool         m_bKeepOldMapRunning = false;
        std::int32_t m_nReturnMode = 0;
    };

    // The old map runs on this many steps of kRunOnStep after the party leaves it.
    static constexpr float kRunOnStep = 1.0f / 30.0f;
    static constexpr float kRunOnSeconds = 30.0f;

    // The game object, or null while there is none or it is not of this kind.
    static CKivLayerHolder* GetKivSession();

    CKivLayerHolder(CPictureShow* pictureShow, const char* const* introMovies);
    CKivLayerHolder(std::uint32_t screenWidth, std::uint32_t screenHeight);
    ~CKivLayerHolder() override;

    // ---- frame ----
    // Skeleton updates count toward the music intensity; a cut scene fast-forwarding shows
    // "Loading" here and on every client. Others go to the engine's session.
    bool HandleMessage(CMessage& message) override;
    // The game type's update, a requested return to the mission snapshot, the pending map change,
    // the maps, the restart, the overlay timer and the music intensity, in that order.
    void Update(float seconds) override;
    // A conditional pause does not hold a network game.
    bool IgnoresConditionalPauses() const override { return IsNetworkGame(); }
    bool IsNetworkGame() const;

    // ---- game type ----
    // The entry of the "Game Types" list at the selected index; null for -1 or past the list.
    CGameType*   GetGameType() const;
    // The program-wide choice that the maps read (GetChosenGameType).
    std::int32_t GetGameTypeIndex() const;
    // The selected type's bit in a part's "Used In" mask (the index taken modulo 32, so no game
    // type gives bit 31).
    std::uint32_t GetGameTypeMask() const { return 1u << (static_cast<std::uint32_t>(GetGameTypeIndex()) & 31u); }
    // Stores the index and, unless it is -1, tells the game type it was selected.
    void         SetGameType(std::int32_t index);

    // ---- pauses and restart ----
    // Holds one unconditional pause while true, so it also stops a network game.
    void SetPlayerPaused(bool paused);
    bool IsPlayerPaused() const { return m_PlayerPaused; }
    // The next update calls OnRestart once.
    void RequestRestart() { m_RestartRequested = true; }
    // The next update brings back the maps and the game of the last mission snapshot.
    void RequestRevertToMissionStart() { m_RevertRequested = true; }
    virtual void OnRestart() {}
    // Opens the main menu (nothing here; the role-playing game's).
    virtual void ShowMainMenu() {}

    // ---- games ----
    // Clears the maps swapped out and the actions waiting for other maps, resets the save-game
    // data (a network client keeps its quick item bar), selects the game type again and starts
    // the engine's new game.
    bool StartNewGame(std::int32_t party, const char* mapName, const char* spawnName, std::int32_t options) override;
    // Starts the game when none runs.
    void BeginGame();
    // Ends a running game: the voice-over stops and the actions waiting for other maps go.
    void EndGame() override;
    void ClearOtherMapList();
    // Deletes the maps swapped out to temporary files and empties the lists of maps waiting.
    void ForgetSwappedMaps();
    float GetTimeAtLastSave() const { return m_TimeAtLastSave; }
    // ---- automap (KivAutoMap.cpp): the values of the general object "AutoMap Options" ----
    // Maps load their automap pictures.
    bool  UsesAutoMap() const override { return true; }
    // "AutoMap Size", each side at least 1 pixel.
    void  GetAutoMapSize(std::int32_t& width, std::int32_t& height) const override;
    // "Max Zoom Factor": the map pixels one automap pixel stands for.
    float GetAutoMapScale() const override;
    void  GetAutoMapOrigin(POINT& origin) const;
    // The fog of war's colour.
    void  GetAutoMapColour(CColor& colour) const;
    // The automap's state, zeroed when a game ends.
    CAutoMapRecord& GetAutoMapRecord() const { return *m_pAutoMapRecord; }
    bool IsInSavedGameBlock() const { return m_InSavedGameBlock; }

    // ---- players ----
    // Deletes the players' characters and makes one for each of `count` players, named
    // "Player1", "Player2" ... and placed on the map.
    void CreatePlayers(CLayer* map, std::int32_t count, const char* spawnName, std::int32_t options) override;
    void AddPlayer(CLayer* map, std::uint32_t player, const char* spawnName, std::int32_t options);
    // Takes the player's character out of the game; every later player's character is named
    // again after its new index.
    void RemovePlayer(std::uint32_t player);
    // The character of a new player; never null.
    virtual CLayerPart* CreatePlayerCharacter(std::uint32_t player) = 0;
    // After a saved game was read: gives the players connected now the characters the save holds
    // for them (nothing here; the role-playing game's).
    virtual void        SpawnAfterLoad() {}
    // A killer that is not its victim hears "Made A Kill"; the game type hears of every kill.
    void ReportKill(CLayerPart* killer, CLayerPart* victim);
    void OnEntityKilled(CLayerPart* killer, CLayerPart* victim) override { ReportKill(killer, victim); }

    // ---- overlay caption ----
    // Shows the text for `seconds` (NaN and negative count 0); unless local only, every client
    // shows it too.
    void ShowOverlayText(bool localOnly, const char* text, float seconds, bool noShade);
    // As ShowOverlayText, then draws it into every screen buffer at once, for a task that blocks
    // the frame loop.
    void ShowOverlayTextNow(bool localOnly, const char* text, float seconds, bool noShade);
    const CStr& GetOverlayText() const { return m_OverlayText; }
    // The caption as the world's code names it: the game's banner (the saving notice, for one).
    void        GetBannerText(CStr& text) const { text = m_OverlayText; }
    void        SetBannerText(bool thisPlayerOnly, const char* text, float seconds, bool noShade)
    {
        ShowOverlayText(thisPlayerOnly, text, seconds, noShade);
    }
    float       GetOverlayTime() const { return m_OverlayTime; }
    bool        IsOverlayNoShade() const { return m_OverlayNoShade; }
    // The caption centred on the back buffer over a dark band, fading out over its last second.
    void        DrawOverlayText();

    // ---- map change with the party (MapChangeWithParty.cpp) ----
    // Keeps the request for the next update; a second request replaces it.
    void SetPendingMapChange(const char* mapName, const char* startPointName, const SFloatPair& position,
                             bool keepOldMapRunning, std::int32_t returnMode);
    bool HasPendingMapChange() const { return m_MapChangePending; }
    // Tells the clients, loads the destination unless loaded, lets the old map run on, moves the
    // party, makes the destination current and decides the old map's fate. Nothing without a
    // current map. Always true.
    bool ChangeMap(const SMapChangeRequest& request);

    // ---- network (KivNetworkCalls.cpp) ----
    // Hosts when neither an address nor a found host is given, else joins. On success the window
    // (when given) closes without bringing back the window it replaced.
    bool StartNetworkGame(CJWindow* window, const char* address, const SFoundHost* found, const CPlayerOptions& player,
                          const SHostSettings& settings);
    // A chat line of this player to the server, which passes it on to every player.
    void SendChatToServer(const char* text);
    // Sends the text as a chat line from the server to every player but `leaveOut` (-1: none), in
    // the font of that index in the font list (-1: "Gold Editor", else the first font).
    void SendServerNotice(const char* text, std::int32_t font, std::int32_t leaveOut);
    // Shows a chat line on this machine: in the scrolling messages in the font of that index, then
    // in the chat list of the local event log when there is one.
    void ShowChatLine(const char* text, std::uint32_t font);
    // Sends "Client_LoadNewMap" to every client, marking each as loading.
    void TellClientsToLoadMap(const char* mapName, bool clearEventLog);

    // ---- saved games, map files and level swapping ----
    // Writes the whole game to the path; false when busy or the file cannot be written (the old
    // file is kept).
    bool SaveGame(const char* path);
    // Replaces the running game with the saved game; false when busy, missing or damaged.
    bool LoadGame(const char* path);
    // False when the stream or zlib failed.
    bool WriteSavedGame(CFileStream& stream, bool binary, bool compressed);
    bool ReadSavedGame(CFileStream& stream, bool binary);
    // A saved game without a map to play on is refused as damaged.
    bool MayLoadWithoutCurrentMap() const override { return false; }
    bool WriteMapFile(CLayer* map, const char* path, bool fileMode, bool plain);
    bool ReadMapFile(CLayer* map, CFileStream& stream, bool fresh, const char* name);
    void FlushMap(const char* mapFileName);
    void ExpireMapIfNotExpired(const char* mapFileName);
    CSwappedLayerFilenameMappingTable& GetLayerSwapTable() const;
    CSaveGameStats&                    GetSaveGameStats() const { return *m_pSaveGameStats; }
    // Purpose 0: the level file; 1: where the map is written (its temporary file); 2: where it
    // is read from. False for a temporary file and for names longer than kMaxMapNameLength.
    bool GetMapFilePath(const char* name, int flag, CStr& path) override;
    static constexpr int kMaxMapNameLength = 251;
    // The frame named as the map's file without ".kiv", else the frame named as the text before
    // the name's first '/', else the engine's "Loading Default".
    CFrame* GetLoadingImage(const char* mapName) override;
    // Maps read from and written to temporary files go through ReadMapFile and WriteMapFile.
    bool OpenMapFile(CObjectFileStream& stream, const char* path, bool fresh) override;
    bool LoadNewLayerFP(CLayer* map, CFileStream& stream, bool fresh, const char* name) override;
    bool SaveLayer(CLayer* map, const char* path, bool fresh) override;

protected:
    // Takes the character off its map and deletes it.
    void DiscardPlayerCharacter(CLayerPart* character);

    // The session callbacks pointer: null until the game object's GetSessionCallbacks makes the
    // callbacks of its kind; deleted with this object, after the players, the maps and the
    // network session.
    mutable std::unique_ptr<CGameSessionCallbacks> m_pSessionCallbacks;

private:
    // SaveGame without the busy guard, for the mission snapshot that a save may itself take.
    bool SaveGameWhileBusy(const char* path);
    void UpdateOverlayTimer(float seconds);
    void UpdateMusicIntensity(float seconds);
    // The old map's steps while the party leaves it, with no new voice-over.
    void RunOldMapOn(CLayer* map);

    bool                                               m_RestartRequested = false;
    bool                                               m_RevertRequested = false;
    float                                              m_TimeAtLastSave = 0.0f;
    std::unique_ptr<CSaveGameStats>                    m_pSaveGameStats;
    std::unique_ptr<CAutoMapRecord>                    m_pAutoMapRecord;
    bool                                               m_PlayerPaused = false;
    CStr                                               m_OverlayText;
    float                                              m_OverlayTime = 0.0f;
    bool                                               m_OverlayNoShade = false;
    SMapChangeRequest                                  m_PendingMapChange;
    bool                                               m_MapChangePending = false;
    bool                                               m_InSavedGameBlock = false;
    mutable std::unique_ptr<CSwappedLayerFilenameMappingTable> m_pLayerSwapTable;  // made on first use
};
