#pragma once
// vlFeHUB: the one controller of the front end. Init builds the front end under its UI root
// ("Fe-Base", tuned from "tune/ui/<w>x<h>"): the selection variables, the colour table, the
// backdrop, perimeter, smoke and flare, the loader of the front end's resources, and every
// screen. It keeps a stack of screens whose top is the current screen and a ring of at most ten
// screen requests, and runs one transition at a time through the screens' hooks (input off,
// OnLeave, OnEnter, IsTransitioning, input on), moving the perimeter to each screen's layout
// and dimming the colours under the memory-card popup. A request for eLaunchGame turns the
// selections into the race configuration and posts the game-state request that loads the game.
// Network notifications reach the screen that handles them.
//
// The front-end layer creates the hub, runs Init, and runs Shutdown before deleting it; the
// game loop calls Update and Draw once a front-end frame. At most one hub exists (Get).
// Screens still to be built are placeholder screen groups under their element names.
// Main thread only.

#include <cstdint>
#include <memory>
#include <vector>

#include "racing/vlgame/frontend/hub/FrontEndScreens.h"
#include "racing/vlgame/frontend/hub/Selections.h"
#include "racing/vlnet/NetFrontEnd.h"
#include "racing/zel/src/dat/Base.h"
#include "racing/zel/src/ui/Ref.h"

class gfxTexture;
class gfxViewport;
class uiBase;
class uiVariable;
class vlFeColors;
class vlFeFlare;
class vlFeNetworkWaitForPlayersScreen;
class vlFePerimeter;
class vlFeSmoke;
class vlUiAsyncIo;
class vlFeLogoScroll;
class vlUiBackground;
class vlUiGroup;
class vlUiMouse;
class uiWindowedRendering;

// Where the front end's window lies on the screen, and the size its tune files are written for.
struct vlFeUiLayout {
    int virtualWidth = 640, virtualHeight = 480;
    int x = 0, y = 0, width = 640, height = 480;
};

// The window of a screen of W x H pixels: the largest 4:3 rectangle, at 80 % and 32 pixels below
// the centre on screens of at least 800 x 600; tune files for 1024 x 768 with `hiresUi`.
vlFeUiLayout vlFeComputeUiLayout(int screenWidth, int screenHeight, bool hiresUi);

// 0xFF000000 with each channel's truncated channel x 255 (saturated to 0..255).
std::uint32_t PackColorRGB(float r, float g, float b);

// Whether the game's network socket is open and running.
bool IsNetworkActive();

// Gives `viewport` the orthographic projection of its own pixel window (y down, depth -1..1).
void SetOrthoToWindow(gfxViewport* viewport);

// Everything the hub builds and holds for its life: elements and selection variables.
struct vlFeHUBData {
    static constexpr int kScreens = 17;

    std::unique_ptr<vlUiMouse>   mouse;
    std::unique_ptr<vlUiAsyncIo> loader;
    uiRef<uiWindowedRendering>   windowMaster;
    uiRef<vlUiBackground>        background;
    uiRef<vlFeColors>            colors;
    uiRef<vlFePerimeter>         perimeter;
    uiRef<vlFeSmoke>             smoke;
    uiRef<vlFeFlare>             flare;
    uiRef<vlFeLogoScroll>        logoScroller;
    uiRef<vlUiGroup>             screens[kScreens];
    uiRef<uiVariable>            selections[kFeSelectionCount];
};

class vlFeHUB : public datBase, public vlNetFrontEnd {
public:
    static constexpr int kRequestRing = 10;
    // Screens a player can stack up (the bottom entry counts); a deeper request is refused.
    static constexpr int kMaxStack = 32;

    vlFeHUB();
    ~vlFeHUB() override;

    // The hub while one exists, else null.
    static vlFeHUB* Get();
    // Whether the front-end layer holds its resource file: the loaded race has resources on and
    // the option noferesources is not given.
    static bool UsesPackedResources();
    // Whether the front end's loader reads its cars and textures from packed resources (paged
    // from its archive, or read when asked for) rather than all at once: the game runs from its
    // packed archive and the option noferesources is not given.
    static bool UsesFrontEndResources();

    void Init();
    void Shutdown();
    void Update();
    void Draw();

    // Screen navigation.
    void         RequestScreen(std::int32_t id);
    void         RequestBack() { RequestScreen(eGoBack); }
    std::int32_t GetCurrentScreen() const { return m_stack.back(); }
    bool         IsScreenCurrent(std::int32_t id) const;
    vlUiGroup*   GetScreen(std::int32_t id) const;
    vlFeColors*  GetColors() const;
    bool         IsTransitionRunning() const { return m_transitionRunning; }
    const std::vector<std::int32_t>& GetStack() const { return m_stack; }
    int          PendingRequests() const { return m_ringCount; }
    void         RemoveScreenFromStack(std::int32_t id);
    // Back to the main menu after a network game failed, with a transition from the screen shown.
    void         ReturnToMainMenu();
    // Opens the network error popup telling `reason`; leaving it returns to the main menu.
    enum NetErrorReason : std::int32_t { kNoNetError = -1, kConnectionLost = 0, kDuplicateLogon = 1 };
    void         ShowNetworkError(NetErrorReason reason);
    std::int32_t GetNetErrorReason() const { return m_netErrorReason; }

    // Selections and launch.
    uiVariable*  GetSelection(int selection) const;
    std::int32_t Selection(int selection) const;
    void         SetSelection(int selection, std::int32_t value);
    void         SetDefaults();
    void         NewGameDefaults();
    void         QuickMatchHost();
    void         RestoreSelections();
    void         LoadSelectionsFromConfig();
    void         SaveNetworkSelections();
    void         RestoreNetworkSelections();
    void         ResetNetworkSelections();
    void         SetHookmanOfRace();
    void         LaunchSelection();
    void         QuitFeToGame();
    void         ResetRaceConfig();
    void         ApplyRaceSelection();
    void         ApplyCustomSettings();
    void         SetupAIOpponents();
    void         ApplyDevFlags();
    void         SetGameModeFromRaceType();
    void         SetBattleDefaults();
    bool         IsNetworkHost() const;
    void         PrepareNetworkRace();
    // Hosts the LAN or internet game the selections ask for; a joining machine opens nothing.
    void         OpenNetworkGame();
    void         HostLANGame();
    void         HostInternetGame();
    void         ReportInternetGame();
    // The main menu and the settings screens show the selection variables again.
    void         RefreshMenus();
    void         ResetMenus();
    // The first of the first `count` local players whose input device is not ready; -1 when
    // all are, or for a count below 1.
    int          FindMissingController(int count) const;

    // The window layout for the current screen size, applied to the window master and the
    // backdrop.
    void                ApplyUiLayout();
    const vlFeUiLayout& GetUiLayout() const { return m_layout; }
    // The screen is now `width` x `height` pixels: the window, the engine's screen size and its
    // full-screen viewports follow.
    void                OnResolutionChanged(int width, int height);

    // Network notifications.
    void HandleHostInfo(const netPacket& packet, const sockaddr_in& from) override;
    void NetworkingPostQuit(int index, int reason, bool wasHost) override;
    void ForwardChatMessage(const char* text, int peerIndex, const std::uint16_t* peerName) override;
    void ReceivedNewRaceConfig() override;
    void ReceivedNewCustomRace() override;
    void StartCountdown() override;
    void StopCountdown() override;
    // Leaves for the race `delayMs` after now (the platform's millisecond clock).
    void GoToRace(int delayMs) override;

    uiBase*        GetRoot() const { return m_root.Get(); }
    vlFePerimeter* GetPerimeter() const;
    vlFeFlare*     GetFlare() const;
    uiWindowedRendering* GetWindowMaster() const;

    // True until the first Init of the run has chosen its first screen.
    static bool& FirstBuild();
    // The network choices kept across front-end loads.
    static vlFeSavedNetworkSelections& SavedNetworkSelections();

private:
    void CreateSelections();
    void CreateElements();
    void ChooseFirstScreen();
    void ProcessRequests();
    void LeaveScreen(std::int32_t id, std::int32_t target, bool forward);
    void EnterScreen(std::int32_t id, std::int32_t from, bool forward);
    void FinishTransition();
    bool TransitionSettled();
    void SetPerimeterLayout(int layout, int transition, bool animated = true);
    void SetMessageMode(bool on);
    void LaunchCareer();
    void LaunchNetworkRace();
    void LaunchRaceEditor();
    // Opens the session this machine hosts under `name`, on the internet or on a LAN; false
    // without a network manager.
    bool OpenHostedGame(const std::uint16_t* name, std::uint32_t publicAddress, bool internet);
    vlFeNetworkWaitForPlayersScreen* Room() const;

    std::unique_ptr<vlFeHUBData> m_data;
    uiRef<uiBase>                m_root;
    std::vector<std::int32_t>    m_stack;
    std::int32_t                 m_ring[kRequestRing] = {};
    int                          m_ringWrite = 0;
    int                          m_ringRead = 0;
    int                          m_ringCount = 0;
    bool                         m_transitionRunning = false;
    bool                         m_transitionForward = false;
    gfxTexture*                  m_cursor = nullptr;   // one reference while held
    bool                         m_raceLaunchPending = false;
    std::uint32_t                m_raceLaunchAt = 0;
    vlFeUiLayout                 m_layout;
    std::int32_t                 m_netErrorReason = kNoNetError;
};
