#include "rpg/screens/frontend/PictureShow.h"

#include "rpg/core/files/RefusedFile.h"
#include "rpg/core/files/VirtualFileSystem.h"
#include "rpg/core/text/Str.h"
#include "rpg/graphics2d/NormalBlitType.h"
#include "rpg/graphics2d/fonts/FrameOverlayOptions.h"
#include "rpg/graphics2d/loading/FrameFilter.h"
#include "rpg/graphics2d/screen/ScreenFrame.h"

namespace {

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

}  // namespace

void ShowPicture(CPictureWindow* window, const char* path)
{
    CScreenFrame& screen = CScreenFrame::GetInstance();
    if (!window || !screen.HasSurfaces()) return;
    // The one load step converts the picture to the screen's depth, so the overlay's texts are
    // drawn straight into it.
    CFrameFilter chain;
    chain.AddStep(FrameFilterConvertDepth);
    CFrame picture;
    if (!picture.LoadTga(path, &chain, nullptr, 0)) {
        if (FileExists(path, 0)) ReportRefusedFile(path, "it is not a TGA picture this program reads");
        return;
    }
    if (CFrameOverlayOptions* overlay = FindOverlay(path)) overlay->Draw(&picture, nullptr);
    window->m_bShowing = true;
    const auto x = (static_cast<std::int32_t>(screen.GetWidth()) - static_cast<std::int32_t>(picture.GetWidth())) / 2;
    const auto y = (static_cast<std::int32_t>(screen.GetHeight()) - static_cast<std::int32_t>(picture.GetHeight())) / 2;
    for (std::uint32_t i = 0; i <= screen.GetLastBufferIndex(); ++i) {
        screen.Clear();
        screen.BlitAt(&picture, x, y, GetNormalBlitType());
        screen.Flip();
    }
    screen.SetScreenOverwritten(true);
}

void EndPictureShow(CPictureWindow* window)
{
    if (window)
        window->m_bShowing = false;
}
