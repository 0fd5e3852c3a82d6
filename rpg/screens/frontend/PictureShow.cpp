#include "rpg/screens/frontend/PictureShow.h"

#include "rpg/graphics2d/NormalBlitType.h"
#include "rpg/graphics2d/screen/ScreenFrame.h"

void ShowPicture(CPictureWindow* window, const char* path)
{
    CScreenFrame& screen = CScreenFrame::GetInstance();
    CFrame        picture;
    if (!window || !screen.HasSurfaces() || !picture.LoadTga(path, nullptr, nullptr, 0))
        return;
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
