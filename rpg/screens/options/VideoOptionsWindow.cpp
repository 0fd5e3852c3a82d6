/*
 * Builds a window with two tabs, one with a brightness slider and one that reports the pixel
 * format and the back buffers, and carries out brightness changes. The report is read from the
 * screen once, in the constructor, and is not refreshed while the window is open. A slider change
 * is stored, applied to the screen and announced to the game at once, so Done has only to close
 * the window.
 */
#include "rpg/screens/options/VideoOptionsWindow.h"

#include "rpg/core/shell/settings/SettingsLocation.h"
#include "rpg/core/text/LocalizedCaption.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/graphics2d/screen/ScreenFrame.h"
#include "rpg/screens/options/OptionsMessages.h"
#include "rpg/screens/options/VideoOptions.h"
#include "rpg/windows/controls/Button.h"
#include "rpg/windows/controls/Slider.h"
#include "rpg/windows/controls/StaticText.h"
#include "rpg/windows/controls/TabControl.h"

#include <cstdio>
#include <string>

namespace {

CLocalizedCaption s_Title("Configure Video");
CLocalizedCaption s_General("General");
CLocalizedCaption s_Info("Info");
CLocalizedCaption s_Brightness("   Brightness:");
CLocalizedCaption s_PixelFormat("Pixel Format:");
CLocalizedCaption s_BackBuffers("Back Buffers:");
CLocalizedCaption s_InVideoMemory("In Video memory");
CLocalizedCaption s_InSystemMemory("In System memory");
CLocalizedCaption s_Done(" Done ");

constexpr std::int32_t kAtTopLeft = 1, kBelowOther = 9, kCentredBelow = 12, kRightOfPrevious = 14;
constexpr std::int32_t kLabelEndsAtX = 2;
// One more than the highest position, because positions start at 0: 101 positions cover 0 to 100.
constexpr std::int32_t kSliderPositions = kBrightestSliderPosition + 1;

// Adds a label to a tab's page and returns it, so that a later control can be placed by it or take
// its width. `other` may be null for modes that need no neighbour.
CJStaticText* AddLabel(CJWindow& page, const char* text, std::int32_t mode, CJWindow* other)
{
    auto* label = new CJStaticText(&page, text);
    label->SetAlignment(kLabelEndsAtX);
    page.AddChildAtBack(label, mode, other, kDefaultDistance, kDefaultDistance, 0);
    return label;
}

}  // namespace

CVideoOptionsWindow::CVideoOptionsWindow(CJWindow* parent) : CJReplacingWindow(parent, s_Title)
{
    CScreenFrame& screen = CScreenFrame::GetInstance();
    auto* tabs = new CJTabControl(this);
    auto* general = new CJWindow(tabs, s_General);
    auto* info = new CJWindow(tabs, s_Info);

    CJStaticText* brightness = AddLabel(*general, s_Brightness.GetCString(), kAtTopLeft, nullptr);
    m_pBrightness = new CJSlider(general, kSliderPositions, 0);
    // Starts from the brightness the screen has now, not from the stored setting; 1.25 shows as
    // position 50.
    m_pBrightness->SetPosition(SliderOfBrightness(screen.GetBrightness()), true);
    general->AddChildAtBack(m_pBrightness, kRightOfPrevious, nullptr, kDefaultDistance, kDefaultDistance, 0);
    // Takes the label's width, so the slider grows with a longer translated caption.
    m_pBrightness->SetWidth(brightness->GetWidth());

    CJStaticText* pixelFormat = nullptr;
    // The 565 and 555 layouts exist only at 16 bits. At other depths the row is left out and
    // pixelFormat stays null, which the next label's placement depends on.
    if (GetScreenBitsPerPixel() == 16) {
        pixelFormat = AddLabel(*info, s_PixelFormat.GetCString(), kAtTopLeft, nullptr);
        std::string format = screen.Is565() ? "565" : "555";
        // The suffix is added to either layout, giving for example "565 Legacy Mode".
        if (g_GameSettings.GetInt(g_GameSettings.GetSection(), "Use Legacy Color Mode", 0) != 0) format += " Legacy Mode";
        auto* value = new CJStaticText(info, "xxxxxxxxx");
        info->AddChildAtBack(value, kRightOfPrevious, nullptr, kDefaultDistance, kDefaultDistance, 0);
        value->SetCaption(format.c_str());
    }
    // Goes below the pixel format row when there is one, else takes its place at the top left.
    AddLabel(*info, s_BackBuffers.GetCString(), pixelFormat ? kBelowOther : kAtTopLeft, pixelFormat);
    char buffers[96];
    // The caption can be a translation of any length; snprintf cuts the text to 95 characters and
    // the terminator. The cast makes the index match %d whatever its own type is.
    std::snprintf(buffers, sizeof buffers, "%d %s", static_cast<int>(screen.GetLastBufferIndex()),
                  (screen.IsInVideoMemory() ? s_InVideoMemory : s_InSystemMemory).GetCString());
    info->AddChildAtBack(new CJStaticText(info, buffers), kRightOfPrevious, nullptr, kDefaultDistance, kDefaultDistance, 0);
    info->AssignHotKeys();

    // The pages are filled before they are added and the tabs fitted to them. General is added
    // first, which makes it tab 0, the one selected below.
    tabs->AddPage(general);
    tabs->AddPage(info);
    tabs->FitToPages();
    tabs->SelectTab(0);
    AddChildAtBack(tabs, kAtTopLeft, nullptr, kDefaultDistance, kDefaultDistance, 0);
    m_pDone = new CJButton(this, s_Done);
    AddChildAtBack(m_pDone, kCentredBelow, nullptr, 0, 6, 0);
    // Done is default and cancel button alike, since changes are stored at once and there is
    // nothing to take back.
    SetDefaultButton(m_pDone);
    SetCancelButton(m_pDone);
    AssignHotKeys();
}

void CVideoOptionsWindow::NotifyParent(CJWindow* sender, std::int32_t code)
{
    if (sender == m_pDone && code == kNotifyClicked) {
        RequestClose();
    } else if (sender == m_pBrightness && code == kNotifyChanged) {
        // The one converted value goes to the settings, the screen and the message, so the three
        // agree.
        const float brightness = BrightnessOfSlider(m_pBrightness->GetPosition());
        g_GameSettings.WriteFloat(g_GameSettings.GetSection(), "Screen Brightness", brightness);
        CScreenFrame::GetInstance().SetBrightness(brightness);
        // The message lives on the stack and ends with this branch, so a handler must not keep a
        // pointer to it. Whether the game handled it makes no difference here: the brightness is
        // already set.
        CChangedGammaMessage changed(brightness);
        HandToGame(changed);
    } else {
        CJReplacingWindow::NotifyParent(sender, code);
    }
}
