/*
 * Runs the front end as a stack of screens fed by a ring of requests. Callers only queue ids
 * through RequestScreen; Update takes one at a time, and ProcessRequests pushes a new screen or
 * aims at the one below, then runs LeaveScreen and EnterScreen. FinishTransition closes the change
 * once both screens have settled: it hands input over, switches off the screen that is gone and,
 * going back, pops the stack. Network notifications skip the ring and go straight to the screen
 * concerned. Init must come before any of this, since the elements and the root exist only between
 * Init and Shutdown.
 */
#include "racing/vlgame/frontend/hub/FrontEndHub.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "racing/uikit/Group.h"
#include "racing/uikit/WindowedRendering.h"
#include "racing/uikit/frame/Backdrop.h"
#include "racing/uikit/loader/AsyncIo.h"
#include "racing/uikit/menus/FlowControl.h"
#include "racing/vlgame/career/ProgressManager.h"
#include "racing/vlgame/config/Config.h"
#include "racing/vlgame/frontend/cars/FeLogoScroll.h"
#include "racing/vlgame/frontend/hub/FeHelpPopup.h"
#include "racing/vlgame/frontend/hub/FePerimeter.h"
#include "racing/vlgame/frontend/mainmenu/MainMenu.h"
#include "racing/vlgame/frontend/mainmenu/RaceOptions.h"
#include "racing/vlgame/frontend/network/FeNetworkWaitForPlayersScreen.h"
#include "racing/vlgame/frontend/network/internet/FeHostSelectScreen.h"
#include "racing/vlgame/frontend/network/internet/FeInternet.h"
#include "racing/vlgame/frontend/network/internet/FeNetCustomSettings.h"
#include "racing/vlgame/frontend/network/internet/FeNetErrorMessage.h"
#include "racing/vlgame/frontend/network/internet/FeNetworkLoginScreen.h"
#include "racing/vlgame/frontend/network/internet/FeQuickMatchScreen.h"
#include "racing/vlgame/frontend/network/internet/FeUserNames.h"
#include "racing/vlgame/frontend/options/FeCheatCodes.h"
#include "racing/vlgame/frontend/options/FeControllerConfig.h"
#include "racing/vlgame/frontend/options/FeGameCredits.h"
#include "racing/vlgame/frontend/title/FeLanguageSelect.h"
#include "racing/vlgame/frontend/title/FeMemCard.h"
#include "racing/vlgame/frontend/title/FeSavegameSelect.h"
#include "racing/vlgame/frontend/title/FeTitleScreen.h"
#include "racing/vlgame/frontend/widgets/Colors.h"
#include "racing/vlgame/frontend/widgets/Decorations.h"
#include "racing/vlgame/game/GameState.h"
#include "racing/vlgame/layers/LayerManager.h"
#include "racing/vlgame/services/AudioManager.h"
#include "racing/vlgame/services/NetManager.h"
#include "racing/vlgame/services/Renderer.h"
#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/dat/Args.h"
#include "racing/zel/src/gfx/texture/Texture.h"
#include "racing/zel/src/snd_control/banks/Bank.h"
#include "racing/zel/src/snd_control/banks/BankMgr.h"
#include "racing/zel/src/ui/Base.h"
#include "racing/zel/src/ui/Variable.h"

#include "platform/win32/system/Clock.h"

namespace {
constexpr const char* kStrings = "vlstrings";
constexpr int         kStringFilter = 1;
constexpr const char* kSoundBank = "ui";
constexpr int         kQuitRequest = 22;

// Set by the constructor and cleared by the destructor, so Get returns null outside a hub's life.
// Callers need to check it.
vlFeHUB* g_hub = nullptr;

// One row per screen. The row's position is also its slot in vlFeHUBData::screens, which is how
// GetScreen finds a screen from its id.
struct ScreenEntry {
    std::int32_t id;
    const char*  name;
    int          priority;
};

// The screens in the order the hub creates them; the popups draw over the screens.
constexpr ScreenEntry kScreens[vlFeHUBData::kScreens] = {
    {eTitleScreen, "TitleScreen", 0},
    {eGameCredits, "GameCredits", 0},
    {eCheatCodes, "CheatCodes", 0},
    {eLanguageSelect, "LanguageSelect", 0},
    {eSavegameSelect, "SavegameSelect", 0},
    {eMainMenu, "MainMenu", 0},
    {eMemcardPopup, "MemcardUI", -10},
    {eHelpPopup, "HelpPopup", -10},
    {eNetErrorPopup, "NetErrorMessage", -10},
    {eRaceOptions, "RaceOptions", 0},
    {eControllerConfig, "ControllerConfigScreen", 0},
    {eWaitingForPlayersToJoin, "WaitingForPlayers", 0},
    {eHostSelect, "HostSelect", 0},
    {eQuickMatch, "QuickMatch", 0},
    {eNetworkLogin, "NetworkLogin", 0},
    {eNetworkSettings, "NetworkSettings", 0},
    {eNetworkUserNames, "NetworkUserNames", 0},
};

// The screen of that entry; screens still to be built are placeholder groups.
vlUiGroup* NewScreen(const ScreenEntry& entry)
{
    // Each id needs its own concrete class here, because EnterScreen, LeaveScreen and the network
    // handlers reach screen-specific methods by dynamic_cast. A row without a case still gives a
    // working slot, but those casts then yield null and the calls are skipped.
    switch (entry.id) {
    case eTitleScreen: return new vlFeTitleScreen(entry.name, entry.priority);
    case eSavegameSelect: return new vlFeSavegameSelect(entry.name, entry.priority);
    case eMemcardPopup: return new vlFeMemCard(entry.name, entry.priority);
    case eMainMenu: return new vlFeMainMenu(entry.name, entry.priority);
    case eRaceOptions: return new vlFeRaceOptions(entry.name, entry.priority);
    case eCheatCodes: return new vlFeCheatCodes(entry.name, entry.priority);
    case eControllerConfig: return new vlFeControllerConfig(entry.name, entry.priority);
    case eGameCredits: return new vlFeGameCredits(entry.name, entry.priority);
    case eHelpPopup: return new vlFeHelpPopup(entry.name, entry.priority);
    case eLanguageSelect: return new vlFeLanguageSelect(entry.name, entry.priority);
    case eWaitingForPlayersToJoin: return new vlFeNetworkWaitForPlayersScreen(entry.name, entry.priority);
    case eQuickMatch: return new vlFeQuickMatchScreen(entry.name, entry.priority);
    case eHostSelect: return new vlFeHostSelectScreen(entry.name, entry.priority);
    case eNetworkLogin: return new vlFeNetworkLoginScreen(entry.name, entry.priority);
    case eNetworkSettings: return new vlFeNetCustomSettings(entry.name, entry.priority);
    case eNetworkUserNames: return new vlFeUserNames(entry.name, entry.priority);
    case eNetErrorPopup: return new vlFeNetErrorMessage(entry.name, entry.priority);
    default: return new vlUiGroup(entry.name, entry.priority);
    }
}

// Ids that stand for an action or the stack's end, such as eStackBottom and eLaunchGame, have no
// row and give -1. GetScreen turns that into null, so code handling such an id must test the
// screen pointer.
int ScreenSlot(std::int32_t id)
{
    for (int i = 0; i < vlFeHUBData::kScreens; ++i)
        if (kScreens[i].id == id)
            return i;
    return -1;
}

void PostGameRequest(int request)
{
    if (vlGameState* state = vlGameState::GetInstance())
        state->PostRequest(request);
}

// Perimeter layouts and transitions.
enum Layout { kLayoutTitle, kLayoutSavegame, kLayoutMain, kLayoutController, kLayoutWait, kLayoutHostSelect, kLayoutLogin,
              // The values are indices into the perimeter's ten layouts, so the order matters:
              // kLayoutTitle is 0, kLayoutMain is 2 (the one a new perimeter starts with) and
              // kLayoutCheats is 9.
              kLayoutCredits, kLayoutLanguage, kLayoutCheats };
}  // namespace

vlFeHUB::vlFeHUB()
{
    m_stack.reserve(kRequestRing);
    // GetCurrentScreen reads m_stack.back() without a check, so the stack must never be empty.
    // This entry stays beneath the real screens, and the code that pops keeps at least one entry.
    m_stack.push_back(eStackBottom);
    g_hub = this;
}

vlFeHUB::~vlFeHUB()
{
    // The layer has normally run Shutdown already. A second run finds m_data and m_root empty and
    // returns before the sound bank is unloaded again.
    Shutdown();
    if (g_hub == this)
        g_hub = nullptr;
}

vlFeHUB* vlFeHUB::Get() { return g_hub; }

bool vlFeHUB::UsesPackedResources()
{
    return VLCONFIG.mLoadedRaceConfig.mResources != 0 && !argIsSet("noferesources");
}

bool vlFeHUB::UsesFrontEndResources() { return VLCONFIG.mPackedResources != 0 && !argIsSet("noferesources"); }

bool& vlFeHUB::FirstBuild()
{
    // The flag outlives each hub, so a front end loaded again after a race knows it is not the
    // first. It is returned by reference because ChooseFirstScreen clears it.
    static bool first = true;
    return first;
}

void vlFeHUB::Init()
{
    m_data = std::make_unique<vlFeHUBData>();
    if (vlAudioManager* audio = vlAudioManager::GetInstance(); audio && audio->IsEnabled())
        if (sndBankMgr* banks = sndBankMgr::GetInstance())
            banks->LoadBank(kSoundBank, sndBank::kWave, false, false);
    if (vlProgressManager* progress = vlProgressManager::GetInstance())
        progress->SetArcadeRace(-1, -1);

    m_root = new uiBase("Fe-Base");
    // The layer has loaded the table: the root only takes note of which one is in use.
    m_root->SetStringTable(kStrings, VLCONFIG.mLanguage, kStringFilter, true);

    // The selection variables must exist before SetDefaults or RestoreSelections can write to
    // them. FirstBuild is read here and cleared only later, in ChooseFirstScreen, so both places
    // see the same answer within one Init.
    CreateSelections();
    if (FirstBuild()) {
        SetDefaults();
    } else {
        RestoreSelections();
        // Coming back from a race the machine may still be in a network session. An open socket
        // together with an index of 0 or more means it is, and the session is left before the
        // screens are built.
        vlNetManagerDerived* net = vlNetManagerDerived::GetInstance();
        if (net && net->IsUdpOpen() && net->GetMyIndex() >= 0)
            net->Quit(0);
    }
    CreateElements();
    m_root->Build();
    // Tuning needs the folder that CreateElements sets and the finished element tree, so it
    // follows both CreateElements and Build.
    m_root->LoadTune();
    if (m_data->loader)
        m_data->loader->Update();
    if (auto* menu = dynamic_cast<vlFeSyncHooks*>(GetScreen(eMainMenu)))
        menu->SyncWithSettings();
    SetSelection(kNetworkLoginVar, -1);
    // Registered only after the screens are built, so that a network notification finds its
    // screen. Shutdown takes the registration back before it destroys anything.
    if (vlNetManagerDerived* net = vlNetManagerDerived::GetInstance())
        net->SetFrontEnd(this);

    ChooseFirstScreen();
    VLCONFIG.mGameMode = kModeFrontEnd;
    m_cursor = gfxGetTexture("ui_pc_cursor", false, true);
}

void vlFeHUB::CreateElements()
{
    vlFeHUBData& d = *m_data;
    d.colors = new vlFeColors("Colors", 10000);
    d.background = new vlUiBackground("Background", 10);
    // Everything after the window master is drawn into it at the tune files' size and shown in
    // the window the layout chooses.
    d.windowMaster = new uiWindowedRendering("WindowMaster", 0);
    // Comes before the folder name because that name is made from m_layout: a virtual size of 640
    // by 480 gives "tune/ui/640x480".
    ApplyUiLayout();
    char folder[32];
    std::snprintf(folder, sizeof folder, "tune/ui/%dx%d", m_layout.virtualWidth, m_layout.virtualHeight);
    m_root->SetTuneFolder(folder);
    // The colour table and the backdrop were made before this call and so stay outside the window.
    // PopCurrent must match it, or later widgets would land in the window too.
    d.windowMaster->PushAsCurrent();
    d.mouse = std::make_unique<vlUiMouse>();
    std::vector<std::string> cars;
    // A std::string cannot be built from a null pointer, so a missing name becomes an empty
    // string. The entry is kept rather than skipped so that list positions still equal car
    // numbers.
    for (int car = 0; car < vlCarNames.count; ++car)
        cars.emplace_back(vlCarNames.names[car] ? vlCarNames.names[car] : "");
    d.loader = std::make_unique<vlUiAsyncIo>(cars, UsesFrontEndResources());
    // A lower priority number draws later: smoke 40, flare 30, logo scroller 25, perimeter 20,
    // screens 0 and popups -10.
    d.perimeter = new vlFePerimeter("Perimeter", 20);
    d.smoke = new vlFeSmoke("Smoke", 40);
    d.flare = new vlFeFlare("Flare", 30);
    // The loop index must be the same for both arrays, as GetScreen uses the row number from
    // kScreens to index d.screens.
    for (int i = 0; i < vlFeHUBData::kScreens; ++i)
        d.screens[i] = NewScreen(kScreens[i]);
    d.logoScroller = new vlFeLogoScroll("CentralLogoScroller", 25);
    d.windowMaster->PopCurrent();
    // These elements stay on for the hub's whole life. The screens are left out because
    // EnterScreen switches each one on when it is shown and FinishTransition switches it off.
    for (uiWidget* element : {static_cast<uiWidget*>(d.colors.Get()), static_cast<uiWidget*>(d.background.Get()),
                              static_cast<uiWidget*>(d.perimeter.Get()), static_cast<uiWidget*>(d.smoke.Get()),
                              static_cast<uiWidget*>(d.flare.Get()), static_cast<uiWidget*>(d.logoScroller.Get()),
                              static_cast<uiWidget*>(d.windowMaster.Get())})
        element->SetEnabled(true);
}

void vlFeHUB::ChooseFirstScreen()
{
    // Four starts are possible: the first run and a return from attract mode open the title
    // screen, the autoprogressfe option posts a game request and opens no screen, and any other
    // return opens the main menu.
    if (FirstBuild()) {
        // The game starts as a new game: no save game is active until one is picked.
        if (auto* popup = dynamic_cast<vlFeMemCard*>(GetScreen(eMemcardPopup)))
            popup->ResetToNewGame();
        FirstBuild() = false;
        RequestScreen(eTitleScreen);
    } else if (vlAttractMode()) {
        // Cleared once used, so that the next load of the front end takes the ordinary path again.
        vlAttractMode() = false;
        RequestScreen(eTitleScreen);
    } else if (argIsSet("autoprogressfe")) {
        PostGameRequest(kQuitRequest);
    } else {
        // The title screen is put under the main menu without being entered, so that going back
        // from the menu leads there. Once the request has run the stack reads bottom, title, main
        // menu.
        m_stack.push_back(eTitleScreen);
        RequestScreen(eMainMenu);
    }
}

void vlFeHUB::Shutdown()
{
    // Done first, so that no network notification reaches the hub while its screens are being
    // destroyed.
    if (vlNetManagerDerived* net = vlNetManagerDerived::GetInstance())
        net->SetFrontEnd(nullptr);
    if (m_cursor) {
        gfxReleaseTexture(m_cursor);
        m_cursor = nullptr;
    }
    // Without a finished or started Init there is nothing to destroy, and the sound bank must not
    // be unloaded without its matching load.
    if (!m_data && !m_root)
        return;
    if (m_data) {
        for (auto& screen : m_data->screens)
            if (screen)
                screen->Destroy();
        // The window master is last because the screens, perimeter, smoke, flare and logo scroller
        // were built inside it. The selection variables follow once no element is left.
        for (uiWidget* element : {static_cast<uiWidget*>(m_data->logoScroller.Get()), static_cast<uiWidget*>(m_data->perimeter.Get()),
                                  static_cast<uiWidget*>(m_data->smoke.Get()),
                                  static_cast<uiWidget*>(m_data->flare.Get()), static_cast<uiWidget*>(m_data->background.Get()),
                                  static_cast<uiWidget*>(m_data->colors.Get()), static_cast<uiWidget*>(m_data->windowMaster.Get())})
            if (element)
                element->Destroy();
        for (auto& selection : m_data->selections)
            if (selection)
                selection->Destroy();
    }
    m_data.reset();
    m_root.Reset();
    if (vlAudioManager* audio = vlAudioManager::GetInstance(); audio && audio->IsEnabled())
        if (sndBankMgr* banks = sndBankMgr::GetInstance())
            banks->UnloadBank(kSoundBank);
}

vlUiGroup* vlFeHUB::GetScreen(std::int32_t id) const
{
    const int slot = ScreenSlot(id);
    // Returns null for an id without a slot and also before Init or after Shutdown, so callers can
    // use it at any time if they test the result.
    return slot >= 0 && m_data ? m_data->screens[slot].Get() : nullptr;
}

vlFeColors*    vlFeHUB::GetColors() const { return m_data ? m_data->colors.Get() : nullptr; }
vlFePerimeter* vlFeHUB::GetPerimeter() const { return m_data ? m_data->perimeter.Get() : nullptr; }
vlFeFlare*     vlFeHUB::GetFlare() const { return m_data ? m_data->flare.Get() : nullptr; }
uiWindowedRendering* vlFeHUB::GetWindowMaster() const { return m_data ? m_data->windowMaster.Get() : nullptr; }

bool vlFeHUB::IsScreenCurrent(std::int32_t id) const
{
    // While a transition runs, both screens taking part count as current. Going forward the second
    // entry is the screen being left; going back it is the one returning, since the top is popped
    // only at the end.
    if (m_stack.back() == id)
        return true;
    return m_transitionRunning && m_stack.size() >= 2 && m_stack[m_stack.size() - 2] == id;
}

void vlFeHUB::RequestScreen(std::int32_t id)
{
    // The ring holds ten requests and a further one is dropped. The write position wraps, so after
    // slot 9 comes (9 + 1) % 10 = 0.
    if (m_ringCount < kRequestRing) {
        m_ring[m_ringWrite] = id;
        m_ringWrite = (m_ringWrite + 1) % kRequestRing;
        ++m_ringCount;
    }
    // Input goes off now rather than when the request is taken, so the player cannot trigger a
    // second choice in the meantime. ProcessRequests or FinishTransition turns it on again.
    if (vlUiGroup* current = GetScreen(GetCurrentScreen()))
        current->SetInputActive(false);
}

void vlFeHUB::RemoveScreenFromStack(std::int32_t id)
{
    // Only the lowest entry with this id goes, and an id that is not stacked changes nothing. No
    // hook runs and the screen's enabled state is left alone.
    auto at = std::find(m_stack.begin(), m_stack.end(), id);
    if (at != m_stack.end())
        m_stack.erase(at);
}

void vlFeHUB::ReturnToMainMenu()
{
    const int type = Selection(kNetworkTypeVar);
    // Acts only when the player came through the network part of the main menu. The test for
    // eMainMenu on the stack also protects the loop below, which would otherwise pop the stack
    // empty.
    if (std::find(m_stack.begin(), m_stack.end(), eMainMenu) == m_stack.end() || Selection(kMainSelectionVar) != kFeNetwork ||
        (type != eNetworkTypeLAN && type != eNetworkTypeInternet))
        return;
    SetSelection(kMainSelectionVar, kFeArcade);
    RefreshMenus();
    if (auto* menu = dynamic_cast<vlFeVehicleLockHooks*>(GetScreen(eMainMenu)))
        menu->RefreshVehicleLocks();
    const std::int32_t shown = GetCurrentScreen();
    // Cuts away the screens between the menu and the one shown. For example bottom, title, main,
    // host select, waiting becomes bottom, title, main, and pushing the waiting screen again lets
    // an ordinary back request animate the return.
    while (m_stack.back() != eMainMenu)
        m_stack.pop_back();
    if (shown == eMainMenu) {
        // The menu is already on top, so no transition will run and its OnEnter has to be called
        // directly to show the changed selection.
        if (vlUiGroup* menu = GetScreen(eMainMenu))
            menu->OnEnter();
        return;
    }
    // The player sees the screen that was shown go back to the main menu.
    m_stack.push_back(shown);
    RequestBack();
}

void vlFeHUB::Update()
{
    // Init creates m_data before the root and Shutdown clears both, so a root here means m_data
    // can be used below without a test.
    if (!m_root)
        return;
    // The signed difference survives the wrap of the 32-bit millisecond clock. With a start at
    // 0xFFFFFFF0 and a delay of 32 the deadline is 0x00000010; the difference begins at -32 and
    // reaches 0 on time.
    if (m_raceLaunchPending && static_cast<std::int32_t>(GetTickCount() - m_raceLaunchAt) >= 0) {
        m_raceLaunchPending = false;
        RequestScreen(eLaunchGame);
    }
    ProcessRequests();
    if (m_data->loader)
        m_data->loader->Update();
    // The front end's frames run no game update: the internet lobby thinks here.
    vlFeInternet::Update();
    // Copied before the root updates, so the backdrop follows colour changes, such as the dimming
    // under a popup, in the same frame.
    if (vlFeColors* colors = GetColors(); colors && m_data->background) {
        for (int i = 0; i < vlUiBackground::kColours; ++i) {
            const vlFeColor c = colors->GetColor(vlFeColors::kBackground + i, false);
            const float     rgba[4] = {c.r, c.g, c.b, c.a};
            m_data->background->SetColor(i, rgba);
        }
    }
    m_root->Update();
    // A launch never sets m_transitionRunning, so it goes ahead in the same Update that takes the
    // request from the ring, without waiting for the old screen to settle.
    if (GetCurrentScreen() == eLaunchGame && !m_transitionRunning) {
        LaunchSelection();
        return;
    }
    // Checked after the root's update, so the screens' state is this frame's. A change in which
    // neither screen animates can finish in the Update that began it.
    if (m_transitionRunning && TransitionSettled())
        FinishTransition();
}

bool vlFeHUB::TransitionSettled()
{
    const std::int32_t current = GetCurrentScreen();
    const std::int32_t below = m_stack.size() >= 2 ? m_stack[m_stack.size() - 2] : eStackBottom;
    // The memory-card popup changes the colours instead of moving screens, so the end of the
    // colour fade decides here. Without a colour table there is no fade to wait for.
    if (current == eMemcardPopup || below == eMemcardPopup) {
        const vlFeColors* colors = GetColors();
        return !colors || !colors->IsMessageModeChanging();
    }
    for (std::int32_t id : {current, below})
        if (vlUiGroup* screen = GetScreen(id); screen && screen->IsTransitioning())
            return false;
    return true;
}

void vlFeHUB::ProcessRequests()
{
    // One transition at a time: further requests stay in the ring, in order, until
    // FinishTransition clears the flag.
    if (m_ringCount == 0 || m_transitionRunning)
        return;
    const std::int32_t request = m_ring[m_ringRead];
    m_ringRead = (m_ringRead + 1) % kRequestRing;
    --m_ringCount;
    // Going back is exempt because it only shortens the stack. The bottom entry counts, so 31
    // screens above it are the limit.
    if (request != eGoBack && static_cast<int>(m_stack.size()) >= kMaxStack) {
        coreErrorf("vlFeHUB::ProcessRequests() - screen %d refused: %d screens are stacked", request, kMaxStack);
        // RequestScreen switched this screen's input off. No transition will follow to restore it,
        // so it must be restored here or the player would be stuck.
        if (vlUiGroup* current = GetScreen(GetCurrentScreen()))
            current->SetInputActive(true);
        return;
    }
    if (request != eLaunchGame)
        m_transitionRunning = true;
    const std::int32_t from = GetCurrentScreen();
    std::int32_t       target = request;
    if (request == eGoBack) {
        m_transitionForward = false;
        // The screen being left stays on top until FinishTransition pops it, so that
        // TransitionSettled can still watch both. Until then GetCurrentScreen still names the old
        // screen.
        target = m_stack.size() >= 2 ? m_stack[m_stack.size() - 2] : eStackBottom;
    } else {
        m_transitionForward = true;
        m_stack.push_back(request);
    }
    LeaveScreen(from, target, m_transitionForward);
    EnterScreen(target, from, m_transitionForward);
}

void vlFeHUB::LeaveScreen(std::int32_t id, std::int32_t target, bool forward)
{
    // A screen covered by a popup stays visible underneath, so it is not told to leave. For
    // example opening the help popup over the main menu only takes the menu's input away.
    const bool skipHook = forward && (vlFeIsPopup(target) || target == eLaunchGame);
    vlUiGroup* screen = GetScreen(id);
    if (screen) {
        if (!screen->IsEnabled())
            return;
        screen->SetInputActive(false);
    }
    switch (id) {
    case eTitleScreen:
    case eMainMenu:
    case eRaceOptions:
    case eWaitingForPlayersToJoin:
    case eHostSelect:
    case eControllerConfig:
    case eQuickMatch:
    case eNetworkLogin:
    case eNetworkSettings:
    case eNetworkUserNames:
        if (!skipHook && screen)
            screen->OnLeave();
        break;
    case eSavegameSelect:
        // The flag tells the screen whether the player goes on into the front end (true) or back
        // to the title (false).
        if (auto* select = dynamic_cast<vlFeSavegameSelect*>(screen); select && !skipHook)
            select->OnLeaveSavegameSelect(target != eTitleScreen);
        break;
    case eGameCredits:
    case eLanguageSelect:
    case eCheatCodes:
    case eHelpPopup:
    case eNetErrorPopup:
        if (screen)
            screen->OnLeave();
        break;
    case eMemcardPopup:
        SetMessageMode(false);
        break;
    default:
        break;
    }
}

void vlFeHUB::EnterScreen(std::int32_t id, std::int32_t from, bool forward)
{
    // Closing a popup uncovers a screen that was never left, so the cases testing this flag skip
    // OnEnter and keep the perimeter as it is.
    const bool returning = !forward && vlFeIsPopup(from);
    vlUiGroup* screen = GetScreen(id);
    if (screen)
        screen->SetEnabled(true);
    auto enter = [&] {
        if (screen)
            screen->OnEnter();
    };
    switch (id) {
    case eTitleScreen:
        if (returning)
            break;
        enter();
        if (auto* title = dynamic_cast<vlFeTitleScreen*>(screen))
            title->OnEnterTitle(from == eStackBottom);
        if (from == eSavegameSelect)
            SetPerimeterLayout(kLayoutTitle, 1);
        else if (from == eMainMenu)
            SetPerimeterLayout(kLayoutTitle, 3);
        else
            SetPerimeterLayout(kLayoutTitle, 1, false);
        break;
    case eSavegameSelect:
        if (returning)
            break;
        enter();
        if (auto* select = dynamic_cast<vlFeSavegameSelect*>(screen))
            select->OnEnterSavegameSelect(from == eTitleScreen);
        // 20 lies beyond the last timing index, so for any other origin the perimeter falls back
        // to timing 19.
        SetPerimeterLayout(kLayoutSavegame, from == eTitleScreen ? 0 : from == eMainMenu ? 3 : 20);
        break;
    case eMainMenu:
        if (returning)
            break;
        enter();
        // Timings mostly come in pairs, the even one going to a screen and the odd one after it
        // coming back: credits use 14 and 15, language 16 and 17, cheat codes 18 and 19. Race
        // options and network settings share this layout, so returning from them moves nothing.
        switch (from) {
        case eTitleScreen:
        case eSavegameSelect: SetPerimeterLayout(kLayoutMain, 2); break;
        case eGameCredits: SetPerimeterLayout(kLayoutMain, 15); break;
        case eLanguageSelect: SetPerimeterLayout(kLayoutMain, 17); break;
        case eCheatCodes: SetPerimeterLayout(kLayoutMain, 19); break;
        case eWaitingForPlayersToJoin: SetPerimeterLayout(kLayoutMain, 7); break;
        case eHostSelect:
        case eQuickMatch: SetPerimeterLayout(kLayoutMain, 9); break;
        case eControllerConfig: SetPerimeterLayout(kLayoutMain, 5); break;
        case eNetworkLogin:
        case eNetworkUserNames: SetPerimeterLayout(kLayoutMain, 13); break;
        default: break;
        }
        break;
    case eGameCredits:
        if (returning)
            break;
        enter();
        SetPerimeterLayout(kLayoutCredits, 14);
        break;
    case eLanguageSelect:
        if (returning)
            break;
        SetPerimeterLayout(kLayoutLanguage, 16);
        enter();
        break;
    case eCheatCodes:
        if (returning)
            break;
        SetPerimeterLayout(kLayoutCheats, 18);
        enter();
        break;
    case eRaceOptions:
        if (returning)
            break;
        enter();
        // Arriving from the main menu needs no move because the layout is the same; only the
        // waiting room has its own to move away from.
        if (from == eWaitingForPlayersToJoin)
            SetPerimeterLayout(kLayoutMain, 7);
        break;
    case eWaitingForPlayersToJoin:
        if (returning)
            break;
        // The race is prepared and the session opened before OnEnter, and only on the way in.
        // Going back to the room must not open the game a second time.
        if (forward) {
            PrepareNetworkRace();
            OpenNetworkGame();
        }
        enter();
        SetPerimeterLayout(kLayoutWait, from == eHostSelect || from == eQuickMatch ? 10 : 6);
        break;
    case eHostSelect:
        if (returning)
            break;
        enter();
        SetPerimeterLayout(kLayoutHostSelect, from == eWaitingForPlayersToJoin ? 11 : 8);
        break;
    case eControllerConfig:
        enter();
        SetPerimeterLayout(kLayoutController, 4);
        break;
    case eQuickMatch:
        enter();
        SetPerimeterLayout(kLayoutHostSelect, 8);
        vlFeInternet::SetLoginRequested();
        break;
    case eNetworkLogin:
        enter();
        SetPerimeterLayout(kLayoutLogin, 12);
        break;
    case eNetworkSettings:
        if (returning)
            break;
        enter();
        // Opened from the main menu this screen finds the right layout already in place; the host
        // list and quick match use another one.
        if (from == eHostSelect || from == eQuickMatch)
            SetPerimeterLayout(kLayoutMain, 9);
        break;
    case eNetworkUserNames:
        if (returning)
            break;
        enter();
        SetPerimeterLayout(kLayoutLogin, 12);
        vlFeInternet::SetLoginRequested();
        break;
    case eMemcardPopup:
        SetMessageMode(true);
        break;
    case eHelpPopup:
    case eNetErrorPopup:
        enter();
        break;
    default:
        break;
    }
}

void vlFeHUB::FinishTransition()
{
    // Leaving the network error popup either way goes back to the main menu.
    bool afterNetworkError = false;
    if (m_transitionForward) {
        if (vlUiGroup* current = GetScreen(GetCurrentScreen()))
            current->SetInputActive(true);
        const std::int32_t below = m_stack.size() >= 2 ? m_stack[m_stack.size() - 2] : eStackBottom;
        afterNetworkError = below == eNetErrorPopup;
        // Under a popup the lower screen must remain visible, so it is disabled only when a full
        // screen now covers it.
        if (!vlFeIsPopup(GetCurrentScreen()))
            if (vlUiGroup* screen = GetScreen(below))
                screen->SetEnabled(false);
    } else if (m_stack.size() >= 2) {
        // The pop happens here, after the animation, and makes the returning screen current before
        // it gets its input back.
        const std::int32_t left = m_stack.back();
        m_stack.pop_back();
        if (vlUiGroup* current = GetScreen(GetCurrentScreen()))
            current->SetInputActive(true);
        if (vlUiGroup* screen = GetScreen(left))
            screen->SetEnabled(false);
        afterNetworkError = left == eNetErrorPopup;
    }
    m_transitionRunning = false;
    // The flag was cleared just above, so the back request that ReturnToMainMenu may queue can
    // start at the next Update.
    if (afterNetworkError) {
        m_netErrorReason = kNoNetError;
        ReturnToMainMenu();
    }
}

void vlFeHUB::ShowNetworkError(NetErrorReason reason)
{
    // While the popup is on top a further error is ignored and the first reason stays. The reason
    // is stored before the request, so it is in place when the popup is entered.
    if (GetCurrentScreen() == eNetErrorPopup)
        return;
    m_netErrorReason = reason;
    RequestScreen(eNetErrorPopup);
}

void vlFeHUB::SetPerimeterLayout(int layout, int transition, bool animated)
{
    if (vlFePerimeter* perimeter = GetPerimeter())
        perimeter->SetLayout(layout, transition, animated);
}

void vlFeHUB::SetMessageMode(bool on)
{
    if (vlFeColors* colors = GetColors())
        colors->SetMessageMode(on, true);
}

void vlFeHUB::Draw()
{
    if (!m_root)
        return;
    gfxPushFullScreenViewport();
    // The whole screen is cleared to opaque black, as the front end's window may cover only part
    // of it.
    gfxClear(0xFF000000u, 1.0f);
    m_root->DoRendering();
    gfxPopViewport();
}

bool IsNetworkActive()
{
    const vlNetManagerDerived* net = vlNetManagerDerived::GetInstance();
    return net && net->IsUdpOpen();
}

void vlFeHUB::HandleHostInfo(const netPacket& packet, const sockaddr_in& from)
{
    // A host's answer matters only to a machine that is joining a LAN game and sits in the waiting
    // room. Each failed test logs its own warning and drops the packet.
    if (GetCurrentScreen() != eWaitingForPlayersToJoin) {
        coreWarningf("Got HOST_INFO but we're not in eWaitingForPlayersToJoin state");
        return;
    }
    if (Selection(kNetworkTypeVar) != eNetworkTypeLAN) {
        coreWarningf("Got HOST_INFO but we haven't selected eNetworkTypeLAN");
        return;
    }
    if (Selection(kLANRoleVar) != eLANRoleJoin) {
        coreWarningf("Got HOST_INFO but we haven't selected eLANRoleJoin");
        return;
    }
    if (vlFeNetworkWaitForPlayersScreen* room = Room())
        room->HandleHostInfo(packet, from);
}

void vlFeHUB::NetworkingPostQuit(int index, int reason, bool wasHost)
{
    coreDisplayf("vlFeHUB::NetworkingPostQuit: index: %d  reason: %s", index, "");
    // Only the screen on top is told. The waiting room also learns whether the host was the one
    // who quit; the host list does not, and other screens only cause a log entry.
    const std::int32_t current = GetCurrentScreen();
    if (current == eWaitingForPlayersToJoin) {
        if (vlFeNetworkWaitForPlayersScreen* room = Room())
            room->NetworkingPostQuit(index, reason, wasHost);
        return;
    }
    if (current == eHostSelect) {
        if (auto* select = dynamic_cast<vlFeHostSelectScreen*>(GetScreen(eHostSelect)))
            select->NetworkingPostQuit(index, reason);
        return;
    }
    coreErrorf("vlFeHUB::NetworkingPostQuit() - Got PostQuit in state %d", current);
}

vlFeNetworkWaitForPlayersScreen* vlFeHUB::Room() const
{
    return dynamic_cast<vlFeNetworkWaitForPlayersScreen*>(GetScreen(eWaitingForPlayersToJoin));
}

// This and the next three notifications do not look at the current screen: the room exists as long
// as the elements do and receives them even when it is not shown.
void vlFeHUB::ReceivedNewRaceConfig()
{
    if (vlFeNetworkWaitForPlayersScreen* room = Room())
        room->ReceivedNewRaceConfig();
}

void vlFeHUB::ReceivedNewCustomRace()
{
    if (vlFeNetworkWaitForPlayersScreen* room = Room())
        room->ReceivedNewCustomRace();
}

void vlFeHUB::StartCountdown()
{
    if (vlFeNetworkWaitForPlayersScreen* room = Room())
        room->StartCountdown();
}

void vlFeHUB::StopCountdown()
{
    if (vlFeNetworkWaitForPlayersScreen* room = Room())
        room->StopCountdown();
}

void vlFeHUB::GoToRace(int delayMs)
{
    // A negative delay counts as 0, so the launch is requested at the next Update. Calling again
    // before the deadline replaces it.
    m_raceLaunchAt = GetTickCount() + static_cast<std::uint32_t>(delayMs > 0 ? delayMs : 0);
    m_raceLaunchPending = true;
}

void vlFeHUB::ForwardChatMessage(const char* text, int peerIndex, const std::uint16_t* peerName)
{
    // IsScreenCurrent rather than GetCurrentScreen, so lines that arrive while the room is sliding
    // in or out are still shown.
    if (!IsScreenCurrent(eWaitingForPlayersToJoin))
        return;
    if (auto* chat = dynamic_cast<vlFeChatHooks*>(GetScreen(eWaitingForPlayersToJoin)))
        chat->AddChatLine(text, peerIndex, peerName);
}

void vlFeHUB::RefreshMenus()
{
    // Screens take part by implementing vlFeSyncHooks; the cast skips one that does not, or that
    // has not been built yet.
    for (std::int32_t id : {eMainMenu, eNetworkSettings})
        if (auto* screen = dynamic_cast<vlFeSyncHooks*>(GetScreen(id)))
            screen->SyncWithSettings();
}

void vlFeHUB::ResetMenus()
{
    for (std::int32_t id : {eMainMenu, eRaceOptions})
        if (auto* screen = dynamic_cast<vlFeVehicleLockHooks*>(GetScreen(id)))
            screen->RefreshVehicleLocks();
}
