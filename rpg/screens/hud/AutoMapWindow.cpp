/*
 * Places a captioned frame at 0, 0 and reports its end from the destructor, while its base window
 * still exists.
 */
#include "rpg/screens/hud/AutoMapWindow.h"

#include "rpg/core/text/LocalizedCaption.h"
#include "rpg/screens/hud/QurnStatBar.h"

namespace {

const CLocalizedCaption kAutoMapCaption("AutoMap");

}  // namespace

CAutoMapWindow::CAutoMapWindow(CJWindow* parent) : CJFramedWindow(parent, kAutoMapCaption.GetCString())
{
    SetSize(kWidth, kHeight);
    MoveTo(0, 0);
}

CAutoMapWindow::~CAutoMapWindow()
{
    CQurnStatBar::OnWindowClosed(this);
}
