#pragma once
// Drawing skin borders around and inside a rectangle given in a window's content coordinates
// (the frame being the window's drawing frame).
// An alpha border may reach beyond the window's own rectangle (side offsets, corner and edge
// art), but never beyond the visible area of the window's parent. Main thread only.

#include "platform/win32/Win32Types.h"

class CJWindow;
class CFrameInterface;
class CSkinBorder;

// The background (when fillBackground), then the edge; specialTopRight asks for the border's
// special top-right image (windows with a close button).
void DrawSkinBorder(const CJWindow& window, CFrameInterface& frame, const RECT& rect, const CSkinBorder& border,
                    bool fillBackground, bool specialTopRight);
void FillSkinBorderBackground(const CJWindow& window, CFrameInterface& frame, const RECT& rect,
                              const CSkinBorder& border);
void DrawSkinBorderEdge(const CJWindow& window, CFrameInterface& frame, const RECT& rect,
                        const CSkinBorder& border, bool specialTopRight);
