#pragma once
// CScreenFrameMovieScreen: the movie screen over the screen frame. Movies lock the screen
// frame's back buffer, are copied into it and are shown by its flip. It is the movie player's
// screen unless another is installed with SetMovieScreen.
//
// Contract: without surfaces (no display mode set) the lock fails; the screen frame's own lock
// restores lost surfaces, so a back buffer that does not lock stays lost. A 16-bit back buffer
// has the format the screen frame draws in (5-6-5 or, in the legacy colour mode, 5-5-5). A lock that the
// program already holds is used and left held.

#include "rpg/models/movies/MovieScreen.h"

class CScreenFrame;

class CScreenFrameMovieScreen : public CMovieScreen {
public:
    explicit CScreenFrameMovieScreen(CScreenFrame& screen) : m_screen(screen) {}

    std::uint32_t GetBitsPerPixel() const override;
    std::uint32_t GetGreenMask() const override;
    LockResult    LockBackBuffer(CFrame** frame) override;
    void          UnlockBackBuffer() override;
    bool          RestoreBackBuffer() override { return false; }
    void          Flip() override;
    std::int32_t  GetWidth() const override;
    std::int32_t  GetHeight() const override;

private:
    CScreenFrame& m_screen;
    bool          m_bTookLock = false;
};

// The movie screen of the program's screen frame.
CMovieScreen& GetScreenFrameMovieScreen();
