/*
 * Runs the three-page character creator: it owns the working character, lends it to the pages and
 * the sheet, and hands it on when the window is destroyed. Forward on the first page takes the
 * selected character and finishes at once, while on later pages it validates and moves on. Accept
 * and Cancel both just ask the window to close; m_bAccepted tells the destructor whether to save
 * the character and go on to the game or the finish callback. After SetWorkingCharacter has passed
 * on a new character, ReloadAll brings the controls into step with it.
 */
#include "rpg/screens/creation/CharacterCreatorWindow.h"

#include "rpg/content/profile/AICharacterProfile.h"
#include "rpg/core/objects/links/Callback.h"
#include "rpg/core/shell/GameBase.h"
#include "rpg/core/sound/music/MusicMixer.h"
#include "rpg/core/text/LocalizedCaption.h"
#include "rpg/graphics2d/blits/NormalBlitType.h"
#include "rpg/graphics2d/fonts/FontList.h"
#include "rpg/graphics2d/lists/FrameList.h"
#include "rpg/graphics2d/proxies/ProxyFrame.h"
#include "rpg/models/granny/render/GrannyRenderPath.h"
#include "rpg/screens/common/ScrollingStaticText.h"
#include "rpg/screens/creation/CharacterCreatorPages.h"
#include "rpg/screens/creation/CharacterFile.h"
#include "rpg/screens/creation/CharacterSheetPanel.h"
#include "rpg/session/holder/QURNLayerHolder.h"
#include "rpg/windows/base/ScreenWindow.h"
#include "rpg/windows/controls/Button.h"
#include "rpg/windows/controls/ClickHandler.h"
#include "rpg/windows/controls/TabControl.h"
#include "rpg/windows/controls/ThemedWindow.h"

#include <algorithm>
#include <utility>

namespace {

// Not an owner: the constructor sets it and the destructor clears it, so it is null while no
// creator exists.
CCharacterCreatorWindow* g_pOpenCreator = nullptr;

constexpr float kCreationModelScale = 2.25f;

const CLocalizedCaption s_Previous("Previous");
const CLocalizedCaption s_Cancel("Cancel");
const CLocalizedCaption s_Next("Next");
const CLocalizedCaption s_Begin("Begin");
const CLocalizedCaption s_Incomplete("Incomplete Character");
const CLocalizedCaption s_Title("New Character Options");
const CLocalizedCaption s_SelectCharacter("You must select a character before you can continue.");
// Made with the others and shown by no screen.
const CLocalizedCaption s_SelectedRacialTraits("Selected Racial Traits:");
const CLocalizedCaption s_TagSkill("Tag Skill:");
const CLocalizedCaption s_Remaining("Remaining:");

// Indexed by the page number from 0, so "Page 1" is entry 0.
const char* const kBackgrounds[3] = {
    "Interface/Character Creation Screens/Page 1/Background",
    "Interface/Character Creation Screens/Page 2/Background",
    "Interface/Character Creation Screens/Page 3/Background",
};

// Switches the characters' scale to the creation scale through the game session when it can,
// so that the session's own switch is the one used; else directly.
void SwitchToCreationScale()
{
    // The exact comparison works because the scale is compared with the same constant that is set
    // below. The session's switch is used only from a scale of 1; from any other scale the value
    // is set directly.
    if (GetGrannyRenderScale() == kCreationModelScale) return;
    auto* session = dynamic_cast<CQURNLayerHolder*>(CLayerHolder::GetSession());
    if (session && GetGrannyRenderScale() == 1.0f)
        session->SwitchGrannyRenderScale();
    else
        SetGrannyRenderScale(kCreationModelScale);
}

// Starts the single-player game, after the intro movie, at the next update: outside the window
// tree's own update.
void StartSinglePlayerGame()
{
    // The more specific session type is tried first. Another kind of session starts its own new
    // game, and without a session nothing happens.
    if (auto* session = dynamic_cast<CQURNLayerHolder*>(CLayerHolder::GetSession()))
        session->NewGame(true);
    else if (CLayerHolder* other = CLayerHolder::GetSession())
        other->StartNewGame(1, nullptr, nullptr, 0);
}

// The game's screen window. The creator is built under a temporary skin window and placed in
// the screen only afterwards by its opener, so its own root is not the screen while it is made.
CScreenWindow* GameScreen()
{
    CGameBase* game = GetGame();
    return game ? game->GetScreenWindow() : nullptr;
}

std::unique_ptr<CAICharacterProfile> MakeBlankCharacter()
{
    auto profile = std::make_unique<CAICharacterProfile>();
    profile->ResetToDefaults();
    return profile;
}

}  // namespace

// A null finalText gives the forward button "Begin" where it would finish the creator.
CCharacterCreatorWindow::CCharacterCreatorWindow(CJWindow* parent, const char* finalText)
    : CJReplacingWindow(parent, "Character Creator"), m_finalText(finalText ? finalText : s_Begin.GetCString())
{
    // Set before the pages are made, so that panels can already reach the creator through GetOpen
    // in their constructors.
    g_pOpenCreator = this;
    SetRectXYWH(0, 0, 800, 600);
    SetModal(true);
    // Must be read before the switch, as the destructor restores this value.
    m_fSavedModelScale = GetGrannyRenderScale();
    SwitchToCreationScale();

    m_pWorkingCharacter = MakeBlankCharacter();
    m_pWorkingCharacter->InitializeStats(true);

    // The pages and the sheet take the creation skin from a temporary parent.
    CJThemedWindow skin("QURN Character Creation Skin");
    // When the named skin has no theme, the window's own is used. The skin is a local that ends
    // with this constructor, so the tabs and the sheet must be moved under this window by
    // AddChildAtBack before then.
    if (!skin.GetTheme()) skin.SetTheme(GetTheme());
    skin.SetFont(GetFont());
    m_pTabs = new CJTabControl(&skin);
    // With the tabs hidden, the pages are changed through the Back and Forward buttons.
    m_pTabs->SetShowTabs(false);
    AddChildAtBack(m_pTabs, 0, nullptr, 0, 0, kPlacePixels);
    for (std::uint32_t page = 0; page < 3; ++page) {
        m_pPages[page] = MakeCharacterCreatorPage(page, m_pTabs, m_pWorkingCharacter.get());
        m_pTabs->AddPage(m_pPages[page]);
    }
    m_pSheet = new CCharacterSheetPanel(&skin, m_pWorkingCharacter.get());
    AddChildAtBack(m_pSheet, 0, nullptr, 0, 0, kPlacePixels);
    m_pTabs->SetRectXYWH(0, 0, 533, 454);
    m_pTabs->SelectTab(0);
    m_pSheet->MoveTo(536, 67);

    // Four lines high, never more; the text wraps at 748 pixels.
    m_pDescriptionBox = new CJScrollingStaticText(this, "1\n2\n3\n4", 2.5f);
    AddChildAtBack(m_pDescriptionBox, 0, nullptr, 0, 0, kPlacePixels);
    m_pDescriptionBox->SetWrapWidth(748);
    m_pDescriptionBox->MoveTo(25, 459);
    // The height is taken while the four filler lines are still in the box. Clearing the caption
    // further down then leaves the size alone, since auto-sizing is off by that time.
    m_pDescriptionBox->SetMaximumHeight(m_pDescriptionBox->GetHeight());
    m_pDescriptionBox->SetAutoSize(false);
    m_pDescriptionBox->SetSize(748, m_pDescriptionBox->GetHeight());

    m_pBackButton = new CJButton(this, s_Cancel.GetCString());
    m_pForwardButton = new CJButton(this, m_finalText.GetCString());
    AddChildAtBack(m_pBackButton, 0, nullptr, 0, 0, kPlacePixels);
    AddChildAtBack(m_pForwardButton, 0, nullptr, 0, 0, kPlacePixels);
    m_pBackButton->SetClickHandler(new CJMemberClickHandler<CCharacterCreatorWindow>(*this, &CCharacterCreatorWindow::Back));
    m_pForwardButton->SetClickHandler(
        new CJMemberClickHandler<CCharacterCreatorWindow>(*this, &CCharacterCreatorWindow::Forward));
    UpdateButtonCaptions();

    if (CScreenWindow* screen = GameScreen()) screen->SetHoverTextWindow(m_pDescriptionBox, true);
    SetDefaultButton(m_pForwardButton);
    SetCancelButton(m_pBackButton);
    BringChildToFront(m_pForwardButton);
    m_pDescriptionBox->SetCaption("");
    // Comes last because it calls every page and the sheet, which must all exist by then.
    ReloadAll();
}

// The outcome of the creator is delivered here and not in Accept. A cancelled creator only puts
// back the model scale and the hover text window.
CCharacterCreatorWindow::~CCharacterCreatorWindow()
{
    SetGrannyRenderScale(m_fSavedModelScale);
    // The screen was given the description box, which goes away with this window, so it must let
    // go of it.
    if (CScreenWindow* screen = GameScreen()) screen->SetHoverTextWindow(nullptr, false);
    if (m_bAccepted) {
        // Saving comes before the release below, which leaves m_pWorkingCharacter empty.
        SaveCharacterFile(*m_pWorkingCharacter, MakeCharacterFilePath(kLastCharacterName).GetCString());
        // The session takes over the character through release. Without a session of this type the
        // window still owns it and frees it.
        if (auto* session = dynamic_cast<CQURNLayerHolder*>(CLayerHolder::GetSession()))
            session->SetPendingCharacterProfile(m_pWorkingCharacter.release());
        // A finish callback replaces the normal start of the game: the opener then decides what
        // follows. The character has been saved and handed over by this time.
        if (m_pFinishCallback) {
            m_pFinishCallback->Invoke();
        } else {
            DiscardReplaced();
            CMusicMixer::GetInstance()->SyncClients();
            if (CGameBase* game = GetGame()) game->PostDeferredCall(new CFunctionCallback(&StartSinglePlayerGame));
        }
    }
    g_pOpenCreator = nullptr;
}

CCharacterCreatorWindow* CCharacterCreatorWindow::GetOpen() { return g_pOpenCreator; }

// The temporary skin window is the parent only while the creator is built. ReplaceWith has to move
// the creator into the opener's place before that local goes away.
CCharacterCreatorWindow* CCharacterCreatorWindow::OpenInPlaceOf(CJWindow& opener)
{
    CJThemedWindow primary("QURN Primary Skin Theme");
    auto* creator = new CCharacterCreatorWindow(&primary, nullptr);
    opener.ReplaceWith(creator, false);
    return creator;
}

// Takes ownership and frees any callback set earlier. Null brings back the normal start of the
// game.
void CCharacterCreatorWindow::SetFinishCallback(CCallback* callback) { m_pFinishCallback.reset(callback); }

// The assignment frees the old character, so the pages and the sheet hold a stale pointer until
// they are given the new one; nothing may use them in between. The profile must not be null, and
// the controls keep their old values until ReloadAll.
void CCharacterCreatorWindow::SetWorkingCharacter(std::unique_ptr<CAICharacterProfile> profile)
{
    m_pWorkingCharacter = std::move(profile);
    for (CCharacterCreatorPage* page : m_pPages) page->SetProfile(m_pWorkingCharacter.get());
    m_pSheet->SetProfile(m_pWorkingCharacter.get());
}

// The object stays the same, so the borrowed pointers remain valid, but the controls need a
// ReloadAll afterwards.
void CCharacterCreatorWindow::ResetWorkingCharacter() { m_pWorkingCharacter->ResetToDefaults(); }

// The call through the member pointer is virtual, so each page runs its own override and passes
// the operation on to its panels. The sheet comes last and sees what the pages changed.
void CCharacterCreatorWindow::ForEachPanel(void (CCharacterCreatorPanel::*operation)())
{
    for (CCharacterCreatorPage* page : m_pPages) (page->*operation)();
    (m_pSheet->*operation)();
}

void CCharacterCreatorWindow::RefreshAll()
{
    // A loaded character keeps its statistics as they are; one being built has them worked out
    // again after each change.
    if (!m_bProfileWasLoaded) m_pWorkingCharacter->InitializeStats(false);
    ForEachPanel(&CCharacterCreatorPanel::Refresh);
}

void CCharacterCreatorWindow::ReloadAll()
{
    ForEachPanel(&CCharacterCreatorPanel::LoadFromProfile);
    RefreshAll();
}

std::uint32_t CCharacterCreatorWindow::GetCurrentPage() const { return m_pTabs->GetSelectedPage(); }

// The first page shows "Cancel" and the final text, the second "Previous" and "Next", the third
// "Previous" and the final text. Call this after every change of page, as the widths depend on the
// captions too.
void CCharacterCreatorWindow::UpdateButtonCaptions()
{
    m_pBackButton->SetCaption(m_pTabs->HasPreviousTab() ? s_Previous.GetCString() : s_Cancel.GetCString());
    const bool middle = m_pTabs->HasPreviousTab() && m_pTabs->HasNextTab();
    m_pForwardButton->SetCaption(middle ? s_Next.GetCString() : m_finalText.GetCString());
    // Both as wide as the wider, as one row centred in the creator, 30 pixels apart, tops at 556.
    m_pBackButton->FitToCaption();
    m_pForwardButton->FitToCaption();
    const std::int32_t width = std::max(m_pBackButton->GetWidth(), m_pForwardButton->GetWidth());
    // With a width of 90 the row takes 210 pixels: left is 295, the forward button starts at 415
    // and ends at 505, which leaves 295 on the right as well.
    const std::int32_t left = (800 - (2 * width + 30)) / 2;
    m_pBackButton->SetRectXYWH(left, 556, width, m_pBackButton->GetHeight());
    m_pForwardButton->SetRectXYWH(left + width + 30, 556, width, m_pForwardButton->GetHeight());
}

void CCharacterCreatorWindow::ShowIncomplete(const char* message)
{
    ShowMessageBox(this, CStr(s_Incomplete.GetCString()), message);
}

// Finishes the creator with the selected character as it is, without validating the other pages.
void CCharacterCreatorWindow::ConfirmPageOne()
{
    CPregeneratedCharacterPanel* panel = FindCharacterPanel(*m_pPages[0]);
    if (!panel || !panel->HasSelection()) {
        ShowIncomplete(s_SelectCharacter.GetCString());
        return;
    }
    std::unique_ptr<CAICharacterProfile> chosen = panel->TakeSelectedProfile();
    // A character that cannot be read leaves the creator open and the working character unchanged.
    if (!chosen) return;
    SetWorkingCharacter(std::move(chosen));
    // A ready-made character's file does not say its statistics were set up; left so, the game
    // would set them up from the race when the character enters it and drop the character's own
    // attribute values. Set up here without touching them, as for a player given one by default.
    if (!m_pWorkingCharacter->WasInitialized()) m_pWorkingCharacter->InitializeStats(false);
    m_pWorkingCharacter->ResetEquipmentSlots();
    Accept();
}

// Validates and goes one page on, or accepts on the last page. Forward does not come here from the
// first page, so the reset below serves other callers: it swaps the values of a loaded character
// for the defaults before the player goes on.
void CCharacterCreatorWindow::Advance()
{
    const std::uint32_t current = GetCurrentPage();
    if (current == 0 && m_bProfileWasLoaded) {
        ResetWorkingCharacter();
        m_bProfileWasLoaded = false;
        ReloadAll();
    }
    // Earlier pages are checked again, since a later choice may have undone them: on the third
    // page, pages 0, 1 and 2 are validated. The first failure shows its message and the page
    // stays.
    for (std::uint32_t page = 0; page <= current; ++page) {
        CStr error;
        if (!m_pPages[page]->Validate(error)) {
            BringChildToFront(m_pTabs);
            ShowIncomplete(error.GetCString());
            return;
        }
    }
    if (m_pTabs->HasNextTab()) {
        m_pTabs->SelectNextTab();
        UpdateButtonCaptions();
        return;
    }
    Accept();
}

void CCharacterCreatorWindow::Forward()
{
    if (GetCurrentPage() == 0)
        ConfirmPageOne();
    else
        Advance();
}

// Going back validates nothing and keeps the choices made so far. On the first page it cancels.
void CCharacterCreatorWindow::Back()
{
    if (m_pTabs->HasPreviousTab()) {
        m_pTabs->SelectPreviousTab();
        UpdateButtonCaptions();
        return;
    }
    Cancel();
}

// The flag must be set before the close request, because the destructor reads it.
void CCharacterCreatorWindow::Accept()
{
    m_bAccepted = true;
    RequestClose();
}

void CCharacterCreatorWindow::Cancel() { RequestClose(); }

// The base class has the first chance at the key, so code 27 cancels only when nothing there has
// used it.
bool CCharacterCreatorWindow::HotKey(std::uint32_t code)
{
    if (CJReplacingWindow::HotKey(code)) return true;
    if (code != 27) return false;
    Cancel();
    return true;
}

void CCharacterCreatorWindow::Draw(COffsetClippedProxyFrame& frame)
{
    // Any page number beyond the three pictures falls back to 0, which keeps the index inside
    // kBackgrounds.
    const std::uint32_t page = GetCurrentPage() < 3 ? GetCurrentPage() : 0;
    CFrameList& frames = GetFrameList();
    const std::uint32_t background = frames.FindOrReport(kBackgrounds[page], 0);
    // The background goes first, so that the child windows and then the title are painted over it.
    // A missing picture or font just leaves its part out.
    if (CFrame* picture = frames.GetAt(background)) frame.BlitAt(picture, 0, 0, GetNormalBlitType());
    CJWindow::Draw(frame);
    if (CFont* font = FindListedFont("Main Menu Font"))
        font->DrawText(&frame, 400, 15, CStr(s_Title.GetCString()), 1, 0);
}
