/*
 * Joins a picture base and a state suffix into a name, looks that up in the shared frame list and
 * hands both results to the offset button's setup.
 */
#include "rpg/screens/hud/HudPictureButton.h"

#include "rpg/core/text/Str.h"
#include "rpg/graphics2d/lists/FrameList.h"
#include "rpg/screens/creation/OffsetPictureButton.h"

namespace {

CFrame* FindHudPicture(const char* base, const char* suffix)
{
    CStr name(base);
    name.Append(suffix);
    CFrameList&         frames = GetFrameList();
    const std::uint32_t index = frames.FindIndexByName(name.GetCString(), 0);
    // An index at or past the count becomes null, so GetAt is not asked for a picture outside the
    // list.
    return index < frames.GetCount() ? frames.GetAt(index) : nullptr;
}

}  // namespace

void SetUpHudPictureButton(CJWindow* parent, CJButton* button, const char* caption, const char* pictureBase,
                           std::int32_t offsetX, std::int32_t offsetY)
{
    SetUpOffsetPictureButton(parent, button, caption, FindHudPicture(pictureBase, " Pressed"),
                             FindHudPicture(pictureBase, " Hover"), offsetX, offsetY);
}
