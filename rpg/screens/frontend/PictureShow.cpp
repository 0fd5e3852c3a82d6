#include "rpg/screens/frontend/PictureShow.h"

#include "platform/win32/system/Clock.h"
#include "platform/win32/ui/Messages.h"
#include "rpg/core/files/RefusedFile.h"
#include "rpg/core/files/VirtualFileSystem.h"
#include "rpg/core/shell/AppShell.h"
#include "rpg/core/shell/KeyboardState.h"
#include "rpg/core/text/Str.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/graphics2d/NormalBlitType.h"
#include "rpg/graphics2d/fonts/FrameOverlayOptions.h"
#include "rpg/graphics2d/loading/FrameFilter.h"
#include "rpg/graphics2d/screen/ScreenFrame.h"
#include "rpg/windows/MousePointer.h"

namespace {

constexpr float kFadeInSeconds  = 0.5f;
constexpr float kFadeOutSeconds = 0.5f;
constexpr float kDarkHold       = 5.0f;  // longer than any fade step: the screen stays dark

// The overlay set named after the picture's path without its extension; null when there is none.
CFrameOverlayOptions* FindOverlay(const char* path)
{
    CStr name(path);
    const int dot = name.FindChar('.', name.GetLength() - 1, false);
    if (dot >= 0) name = name.Mid(0, dot);
    CFrameOverlayOptionsList* overlays = GetFrameOverlayOptionsList();
    const std::uint32_t index = overlays->FindIndexByName(name.GetCString(), kNoIndex);
    return index == kNoIndex ? nullptr : overlays->GetAt(index);
}

// Seconds since `*last` on the tick counter; moves `*last` to now.
float SecondsSince(DWORD* last)
{
    const DWORD now = GetTickCount();
    const float seconds = static_cast<float>(now - *last) * 0.001f;
    *last = now;
    return seconds;
}

}  // namespace

CPictureShow::CPictureShow() = default;

CPictureShow::~CPictureShow() = default;

void CPictureShow::ShowPictureFile(const char* path)
{
    if (!path || !CScreenFrame::GetInstance().HasSurfaces()) return;
    // The one load step converts the picture to the screen's depth, so the overlay's texts are
    // drawn straight into it.
    CFrameFilter chain;
    chain.AddStep(FrameFilterConvertDepth);
    auto picture = std::make_unique<CFrame>();
    if (!picture->LoadTga(path, &chain, nullptr, 0) || !picture->GetPixels()) {
        if (FileExists(path, 0)) ReportRefusedFile(path, "it is not a TGA picture this program reads");
        return;
    }
    ShowPicture(std::move(picture), FindOverlay(path));
}

void CPictureShow::ShowPicture(std::unique_ptr<CFrame> picture, CFrameOverlayOptions* overlay)
{
    EndPicture();
    m_pPicture = std::move(picture);
    if (overlay) overlay->Draw(m_pPicture.get(), nullptr);
    // From dark, then in over half a second, redrawn at every step.
    CScreenFrame& screen = CScreenFrame::GetInstance();
    screen.FadeOut(1.0f, kDarkHold, 0);
    screen.UpdateFade(1.0f);
    screen.FadeIn(kFadeInSeconds, 0);
    DWORD last = GetTickCount();
    while (screen.GetFadeLevel() < 1.0f) {
        RedrawBatch();
        PumpMessages();
        screen.UpdateFade(SecondsSince(&last));
    }
    RedrawBatch();
}

void CPictureShow::EndPicture()
{
    Wait();
    if (!m_pPicture) return;
    CScreenFrame& screen = CScreenFrame::GetInstance();
    screen.FadeOut(kFadeOutSeconds, kDarkHold, 0);
    DWORD last = GetTickCount();
    while (screen.GetFadeLevel() > 0.0f) {
        PumpMessages();
        screen.UpdateFade(SecondsSince(&last));
        RedrawBatch();
    }
    RedrawBatch();
    m_pPicture.reset();
}

void CPictureShow::Wait()
{
    CKeyboardState& keys = CKeyboardState::GetInstance();
    keys.ClearAll(false);
    CMousePointer& mouse = CMousePointer::GetInstance();
    std::uint32_t held = mouse.GetButtons();
    DWORD now = GetTickCount();
    const auto duration = static_cast<DWORD>(m_Duration * 1000.0f);
    if (m_StartTime != 0) {
        while (now - m_StartTime < duration) {
            // Sleeps until input arrives or the time is up instead of spinning.
            MsgWaitForMultipleObjects(0, nullptr, FALSE, duration - (now - m_StartTime), QS_ALLINPUT);
            PumpMessages();
            now = GetTickCount();
            if (keys.FirstKeyPressed() != 0) break;
            const std::uint32_t buttons = mouse.GetButtons();
            if (buttons & ~held) break;  // a button pressed since the wait began
            held &= buttons;             // one released in between counts again when pressed
        }
    }
    keys.ClearAll(false);
    m_StartTime = now;
}

void CPictureShow::RedrawBatch()
{
    CScreenFrame& screen = CScreenFrame::GetInstance();
    const auto x = (static_cast<std::int32_t>(screen.GetWidth()) - static_cast<std::int32_t>(m_pPicture->GetWidth())) / 2;
    const auto y = (static_cast<std::int32_t>(screen.GetHeight()) - static_cast<std::int32_t>(m_pPicture->GetHeight())) / 2;
    for (int i = 0; i < 4; ++i) {  // every back buffer gets the picture
        screen.Clear();
        screen.BlitAt(m_pPicture.get(), x, y, GetNormalBlitType());
        screen.Flip();
    }
    screen.SetScreenOverwritten(true);
}
