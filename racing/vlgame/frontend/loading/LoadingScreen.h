#pragma once
// vlLoadingScreen: the animated band at the bottom of the screen that keeps moving while files
// load, so that a long load does not look frozen. The band shows the logo or the "now loading"
// picture flipping like a card: its height swings between 0 and 40 pixels with the sine of the
// elapsed time, and the picture changes at every zero of the sine. The file-device read hook
// redraws it at most ten times a second from inside file reads; the network code holds it
// (no redraws) while it waits for peers. After End the band fades out over its next draws.
// While the band runs the renderer's per-scene callbacks, which would run game code, are off.
// Main thread only.

#include "racing/zel/src/file/FileDevice.h"

class vlLoadingScreen {
public:
    static constexpr int   kBandHeight = 80;
    static constexpr float kRedrawSeconds = 0.1f;

    // The band's two pictures, got when the game-state machine is made and released with it.
    static void LoadImages();
    static void ReleaseImages();

    static void Begin();
    // Stops the band; with clearBand the band is filled black once.
    static void End(bool clearBand);
    static void Draw();
    // Redraws the band when due and reads through the previous device.
    static int  ReadHook(const FileDevice& previous, int handle, void* buffer, int count);

    static bool  IsActive();
    static bool& Held();   // set by the network code while it waits for peers
    static int   GetAlpha();
};
