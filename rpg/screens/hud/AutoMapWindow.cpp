#include "rpg/screens/hud/AutoMapWindow.h"

#include "rpg/core/text/LocalizedCaption.h"
#include "rpg/screens/hud/StatBarHoverTextWindow.h"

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
    if (CStatBarHoverTextWindow* bar = CStatBarHoverTextWindow::GetInstance()) bar->OnPanelClosed(this);
}
