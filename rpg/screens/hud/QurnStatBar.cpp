#include "rpg/screens/hud/QurnStatBar.h"

namespace {

CQurnStatBar* g_pStatBar = nullptr;

}  // namespace

CQurnStatBar::CQurnStatBar(CJWindow* parent) : CJWindow(parent, "") { g_pStatBar = this; }

CQurnStatBar::~CQurnStatBar()
{
    if (g_pStatBar == this) g_pStatBar = nullptr;
}

CQurnStatBar* CQurnStatBar::GetInstance() { return g_pStatBar; }
