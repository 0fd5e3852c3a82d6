#pragma once
// CSequenceImageWindow: a browsable image window that shows one entry of a program-wide list
// (a sequence or a frame) through the list's preview, sized to that picture, with an optional
// floating hover text. The screens use it for pictures that data names: an entry that the list
// lacks ends the program through the list's "Fatal Not Found Error" box (FindOrReport). Main
// thread only.

#include "rpg/windows/views/BrowsableImageView.h"

class CSequenceImageWindow : public CWindowedBrowsableImage {
public:
    // hoverText: null for none.
    CSequenceImageWindow(CJWindow* parent, CVirtualArrayBase& list, ResourcePreviewFactory factory, std::uint32_t index,
                         const char* hoverText);
    CSequenceImageWindow(CJWindow* parent, CVirtualArrayBase& list, ResourcePreviewFactory factory, const char* name,
                         const char* hoverText);
};
