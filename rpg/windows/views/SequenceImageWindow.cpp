/*
 * Builds a browsable image window on a list entry. The constructor taking a name turns it into an
 * index and delegates to the other one, so picture and hover text are set up in one place.
 */
#include "rpg/windows/views/SequenceImageWindow.h"

#include "rpg/core/arrays/VirtualArray.h"

CSequenceImageWindow::CSequenceImageWindow(CJWindow* parent, CVirtualArrayBase& list, ResourcePreviewFactory factory,
                                           std::uint32_t index, const char* hoverText)
    : CWindowedBrowsableImage(parent, &list, factory, index)
{
    // Without a text the base's hover text stays empty and OnHover falls through to CJWindow.
    if (hoverText) SetHoverText(hoverText, true);
}

CSequenceImageWindow::CSequenceImageWindow(CJWindow* parent, CVirtualArrayBase& list, ResourcePreviewFactory factory,
                                           const char* name, const char* hoverText)
    : CSequenceImageWindow(parent, list, factory, list.FindOrReport(name, 0), hoverText)
{
}
