#include "rpg/screens/frontend/PictureShow.h"

#include "platform/win32/system/Clock.h"
#include "platform/win32/ui/Messages.h"
#include "rpg/core/files/RefusedFile.h"
#include "rpg/core/files/devices/VirtualFileSystem.h"
#include "rpg/core/shell/AppShell.h"
#include "rpg/core/shell/input/KeyboardState.h"
#include "rpg/core/text/Str.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/graphics2d/blits/NormalBlitType.h"
#include "rpg/graphics2d/loading/FrameFilter.h"
#include "rpg/graphics2d/screen/ScreenFrame.h"
#include "rpg/windows/MousePointer.h"

namespace {

constexpr float         kFadeInSeconds = 0.5f;
constexpr float         kFadeOutSeconds = 0.5f;
constexpr float         kDarkHold = 5.0f;  // longer than any fade step: the screen stays dark
constexpr std::uint32_t kPaletteFadeMilliseconds = 500;
constexpr DWORD         kFrameMilliseconds = 16;  // a fade step per frame at 60 frames a second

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

// Sleeps out the rest of the frame begun at `*last` (tick count), then answers the seconds
// since `*last` and moves it to now.
float NextFadeStep(DWORD* last)
{
    WaitOutFrame(*last, kFrameMilliseconds);
    PumpMessages();
    const DWORD now = GetTickCount();
    const float seconds = static_cast<float>(now - *last) * 0.001f;
    *last = now;
    return seconds;
}

bool HasPalette(const CFrame& frame)
{
    const CPalette* palette = frame.GetPalette();
    return palette && palette->GetData();
}

}  // namespace

CPictureShow::CPictureShow() = default;

CPictureShow::~CPictureShow() = default;

void CPictureShow::ShowPictureFile(const char* path, CFrameOverlayOptions* overlay, const Replacements* replacements)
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
    CFrame* frame = picture.get();
    ShowPicture(frame, std::move(picture), overlay ? overlay : FindOverlay(path), replacements);
}

void CPictureShow::ShowPictureFrame(CFrame* frame, CFrameOverlayOptions* overlay, const Replacements* replacements)
{
    if (!frame || !frame->GetPixels() || !CScreenFrame::GetInstance().HasSurfaces()) return;
    ShowPicture(frame, nullptr, overlay, replacements);
}

void CPictureShow::ShowPicture(CFrame* picture, std::unique_ptr<CFrame> owned, CFrameOverlayOptions* overlay,
                               const Replacements* replacements)
{
    EndPicture();
    CScreenFrame& screen = CScreenFrame::GetInstance();
    if (overlay && (!owned || picture->GetBitsPerPixel() != screen.GetBitsPerPixel())) {
        // The texts go onto a copy of the show's own at the screen's depth.
        auto copy = std::make_unique<CFrame>();
        copy->Create(picture->GetWidth(), picture->GetHeight(), screen.GetBitsPerPixel());
        copy->BlitAt(picture, 0, 0, GetNormalBlitType());
        owned = std::move(copy);
        picture = owned.get();
    }
    m_pPicture = picture;
    m_pOwnedPicture = std::move(owned);
    if (overlay) overlay->Draw(m_pPicture, replacements);

    if (HasPalette(*m_pPicture)) {
        RedrawBatch();
        RECT source = GetSourceRect(), dest = GetDestinationRect();
        const CPalette* target = m_bUseScreenPalette ? screen.GetPalette() : m_pPicture->GetPalette();
        screen.FadePalette(m_pPicture, &source, &dest, GetNormalBlitType(), target, kPaletteFadeMilliseconds);
        return;
    }
    // From dark, then in over half a second, redrawn at every frame.
    screen.FadeOut(1.0f, kDarkHold, 0);
    screen.UpdateFade(1.0f);
    screen.FadeIn(kFadeInSeconds, 0);
    DWORD last = GetTickCount();
    while (screen.GetFadeLevel() < 1.0f) {
        RedrawBatch();
        screen.UpdateFade(NextFadeStep(&last));
    }
    RedrawBatch();
}

void CPictureShow::EndPicture()
{
    Wait();
    CScreenFrame& screen = CScreenFrame::GetInstance();
    if (!m_pPicture) {
        if (screen.GetBitsPerPixel() == 8) screen.FadePaletteToDark(nullptr, nullptr, nullptr, nullptr, kPaletteFadeMilliseconds);
        return;
    }
    if (HasPalette(*m_pPicture)) {
        RECT source = GetSourceRect(), dest = GetDestinationRect();
        screen.FadePaletteToDark(m_pPicture, &source, &dest, GetNormalBlitType(), kPaletteFadeMilliseconds);
    } else {
        screen.FadeOut(kFadeOutSeconds, kDarkHold, 0);
        DWORD last = GetTickCount();
        while (screen.GetFadeLevel() > 0.0f) {
            screen.UpdateFade(NextFadeStep(&last));
            RedrawBatch();
        }
        RedrawBatch();
    }
    FreePicture();
}

void CPictureShow::FreePicture()
{
    m_pPicture = nullptr;
    m_pOwnedPicture.reset();
}

void CPictureShow::Wait()
{
    CKeyboardState& keys = CKeyboardState::GetInstance();
    keys.ClearAll(false);
    CMousePointer& mouse = CMousePointer::GetInstance();
    std::uint32_t held = mouse.GetButtons();
    DWORD now = GetTickCount();
    const auto duration = static_cast<DWORD>(m_Duration * 1000.0f);
    if (m_StartTime) {
        const std::uint32_t start = *m_StartTime;
        while (now - start < duration) {
            // Sleeps until input arrives or the time is up instead of spinning.
            MsgWaitForMultipleObjects(0, nullptr, FALSE, duration - (now - start), QS_ALLINPUT);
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

RECT CPictureShow::GetSourceRect() const
{
    return {0, 0, static_cast<LONG>(m_pPicture->GetWidth()), static_cast<LONG>(m_pPicture->GetHeight())};
}

RECT CPictureShow::GetDestinationRect() const
{
    const CScreenFrame& screen = CScreenFrame::GetInstance();
    const RECT source = GetSourceRect();
    const auto x = (static_cast<std::int32_t>(screen.GetWidth()) - source.right) / 2;
    const auto y = (static_cast<std::int32_t>(screen.GetHeight()) - source.bottom) / 2;
    return {x, y, x + source.right, y + source.bottom};
}

void CPictureShow::RedrawBatch()
{
    CScreenFrame& screen = CScreenFrame::GetInstance();
    for (int i = 0; i < 4; ++i) {  // every back buffer gets the picture
        RECT source = GetSourceRect(), dest = GetDestinationRect();
        screen.Clear();
        screen.Blit(m_pPicture, &source, &dest, GetNormalBlitType());
        screen.Flip();
    }
    screen.SetScreenOverwritten(true);
}

void ShowPictureOnce(CFrame* frame)
{
    CPictureShow show;
    show.SetUseScreenPalette(true);
    show.ShowPictureFrame(frame, nullptr, nullptr);
}
