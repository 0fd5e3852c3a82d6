/*
 * Keeps the current stat bar reachable through a file-level pointer and forwards quest log
 * requests to the running session.
 */
#include "rpg/screens/hud/QurnStatBar.h"

#include "rpg/session/QURNLayerHolder.h"
#include "rpg/world/holder/LayerHolder.h"

namespace {

CQurnStatBar* g_pStatBar = nullptr;

}  // namespace

CQurnStatBar::CQurnStatBar(CJWindow* parent) : CJWindow(parent, "") { g_pStatBar = this; }

CQurnStatBar::~CQurnStatBar()
{
    // A bar made later has taken the pointer over, and destroying the older one must not clear it.
    if (g_pStatBar == this) g_pStatBar = nullptr;
}

CQurnStatBar* CQurnStatBar::GetInstance() { return g_pStatBar; }

void CQurnStatBar::OpenCharacterWindow(std::int32_t page)
{
    constexpr std::int32_t kQuestLogPage = 1;
    if (page != kQuestLogPage) return;
    // The cast gives null without a session or for one of another type; the request is then
    // dropped.
    if (auto* game = dynamic_cast<CQURNLayerHolder*>(CLayerHolder::GetSession())) game->ToggleQuestLog();
}
