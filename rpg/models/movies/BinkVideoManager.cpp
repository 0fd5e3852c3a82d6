#include "rpg/models/movies/BinkVideoManager.h"

#include "platform/bink/Bink.h"
#include "platform/win32/system/Clock.h"
#include "rpg/core/text/Str.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/models/movies/MovieFileReader.h"
#include "rpg/models/movies/MovieScreen.h"

#include <algorithm>

namespace {

CMovieScreen* g_screen = nullptr;

// Restores a lost buffer a few times before the frame is given up.
constexpr int kRestoreAttempts = 3;

}  // namespace

void          SetMovieScreen(CMovieScreen* screen) { g_screen = screen; }
CMovieScreen* GetMovieScreen() { return g_screen; }

CBinkVideoManager& CBinkVideoManager::GetInstance()
{
    static CBinkVideoManager manager;
    return manager;
}

BINK* CBinkVideoManager::At(std::int32_t slot) const
{
    return slot >= 0 && static_cast<std::size_t>(slot) < m_Movies.size() ? m_Movies[slot] : nullptr;
}

std::int32_t CBinkVideoManager::Open(const char* path, std::int32_t)
{
    BinkSetIO(&OpenGameFileForMovie);
    BINK* bink = BinkOpen(path, 0x02000000);
    if (bink == nullptr)
        return -1;
    m_bFinished = false;
    auto free   = std::find(m_Movies.begin(), m_Movies.end(), nullptr);
    if (free == m_Movies.end())
        free = m_Movies.insert(m_Movies.end(), nullptr);
    *free = bink;
    BINKSUMMARY summary;
    BinkGetSummary(bink, &summary);
    m_nWidth  = static_cast<std::int32_t>(summary.Width);
    m_nHeight = static_cast<std::int32_t>(summary.Height);
    return static_cast<std::int32_t>(free - m_Movies.begin());
}

bool CBinkVideoManager::ShowNextFrame(std::int32_t slot)
{
    BINK* bink = At(slot);
    if (bink == nullptr || BinkWait(bink) != 0)
        return false;
    BinkDoFrame(bink);
    if (CMovieScreen* screen = g_screen) {
        CFrame*                  buffer = nullptr;
        CMovieScreen::LockResult lock   = screen->LockBackBuffer(&buffer);
        for (int attempt = 0; lock == CMovieScreen::LockResult::kLost && attempt < kRestoreAttempts; ++attempt)
            lock = screen->RestoreBackBuffer() ? screen->LockBackBuffer(&buffer) : CMovieScreen::LockResult::kLost;
        if (lock == CMovieScreen::LockResult::kLocked) {
            // Centred; a movie larger than the screen starts at its corner and is cut at its edges.
            const std::int32_t x = std::max(0, (screen->GetWidth() - m_nWidth) / 2);
            const std::int32_t y = std::max(0, (screen->GetHeight() - m_nHeight) / 2);
            const int copied = buffer->GetBitsPerPixel() == 32
                                   ? BinkCopyToBuffer(bink, buffer->GetPixels(), static_cast<std::int32_t>(buffer->GetPitch() * 4),
                                                      buffer->GetHeight(), static_cast<std::uint32_t>(x),
                                                      static_cast<std::uint32_t>(y), 0xF0000000u)
                                   : 1;
            screen->UnlockBackBuffer();
            if (copied == 0)
                screen->Flip();
        }
    }
    m_bFinished = bink->FrameNum >= bink->Frames;
    BinkNextFrame(bink);
    return true;
}

void CBinkVideoManager::Pause(std::int32_t slot, bool pause)
{
    if (BINK* bink = At(slot))
        BinkPause(bink, pause ? 1 : 0);
}

void CBinkVideoManager::Close(std::int32_t slot)
{
    if (BINK* bink = At(slot)) {
        BinkClose(bink);
        m_Movies[static_cast<std::size_t>(slot)] = nullptr;
    }
}

void CBinkVideoManager::CloseAll()
{
    for (BINK*& bink : m_Movies) {
        BinkClose(bink);
        bink = nullptr;
    }
    m_Movies.clear();
}

bool PlayMovie(const char* name, bool (*stop)())
{
    CStr path("Movies/");
    path.Append(name);
    path.Append(".bik");
    CBinkVideoManager& manager = CBinkVideoManager::GetInstance();
    const std::int32_t slot    = manager.Open(path.GetCString(), 0);
    if (slot < 0)
        return false;
    while (!manager.IsFinished() && (stop == nullptr || !stop()))
        if (!manager.ShowNextFrame(slot))
            Sleep(1);  // not yet time for the next frame
    manager.Close(slot);
    return true;
}
