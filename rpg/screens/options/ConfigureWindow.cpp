/*
 * Builds a column of buttons beneath the game's version line and acts on their clicks. The
 * constructor adds the children in display order, because each option button is placed relative to
 * the one before it, and keeps the button pointers. NotifyParent compares the sender with those
 * pointers to decide between closing, swapping in another window and asking the session for its
 * controls window. Other notifications go on to the base class.
 */
#include "rpg/screens/options/ConfigureWindow.h"

#include "rpg/core/text/LocalizedCaption.h"
#include "rpg/screens/frontend/VersionText.h"
#include "rpg/screens/options/SoundOptionsWindow.h"
#include "rpg/screens/options/VideoOptionsWindow.h"
#include "rpg/windows/controls/Button.h"
#include "rpg/windows/controls/StaticText.h"
#include "rpg/world/holder/LayerHolder.h"

#include <string>

namespace {

CLocalizedCaption s_Configure("Configure");
CLocalizedCaption s_Version("Version %s[VersionNumber]");
CLocalizedCaption s_Video("Video Configuration");
CLocalizedCaption s_Sound("Sound Configuration");
CLocalizedCaption s_Controls("Controls Configuration");

constexpr std::int32_t kAtTopLeft = 1, kBelowPreviousSibling = 8, kCentredBelow = 12;
constexpr char         kVersionPlaceholder[] = "%s[VersionNumber]";

std::string VersionLabel()
{
    CStr version;
    FormatVersionText(version);
    std::string text = s_Version.GetCString();
    const std::size_t at = text.find(kVersionPlaceholder);
    // sizeof counts the terminating zero, so one less gives the 17 characters to replace: with
    // version 1.2 the caption becomes "Version 1.2". A caption text that lacks the placeholder is
    // returned unchanged.
    if (at != std::string::npos) text.replace(at, sizeof kVersionPlaceholder - 1, version.GetCString());
    return text;
}

}  // namespace

CConfigureWindow::CConfigureWindow(CJWindow* parent, const char* backText) : CJReplacingWindow(parent, s_Configure)
{
    AddChildAtBack(new CJStaticText(this, VersionLabel().c_str()), kAtTopLeft, nullptr, kDefaultDistance,
                   kDefaultDistance, 0);
    m_pVideo = new CJButton(this, s_Video);
    AddChildAtBack(m_pVideo, kBelowPreviousSibling, nullptr, kDefaultDistance, kDefaultDistance, 0);
    m_pSound = new CJButton(this, s_Sound);
    AddChildAtBack(m_pSound, kBelowPreviousSibling, nullptr, kDefaultDistance, kDefaultDistance, 0);
    m_pControls = new CJButton(this, s_Controls);
    AddChildAtBack(m_pControls, kBelowPreviousSibling, nullptr, kDefaultDistance, kDefaultDistance, 0);
    m_pBack = new CJButton(this, backText);
    AddChildAtBack(m_pBack, kCentredBelow, nullptr, 0, 10, 0);
    SetDefaultButton(m_pBack);
    SetCancelButton(m_pBack);
    BringChildToFront(m_pBack);
    AssignHotKeys();
}

void CConfigureWindow::NotifyParent(CJWindow* sender, std::int32_t code)
{
    if (code != kNotifyClicked) {
        CJReplacingWindow::NotifyParent(sender, code);
    } else if (sender == m_pBack) {
        RequestClose();
    } else if (sender == m_pVideo) {
        ReplaceWith(new CVideoOptionsWindow(this), true);  // built under this window: its skin
    } else if (sender == m_pSound) {
        ReplaceWith(new CSoundOptionsWindow(this), true);
    } else if (sender == m_pControls) {
        // The controls window belongs to the running session; without one the click has no effect.
        if (CLayerHolder* session = CLayerHolder::GetSession()) session->OpenControlsWindow();
    } else {
        CJReplacingWindow::NotifyParent(sender, code);
    }
}
