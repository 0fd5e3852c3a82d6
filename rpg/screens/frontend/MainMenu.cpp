/*
 * Builds the menu's button column, turns clicks on it into windows that take the menu's place, and
 * puts one of two backdrops behind it. CreateMainMenu picks the backdrop by what the sequence list
 * holds. Both derived constructors add their scene children first and then call CreateButtons,
 * since the base constructor makes no buttons itself. Clicks arrive in NotifyParent, which looks
 * the sender up in m_pButtons. The base class takes and gives back the pause and the current-menu
 * pointer, while the derived classes release their own sound or sequence.
 */
#include "rpg/screens/frontend/MainMenu.h"

#include "rpg/session/menus/MultiplayerGamesWindow.h"

#include "platform/win32/ui/Messages.h"
#include "rpg/core/maths/R250Random.h"
#include "rpg/core/shell/AppShell.h"
#include "rpg/core/shell/GameBase.h"
#include "rpg/core/sound/SoundList.h"
#include "rpg/core/sound/devices/SoundBuffer.h"
#include "rpg/core/text/LocalizedCaption.h"
#include "rpg/graphics2d/fonts/FontList.h"
#include "rpg/models/sequences/Sequence.h"
#include "rpg/models/sequences/SequenceList.h"
#include "rpg/screens/creation/CharacterCreatorWindow.h"
#include "rpg/screens/frontend/LoadSaveWindow.h"
#include "rpg/screens/frontend/MainMenuScene.h"
#include "rpg/screens/options/ConfigureWindow.h"
#include "rpg/session/menus/MainMenuDisplayOptions.h"
#include "rpg/session/menus/MultiplayerGamesWindow.h"
#include "rpg/windows/controls/Button.h"
#include "rpg/windows/controls/ThemedWindow.h"
#include "rpg/windows/credits/CreditsControl.h"
#include "rpg/windows/themes/MenuTheme.h"
#include "rpg/windows/views/SequenceWindow.h"

#include <cstdio>

namespace {

constexpr std::int32_t kPlaceTopLeft = 5;
constexpr std::int32_t kPlaceBelowPrevious = 8;
constexpr std::int32_t kFlies = 15;
constexpr const char*  kPrimaryTheme = "QURN Primary Skin Theme";
constexpr const char*  kLoopSound = "Main Menu fly loop.wav";

CMainMenuBase* g_pMainMenu = nullptr;
CLocalizedCaption s_Ok("Ok");

CFont* MenuFont()
{
    CFontList* fonts = GetFontList();
    const std::uint32_t index = GetMainMenuDisplayOptions().m_nFont;
    // An index past the end falls back to the first font: with 3 fonts, a configured 5 gives font
    // 0. The result is null when there is no list or it is empty.
    return fonts && fonts->GetCount() != 0 ? fonts->GetAt(index < fonts->GetCount() ? index : 0) : nullptr;
}

} // namespace

// ---- the menu --------------------------------------------------------------------------------

CMainMenuBase::CMainMenuBase(CJWindow* parent) : CJPlainReplacingWindow(parent, "~CMainMenuBase")
{
    SetModal(true);
    g_pMainMenu = this;
    SetFont(MenuFont());
    // Paired with Resume(true) in the destructor, so the pause lasts as long as the menu object,
    // including while another window stands in its place.
    if (CGameBase* game = GetGame()) game->Pause(true);
    SetMargin(0);
    SetSpacing(0);
}

CMainMenuBase::~CMainMenuBase()
{
    if (CGameBase* game = GetGame()) game->Resume(true);
    // The test keeps an older menu's destruction from clearing the pointer after a newer menu has
    // registered itself.
    if (g_pMainMenu == this) g_pMainMenu = nullptr;
}

CMainMenuBase* CMainMenuBase::GetCurrent() { return g_pMainMenu; }

void CMainMenuBase::CreateButtons(const SIntPair* position)
{
    // The buttons live in a container of the upper draw layer, so the scene never covers them.
    auto* column = new CJWindow(this, "~C Z Order Hack");
    column->SetDrawLayer(1);
    column->SetSize(800, 600);
    column->SetMargin(0);
    column->SetSpacing(0);
    SetSpacing(0);
    AddChildAtTop(column, kPlaceTopLeft, nullptr, 0, 0, kPlacePixels);
    SetTheme(GetMainMenuTheme());
    column->SetTheme(GetMainMenuTheme());

    const CMainMenuDisplayOptions& options = GetMainMenuDisplayOptions();
    const SIntPair at = position ? *position : options.m_FirstButtonPos;
    const struct {
        const char* caption;
        char        hotKey;
    } entries[kEntryCount] = {{"Start Game", 'S'},   {"Multiplayer", 'U'}, {"Load Game", 'L'},
                              {"Roll Credits", 'R'}, {"Configure", 'C'},   {"Exit", 'X'}};
    for (int entry = kStartGame; entry < kEntryCount; ++entry) {
        auto* button = new CJButton(column, entries[entry].caption);
        button->SetHotKey(static_cast<std::uint8_t>(entries[entry].hotKey));
        // Only Start Game gets an absolute y; the others are placed relative to the button before
        // them, so the order of the entries is also their order on screen.
        if (entry == kStartGame)
            column->AddChildAtBack(button, kPlaceTopLeft, nullptr, 0, at.second, kPlacePixels);
        else
            column->AddChildAtBack(button, kPlaceBelowPrevious, nullptr, 0, options.m_nButtonSpacing, kPlacePixels);
        m_pButtons[entry] = button;
        // The shared width is set once Configure exists and before Exit is made, which leaves Exit
        // at its own width.
        if (entry != kConfigure) continue;
        // Start Game to Configure share the widest one's width and stand centred on x.
        m_pButtons[kStartGame]->MeasureRun(button, 0);
        // For a centre x of 400 and a common width of 200, each left edge becomes 400 - 100 = 300.
        for (int centred = kStartGame; centred <= kConfigure; ++centred)
            m_pButtons[centred]->SetX(at.first - m_pButtons[centred]->GetWidth() / 2);
    }
    CJButton* configure = m_pButtons[kConfigure];
    CJButton* exit = m_pButtons[kExit];
    // Centres Exit under Configure, so it needs Configure's final x. With Configure at 300 and 200
    // wide, an Exit 80 wide goes to 300 + 60 = 360.
    exit->SetX(configure->GetRect().left + (configure->GetWidth() - exit->GetWidth()) / 2);

    SetDefaultButton(m_pButtons[kStartGame]);
    column->BringChildToFront(m_pButtons[kStartGame]);
    column->AssignHotKeys();
}

void CMainMenuBase::NotifyParent(CJWindow* sender, std::int32_t code)
{
    if (code != kNotifyClicked) return;
    int entry = kStartGame;
    while (entry < kEntryCount && m_pButtons[entry] != sender) ++entry;
    // The search ran past the last entry, so the click came from some other child.
    if (entry == kEntryCount) return;

    // Every window opened here takes its skin from the theme window it is built under.
    CJThemedWindow theme(kPrimaryTheme);
    switch (entry) {
    case kStartGame: CCharacterCreatorWindow::OpenInPlaceOf(*this); break;
    case kMultiplayer: {
        CJThemedWindow creationTheme("QURN Character Creation Skin");
        auto* games = new CMultiplayerGamesWindow(&creationTheme);
        ReplaceWith(games, true);
        // The offset is added to the top the window has after ReplaceWith, so this has to follow
        // that call.
        games->SetY(games->GetRect().top + 13);
        break;
    }
    case kLoadGame: ReplaceWith(new CLoadSaveWindow(&theme, CLoadSaveWindow::kLoadMode), true); break;
    case kRollCredits: ReplaceWith(new CJCreditsWindow(&theme, "Credits.txt"), true); break;
    case kConfigure: ReplaceWith(new CConfigureWindow(&theme, s_Ok.GetCString()), true); break;
    // Posting only queues the message, so this handler returns before the main window starts to
    // close.
    case kExit: PostMessageA(GetMainWindow(), WM_CLOSE, 0, 0); break;
    default: break;
    }
}

// ---- the animated menu -----------------------------------------------------------------------

CAnimatedMainMenu::CAnimatedMainMenu(CJWindow* parent) : CMainMenuBase(parent)
{
    CSequenceList& sequences = GetSequenceList();
    const auto add = [this](CJWindow* child) { AddChildAtTop(child, kPlaceTopLeft, nullptr, 0, 0, kPlacePixels); };
    add(new CJSequenceWindow(this, GetSequenceByName(sequences, "Background"), "Background"));
    add(new CMainMenuEyeWindow(this));
    add(new CMainMenuHeadWindow(this));
    for (int fly = 0; fly < kFlies; ++fly) add(new CMainMenuFlyWindow(this));
    add(new CJSequenceWindow(this, GetSequenceByName(sequences, "Swing"), "Swing"));
    // With no position given, the column stands at the display options' first button position.
    CreateButtons(nullptr);
    StartLoop();
}

CAnimatedMainMenu::~CAnimatedMainMenu()
{
    // The pointer is null when no instance could be created, and then there is nothing to release.
    // The list is told by index, last, once the instance itself is gone.
    if (m_pLoop) {
        m_pLoop->Stop();
        m_pLoop->Unload();
        delete m_pLoop;
        GetSoundList().ReleaseInstance(static_cast<std::uint32_t>(m_nLoopSound));
    }
}

// Runs from the constructor and again at each activation. The instance is created once and then
// reused; if creation fails the menu stays silent and the next activation tries again.
void CAnimatedMainMenu::StartLoop()
{
    if (!m_pLoop) {
        CSoundList& sounds = GetSoundList();
        m_nLoopSound = static_cast<std::int32_t>(sounds.FindOrReport(kLoopSound, 0));
        m_pLoop = sounds.CreateInstance(static_cast<std::uint32_t>(m_nLoopSound));
        if (!m_pLoop) return;
    }
    m_pLoop->SetLoop(true);
    m_pLoop->Play(0);
}

// Losing activation stops the loop but keeps the instance, so StartLoop can play it again without
// another lookup.
void CAnimatedMainMenu::SetActive(bool active)
{
    CMainMenuBase::SetActive(active);
    if (active)
        StartLoop();
    else if (m_pLoop)
        m_pLoop->Stop();
}

// ---- the plain menu --------------------------------------------------------------------------

CPlainMainMenu::CPlainMainMenu(CJWindow* parent) : CMainMenuBase(parent)
{
    char name[32];
    // A draw of 3 gives "Background 3". Even the longest int needs only 23 characters with the
    // terminator, so the buffer cannot cut the name.
    std::snprintf(name, sizeof name, "Background %d", g_FirstRandom.RandomRange(1, 7));
    CSequenceList& sequences = GetSequenceList();
    m_nBackground = sequences.FindOrReport(name, 0);
    CSequence* background = sequences.GetAt(m_nBackground);
    AddChildAtTop(new CJSequenceWindow(this, background, "Sequence"), kPlaceTopLeft, nullptr, 0, 0, kPlacePixels);
    // Null, either from a missing background or from the property, makes CreateButtons fall back
    // to the display options.
    const SIntPair* position = background ? GetMenuPositionProperty().GetValue(*background) : nullptr;
    CreateButtons(position);
}

// Uses the index the constructor kept, and runs before the base destructor resumes the game.
CPlainMainMenu::~CPlainMainMenu() { GetSequenceList().UnloadItem(m_nBackground); }

// ---- making one ------------------------------------------------------------------------------

CMainMenuBase* CreateMainMenu(CJWindow* parent)
{
    // Called for its side effect: the property is registered before either menu is built, even
    // though only the plain one reads it.
    GetMenuPositionProperty();
    if (GetSequenceList().FindIndexByName("Menu Head", 0) != kNoIndex) return new CAnimatedMainMenu(parent);
    return new CPlainMainMenu(parent);
}

const CIntPairProperty& GetMenuPositionProperty()
{
    // The static's initialiser runs on the first call only, so the property is registered once. It
    // is not deleted here, which keeps the returned reference valid for later callers.
    static CIntPairProperty* const property = [] {
        auto* position = new CIntPairProperty("Image/Menu Position", 0, sizeof(SIntPair), 1, nullptr, nullptr);
        position->AddAsDynamicProperty(CSequence::GetStaticClassInfo(), 0);
        return position;
    }();
    return *property;
}
