/*
 * Shows the quest progress as three lists, one per status code, with option buttons that switch
 * between them. Each page rebuilds its list from the status manager on every draw, so nothing has
 * to tell it of a change. The same pass lays out the text, collects it for the trace and finds the
 * height for scrolling. The window registers itself in g_pOpenQuestLog while it exists, which is
 * how GetOpen finds it.
 */
#include "rpg/screens/character/QuestLogWindow.h"

#include "rpg/content/quests/QuestDefinition.h"
#include "rpg/content/quests/QuestStatus.h"
#include "rpg/content/quests/QuestStatusManager.h"
#include "rpg/core/shell/messages/ShownTextTrace.h"
#include "rpg/core/text/LocalizedCaption.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/graphics2d/blits/BlitType.h"
#include "rpg/graphics2d/fonts/Font.h"
#include "rpg/graphics2d/fonts/GlyphLineDrawer.h"
#include "rpg/graphics2d/proxies/ProxyFrame.h"
#include "rpg/windows/controls/ClickHandler.h"
#include "rpg/windows/controls/OptionButton.h"
#include "rpg/windows/controls/TabControl.h"

#include <string>

namespace {

constexpr std::int32_t  kWindowWidth = 379, kWindowHeight = 388;
constexpr std::int32_t  kPageWidth = 371, kPageHeight = 343;
constexpr std::int32_t  kRightAllowance = 15;    // kept free right of the text
constexpr std::int32_t  kStateIndent = 10;
constexpr std::int32_t  kCloseGap = 2, kGap = 10;  // below a related quest, below another
constexpr float         kEarlierStateOpacity = 0.6f;
constexpr std::uint32_t kBullet = 0x2022;

CQuestLogWindow* g_pOpenQuestLog = nullptr;

const CLocalizedCaption g_QuestLog("Quest Log");
const CLocalizedCaption g_Active("Active");
const CLocalizedCaption g_Completed("Completed");
const CLocalizedCaption g_Failed("Failed");

// Draws the text wrapped to the page's right allowance at (x, y); y moves below it.
void DrawWrapped(CFont& font, CFrameInterface& frame, std::int32_t x, std::int32_t& y, const CStr& text,
                 std::int32_t pageWidth)
{
    SWrapLayout layout;
    // The width counts from x, so indented text wraps earlier but ends at the same right edge: on
    // a page 371 wide, x = 14 leaves 371 - 14 - 15 = 342 pixels.
    layout.width = pageWidth - x - kRightAllowance;
    font.DrawWrappedParagraph(&frame, x, &y, text, layout);
}

// The bullet, ending at x.
void DrawBullet(CFont& font, CFrameInterface& frame, std::int32_t x, std::int32_t y)
{
    // A font without this glyph still gets its text, just with no bullet before it.
    const CFrame* bullet = font.GetGlyphWide(kBullet);
    if (!bullet) return;
    CGlyphLineDrawer(&frame, font.GetDrawBlitType()).Draw(bullet, x - static_cast<std::int32_t>(bullet->GetWidth()), y);
}

}  // namespace

CQuestLogPage::CQuestLogPage(CJWindow* parent, std::uint32_t statusCode)
    : CJWindow(parent, ""), m_nStatusCode(statusCode)
{
    SetSize(kPageWidth, kPageHeight);
}

void CQuestLogPage::Draw(COffsetClippedProxyFrame& frame)
{
    const CQuestStatusManager& manager = GetClientQuestStatusManager();
    CNamedResourceList<CQuestDefinition>& quests = GetQuestList();
    CFont* font = GetFont();
    const std::int32_t margin = GetMargin();
    std::int32_t x = margin + 4, y = margin + 6;
    bool         drewOne = false;
    // Both describe the last quest drawn, not the last one looked at: quests skipped below leave
    // them alone and add no gap.
    std::uint32_t previous = 0, previousParent = 0;
    std::string   shown;  // the drawn texts as one line: "<quest>: <state>: <state>; <quest>..."
    for (std::uint32_t i = 0; font && i < manager.GetCount(); ++i) {
        const CQuestStatus* status = manager.GetAt(i);
        if (!status || status->GetStatusCode() != m_nStatusCode) continue;
        const std::uint32_t quest = status->GetQuest();
        const CQuestDefinition* definition = quests.GetAt(quest);
        if (!definition) continue;
        const std::uint32_t parent = definition->GetParent(quest);
        // Parent 0 means none; without that test two top-level quests would pass as siblings.
        // Example: after quest 5, its child 7 matches previous and sits 2 pixels below; the next
        // child 8 matches previousParent, also 2; a quest without a parent then gets 10.
        if (drewOne) y += parent != 0 && (parent == previous || parent == previousParent) ? kCloseGap : kGap;
        DrawWrapped(*font, frame, x, y, definition->GetName().GetText(), GetWidth());
        shown += (drewOne ? "; " : "") + std::string(definition->GetName().GetText().GetCString());
        if (status->GetActiveStateCount() > 0) {
            x += kStateIndent;
            y += 1;
            for (std::uint32_t s = 0; s < status->GetActiveStateCount(); ++s) {
                const CQuestStateDefinition* state = definition->GetState(status->GetActiveState(s));
                if (!state) continue;
                // Of three active states, 0 and 1 are dimmed and 2 is drawn in full. The completed
                // and failed pages dim none.
                const bool earlier = m_nStatusCode == CQuestStatus::kActive && s + 1 < status->GetActiveStateCount();
                CBlitType* blit = font->GetDrawBlitType();
                // The opacity belongs to the font's blit type, which the bullet and the text both
                // draw with. It is put back after each state so that the next quest's title isn't
                // dimmed.
                const float before = blit ? blit->GetOpacity() : 1.0f;
                if (blit) blit->SetOpacity(earlier ? kEarlierStateOpacity : 1.0f);
                // The bullet comes first because DrawWrapped moves y below the text.
                DrawBullet(*font, frame, x, y);
                DrawWrapped(*font, frame, x, y, state->GetText().GetText(), GetWidth());
                shown += std::string(": ") + state->GetText().GetText().GetCString();
                if (blit) blit->SetOpacity(before);
            }
            x -= kStateIndent;
        }
        drewOne = true;
        previous = quest;
        previousParent = parent;
    }
    TraceWhenChanged(shown);
    CJWindow::Draw(frame);
    // The list's height is known once it has been drawn, so the scroll range follows the drawing
    // and is set again just when y differs from it. An empty list still has a height of margin +
    // 6.
    const std::int32_t virtualHeight = m_pScroll ? m_pScroll->virtualHeight : 0;
    if (y != virtualHeight) {
        SetScrollable(true);
        SetVirtualSize(m_pScroll ? m_pScroll->virtualWidth : 0, y);
    }
}

void CQuestLogPage::TraceWhenChanged(const std::string& shown)
{
    // The flag is needed for a list that is empty at first: its text equals the initial
    // m_LastTraced and would otherwise never be traced.
    if (m_bTraced && shown == m_LastTraced) return;
    m_bTraced = true;
    m_LastTraced = shown;
    const char* page = m_nStatusCode == CQuestStatus::kCompleted ? g_Completed.GetCString()
                       : m_nStatusCode == CQuestStatus::kFailed  ? g_Failed.GetCString()
                                                                 : g_Active.GetCString();
    TraceShownText("quest log", (std::string(page) + ": " + shown).c_str());
}

CQuestLogWindow::CQuestLogWindow(CJWindow* parent) : CJWindow(parent, g_QuestLog)
{
    g_pOpenQuestLog = this;
    SetSize(kWindowWidth, kWindowHeight);
    m_pPages = new CJTabControl(this);
    m_pPages->SetShowTabs(false);
    // The codes' order gives the tab numbers 0, 1 and 2. The buttons below count page up in the
    // same order, so both lists have to change together.
    for (const std::uint32_t code : {CQuestStatus::kActive, CQuestStatus::kCompleted, CQuestStatus::kFailed})
        m_pPages->AddPage(new CQuestLogPage(m_pPages, code));
    m_pPages->FitToPages();
    m_pPages->SelectTab(0);
    AddChildAtBack(m_pPages, 0, nullptr, 0, 0, 0);
    m_pPages->MoveTo(8, 9);

    auto* active = new CJOptionButton(this, g_Active.GetCString(), nullptr);
    auto* completed = new CJOptionButton(this, g_Completed.GetCString(), active);
    auto* failed = new CJOptionButton(this, g_Failed.GetCString(), active);
    std::int32_t page = 0;
    for (CJOptionButton* button : {active, completed, failed}) {
        button->SetClickHandler(new CJMemberClickHandlerWithArg<CQuestLogWindow>(*this, page++, &CQuestLogWindow::SelectPage));
        AddChildAtBack(button, 0, nullptr, 0, 0, 0);
    }
    // Matches SelectTab(0) above, so that the pressed button and the shown page agree from the
    // start.
    active->SetPressedState(true);
    ArrangeChildren(active, failed, 0, true, false, kDefaultSpacing);
}

CQuestLogWindow::~CQuestLogWindow()
{
    // A log created later has already taken over the pointer; the end of an older one must not
    // clear it.
    if (g_pOpenQuestLog == this) g_pOpenQuestLog = nullptr;
}

CQuestLogWindow* CQuestLogWindow::GetOpen() { return g_pOpenQuestLog; }

void CQuestLogWindow::SelectPage(std::int32_t page) { m_pPages->SelectTab(static_cast<std::uint32_t>(page)); }
