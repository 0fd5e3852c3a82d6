/*
 * Fits a button around pictures that carry their own position in a larger window. The form that
 * takes a picture base looks up both pictures and passes them to the other, which does all the
 * work: it sets the pictures, joins their rectangles, then places and scrolls the button.
 */
#include "rpg/screens/creation/OffsetPictureButton.h"

#include "rpg/core/text/Str.h"
#include "rpg/graphics2d/lists/FrameList.h"
#include "rpg/windows/controls/LatchingPictureButton.h"

#include <algorithm>

namespace {

CFrame* FindPicture(const char* base, const char* suffix)
{
    CStr name(base);
    name.Append(suffix);
    CFrameList& frames = GetFrameList();
    return frames.GetAt(frames.FindOrReport(name.GetCString(), 0));
}

}  // namespace

void SetUpOffsetPictureButton(CJWindow* parent, CJLatchingPictureButton* button, const char* caption,
                              const char* pictureBase, std::int32_t offsetX, std::int32_t offsetY)
{
    SetUpOffsetPictureButton(parent, button, caption, FindPicture(pictureBase, " Pressed"),
                             FindPicture(pictureBase, " Hover"), offsetX, offsetY);
}

void SetUpOffsetPictureButton(CJWindow* parent, CJButton* button, const char* caption, CFrame* pressed, CFrame* hover,
                              std::int32_t offsetX, std::int32_t offsetY)
{
    button->SetCaption(caption);
    button->SetPicture(pressed, false, true);
    if (auto* latching = dynamic_cast<CJLatchingPictureButton*>(button)) latching->SetHoverPicture(hover);
    // A hover text set earlier is kept.
    if (button->GetHoverText().IsEmpty()) button->SetHoverText(caption, true);
    RECT area{};
    RECT other{};
    if (pressed) pressed->GetRect(&area);
    if (hover) {
        hover->GetRect(&other);
        // Without this the zero rectangle would join the union: a lone hover picture at (540, 70)
        // to (600, 90) would give (0, 0) to (600, 90).
        if (!pressed) area = other;
        area = {std::min(area.left, other.left), std::min(area.top, other.top), std::max(area.right, other.right),
                std::max(area.bottom, other.bottom)};
    }
    // A button already under this parent is not added a second time.
    if (button->GetParent() != parent) parent->AddChildAtBack(button, 0, nullptr, 0, 0, kPlacePixels | kPlaceNoGrow);
    // With an offset of 536, a union starting at 546 puts the button at x 10.
    button->SetRect({area.left - offsetX, area.top - offsetY, area.right - offsetX, area.bottom - offsetY});
    // The pictures draw at their own offsets: scrolled by the rectangle's corner, they land in
    // the button, and its pixel hit test looks at the same picture coordinates.
    button->SetScrollPosition(area.left, area.top);
}
