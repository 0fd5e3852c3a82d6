#include "rpg/screens/hud/HudSideWindow.h"

#include "rpg/screens/character/QuestLogWindow.h"
#include "rpg/screens/hud/QurnStatBar.h"

namespace {

// The quest log's place inside the frame.
constexpr std::int32_t kPageLeft = 10;
constexpr std::int32_t kPageTop = 30;

}  // namespace

CHudSideWindow::CHudSideWindow(CJWindow* parent, const char* name, std::int32_t page) : CJFramedWindow(parent, name)
{
    SetSize(kWidth, kHeight);
    SetMovable(false);
    SetPage(page);
}

CHudSideWindow::~CHudSideWindow() { CQurnStatBar::OnWindowClosed(this); }

CJWindow* CHudSideWindow::ShownQuestLog() const
{
    CQuestLogWindow* log = CQuestLogWindow::GetOpen();
    return log && log->GetParent() == this ? log : nullptr;
}

void CHudSideWindow::SetPage(std::int32_t page)
{
    m_nPage = page;
    CJWindow* shown = ShownQuestLog();
    if (page == kQuestLogPage && !shown) {
        // At most one quest log exists: one the session opened gives way to the page.
        if (CQuestLogWindow* other = CQuestLogWindow::GetOpen()) other->Destroy();
        auto* log = new CQuestLogWindow(this);
        AddChildAtBack(log, 0, nullptr, kPageLeft, kPageTop, kPlacePixels | kPlaceNoGrow);
        log->MoveTo(kPageLeft, kPageTop);
    } else if (page != kQuestLogPage && shown) {
        shown->Destroy();
    }
}
