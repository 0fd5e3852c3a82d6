/*
 * Keeps the newest strip in a file-wide pointer; a destructor clears it only if it still names
 * that strip.
 */
#include "rpg/screens/hud/AffectingPlayerIconWindow.h"

namespace {

CAffectingPlayerIconWindow* g_pIconWindow = nullptr;

}  // namespace

CAffectingPlayerIconWindow::CAffectingPlayerIconWindow(CJWindow* parent) : CJWindow(parent, "") { g_pIconWindow = this; }

CAffectingPlayerIconWindow::~CAffectingPlayerIconWindow()
{
    if (g_pIconWindow == this) g_pIconWindow = nullptr;
}

CAffectingPlayerIconWindow* CAffectingPlayerIconWindow::GetInstance() { return g_pIconWindow; }
