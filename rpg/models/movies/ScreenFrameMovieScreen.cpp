/*
 * Presents the screen frame as a movie screen, passing most calls straight on but tracking whether
 * the surface lock was taken here.
 */
#include "rpg/models/movies/ScreenFrameMovieScreen.h"

#include "rpg/graphics2d/screen/ScreenFrame.h"

std::uint32_t CScreenFrameMovieScreen::GetBitsPerPixel() const { return m_screen.GetBitsPerPixel(); }

std::uint32_t CScreenFrameMovieScreen::GetGreenMask() const
{
    // Green has six bits in 5-6-5 (0x7E0, bits 5 to 10) and five in 5-5-5 (0x3E0, bits 5 to 9).
    if (m_screen.GetBitsPerPixel() == 16)
        return m_screen.Is565() ? 0x7E0 : 0x3E0;
    return 0xFF00;
}

CMovieScreen::LockResult CScreenFrameMovieScreen::LockBackBuffer(CFrame** frame)
{
    if (!m_screen.HasSurfaces())
        return LockResult::kFailed;
    // Must be read before LockSurface, since afterwards a lock taken here looks the same as one
    // already held.
    m_bTookLock = !m_screen.IsLocked();
    m_screen.LockSurface();
    if (!m_screen.IsLocked() || m_screen.GetPixels() == nullptr) {
        m_bTookLock = false;
        return LockResult::kLost;
    }
    // The movie writes the pixels itself, anywhere on the screen.
    m_screen.MarkWritten(nullptr);
    *frame = &m_screen;
    return LockResult::kLocked;
}

void CScreenFrameMovieScreen::UnlockBackBuffer()
{
    // Leaves a lock held by the program in place.
    if (m_bTookLock)
        m_screen.UnlockSurface();
    m_bTookLock = false;
}

void CScreenFrameMovieScreen::Flip() { m_screen.Flip(); }

std::int32_t CScreenFrameMovieScreen::GetWidth() const { return static_cast<std::int32_t>(m_screen.GetWidth()); }

std::int32_t CScreenFrameMovieScreen::GetHeight() const { return static_cast<std::int32_t>(m_screen.GetHeight()); }

CMovieScreen& GetScreenFrameMovieScreen()
{
    static CScreenFrameMovieScreen screen(CScreenFrame::GetInstance());
    return screen;
}
