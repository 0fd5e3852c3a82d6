/*
 * Builds and runs the right-hand panel of the lower HUD: a text area shared by the hover label and
 * the event log, and six buttons. The four page buttons pass their click to the stat bar, while
 * AutoMap and Help create or destroy a window whose pointer is kept here. Such a window reports
 * its end through OnPanelClosed, which releases its button. Update settles each frame which text
 * shows, how tall the bar is and which buttons flash. Painting is split: Draw covers the rows
 * above the resting height, DrawIntoMapFrame puts the background into the map's back buffer.
 */
#include "rpg/screens/hud/statbar/StatBarHoverTextWindow.h"

#include "rpg/core/text/LocalizedCaption.h"
#include "rpg/graphics2d/blits/NormalBlitType.h"
#include "rpg/graphics2d/fonts/Font.h"
#include "rpg/graphics2d/lists/FrameList.h"
#include "rpg/graphics2d/proxies/ProxyFrame.h"
#include "rpg/rules/attributes/CharacterClientData.h"
#include "rpg/screens/common/ScrollingStaticText.h"
#include "rpg/screens/hud/HudMapFrame.h"
#include "rpg/screens/hud/HudPictureButton.h"
#include "rpg/screens/hud/log/EventLogWindow.h"
#include "rpg/screens/hud/panels/HelpWindow.h"
#include "rpg/screens/hud/statbar/QurnStatBar.h"
#include "rpg/screens/maps/AutoMapWindow.h"
#include "rpg/script/sequences/NonInteractiveSequence.h"
#include "rpg/windows/base/ScreenWindow.h"
#include "rpg/windows/controls/ClickHandler.h"
#include "rpg/windows/controls/FlashingButton.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Set by the constructor. The destructor clears it only while it still points to the dying bar, so
// a bar built in the meantime stays registered.
CStatBarHoverTextWindow* g_pButtonBar = nullptr;

const CLocalizedCaption kAttributesCaption("Attributes");
const CLocalizedCaption kQuestLogCaption("Quest Log");
const CLocalizedCaption kPerksCaption("Perks");
const CLocalizedCaption kSkillsCaption("Skills");
const CLocalizedCaption kAutoMapCaption("AutoMap");
const CLocalizedCaption kHelpCaption("Help");
// Registered with the string table for the windows these buttons lead to.
const CLocalizedCaption kInventoryCaption("Inventory");
const CLocalizedCaption kCharacterProfileCaption("Character Profile");

constexpr std::uint32_t kF1Key = 19;
// The label and the event log share the bar's text area.
constexpr std::int32_t kTextWidth = 390;
constexpr std::int32_t kTextHeight = 576;
constexpr float        kLabelScrollSpeed = 1.5f;
// The hover-text box of a hidden HUD: wrapped at 385 pixels, its text from (410, 446), kept
// above the screen's bottom edge less 5.
constexpr std::int32_t kOverlayWrap = 385;
constexpr std::int32_t kOverlayLeft = 410;
constexpr std::int32_t kOverlayTop = 446;
constexpr std::int32_t kOverlayBottom = 595;
constexpr std::int32_t kOverlayLineSpacing = 2;

// Halves go away from zero, so a height of 164.5 becomes 165 rows.
std::int32_t Round(float value) { return static_cast<std::int32_t>(std::lround(value)); }

// Looks the picture up by name only while the cached index lies outside the frame list, then
// reuses the index. An index that is still outside after the lookup gives null, so callers must
// test the result.
CFrame* CachedPicture(const char* name, std::uint32_t& cache)
{
    CFrameList& frames = GetFrameList();
    if (cache >= frames.GetCount()) cache = frames.FindIndexByName(name, 0);
    return cache < frames.GetCount() ? frames.GetAt(cache) : nullptr;
}

// The bar's background: the top picture follows the bar's top edge, the bottom one stays fixed
// to the screen.
void DrawBackground(CFrameInterface& frame, std::int32_t top)
{
    static std::uint32_t s_nTop = kNoIndex;
    static std::uint32_t s_nBottom = kNoIndex;
    if (CFrame* picture = CachedPicture("HUD Text Window Top", s_nTop))
        frame.BlitAt(picture, -CStatBarHoverTextWindow::kLeft, 0, GetNormalBlitType());
    // The offset cancels the bar's own position. At rest top is 436 and the picture starts at
    // -436, which is screen row 0; at top 336 it starts at -336, again row 0.
    if (CFrame* picture = CachedPicture("HUD Text Window Bottom", s_nBottom))
        frame.BlitAt(picture, -CStatBarHoverTextWindow::kLeft, -top, GetNormalBlitType());
}

// These two match the function pointer that TogglePanel takes, so one routine can create either
// window.
CJWindow* MakeAutoMap(CJWindow* parent) { return new CAutoMapWindow(parent); }
CJWindow* MakeHelp(CJWindow* parent) { return new CHelpWindow(parent); }

}  // namespace

CStatBarHoverTextWindow::CStatBarHoverTextWindow(CJWindow* parent) : CJPanelWindow(parent)
{
    // From here on GetInstance answers this object, although its label, log and buttons do not
    // exist yet.
    g_pButtonBar = this;
    m_pHoverLabel = new CJScrollingStaticText(this, "", kLabelScrollSpeed);
    m_pHoverLabel->SetSize(kTextWidth, kTextHeight);
    m_pHoverLabel->SetWrapWidth(kTextWidth);
    AddChildAtBack(m_pHoverLabel, 0, nullptr, 0, 0, kPlacePixels | kPlaceNoGrow);
    m_pHoverLabel->MoveTo(12, 29);
    m_pEventLog = new CEventLogWindow(this);
    m_pEventLog->SetSize(kTextWidth, kTextHeight);
    AddChildAtBack(m_pEventLog, 0, nullptr, 0, 0, kPlacePixels | kPlaceNoGrow);
    m_pEventLog->MoveTo(11, 29);

    // kLeft serves as the width too, since the bar fills the right 400 of 800 pixels. Size and
    // place must be final before the buttons are added, because AddHudButton reads the bar's top
    // (600 - 164 = 436) to place them.
    SetSize(kLeft, Round(kRestHeight));
    MoveTo(kLeft, kScreenHeight - Round(kRestHeight));
    // The screen window keeps using this label until the destructor hands it null.
    if (CScreenWindow* screen = CScreenWindow::GetInstance()) screen->SetHoverTextWindow(m_pHoverLabel, false);

    using Page = CJMemberClickHandlerWithArg<CStatBarHoverTextWindow, std::int32_t>;
    using Click = CJMemberClickHandler<CStatBarHoverTextWindow>;
    m_pAttributes = new CFlashingButton(this, "");
    // The third argument ties the button to m_pAttributes, which therefore has to be created
    // first. AutoMap and Help are built without it and latch independently of the four pages.
    m_pJournal = new CFlashingButton(this, "", m_pAttributes);
    m_pPerks = new CFlashingButton(this, "", m_pAttributes);
    m_pSkills = new CFlashingButton(this, "", m_pAttributes);
    m_pAutoMapButton = new CFlashingButton(this, "");
    m_pHelpButton = new CFlashingButton(this, "");
    AddHudButton(m_pAttributes, kAttributesCaption.GetCString(), "Attributes", 'a');
    AddHudButton(m_pJournal, kQuestLogCaption.GetCString(), "Journal", 'q');
    AddHudButton(m_pPerks, kPerksCaption.GetCString(), "Perks", 'p');
    AddHudButton(m_pSkills, kSkillsCaption.GetCString(), "Skills", 's');
    AddHudButton(m_pAutoMapButton, kAutoMapCaption.GetCString(), "AutoMap", 'm');
    // F1 is no letter of the caption, so AddHudButton gets 0 as hot key and the key is set
    // directly afterwards.
    CStr help(kHelpCaption.GetCString());
    help.Append(" &F1&");
    AddHudButton(m_pHelpButton, help.GetCString(), "Help", 0);
    m_pHelpButton->SetHotKey(kF1Key);
    // The order of the list below is the page number: Attributes 0, Journal 1, Perks 2, Skills 3.
    // Reordering it changes which page of the character window a button opens.
    std::int32_t page = 0;
    for (CFlashingButton* button : {m_pAttributes, m_pJournal, m_pPerks, m_pSkills})
        button->SetClickHandler(new Page(*this, page++, &CStatBarHoverTextWindow::OnCharacterPageButton));
    m_pAutoMapButton->SetClickHandler(new Click(*this, &CStatBarHoverTextWindow::OnAutoMapButton));
    m_pHelpButton->SetClickHandler(new Click(*this, &CStatBarHoverTextWindow::OnHelpButton));
}

// The panels go first, because their end comes back through OnPanelClosed, which touches the
// AutoMap and Help buttons and so needs them alive.
CStatBarHoverTextWindow::~CStatBarHoverTextWindow()
{
    ClosePanel(m_pAutoMap);
    ClosePanel(m_pHelp);
    if (g_pButtonBar == this) g_pButtonBar = nullptr;
    if (CScreenWindow* screen = CScreenWindow::GetInstance()) screen->SetHoverTextWindow(nullptr, false);
}

// Null while no bar exists, so callers have to check.
CStatBarHoverTextWindow* CStatBarHoverTextWindow::GetInstance() { return g_pButtonBar; }

void CStatBarHoverTextWindow::AddHudButton(CFlashingButton* button, const char* caption, const char* pictureBase,
                                           char hotKey)
{
    // The bar's left edge and current top are passed so that the pictures' screen places can be
    // turned into places inside the bar.
    SetUpHudPictureButton(this, button, caption, pictureBase, kLeft, GetRect().top);
    if (hotKey) button->SetHotKeyFromCaption(static_cast<std::uint32_t>(hotKey));
    button->SetDrawLayer(1);
}

// ---- buttons ------------------------------------------------------------------------------------

void CStatBarHoverTextWindow::OnCharacterPageButton(std::int32_t page)
{
    if (CQurnStatBar* bar = CQurnStatBar::GetInstance()) bar->OpenCharacterWindow(page);
}

// The false leaves the stat bar's left window open; opening the automap closes only the right one
// and the help window.
void CStatBarHoverTextWindow::OnAutoMapButton() { TogglePanel(*m_pAutoMapButton, m_pAutoMap, false, &MakeAutoMap); }

void CStatBarHoverTextWindow::OnHelpButton() { TogglePanel(*m_pHelpButton, m_pHelp, true, &MakeHelp); }

// Acts on the button's state as it stands at the call: latched means open, released means close.
// The window parameter refers to m_pAutoMap or m_pHelp itself, so assigning it updates the member.
// For example, latching Help while the automap is open destroys the map, which also releases the
// AutoMap button, and then stores the new help window in m_pHelp.
void CStatBarHoverTextWindow::TogglePanel(CFlashingButton& button, CJWindow*& window, bool closesInventory,
                                          CJWindow* (*make)(CJWindow*))
{
    if (button.IsLatched()) {
        // Both slots are emptied, the button's own included, so the assignment below cannot
        // overwrite a pointer to a window that is still open.
        ClosePanel(m_pHelp);
        ClosePanel(m_pAutoMap);
        CQurnStatBar* bar = CQurnStatBar::GetInstance();
        if (bar) bar->CloseRightWindow();
        if (bar && closesInventory) bar->CloseLeftWindow();
        window = make(this);
        OpenWindowOnTop(window, 0);
        window->MoveTo(0, 0);
    } else {
        ClosePanel(window);
    }
    CQurnStatBar::RefreshScreen();
}

// ---- panels ------------------------------------------------------------------------------------

void CStatBarHoverTextWindow::ClosePanel(CJWindow*& window)
{
    // The window's end reports back through OnPanelClosed, which clears the pointer.
    if (CJWindow* open = window) open->Destroy();
    // Repeats what OnPanelClosed may already have done, so the slot is null afterwards in either
    // case.
    window = nullptr;
}

void CStatBarHoverTextWindow::CloseAllPanels()
{
    ClosePanel(m_pHelp);
    ClosePanel(m_pAutoMap);
    if (CQurnStatBar* bar = CQurnStatBar::GetInstance()) {
        bar->CloseRightWindow();
        bar->CloseLeftWindow();
    }
}

// Unlike CloseAllPanels, this leaves the stat bar's left window as it is.
void CStatBarHoverTextWindow::ClosePanelsForCharacterWindow()
{
    ClosePanel(m_pHelp);
    ClosePanel(m_pAutoMap);
    if (CQurnStatBar* bar = CQurnStatBar::GetInstance()) bar->CloseRightWindow();
}

// The automap and the stat bar's right window stay open here.
void CStatBarHoverTextWindow::ClosePanelsForInventory()
{
    ClosePanel(m_pHelp);
    if (CQurnStatBar* bar = CQurnStatBar::GetInstance()) bar->CloseLeftWindow();
}

// Changes only the look and state of the buttons; no window is closed here.
void CStatBarHoverTextWindow::ReleaseCharacterPageButtons()
{
    for (CFlashingButton* button : {m_pAttributes, m_pJournal, m_pPerks, m_pSkills}) button->SetChecked(0);
}

void CStatBarHoverTextWindow::OnPanelClosed(CJWindow* window)
{
    // A closed panel's slot is null, so without this test a null argument would match it and
    // release the button.
    if (!window) return;
    if (window == m_pAutoMap) {
        m_pAutoMap = nullptr;
        // Releasing the button keeps it in step with the window, so that the next click latches it
        // and opens the panel again.
        m_pAutoMapButton->SetChecked(0);
        CQurnStatBar::RefreshScreen();
    } else if (window == m_pHelp) {
        m_pHelp = nullptr;
        m_pHelpButton->SetChecked(0);
        CQurnStatBar::RefreshScreen();
    }
}

void CStatBarHoverTextWindow::AdjustFreeArea(RECT& area) const
{
    // The cast gives null for a closed help window, and the area then stays untouched. The automap
    // takes nothing from it.
    if (const auto* help = dynamic_cast<const CHelpWindow*>(m_pHelp)) help->AdjustFreeArea(area);
}

// ---- per frame ----------------------------------------------------------------------------------

bool CStatBarHoverTextWindow::IsEventLogShown() const
{
    return !m_bDialogueMode && m_pHoverLabel->GetCaption().IsEmpty();
}

void CStatBarHoverTextWindow::ShowEventLogWhenDue()
{
    const bool shown = IsEventLogShown();
    // Show is called only on a real change, since this runs twice in each Update.
    if (m_pEventLog->IsShown() != shown) m_pEventLog->Show(shown, 0);
}

// Keeps the bar's bottom edge on the screen's bottom edge. Growing from 164 to 264 moves the top
// from 436 to 336, a rise of 100, and each button moves down 100 inside the bar to stay where it
// was on screen.
void CStatBarHoverTextWindow::SetBarHeight(float height)
{
    // The unrounded height is kept for the next shrink step. With whole pixels, a step of 0.4 from
    // 200 would round back to 200 and the bar would never get smaller.
    m_fHeight = height;
    const std::int32_t h = Round(height);
    // Needs the old top, so it must be taken before the bar is resized and moved.
    const std::int32_t rise = GetRect().top - (kScreenHeight - h);
    SetSize(GetWidth(), h);
    MoveTo(GetRect().left, kScreenHeight - h);
    // The buttons' pictures stand at fixed places on the screen, whatever the bar's height.
    for (CFlashingButton* button : {m_pAttributes, m_pJournal, m_pPerks, m_pSkills, m_pAutoMapButton, m_pHelpButton})
        button->MoveTo(button->GetRect().left, button->GetRect().top + rise);
}

void CStatBarHoverTextWindow::Update(float elapsed)
{
    const bool enabled = !CNonInteractiveSequence::IsPlaying();
    for (CFlashingButton* button : {m_pAttributes, m_pJournal, m_pPerks, m_pSkills, m_pAutoMapButton, m_pHelpButton})
        button->SetEnabled(enabled);
    ShowEventLogWhenDue();
    if (m_bDialogueMode) m_bShrinking = false;
    if (m_bShrinking) {
        float height = m_fHeight - kShrinkSpeed * elapsed;
        // Written as a negation so that a height that is not a number also ends at the resting
        // height.
        if (!(height >= kRestHeight)) {
            height = kRestHeight;
            m_bShrinking = false;
        }
        SetBarHeight(height);
    }
    // Comes after the shrink step, so the first step is taken in the next Update. A bar 264 high
    // then needs one second to come down to 164.
    if (!m_bDialogueMode && !m_bShrinking && m_fHeight > kRestHeight) m_bShrinking = true;
    const CCharacterClientData& sheet = GetLocalCharacterClientData();
    m_pSkills->SetFlashing(sheet.GetSkillPointsSpendable() != 0);
    m_pPerks->SetFlashing(sheet.IsAllowedToSelectAnotherPerk());
    CJPanelWindow::Update(elapsed);
    // Asked again so that a caption changed during the base update takes effect before the next
    // drawing.
    ShowEventLogWhenDue();
}

void CStatBarHoverTextWindow::Draw(COffsetClippedProxyFrame& frame)
{
    // Only the part above the lower HUD's solid 164 rows: the stat bar paints those.
    const RECT above{0, 0, GetWidth(), GetHeight() - Round(kRestHeight)};
    // At the resting height this is 0 rows and nothing is painted; at 264 it is the top 100 rows.
    if (above.bottom > 0) {
        frame.SetClipRect(&above);
        DrawBackground(frame, GetRect().top);
        // The clip goes back to the whole bar before the children are drawn, as they are not
        // confined to the upper part.
        const RECT whole{0, 0, GetWidth(), GetHeight()};
        frame.SetClipRect(&whole);
    }
    DrawChildrenAboveLowerRows(*this, frame);
}

void CStatBarHoverTextWindow::DrawIntoMapFrame(bool whole)
{
    if (whole) m_LowerRows.Forget();
    const bool         log = IsEventLogShown();
    const std::int32_t top = GetScreenRect().top;
    const bool         changed = top != m_nDrawnTop || log != m_bDrawnLog;
    const std::int32_t ownTop = GetRect().top;
    // With the children: the event log's text area, the hover label and the buttons.
    if (!m_LowerRows.Put(*this, changed, [&](CFrameInterface& frame) { DrawBackground(frame, ownTop); })) return;
    // Noted only after a successful Put. After a failed one the old values remain, so the next
    // call still sees the change and tries again.
    m_nDrawnTop = top;
    m_bDrawnLog = log;
}

// ---- visibility and the dialogue -----------------------------------------------------------------

void CStatBarHoverTextWindow::ToggleShown()
{
    Show(!IsShown(), 0);
    CQurnStatBar::RefreshScreen();
}

void CStatBarHoverTextWindow::ShowBar()
{
    Show(true, 0);
    CQurnStatBar::RefreshScreen();
}

void CStatBarHoverTextWindow::SetDialogueMode(bool on, std::int32_t contentHeight)
{
    // The flag has to be set before ShowEventLogWhenDue, which reads it to decide whether the log
    // may show.
    m_bDialogueMode = on;
    m_pHoverLabel->Show(!on, 0);
    ShowEventLogWhenDue();
    // The content height counts when switching off too: 0 gives 32, raised to 164 at once, while
    // 200 gives 232, which Update then shrinks. A content of 700 is cut to 600.
    const float height = std::clamp(static_cast<float>(contentHeight + kDialogueMargin), kRestHeight,
                                    static_cast<float>(kScreenHeight));
    SetBarHeight(height);
}

// ---- hover text while the bar is hidden ----------------------------------------------------------

void CStatBarHoverTextWindow::DrawHoverTextOverlay(CFrameInterface& frame)
{
    const CStatBarHoverTextWindow* bar = g_pButtonBar;
    const CJScrollingStaticText*   label = bar ? bar->m_pHoverLabel : nullptr;
    // A visible label is drawn by the bar itself, so the box is only for a hidden one that has
    // text.
    if (!label || label->IsVisible() || label->GetCaption().IsEmpty()) return;
    CFont* font = bar->GetFont();
    if (!font) return;
    const CStr         wrapped = font->WrapText(label->GetCaption(), kOverlayWrap);
    const std::int32_t height = font->GetTextHeight(wrapped, kOverlayLineSpacing);
    // Text up to 149 pixels high starts at 446. A height of 200 would end at 646, so it starts at
    // 395 instead and the box grows upward.
    const std::int32_t y = kOverlayTop + height > kOverlayBottom ? kOverlayBottom - height : kOverlayTop;
    const CColor fill(0, 0, 0, 200);
    const CColor outline(80, 80, 80, 255);
    frame.FillRectXY(409, y - 1, 796, 596, &fill);
    frame.DrawRectXY(408, y - 2, 797, 597, &outline);
    const std::int32_t lineStep = font->GetTextHeight(CStr("A"), 0) + kOverlayLineSpacing;
    std::int32_t       lineTop = y;
    const char*        line = wrapped.GetCString();
    // Draws one line per piece between line breaks, since the wrapped text marks its lines with
    // them. A line without a further break is the last and ends the loop.
    while (line) {
        const char* end = std::strchr(line, '\n');
        CStr        text;
        text.AppendChars(line, end ? static_cast<std::int32_t>(end - line) : static_cast<std::int32_t>(std::strlen(line)));
        font->DrawText(&frame, kOverlayLeft, lineTop, text, 0, 0);
        lineTop += lineStep;
        line = end ? end + 1 : nullptr;
    }
}

// ---- quest log ----------------------------------------------------------------------------------

void CStatBarHoverTextWindow::FlashQuestLogIcon() { m_pJournal->FlashFor(-1.0f); }

// Update resets the flashing of Skills and Perks each frame but leaves this button alone, so a
// quest log flash needs its own way to end early.
void CStatBarHoverTextWindow::StopQuestLogFlash() { m_pJournal->SetFlashing(false); }

bool CStatBarHoverTextWindow::IsQuestLogIconFlashing() const { return m_pJournal->IsFlashingNow(); }
