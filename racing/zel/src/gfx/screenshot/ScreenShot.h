#pragma once
// Screenshots: a request names a file, and the picture is taken from the front buffer at the
// third frame end after it and written as an uncompressed 24-bit Windows bitmap. Requests for
// the root of a drive ("c:\shot.bmp") land in the screenshot folder instead, never in the
// file-system root. Main thread only.

class Stream;
class gfxImage;

// Ignored for null; refused with a report while a request is pending. At most 63 characters.
void RequestScreenShot(const char* path);
// The capture step, once a frame after the picture is presented.
void gfxUpdateScreenShot();
// Where drive-rooted paths go ("." at start); the text must outlive its use.
void gfxSetScreenShotFolder(const char* folder);
// The file a request path is written to (tests).
void gfxScreenShotFile(char* out, int size, const char* path);

// The 54-byte header of a bottom-up 24-bit bitmap; the size field counts the row padding.
void gfxWriteBmpHeader(Stream* stream, int width, int height);
// The rows of an RGBA32 image in storage order as blue, green, red, each padded to 4 bytes.
void gfxWriteBmpPixels(Stream* stream, const gfxImage* image);
