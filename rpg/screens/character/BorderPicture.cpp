/*
 * Tiles one picture of the frame list along the longer side of the window.
 */
#include "rpg/screens/character/BorderPicture.h"

#include "rpg/graphics2d/Frame.h"
#include "rpg/graphics2d/blits/NormalBlitType.h"
#include "rpg/graphics2d/lists/FrameList.h"
#include "rpg/graphics2d/proxies/ProxyFrame.h"

CBorderPicture::CBorderPicture(CJWindow* parent, const char* pictureName) : CJWindow(parent, ""), m_PictureName(pictureName) {}

void CBorderPicture::Draw(COffsetClippedProxyFrame& frame)
{
    CFrameList&         frames = GetFrameList();
    const std::uint32_t index = frames.FindKept(m_PictureName.GetCString(), m_Picture);
    CFrame*             picture = index < frames.GetCount() ? frames.GetAt(index) : nullptr;
    // A picture of zero size must stop here, because a step of 0 would keep the loop below from
    // ending.
    if (!picture || picture->GetWidth() == 0 || picture->GetHeight() == 0) return;
    const auto         width = static_cast<std::int32_t>(picture->GetWidth());
    const auto         height = static_cast<std::int32_t>(picture->GetHeight());
    // A square window counts as horizontal.
    const bool         across = GetWidth() >= GetHeight();
    const std::int32_t length = across ? GetWidth() : GetHeight();
    const std::int32_t step = across ? width : height;
    // A length of 385 with a picture 100 wide draws at 0, 100, 200 and 300; the last copy reaches
    // past the end.
    for (std::int32_t at = 0; at < length; at += step)
        frame.BlitAt(picture, (across ? at : 0) - picture->GetXOffset(), (across ? 0 : at) - picture->GetYOffset(),
                     GetNormalBlitType());
}
