// The QURN session's player controls and their configuration window.
#include "rpg/screens/options/ConfigControlWindow.h"
#include "rpg/screens/options/ControlConfiguration.h"
#include "rpg/screens/options/DefaultControls.h"
#include "rpg/session/holder/QURNLayerHolder.h"
#include "rpg/windows/controls/ThemedWindow.h"

namespace {

constexpr const char* kPrimaryTheme = "QURN Primary Skin Theme";

}  // namespace

CPlayerControls* CQURNLayerHolder::CreatePlayerControls(bool local)
{
    // release() gives up the smart pointer's ownership, so the raw pointer returned here is the
    // caller's to manage.
    return MakeDefaultControlConfiguration(local).release();
}

// Update calls this after the base class's update, and only if the session is paused at that
// point.
void CQURNLayerHolder::UpdateControlsWhilePaused()
{
    for (std::uint32_t i = 0; i < GetNumPlayers(); ++i)
        if (CPlayerControls* controls = GetPlayerControls(i)) controls->UpdateWhilePaused(GetCommandsBlock(*controls));
}

void CQURNLayerHolder::OpenControlsWindow()
{
    // The cast yields null both for missing controls and for controls of another class; either way
    // no window opens.
    auto* configuration = dynamic_cast<CControlConfiguration*>(GetLocalPlayerControls());
    if (!configuration) return;
    CJThemedWindow theme(kPrimaryTheme);
    AddWindow(new CConfigControlWindow(&theme, configuration), true);
}
