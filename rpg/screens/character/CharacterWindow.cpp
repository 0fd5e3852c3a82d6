/*
 * Builds the character sheet around a tab control with hidden tabs. The constructor creates the
 * pages, opens the one stored in g_nLastPage, places the close button and fills the pages; the
 * destructor stores the page number for the next window. Update refreshes three pages on a
 * countdown, while the quest log reads its data whenever it draws. Draw paints the art and the
 * shown page's caption between two passes over the children.
 */
#include "rpg/screens/character/CharacterWindow.h"

#include "rpg/core/arrays/VirtualArray.h"
#include "rpg/core/text/LocalizedCaption.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/graphics2d/blits/NormalBlitType.h"
#include "rpg/graphics2d/fonts/Font.h"
#include "rpg/graphics2d/lists/FrameList.h"
#include "rpg/graphics2d/proxies/ProxyFrame.h"
#include "rpg/screens/character/CharacterAttributesPage.h"
#include "rpg/screens/character/CharacterPerksWindow.h"
#include "rpg/screens/character/CharacterSkillsWindow.h"
#include "rpg/screens/character/QuestLogWindow.h"
#include "rpg/screens/inventory/InventoryWindowParts.h"
#include "rpg/windows/controls/Button.h"
#include "rpg/windows/controls/ClickHandler.h"
#include "rpg/windows/controls/TabControl.h"

namespace {

constexpr std::uint32_t kEscapeKey = 27;
constexpr std::int32_t  kArtLeft = 400;  // the window's art is placed for the whole screen
constexpr std::int32_t  kCentred = 1;    // the fonts' centred alignment
constexpr std::int32_t  kPageCount = 4;

const CLocalizedCaption s_Close("Close character window");

// The page selected when the last character window closed; the next one opens on it.
std::int32_t g_nLastPage = CCharacterWindow::kSkillsPage;

}  // namespace

CCharacterWindow::CCharacterWindow(CJWindow* parent) : CHudSideWindow(parent, "")
{
    SetSpacing(0);
    m_pTabs = new CJTabControl(this);
    m_pTabs->SetShowTabs(false);
    m_pTabs->SetSize(379, 388);
    m_pAttributes = new CCharacterAttributesPage(m_pTabs);
    // At most one quest log exists: one the session opened gives way to the page.
    if (CQuestLogWindow* other = CQuestLogWindow::GetOpen()) other->Destroy();
    // From here on GetOpen answers this page, so the other log has to be destroyed first: done
    // afterwards, the same call would destroy the page itself.
    m_pQuestLog = new CQuestLogWindow(m_pTabs);
    m_pPerks = new CCharacterPerksWindow(m_pTabs);
    m_pSkills = new CCharacterSkillsWindow(m_pTabs);
    // The order gives the tab numbers and has to match kAttributesPage (0) to kSkillsPage (3),
    // which SelectPage and Draw use.
    for (CJWindow* page : {static_cast<CJWindow*>(m_pAttributes), static_cast<CJWindow*>(m_pQuestLog),
                           static_cast<CJWindow*>(m_pPerks), static_cast<CJWindow*>(m_pSkills)})
        m_pTabs->AddPage(page);
    AddChildAtBack(m_pTabs, 0, nullptr, 0, 0, kPlacePixels | kPlaceNoGrow);
    m_pTabs->MoveTo(6, 36);
    m_pTabs->SetHeight(388);
    SelectPage(g_nLastPage);
    SetupImageButton();
    RefreshPages();
    SetSize(kWidth, kHeight);
}

CCharacterWindow::~CCharacterWindow() { g_nLastPage = GetSelectedPage(); }

void CCharacterWindow::SetupImageButton()
{
    m_pClose = new CJButton(this, "");
    m_pClose->SetClickHandler(new CJMemberClickHandler<CJWindow>(*this, &CJWindow::RequestClose));
    SetUpPictureButton(*this, *m_pClose, s_Close.GetCString(), "Close Character Window");
    // A left of 400 or more is a position on the whole screen: 740 becomes 340 in the window. Any
    // smaller left sends the button to the top right corner, 8 pixels from both edges. kWidth is
    // used because the constructor sets the window's size after this call.
    if (m_pClose->GetRect().left >= kArtLeft)
        m_pClose->MoveTo(m_pClose->GetRect().left - kArtLeft, m_pClose->GetRect().top);
    else
        m_pClose->MoveTo(kWidth - m_pClose->GetWidth() - 8, 8);
}

std::int32_t CCharacterWindow::GetSelectedPage() const { return static_cast<std::int32_t>(m_pTabs->GetSelectedPage()); }

void CCharacterWindow::SelectPage(std::int32_t page)
{
    // Without the lower bound a negative page would turn into a huge tab number in the cast.
    if (page >= 0 && page < kPageCount) m_pTabs->SelectTab(static_cast<std::uint32_t>(page));
}

void CCharacterWindow::RefreshPages()
{
    m_pSkills->Refresh();
    m_pAttributes->Refresh();
    m_pPerks->Refresh();
}

void CCharacterWindow::Update(float elapsed)
{
    m_fRefreshCountdown -= elapsed;
    // Also catches a non-finite step, which would otherwise stop the refreshes for good.
    if (!(m_fRefreshCountdown >= 0.0f)) {
        // The countdown restarts in full instead of being added to, so a step of 2 seconds causes
        // one refresh, not four.
        m_fRefreshCountdown = kRefreshSeconds;
        RefreshPages();
    }
    CHudSideWindow::Update(elapsed);
}

void CCharacterWindow::Draw(COffsetClippedProxyFrame& frame)
{
    DrawFrame(frame);
    DrawChildren(frame, 0);
    static SKeptIndex   kept;
    CFrameList&         frames = GetFrameList();
    const std::uint32_t background = frames.FindKept("Character Window Background", kept);
    // Blitting at -400 brings the picture's column 400 to the window's left edge. An index not
    // below the count, or a null frame, draws no background.
    if (CFrame* picture = background < frames.GetCount() ? frames.GetAt(background) : nullptr)
        frame.BlitAt(picture, -kArtLeft, 0, GetNormalBlitType());
    const std::int32_t page = GetSelectedPage();
    // Any number but the first three falls to the skills page, so there is a caption to draw in
    // every case.
    CJWindow* shown = page == kAttributesPage ? static_cast<CJWindow*>(m_pAttributes)
                      : page == kQuestLogPage ? static_cast<CJWindow*>(m_pQuestLog)
                      : page == kPerksPage    ? static_cast<CJWindow*>(m_pPerks)
                                              : static_cast<CJWindow*>(m_pSkills);
    if (CFont* font = GetHeadingFont()) font->DrawText(&frame, GetWidth() / 2, 4, shown->GetCaption(), kCentred, 0);
    DrawChildren(frame, 1);
}

bool CCharacterWindow::Key(std::uint32_t code)
{
    if (code == kEscapeKey) {
        Close();
        return true;
    }
    return CHudSideWindow::Key(code);
}
