// The session's own windows of a running game and the keys that open them: the HUD, the quest log,
// the in-game menu, the chat line and the load and save window.
#include "rpg/screens/character/QuestLogWindow.h"
#include "rpg/screens/frontend/LoadSaveWindow.h"
#include "rpg/screens/hud/statbar/QurnStatBar.h"
#include "rpg/screens/hud/statbar/StatBarHoverTextWindow.h"
#include "rpg/screens/hud/status/AffectingPlayerIconWindow.h"
#include "rpg/script/sequences/NonInteractiveSequence.h"
#include "rpg/session/holder/QURNLayerHolder.h"
#include "rpg/session/ingame/ChatWindow.h"
#include "rpg/session/ingame/InGameMenu.h"
#include "rpg/windows/base/ScreenWindow.h"
#include "rpg/windows/controls/ThemedWindow.h"
#include "rpg/world/entities/animated/EntityDestructable.h"

namespace {

constexpr const char*   kPrimaryTheme = "QURN Primary Skin Theme";
constexpr const char*   kHudTheme = "QURN HUD Skin Theme";
constexpr std::uint32_t kSaveWindowKey = 20;  // F4
constexpr std::uint32_t kLoadWindowKey = 2;   // F5
constexpr std::uint32_t kQuickSaveKey = 29;   // F9
constexpr std::uint32_t kQuickLoadKey = 26;   // F11
constexpr std::uint32_t kHideHudKey = 30;     // F2
constexpr std::uint32_t kEnterKey = 13;
constexpr std::uint32_t kEscapeKey = 27;
constexpr std::uint32_t kChatKey = 'H';
// The quest log stands on the screen, at its top right, until the character window takes it in
// as its page.
constexpr std::uint32_t kQuestLogKey = 'q';

}  // namespace

bool CQURNLayerHolder::OnCharacterTyped(std::uint32_t code)
{
    const CScreenWindow* screen = GetScreenWindow();
    // While a cut scene fast-forwards or a modal window is up only the engine's own keys (the
    // screenshot) act.
    if (CNonInteractiveSequence::IsFastForwarding() || (screen && screen->HasModalChild()))
        return CKivLayerHolder::OnCharacterTyped(code);
    switch (code) {
    case kQuickSaveKey: QuickSave(); return true;
    case kQuickLoadKey: QuickLoad(); return true;
    case kSaveWindowKey: OpenSaveWindow(); break;
    case kLoadWindowKey:
        if (IsInGame()) OpenLoadWindow();
        break;
    case kEnterKey:
        if (CNonInteractiveSequence::IsPlaying() && !IsPaused()) {
            CNonInteractiveSequence::FastForward();
            return true;
        }
        break;
    case kEscapeKey:
        if (CanOpenGameMenu() && OpenInGameMenu()) return true;
        break;
    case kChatKey:
    case kChatKey ^ 0x20:
        if (IsNetworkGame()) {
            OpenChatWindow();
            return true;
        }
        break;
    default: break;
    }
    // A cut scene takes no other key.
    if (CNonInteractiveSequence::IsPlaying()) return false;
    if (code == kHideHudKey) {
        if (CQurnStatBar* bar = CQurnStatBar::GetInstance()) bar->ToggleVisibility();
        return true;
    }
    if (IsInGame() && (code == kQuestLogKey || code == (kQuestLogKey ^ 0x20))) {
        ToggleQuestLog();
        return true;
    }
    // The window keys open their window and still leave the key to the engine, which ignores them.
    return CKivLayerHolder::OnCharacterTyped(code) && code != kSaveWindowKey && code != kLoadWindowKey;
}

bool CQURNLayerHolder::OpenInGameMenu()
{
    if (IsInGameMenuOpen()) return false;
    // The menu takes its skin from the window it is made under.
    CJThemedWindow theme(kPrimaryTheme);
    auto* menu = new CInGameMainMenu(&theme);
    AddWindow(menu, false);
    return true;
}

void CQURNLayerHolder::OnRestart()
{
    CJThemedWindow theme(kPrimaryTheme);
    AddWindow(new CYouHaveDiedWindow(&theme), true);
}

void CQURNLayerHolder::OpenChatWindow()
{
    if (!CChatWindow::IsOpen()) AddWindow(new CChatWindow, false);
}

void CQURNLayerHolder::CreateHud()
{
    BeginGame();
}

void CQURNLayerHolder::RemoveHud(bool)
{
    EndGame();
}

void CQURNLayerHolder::OnGameStarted()
{
    const bool starting = !IsInGame();
    CKivLayerHolder::OnGameStarted();
    if (starting) OpenHudWindows();
}

void CQURNLayerHolder::EndGame()
{
    CKivLayerHolder::EndGame();
    CloseHudWindows();
}

void CQURNLayerHolder::OpenHudWindows()
{
    if (!GetScreenWindow() || CQurnStatBar::GetInstance()) return;
    CJThemedWindow theme(kHudTheme);
    AddWindow(new CQurnStatBar(&theme), false);
    AddWindow(new CAffectingPlayerIconWindow(&theme), false);
    AddWindow(new CStatBarHoverTextWindow(&theme), false);
}

void CQURNLayerHolder::CloseHudWindows()
{
    if (CQurnStatBar* bar = CQurnStatBar::GetInstance()) bar->Destroy();
    if (CStatBarHoverTextWindow* buttons = CStatBarHoverTextWindow::GetInstance()) buttons->Destroy();
    if (CAffectingPlayerIconWindow* icons = CAffectingPlayerIconWindow::GetInstance()) icons->Destroy();
    if (CQuestLogWindow* log = CQuestLogWindow::GetOpen()) log->Destroy();
}

void CQURNLayerHolder::GetViewRect(RECT& rect) const
{
    CKivLayerHolder::GetViewRect(rect);
    if (const CQurnStatBar* bar = CQurnStatBar::GetInstance()) bar->AdjustVisibleArea(rect);
}

void CQURNLayerHolder::DrawIntoMapFrame(bool whole)
{
    CQurnStatBar* bar = CQurnStatBar::GetInstance();
    if (bar && bar->IsShown()) bar->DrawBackgroundIntoMapFrame(whole);
    CStatBarHoverTextWindow* buttons = CStatBarHoverTextWindow::GetInstance();
    if (buttons && buttons->IsShown()) buttons->DrawIntoMapFrame(whole);
}

void CQURNLayerHolder::ToggleQuestLog()
{
    if (CQuestLogWindow* open = CQuestLogWindow::GetOpen()) {
        open->Destroy();
        return;
    }
    CScreenWindow* screen = GetScreenWindow();
    if (!screen) return;
    if (CStatBarHoverTextWindow* buttons = CStatBarHoverTextWindow::GetInstance()) buttons->StopQuestLogFlash();
    CJThemedWindow theme(kPrimaryTheme);
    auto* log = new CQuestLogWindow(&theme);
    log->MoveTo(screen->GetWidth() - log->GetWidth(), 0);
    AddWindow(log, false);
}

bool CQURNLayerHolder::MaySaveNow() const
{
    const auto* hero = dynamic_cast<const CEntityDestructable*>(GetFirstPlayerCharacter());
    return IsInGame() && hero && hero->GetHitPoints() > 0.0f;
}

void CQURNLayerHolder::OpenLoadSaveWindow(std::int32_t mode)
{
    if (IsLoadSaveWindowBeingBuilt()) return;
    if (CLoadSaveWindow* open = GetOpenLoadSaveWindow()) {
        if (open->GetMode() == mode) return;
        open->Destroy();
    }
    if (IsNetworkClient()) {
        // The server keeps the game: a client asks it to save or load.
        SendChatToServer(mode == CLoadSaveWindow::kSaveMode ? "Save game requested." : "Load last saved game requested.");
        return;
    }
    if (mode == CLoadSaveWindow::kSaveMode && !MaySaveNow()) return;
    CJThemedWindow theme(kPrimaryTheme);
    AddWindow(new CLoadSaveWindow(&theme, mode), true);
}

void CQURNLayerHolder::QuickSave()
{
    if (IsNetworkClient())
        SendChatToServer("Save game requested.");
    else if (MaySaveNow())
        SaveGame(kQuickSavePath);
}

void CQURNLayerHolder::QuickLoad()
{
    if (IsNetworkClient()) {
        SendChatToServer("Load last saved game requested.");
        return;
    }
    if (!LoadGame(kQuickSavePath)) return;
    CScreenWindow* screen = GetScreenWindow();
    if (!screen) return;
    // Closing a page may bring back the window it replaced, itself a page: the walk starts over
    // after each close, and a page that refuses to close is passed over.
    CJWindow* child = screen->GetFirstChild();
    while (child) {
        if (child->IsPageWindow() && child->Close())
            child = screen->GetFirstChild();
        else
            child = child->GetNextSibling();
    }
}

void CQURNLayerHolder::OpenSaveWindow() { OpenLoadSaveWindow(CLoadSaveWindow::kSaveMode); }

void CQURNLayerHolder::OpenLoadWindow() { OpenLoadSaveWindow(CLoadSaveWindow::kLoadMode); }
