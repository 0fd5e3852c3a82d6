/*
 * Forwards drawing and measuring to the borrowed frame, choosing the blit type anew at each draw.
 */
#include "rpg/graphics2d/lists/FramePreview.h"

#include "rpg/graphics2d/Frame.h"
#include "rpg/graphics2d/blits/TransparentMaskBlitType.h"
#include "rpg/world/textures/StandAloneFrame.h"

void CFramePreview::Draw(CFrameInterface* destination, const POINT* at)
{
    if (m_pFrame == nullptr)
        return;
    // The cast holds only after the class check; a ground texture, derived straight from CFrame,
    // takes the mask type.
    CBlitType* type = m_pFrame->IsKindOf(CStandAloneFrame::GetStaticClassInfo())
                          ? static_cast<CStandAloneFrame*>(m_pFrame)->GetBlitType()
                          : GetTransparentMaskBlitType();
    destination->BlitAt(m_pFrame, at->x, at->y, type);
}

void CFramePreview::GetRect(RECT* out)
{
    if (m_pFrame != nullptr)
        m_pFrame->GetRect(out);
    else
        *out = RECT{0, 0, 0, 0};
}
