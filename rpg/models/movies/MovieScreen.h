#pragma once
// CMovieScreen: what the movie manager needs of the screen: its back buffer's pixel format, the
// buffer as a frame to copy a movie frame into (locked for the copy; a lost buffer is restored),
// and the flip that shows it. Movies draw on the screen frame (ScreenFrameMovieScreen.h) unless another screen is
// installed with SetMovieScreen.

#include <cstdint>

class CFrame;

class CMovieScreen {
public:
    enum class LockResult { kLocked, kLost, kFailed };

    virtual ~CMovieScreen() = default;
    // The back buffer's depth and the bit mask of its green channel (which tells 16-bit 5-6-5
    // from 5-5-5).
    virtual std::uint32_t GetBitsPerPixel() const = 0;
    virtual std::uint32_t GetGreenMask() const = 0;
    // Locks the back buffer; on kLocked `frame` is the buffer until Unlock.
    virtual LockResult LockBackBuffer(CFrame** frame) = 0;
    virtual void       UnlockBackBuffer() = 0;
    // Restores a lost back buffer; false when it stays lost.
    virtual bool       RestoreBackBuffer() = 0;
    virtual void       Flip() = 0;
    virtual std::int32_t GetWidth() const = 0;
    virtual std::int32_t GetHeight() const = 0;
};

// Not owned; null: the screen frame again.
void          SetMovieScreen(CMovieScreen* screen);
CMovieScreen* GetMovieScreen();  // never null
