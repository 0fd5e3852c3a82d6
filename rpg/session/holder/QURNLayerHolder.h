#pragma once
// CQURNLayerHolder
//
// The role-playing game's session, the last layer of the game object: the role-playing game's
// resource lists (derived attributes, skills with their hierarchy linked, races, game types), set
// up when the session is made, and its players' characters: CreatePlayerCharacter makes a walking
// character owned by the player (also for joining players), shown by its race's model for its
// gender. Its profile comes from the character file the player's machine sent, read as peer data
// (a file that is no character, or holds anything the game's own data could not, is refused);
// else the profile the character screens left pending; else that of the ready-made character
// after the player's index (entry player + 1 of the ready-made list), initialised from its race.
// It owns the scroll screen and
// is its host: every update the local player's arrow keys and mouse edges are sampled and sent
// to the server, and the server moves each player's view by what that player sent. The menus,
// game types and the rest of the game's session complete this class.
//
// A cut scene that switches the player's controls off holds the scrolling back.
//
// Contract: the characters belong to the map they are added to and are listed as the players'
// characters, which the session deletes when the game ends; each owns its profile. A party
// below 1 spawns nobody. Main thread only.

#include "rpg/graphics2d/screen/ScrollScreen.h"
#include "rpg/session/holder/KivLayerHolder.h"

#include <memory>

class CAICharacterProfile;
class CArePlayersReadyToRelocateMessage;

class CQURNLayerHolder : public CKivLayerHolder, private CScrollScreenHost {
public:
    CQURNLayerHolder(CPictureShow* pictureShow, const char* const* introMovies);
    CQURNLayerHolder(std::uint32_t screenWidth, std::uint32_t screenHeight);
    using CLayerHolder::MoveViewTo;
    ~CQURNLayerHolder() override;

    // Gives the role-playing lists their folders and links the skill hierarchy.
    static void RegisterResourceFolders();
    // The role-playing start-up after the resources: the skin theme "QURN Primary Skin Theme"
    // (which must exist: its absence is the fatal not-found error) becomes the screen window's.
    void OnResourcesLoaded() override;

    // ---- menus and HUD ----
    // Opens the main menu (CreateMainMenu) in front of the root window's children, centred,
    // unless it is shown already.
    void ShowMainMenu() override;
    // While the main menu is shown its own scene stands where the session's background would; a
    // window that takes the menu's place stands over the background again.
    bool IsMenuBackgroundHidden() const override;
    // While the cursor manager plays the server's cursor, the player sees it over the map.
    bool ShowsPointerInPlay() const override;
    // Starts the game unless one runs, which opens the HUD.
    void CreateHud();
    // Ends a running game and closes the HUD.
    void RemoveHud(bool);
    // A game that starts while none runs opens the HUD's windows (the stat bar, the status icons
    // and the button bar, under the skin theme "QURN HUD Skin Theme", which must exist), when
    // the session has a screen; they close when the game ends.
    void OnGameStarted() override;
    void EndGame() override;
    // The screen less the shown stat bar's solid 164 rows and the side windows it opens (the
    // stat bar's AdjustVisibleArea).
    void GetViewRect(RECT& rect) const override;
    // The shown stat bar's and button bar's backgrounds, which stand below the map's view.
    void DrawIntoMapFrame(bool whole) override;
    // The load and save window in save mode, centred over the game: only while a game runs and
    // the first player character has hit points. An open load window closes first; nothing
    // while the save window is open or a load and save window is being built. A network client
    // asks the server instead ("Save game requested.").
    void OpenSaveWindow();
    // The same in load mode, at any time; a client sends "Load last saved game requested.".
    void OpenLoadWindow();
    // The game's own save slot, which F9 writes and F11 reads.
    static constexpr const char* kQuickSavePath = "SaveGames/QuickSave.sav";
    // Saves to the quick save slot while a game runs and the first player character has hit
    // points; a network client asks the server instead ("Save game requested.").
    void QuickSave();
    // Loads the quick save slot; once it is loaded the pages over the game (the main menu, the
    // load and save window) close. A failed load leaves every window open. A network client asks
    // the server instead ("Load last saved game requested.").
    void QuickLoad();
    // The "q" key in a game: opens the quest log at the screen's top right (and stops the HUD's
    // quest-log flash), or closes the open one.
    void ToggleQuestLog();
    // Nothing while a cut scene fast-forwards or a modal window is open. F9 quick saves and F11
    // quick loads; Enter fast-forwards a playing cut scene (unless the game is paused); Escape
    // opens the in-game menu when game input is allowed; H opens the chat line in a network game
    // (all handled). F4 opens the save window and, in a game, F5 the load window, and both keys
    // still answer not handled. Other keys wait while a cut scene plays; then F2 shows or hides
    // the stat bar, "q" in a game toggles the quest log, and the rest go to the engine.
    bool OnCharacterTyped(std::uint32_t code) override;
    // Opens the in-game menu (CInGameMainMenu) over the game; false when it is open already.
    bool OpenInGameMenu();
    bool OpenGameMenu() override { return OpenInGameMenu(); }
    // Opens the chat line unless it is open.
    void OpenChatWindow();
    // A restart (the dead hero's behaviour asks for it) opens "You Have Died" centred on the screen.
    void OnRestart() override;
    // Whether the main menu window exists and is shown.
    bool IsMainMenuShown() const;
    // Game input (Escape's menu among it) waits while the main menu is shown.
    bool CanOpenGameMenu() const override { return !IsMainMenuShown(); }

    // A walking character owned by the player, with a profile and an inventory (its own).
    CLayerPart* CreatePlayerCharacter(std::uint32_t player) override;
    // Each connected player takes back its character of the loaded save (by the client player
    // number in the character's profile) or gets a new one beside the leader; the save's
    // characters of players who are not connected leave the game.
    void        SpawnAfterLoad() override;
    // The profile of the next character whose player sent none; the session owns it.
    void        SetPendingCharacterProfile(CAICharacterProfile* profile);
    // The profile the next player character is made of, or null; the session's.
    CAICharacterProfile* GetPendingCharacterProfile() const { return m_pPendingCharacterProfile.get(); }
    // A new single-player game once a character is made: the "Intro" movie first when asked
    // (skipped with "/SkipMovies" or when the movie cannot be opened), then the session's new game,
    // whose player character takes the pending profile. False when the game did not start.
    bool        NewGame(bool playIntro);
    // On a map, samples the local player's scroll direction; then the session's update.
    void UpdateSession(float seconds) override;
    // The player's connection, then, on a map, the player's view scrolls.
    void UpdateNetPlayer(float seconds, std::uint32_t player) override;

    // "ArePlayersReadyToRelocateMessage": refused while a map change waits or a player character
    // is in a conversation, and when a player
    // character stands more than 500 pixels from the mover (the canned action "You must gather
    // your party" then runs on the mover). Every message then goes to the middle layer.
    bool HandleMessage(CMessage& message) override;
    // The middle layer's update, this machine's quip timers, the world map asked for on this
    // machine, then the end of the game a script asked for: the network session closes and the
    // game ends.
    void Update(float seconds) override;

    // While a cut scene plays (on a client: while its character sheet says so), its indicator at
    // the top left; then the multiplayer player list (DrawPlayerList).
    void DrawGameOverlay(CFrameInterface& frame) override;
    // The engine's HUD, then the overlay caption while there is one.
    void DrawHud(CFrameInterface& frame) override;

    // The big overlay message of scripts: the overlay caption in its large font across the middle
    // of the screen for `seconds`, here and on every client.
    void ShowBigOverlayMessage(const CStr& text, float seconds);

    // Ends the game at the next update rather than inside the frame that asks (a script's
    // action runs while the maps it would delete are being updated).
    void RequestEndGame() { m_EndGameRequested = true; }
    bool IsEndGameRequested() const { return m_EndGameRequested; }

    // Made at the first update, for the back buffer of that moment.
    CScrollScreen* GetScrollScreen() const { return m_pScrollScreen.get(); }

    // Switches the program-wide 3D character scale to 2.25 (the character screens' larger
    // figures) when it is 1.0, else back to 1.0; answers the new scale. The game starts at 1.0.
    // Frames rendered at the old scale stay in their own caches until purged.
    float SwitchGrannyRenderScale();

    // The role-playing game's session callbacks (CQURNSessionCallbacks), made on first use.
    CGameSessionCallbacks& GetSessionCallbacks() const override;

    // A player's controls: the seven default controls, the local player's loaded from and saved
    // to the settings (QURNLayerHolderControls.cpp).
    CPlayerControls* CreatePlayerControls(bool local) override;
    // The controls configuration window for the local player's controls, on top of the screen.
    void OpenControlsWindow() override;

private:
    // A paused step updates every player's controls as well: the actions that work while
    // paused (the inventory) still act, the others are skipped.
    void UpdateControlsWhilePaused();
    void OpenRequestedWorldMap();
    void CheckPartyReadyToRelocate(CArePlayersReadyToRelocateMessage& question);
    // A player character other than the mover stands more than 500 map units from it.
    bool IsPartyScatteredFrom(const CLayerPart& mover);
    bool MaySaveNow() const;
    void OpenLoadSaveWindow(std::int32_t mode);
    void OpenHudWindows();
    void CloseHudWindows();

    std::unique_ptr<CAICharacterProfile> m_pPendingCharacterProfile;
    bool  m_EndGameRequested = false;
    // ---- the scroll screen's host ----
    std::uint32_t      GetPlayerCount() const override { return GetNumPlayers(); }
    ScrollPlayerState* GetPlayerState(std::uint32_t player) override;
    std::int32_t       GetSenderPlayer(const CMessageBlock& block) const override;
    CMessageBlock*     BeginBlockToServer(const CBlockReader& call) override;
    ScrollExtent       GetBackBufferSize() const override;
    ScrollExtent       GetViewSize() const override { return {GetViewWidth(), GetViewHeight()}; }
    void               MoveViewTo(float centreX, float centreY, std::uint32_t player) override;
    bool               AreControlsDisabledByCutScene() const override;
    bool               IsSkippingCutScene() const override { return false; }
    bool               IsLoadingSavedGame() const override { return false; }
    bool               IsCameraTracked(std::uint32_t) const override { return false; }

    std::unique_ptr<CScrollScreen> m_pScrollScreen;
};
