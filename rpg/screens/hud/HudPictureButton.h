#pragma once
// SetUpHudPictureButton: sets a HUD button up from the pictures "<base> Pressed" and
// "<base> Hover" of the frame list, placed at their own offsets from (offsetX, offsetY). The HUD
// is made in every game, also from data that holds none of its pictures: a picture the list
// lacks leaves the button without it, and its caption shows instead.
//
// Contract: main thread only.

#include <cstdint>

class CJButton;
class CJWindow;

void SetUpHudPictureButton(CJWindow* parent, CJButton* button, const char* caption, const char* pictureBase,
                           std::int32_t offsetX, std::int32_t offsetY);
