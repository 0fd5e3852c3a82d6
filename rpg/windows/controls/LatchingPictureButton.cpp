/*
 * Draws the button face, then the hover picture over it when an enabled button that does not look
 * pressed has the pointer inside.
 */
#include "rpg/windows/controls/LatchingPictureButton.h"

#include "rpg/graphics2d/Frame.h"
#include "rpg/graphics2d/blits/NormalBlitType.h"
#include "rpg/graphics2d/proxies/ProxyFrame.h"

CJLatchingPictureButton::CJLatchingPictureButton(CJWindow* parent, const char* name, CJButton* partner)
    : CJCheckButton(parent, name, partner)
{
}

void CJLatchingPictureButton::Draw(COffsetClippedProxyFrame& frame)
{
    // Decided before the face is drawn: drawing clears the one-draw flash of a click.
    const bool looksPressed = (IsPressed() && IsPointerInside()) || IsFlashing() || IsLatched();
    const bool hover = m_pHoverPicture && IsPointerInside() && !looksPressed && IsEnabledWithParent();
    DrawFace(frame);
    if (hover) frame.BlitAt(m_pHoverPicture, GetInset(), GetInset(), GetNormalBlitType());
    // CJWindow's Draw, not CJButton's, which would draw the face a second time, over the hover
    // picture.
    CJWindow::Draw(frame);
}
