#pragma once
// CLayerHolder
//
// The game session: the one object that owns every loaded map, the player characters, the back
// buffer that maps draw into and the players of the game (a single-player game is its own
// server with the local player 0). The engine base calls Update once per fixed step and Draw
// once per drawn frame; Update runs the players' commands and, unless the game is paused, every
// map with the active-area rule (only the parts around the views of the players on the current
// map move); Draw points the current map at the view, lets the server process the players'
// commands (which draws the map) and presents the back buffer.
//
// The session keeps its maps in a list whose empty entries are reused before it grows
// (MapSwitching.cpp), writes itself into saved games as the record "CLayerHolder" with every
// map (SavedGameState.cpp), and prepares its resources and the loading screens at start-up
// (StartupResources.cpp). Its players are the connections of its network session
// (SessionNetwork*.cpp): on a server (also a single-player game) player 0 is the local player,
// on a client the server, whose blocks the client reads at each draw.
//
// Scripts read the game clock (the simulation running time, which grows by every unpaused
// update step) and the default font through the static accessors, with or without a session.
//
// Contract: one session at a time (GetSession). Every player index and map index handed in is
// checked: an index outside the players, the characters or the map list answers null or does
// nothing. The back buffer is a dirty-cell frame of the screen's size and depth; a draw presents
// only its changed cells, and only while the screen has surfaces. Main thread only.

#include "rpg/core/properties/values/PairProperty.h"
#include "rpg/core/shell/GameBase.h"
#include "rpg/core/text/Str.h"
#include "rpg/world/holder/CharacterListHolder.h"
#include "rpg/world/holder/SessionRecord.h"

#include "platform/win32/Win32Types.h"

#include <cstdint>
#include <memory>
#include <vector>

class CDirtyRectFrame;
class CJWindow;
struct SFloatPoint;
class CFileStream;
class CFont;
class CFrame;
class CFrameInterface;
class CGameConnection;
class CGameSessionCallbacks;
class CLayer;
class CLayerPart;
class CLevelOfDifficulty;
class CMessageBlock;
class CNetPlayerInfo;
class CNetSession;
class CNetTrafficGraph;
class CObjectFileStream;
class COtherMapList;
class CPictureShow;
class CPlayerControls;
class CRules;
class CSaveGameData;
class CScrollingMessageList;

class CLayerHolder : public CGameBase {
public:
    // The game clock and the default font, as scripts read them.
    static double GetGameTime();
    static void   SetGameTime(double seconds);
    static CFont* GetDefaultFont();
    static void   SetDefaultFont(CFont* font);  // not owned
    // The font of debugging labels: "Small Green" when the font list has it (looked up at the
    // first call of the run), else the default font.
    static CFont* GetDebugLabelFont();

    // The number of players and the index-th player character (null out of range): the
    // session's, or, while there is no session, those set by SetPlayers (which tests use).
    static std::uint32_t GetNumPlayers();
    static CLayerPart*   GetPlayerCharacter(std::uint32_t index);
    static void          SetPlayers(std::uint32_t count, const std::vector<CLayerPart*>& characters);

    static CLayerHolder* GetSession();
    // A sound of the sound list (kNoIndex: none) at full volume, for every player or one
    // (Explosions.cpp); nothing while sounds are silenced.
    static void PlaySoundForAllPlayers(std::uint32_t sound);
    static void PlaySoundForPlayer(std::uint32_t sound, std::uint32_t player);
    // True when the session is connected to another machine's game as a client. Without a
    // session, whether the program's network-game state says so.
    static bool IsNetworkClient();

    // The map-being-loaded context of LoadLayerFromFile.
    static bool IsMapBeingLoaded(const CLayer* map);
    static CStr GetLoadingMapName();
    static bool IsLoadingFreshMap();

    // The game's session: starts the engine (intro movies on pictureShow, null-ended names) and
    // takes the screen's size and depth for its back buffer.
    CLayerHolder(CPictureShow* pictureShow, const char* const* introMovies);
    // A session of a fixed 16-bit back buffer without the engine start-up (tools and tests); the
    // game object built on it opens its network session (OpenNetSession) once it is whole.
    CLayerHolder(std::uint32_t screenWidth, std::uint32_t screenHeight);
    ~CLayerHolder() override;

    // ---- frame ----
    void Update(float seconds) override;
    bool Draw() override;
    // Set by each draw and cleared at the end of each update: per-player work that only a drawn
    // frame needs (the character sheets) runs at most once per drawn frame.
    bool IsDrawingMap() const { return m_DrawingMap; }
    void NoteFrameDrawn() { m_DrawingMap = true; }
    bool OnCharacterTyped(std::uint32_t code) override;
    virtual void UpdateSession(float seconds);
    virtual void UpdateLayers(float seconds);
    virtual void ProcessPlayerCommands(bool sendVisibleState);
    virtual void RequestFullState(std::uint32_t player);
    // As RequestFullState; for player 0 every other player is also asked to resynchronise.
    virtual void RequestFullStateForAll(std::uint32_t player);
    // The record's per-update operation.
    virtual void UpdateNetPlayer(float seconds, std::uint32_t player);
    virtual bool IsGameHalted() const { return IsPaused() || m_bFrozen; }
    // Whether a running game shows the drawn mouse pointer (a cursor the game chose for the map);
    // a halted game always shows it.
    virtual bool ShowsPointerInPlay() const { return false; }
    virtual bool IsGameRunning() const { return !IsPaused() && !m_bFrozen; }
    void         SetFrozen(bool frozen) { m_bFrozen = frozen; }

    // ---- accessors ----
    CLayer*         GetCurrentActiveLayer() const;
    CNetPlayerInfo* GetPlayer(std::uint32_t player) const;  // null past the end
    // The player's connection record with its message blocks; null past the end.
    CGameConnection* GetPlayerConnection(std::uint32_t player) const;
    CFrame*         GetBackBuffer() const;
    CDirtyRectFrame* GetDirtyRectFrame() const { return m_pBackBuffer; }
    std::uint32_t   GetScreenWidth() const;
    std::uint32_t   GetScreenHeight() const;
    std::uint32_t   GetNumPlayerCharacters() const { return m_Characters.GetCount(); }
    CLayerPart*     GetFirstPlayerCharacter() const { return GetPlayerCharacter(0); }
    CCharacterListHolder& GetPlayerCharacters() { return m_Characters; }
    void            GetViewCentre(float& x, float& y) const { x = m_ViewCentre[0]; y = m_ViewCentre[1]; }
    void            UpdateViewCentre();
    double          GetSimulationRunningTime() const { return m_Record.m_SimulationTime; }
    double          GetTotalPlayingTime() const { return m_Record.m_PlayingTimeUpToLastSave + m_PlayTimeSinceSave; }
    double          GetPlayTimeSinceSave() const { return m_PlayTimeSinceSave; }
    void            AddPlayingTime(double seconds) { m_Record.m_PlayingTimeUpToLastSave += seconds; }
    // Moves the playing time since the last save into the total (a save is being made), or
    // forgets it (another game was loaded).
    void            BankPlayTimeSinceSave() { AddPlayingTime(m_PlayTimeSinceSave); m_PlayTimeSinceSave = 0.0; }
    void            ForgetPlayTimeSinceSave() { m_PlayTimeSinceSave = 0.0; }
    std::uint32_t   GetUniqueID();
    // Set while a game is saved or loaded: a second save or load is refused meanwhile.
    bool            IsBusy() const { return m_bBusy; }
    void            SetBusy(bool busy) { m_bBusy = busy; }
    bool            IsMapLoaded() const { return m_bMapLoaded; }
    bool            IsInGame() const { return m_bInGame; }
    void            SetInGame(bool inGame) { m_bInGame = inGame; }
    CRules*         GetRules() const { return m_pRules; }
    const RECT&     GetViewRectangle() const { return m_ViewRect; }

    // ---- network (SessionNetwork*.cpp) ----
    // Makes the network session through the registered factory when there is none and resets it
    // to one local player acting as server.
    void                           OpenNetSession();
    virtual CNetSession*           GetNetSession() const { return m_pNetSession; }
    // The program's one callbacks object of the network session, made by the game object on
    // first use; it outlives the players, the maps and the network session (DeletePlayersAndMaps).
    virtual CGameSessionCallbacks& GetSessionCallbacks() const = 0;
    bool                           IsStateReceived() const { return m_bStateReceived; }
    float                          GetTimeSinceState() const { return m_fTimeSinceState; }

    // ---- messages, menus and what is drawn over the map (SessionOverlays.cpp) ----
    // Adds a message, as wide as the back buffer, to the on-screen messages.
    virtual void        AddScrollingMessage(const char* text);
    CScrollingMessageList& GetScrollingMessages() const { return *m_pScrollingMessages; }
    // Diagnostic texts of game code; discarded here.
    virtual void        ReportInfo(const char*) {}
    virtual void        ReportWarning(const char*) {}
    // Made on the first call.
    CSaveGameData*      GetSaveGameData();
    // The actions waiting for maps that are not loaded; saved with the game, run when their map is
    // loaded or entered, emptied by a new game.
    COtherMapList&      GetOtherMapList() const { return *m_pOtherMapList; }
    // While set, a draw goes into the back buffer but is not presented (saved-game thumbnails).
    void                SetPresentationSuppressed(bool suppressed) { m_bPresentationSuppressed = suppressed; }
    bool                IsPresentationSuppressed() const { return m_bPresentationSuppressed; }
    // Whether typing Escape may open the game menu; opening it answers whether Escape was handled.
    virtual bool        CanOpenGameMenu() const { return true; }
    virtual bool        OpenGameMenu() { return false; }
    // The HUD: the game overlay, then the on-screen messages in the view.
    virtual void        DrawHud(CFrameInterface& frame);
    virtual void        DrawGameOverlay(CFrameInterface&) {}
    // The window tree, into the back buffer.
    virtual void        DrawScreenWindow() { RedrawRootWindow(); }
    // Windows whose pictures stand in the back buffer outside the view rectangle, where the map
    // never draws, paint them there; called each frame on a map before the map draws, while the
    // erase grid still holds what was drawn over the back buffer last frame; `whole` when the
    // waiting screen covered the whole back buffer last frame (the erase grid does not hold it).
    virtual void        DrawIntoMapFrame(bool /*whole*/) {}

    // ---- views (SessionViews.cpp) ----
    // Moves the view of the player (-1: of every player) to centre on (x, y): mode 0 at once and
    // clamped by the map, 1 eased (at once while paused) and 2 placed, both keeping the centre in
    // the rules' camera bounds; other modes move only the centres. Player 0's view scrolls the
    // drawn map. Nothing without a current map.
    void         MoveViewTo(float x, float y, std::int32_t mode, std::int32_t player);
    // The map area that the session's view rectangle shows: the whole back buffer here. The view
    // rectangle follows it from frame to frame.
    virtual void GetViewRect(RECT& rect) const;
    std::int32_t GetViewWidth() const { return m_ViewRect.right - m_ViewRect.left; }
    std::int32_t GetViewHeight() const { return m_ViewRect.bottom - m_ViewRect.top; }
    // The player's view on the current map; the active area around it, in which parts are
    // updated for the player. Both leave the rectangle unchanged without a current map or player.
    virtual void GetPlayerViewArea(std::uint32_t player, RECT& rect) const;
    virtual void GetPlayerViewRect(std::uint32_t player, RECT& rect) const;
    // The player's view current centre; the point is left unchanged for a missing player.
    void         GetPlayerViewCentre(SFloatPoint& out, std::uint32_t player) const;
    // A point on the screen as a point of the player's map: shifted from the view rectangle to
    // the player's view top-left (rounded) when it lies in a window, unchanged without a window
    // or for a missing player.
    void         ScreenToMap(const CJWindow* window, const POINT& screen, POINT& map, std::uint32_t player) const;
    // Whether the point lies in the player's active area; false without a current map or player.
    virtual bool IsPointInPlayerView(std::uint32_t player, float x, float y) const;
    // Draws the whole map into the frame, which is made at the map's size and the screen's depth:
    // every part drawn as still (with the ground), without those the hide filter answers true for
    // and with those the show filter answers true for (either may be null), under the grid when
    // "Show Grid" is on. The map's view, target frame and parts' flags are as before afterwards.
    using PartFilter = bool (*)(CLayerPart* part);
    virtual void RenderLayerToFrame(CLayer* map, CFrame& frame, PartFilter hide, PartFilter show);

    // ---- game start and end (SessionNewGame.cpp) ----
    // A new game on the named map (null: the rules' first map at its first spawn point): every
    // map goes, a new play-through begins (new unique id, no playing time), every player is put
    // on the map, and the server spawns the players (party and options are the derived
    // session's). False, with no map and no game, when the map cannot be read.
    virtual bool StartNewGame(std::int32_t party, const char* mapName, const char* spawnName, std::int32_t options);
    // Creates and places the players' characters on the first map of a new game (server only).
    virtual void CreatePlayers(CLayer*, std::int32_t, const char*, std::int32_t) {}
    // A game runs from here: in game, no state yet, one local player acting as server when the
    // network session has none.
    virtual void OnGameStarted();
    // Back to the menu: every map and player character is deleted.
    virtual void EndGame();
    // Takes every player character off its map and deletes it, the last first.
    void         DeleteAllPlayerCharacters();

    // ---- spawn points (SessionSpawning.cpp) ----
    // Places the character at a spawn point of the map: the named one, or that of its player's
    // team entry (its re-spawn point once it was placed before); its player's view follows it
    // (every view for a character of no player).
    void         PlaceCharacterAtSpawnPoint(CLayerPart* character, CLayer* map, const char* spawnName,
                                            const SFloatPair* offset);
    // PlaceCharacterAtSpawnPoint for each entry that is a character; the lists are parallel.
    virtual void PlaceCharactersAtSpawnPoints(const std::vector<CLayerPart*>& characters,
                                              const std::vector<CStr>& spawnNames,
                                              const std::vector<SFloatPair>& offsets,
                                              const std::vector<CLayer*>& maps);
    // Moves the part to a free spawn point of the name (any when all are blocked); "$0,0" is the
    // map origin. A missing name or spawn point is reported and leaves the part where it was.
    void         MovePartToSpawnPoint(CLayerPart* part, CLayer* map, const char* spawnName, const SFloatPair* offset);
    void         MovePartToSpawnPointOnOwnMap(CLayerPart* part, const char* spawnName, const SFloatPair* offset);
    // The part at the spawn point's position (the origin without one) plus the offset.
    virtual void PlacePartAtSpawnPoint(CLayerPart* part, CLayer* map, CLayerPart* spawnPoint, const SFloatPair* offset);
    // Asked by the derived sessions' placement code before they place a part; leaves the
    // position as it is and answers true.
    bool AdjustSpawnPosition(CLayerPart* part, SFloatPair& position);

    // ---- player controls ----
    // The controls object of a new player record (owned by the record).
    virtual CPlayerControls* CreatePlayerControls(bool local);
    CPlayerControls*         GetPlayerControls(std::uint32_t player) const;  // null past the players
    CPlayerControls*         GetLocalPlayerControls() const { return GetPlayerControls(0); }
    virtual void             UpdatePlayerControls(CPlayerControls* controls, bool running);
    // The block the controls write their state into: the one to the server when they send
    // commands, else null.
    CMessageBlock*           GetCommandsBlock(const CPlayerControls& controls);
    // Called once at the end of LoadResources with the local player's controls; the game's
    // session binds its input to them.
    virtual void             SetUpControls(CPlayerControls*) {}
    // Opens the controls configuration window for the local player's controls, on top (the
    // game's own; nothing here).
    virtual void             OpenControlsWindow() {}

    // ---- values the map calculations use ----
    virtual float GetWayPointSpacing() const { return 20.0f; }
    virtual float GetWayPointConnectDistance() const { return GetWayPointSpacing() * 1.99f; }
    virtual bool  HandleUnknownMapProperty(CLayer*, const char*, const char*, CFileStream*) { return false; }
    // The automap area in pixels and the map pixels per automap pixel.
    virtual void  GetAutoMapSize(std::int32_t& width, std::int32_t& height) const { width = height = 1; }
    virtual float GetAutoMapScale() const { return 1.0f; }
    // Whether maps load their automap pictures after they are read.
    virtual bool  UsesAutoMap() const { return false; }

    // ---- notices from destructable entities (the game's session acts on them) ----
    virtual void OnPlayerDamaged(float) {}
    virtual void OnPlayerHealed(float) {}
    virtual void OnEntityKilled(CLayerPart* /*instigator*/, CLayerPart* /*entity*/) {}
    virtual void OnEntityDying(CLayerPart*) {}
    virtual void OnCollisionDamage(CLayerPart* /*instigator*/, CLayerPart* /*entity*/, CLayerPart* /*other*/) {}
    // The level that scales the damage player characters take; null for none.
    virtual CLevelOfDifficulty* GetLevelOfDifficulty() const { return nullptr; }

    // ---- the map list (MapSwitching.cpp) ----
    const std::vector<CLayer*>& GetMaps() const { return m_Record.m_Maps; }
    virtual bool GetMapFilePath(const char* name, int flag, CStr& path);
    void         GetCurrentMapFilePath(CStr& path);
    bool         MapFileExists(const char* name);
    // A new map read from the map file of the name; null when it cannot be read. Not listed.
    CLayer*      LoadMap(const char* name, int flag);
    virtual bool LoadLayerFromFile(CLayer* map, const char* path, const char* name, bool fresh);
    // Opens the map file for reading (a game path: inside the data folder).
    virtual bool OpenMapFile(CObjectFileStream& stream, const char* path, bool fresh);
    virtual bool LoadNewLayerFP(CLayer* map, CFileStream& stream, bool fresh, const char* name);
    void         AddLayer(CLayer* map);
    void         RemoveLayer(CLayer* map);
    void         DeleteAllLayers();
    // Puts the player (-1: every player) on the map, listing it when it is not yet; a map with a
    // music mix gives the music mixer its songs.
    virtual void SetPlayerLayer(CLayer* map, std::int32_t player);
    virtual bool SaveLayer(CLayer* map, const char* path, bool fresh);
    bool         SaveLayerToMapFile(CLayer* map, int flag);
    // Takes the player characters that stand on the map off it, telling each that it leaves, and
    // lists them in order.
    virtual void DetachPlayerCharacters(CLayer* map, std::vector<CLayerPart*>& list);
    // Puts the characters of the list (other entries are passed over) back on the map; with
    // `notify`, each is told it enters the map.
    virtual void ReattachPlayerCharacters(CLayer* map, const std::vector<CLayerPart*>& list, bool notify);
    virtual void RemovePartFromLayer(CLayerPart* part, CLayer* map);
    virtual void AddPartToLayer(CLayerPart* part, CLayer* map);
    // Flags for deletion the parts of other game types, runs the map's "First Load Action" once
    // and tells the server this player is ready.
    void         RunFirstLoadAction(CLayer* map);

    // ---- placing on the current map (MapChange.cpp) ----
    // Moves the part at once on the map it stands on, as a map change places it (a player
    // character with its held companions, its view following).
    void PlaceOnCurrentMap(CLayerPart* part, const char* spawnText, const SFloatPair& offset);

    // ---- legacy fix-ups of fresh maps (LegacyFixUps.cpp) ----
    // Deletes the parts flagged for deletion and brings every other part up to date; answers how
    // many were deleted.
    std::uint32_t FixLegacyData(CLayer* map);
    virtual void  FixLegacyPart(CLayer* map, CLayerPart* part);

    // ---- saved games (SavedGameState.cpp) ----
    virtual void WriteSessionState(CFileStream& stream, bool binary);
    // Reads the record with its maps, the characters, the game-wide data and the actions waiting
    // for other maps, finishes the stream's references and, only when all of it read without a
    // fault, replaces the running game with it and resolves its references. A damaged save
    // (whatever would end the program in the game's own files) is refused: false, the message
    // "Error Reading SaveGame.  Unable to restore save game." on the screen window when there is
    // one, and the running game goes on as it was.
    virtual bool ReadSaveGame(CFileStream& stream, bool binary);
    // Whether a save whose current map index names no map it holds is read (no player is put on
    // a map then); a game that cannot run without a map refuses such a save as damaged.
    virtual bool MayLoadWithoutCurrentMap() const { return true; }
    // The message box of a save that cannot be read, on the screen window when there is one.
    static void ReportUnreadableSave();

    // ---- start-up (StartupResources.cpp) ----
    virtual void LoadResources(CPictureShow* pictureShow);
    // Called by the game's factory right after LoadResources.
    virtual void OnResourcesLoaded() {}
    // Gives the back buffer (the same object, which the window tree and the maps hold) the screen's
    // size and depth, everything to be presented.
    virtual void OnScreenModeChanged();
    void         BeginLoadingScreen(const char* mapName, bool noFade);
    void         EndLoadingScreen();
    std::int32_t GetLoadingDepth() const { return m_nLoadingDepth; }
    static bool  IsLoadingProgressActive();
    // The category bits that LoadResources looks up ("Player", "Enemy", "Player Friend").
    static void          LookUpCategoryBits();
    static std::uint32_t GetPlayerCategoryBit();
    static std::uint32_t GetEnemyCategoryBit();
    static std::uint32_t GetPlayerFriendCategoryBit();
    virtual CFrame* GetLoadingImage(const char* name);
    // "Interface/Menu Background" as a stand-alone frame of the screen's depth; null without one.
    virtual void    LoadMenuBackground(CFrame*& background);
    CFrame*         GetMenuBackground() const { return m_pMenuBackground; }

    // ---- resources (ResourcesReload.cpp) ----
    // Loads every animated texture now.
    virtual void PreloadAnimatedTextures();
    // Rebuilds the anti-aliased drawing of every map's terrain; the session does it whenever the
    // anti-aliasing setting changes ("CChangedAntiAliasingMessage"). Answers true.
    virtual bool RefreshTerrain();
    // Rescans every resource list. Mode 0 has the current map resolve its references again,
    // mode 1 every map and the rules; when one of those maps is a client's copy, every loaded
    // item of every list is then read again in place. Unless the characters are kept, the first
    // player character is off the current map meanwhile.
    virtual void ReloadResources(std::int32_t mode, bool keepCharacters);

    // Items of the resource lists enrolled for it are unloaded once unused this long: checked at
    // every update step, and after every map load.
    static constexpr float kIdleSecondsWhilePlaying = 600.0f;
    static constexpr float kIdleSecondsAfterMapLoad = 300.0f;

protected:
    // Deletes the rules, the players' characters, the maps and the network session, which reach
    // the players and so the callbacks: the game object that owns the callbacks calls it before
    // they go, and the destructor then finds none of them left.
    void    DeletePlayersAndMaps();
    // The listed map of the name (without extension, any case); null when none is.
    CLayer* FindListedMap(const char* name) const;
    // One map's update step; the current map's active area is around the players' views.
    void    UpdateLayer(CLayer* map, float seconds);
    // Whether a window that covers the screen is open, so that no menu background is drawn.
    virtual bool IsMenuBackgroundHidden() const { return false; }
    // Points the current map at the view rectangle of the back buffer.
    void PointCurrentMapAtView();
    // What was drawn over the view since the map last drew (windows, HUD, pointer: the back
    // buffer's erase grid) becomes ground the map draws again, so that a window that closed or
    // a message that went leaves no picture behind. The erase grid starts again empty.
    void RepaintMapUnderOverlays(CLayer& map);
    // Writes the back buffer to the first free "Screen Shot %02d.TGA"; false when it cannot.
    bool SaveScreenShot();
    // Presents the back buffer's changed cells through the engine base; true when shown.
    bool PresentBackBuffer();
    void MakeBackBuffer(std::uint32_t width, std::uint32_t height, std::uint32_t bitsPerPixel);
    // The loading screen's fade-out of the screen, repainting it from source at each step.
    void FadeOutShowing(CFrame* source);
    // The menu background, centred on a cleared back buffer unless it fills it exactly.
    void DrawMenuBackground();
    // Writes into a player's block to player the frame update of the map for the view: the
    // player's queued blocks and the view block. The local player's is drawn as it is
    // dispatched, so that every game is drawn from view blocks.
    virtual void WriteFrameUpdate(CLayer& map, const RECT& view, CGameConnection& player);
    // On a server, dispatches what it wrote into the local player's block to player (a client
    // reads what the server sends as it arrives).
    void DispatchToLocalPlayer();
    // Whether the selected game type draws spawn points at random (the game types decide).
    virtual bool UsesRandomSpawnPoints() const { return false; }
    // On a server, sends every other player what its block to player holds.
    void SendToRemotePlayers();
    // After the map: the traffic of a frame without a map, the HUD, the windows, the traffic
    // graphs and the mouse pointer (shown only while the game is halted).
    void DrawOverlays();

private:
    friend class CSessionRecord;

    // Every map's references, once a save is read whole: subscriptions, paths checked.
    static void ResolveSaveGameReferences(const std::vector<CLayer*>& maps);
    // The record's current map index names one of its maps.
    static bool NamesALoadedMap(const CSessionRecord& record);
    // Deletes what a refused save made, tells the player, and lets the game's map be heard again.
    static void DiscardSaveGame(std::vector<CLayer*>& maps, CCharacterListHolder& characters, CLayer* active);

    void ProcessServerCommands(bool sendVisibleState);
    void ProcessClientCommands();
    // The client's screen while no game state has arrived.
    void DrawWaitingScreen();
    bool IsServer() const;

    CCharacterListHolder                         m_Characters;
    bool                                         m_bProcessingCommands = false;
    CDirtyRectFrame*                             m_pBackBuffer = nullptr;  // owned
    CSessionRecord                               m_Record;
    CRules*                                      m_pRules = nullptr;       // owned
    CFrame*                                      m_pMenuBackground = nullptr;  // owned
    RECT                                         m_ViewRect{};
    float                                        m_fTimeSinceState = 0.0f;
    bool                                         m_bFrozen = false;
    std::int32_t                                 m_nLoadingDepth = 0;
    bool                                         m_bInGame = false;
    bool                                         m_bMapLoaded = false;
    std::vector<CLayerPart*>                     m_DetachedCharacters;
    double                                       m_PlayTimeSinceSave = 0.0;
    bool                                         m_bBusy = false;
    bool                                         m_bScreenShotRequested = false;
    bool                                         m_DrawingMap = false;
    float                                        m_ViewCentre[2] = {};
    std::unique_ptr<CScrollingMessageList>          m_pScrollingMessages;
    std::unique_ptr<CSaveGameData>               m_pSaveGameData;
    std::unique_ptr<COtherMapList>               m_pOtherMapList;
    CNetTrafficGraph*                            m_pTrafficGraph = nullptr;  // owned
    bool                                         m_bPresentationSuppressed = false;
    CNetSession*                                 m_pNetSession = nullptr;  // owned
    bool                                         m_bStateReceived = false;
    bool                                         m_bWaitingScreenShown = false;  // in the last frame
    bool                                         m_bShowGrid = false;  // "Show Grid" at construction

    static std::uint32_t ChangedAntiAliasingTypeId();
    bool                 OnChangedAntiAliasing(CMessage&) { return RefreshTerrain(); }
    CGlobalMemberHandler<CLayerHolder> m_AntiAliasingHandler{*this, &CLayerHolder::OnChangedAntiAliasing,
                                                             static_cast<std::int32_t>(ChangedAntiAliasingTypeId())};
};
