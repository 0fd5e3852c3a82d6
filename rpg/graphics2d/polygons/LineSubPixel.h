#pragma once
// DrawLineSubPixel: the line between end points given with fractions of a pixel, the body of
// CFrame::DrawLineFloat. It is anti-aliased by Wu's method in 16.16 fixed point: each step along
// the major axis blends the line colour into the two pixels that straddle the minor coordinate,
// weighted by its fraction.
//
// End points are drawing coordinates. The line is clipped to the frame's pixels, so it never
// writes outside them, and drawn in the colour's form for the depth: the palette index on 8-bit
// frames (whole-pixel end points, blended through the screen's palette tables, so nothing is drawn
// before the 8-bit set-up), the packed pixel on 16-bit frames, blue, green, red on 24-bit frames.
// 32-bit, run-length and pixel-less frames are left alone. Main thread only.

class CColor;
class CFrameInterface;

void DrawLineSubPixel(CFrameInterface* frame, float x1, float y1, float x2, float y2, const CColor* color);
