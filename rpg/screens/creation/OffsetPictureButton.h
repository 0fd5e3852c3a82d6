#pragma once
// SetUpOffsetPictureButton: makes a button of the pictures "<base> Pressed" and "<base> Hover" of
// the global frame list (a missing one is the list's fatal not-found error). Those pictures are
// drawn in the coordinates of a window above the parent, so the button's rectangle is the union
// of their rectangles moved by minus the parent's offset there; the button is scrolled to that
// union's corner so that the pictures, drawn at their own offsets, show inside it. The caption is the button's name
// and, since the button has no hover text of its own, its hover text. The second form takes the
// two pictures themselves (either may be null) and any button; only a latching picture button
// shows a hover picture. Main thread only.

#include <cstdint>

class CFrame;
class CJButton;
class CJLatchingPictureButton;
class CJWindow;

void SetUpOffsetPictureButton(CJWindow* parent, CJLatchingPictureButton* button, const char* caption,
                              const char* pictureBase, std::int32_t offsetX, std::int32_t offsetY);
void SetUpOffsetPictureButton(CJWindow* parent, CJButton* button, const char* caption, CFrame* pressed, CFrame* hover,
                              std::int32_t offsetX, std::int32_t offsetY);
