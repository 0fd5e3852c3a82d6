/*
 * Opens Bink movies into a table of slots and draws each due frame on the current movie screen.
 * PlayMovie shows the whole path: Open gives a slot, DoFrame steps it until IsDone or the stop
 * callback ends the loop, and Close frees the slot. The movie size and the finished flag are held
 * once for the player, not per slot; Open sets both and each processed frame updates the flag.
 */
#include "rpg/models/movies/BinkVideoManager.h"

#include "platform/bink/Bink.h"
#include "platform/win32/system/Clock.h"
#include "rpg/core/text/Str.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/models/movies/MovieFileReader.h"
#include "rpg/models/movies/MovieScreen.h"
#include "rpg/models/movies/ScreenFrameMovieScreen.h"

#include <algorithm>
#include <vector>

namespace {

CMovieScreen* g_screen = nullptr;

// The player's state: the open movies by slot, the size of the movie opened last and whether
// its last frame was shown.
struct SPlayer {
    // Closes movies still open at program exit. CloseAll reaches this same object through
    // Player(), and its members stay alive while the destructor body runs.
    ~SPlayer() { CBinkVideoManager::CloseAll(); }

    std::vector<BINK*> movies;
    std::int32_t       width    = 0;
    std::int32_t       height   = 0;
    bool               finished = false;
};

SPlayer& Player()
{
    static SPlayer player;
    return player;
}

// Null covers a negative slot such as kNoMovie, a slot past the table and a closed one, so callers
// need a single test.
BINK* At(std::int32_t slot)
{
    const std::vector<BINK*>& movies = Player().movies;
    return slot >= 0 && static_cast<std::size_t>(slot) < movies.size() ? movies[static_cast<std::size_t>(slot)] : nullptr;
}

// Restores a lost buffer a few times before the frame is given up.
constexpr int kRestoreAttempts = 3;

}  // namespace

void          SetMovieScreen(CMovieScreen* screen) { g_screen = screen; }
CMovieScreen* GetMovieScreen() { return g_screen ? g_screen : &GetScreenFrameMovieScreen(); }

std::int32_t CBinkVideoManager::Open(const char* path, std::uint32_t)
{
    // Must come before BinkOpen, which opens the path through this reader.
    BinkSetIO(&OpenGameFileForMovie);
    BINK* bink = BinkOpen(path, 0x02000000);
    if (bink == nullptr)
        return kNoMovie;
    SPlayer& player = Player();
    player.finished = false;
    // The lowest free slot is taken, so with 0 and 1 open, closing 0 makes the next Open return 0.
    // Growing the table can move it, hence the iterator is taken again from insert.
    auto free       = std::find(player.movies.begin(), player.movies.end(), nullptr);
    if (free == player.movies.end())
        free = player.movies.insert(player.movies.end(), nullptr);
    *free = bink;
    BINKSUMMARY summary;
    BinkGetSummary(bink, &summary);
    player.width  = static_cast<std::int32_t>(summary.Width);
    player.height = static_cast<std::int32_t>(summary.Height);
    return static_cast<std::int32_t>(free - player.movies.begin());
}

bool CBinkVideoManager::ShowNextFrame(std::int32_t slot)
{
    BINK* bink = At(slot);
    if (bink == nullptr || BinkWait(bink) != 0)
        return false;
    CMovieScreen&       screen      = *GetMovieScreen();
    const std::uint32_t surfaceType = BinkSurfaceType(screen.GetBitsPerPixel(), screen.GetGreenMask());
    // Decoded before the lock and whatever its result, so the movie moves on even when nothing can
    // be shown.
    BinkDoFrame(bink);
    CFrame*                  buffer = nullptr;
    CMovieScreen::LockResult lock   = screen.LockBackBuffer(&buffer);
    // Only kLost is retried; kFailed falls through at once, and buffer is used only after kLocked.
    for (int attempt = 0; lock == CMovieScreen::LockResult::kLost && attempt < kRestoreAttempts; ++attempt)
        lock = screen.RestoreBackBuffer() ? screen.LockBackBuffer(&buffer) : CMovieScreen::LockResult::kLost;
    if (lock == CMovieScreen::LockResult::kLocked) {
        // Centred; a movie larger than the screen starts at its corner and is cut at its edges.
        const std::int32_t  x      = std::max(0, (screen.GetWidth() - Player().width) / 2);
        // A 64 x 48 movie on a 640 x 480 screen lands at (288, 216). For 400 x 300 on 320 x 240
        // the halves are -40 and -30 and become 0, which keeps the unsigned casts below from
        // wrapping.
        const std::int32_t  y      = std::max(0, (screen.GetHeight() - Player().height) / 2);
        const std::uint32_t pitch  = buffer->GetPitch() * buffer->GetBytesPerPixel();
        const int           copied = BinkCopyToBuffer(bink, buffer->GetPixels(), static_cast<std::int32_t>(pitch),
                                                      buffer->GetHeight(), static_cast<std::uint32_t>(x),
                                                      static_cast<std::uint32_t>(y), surfaceType | 0xF0000000u);
        screen.UnlockBackBuffer();
        if (copied == 0)
            screen.Flip();
    }
    // Read before BinkNextFrame moves the movie on. FrameNum counts from 1, so three frames finish
    // at 3, and a movie with none finishes at once since 1 >= 0.
    Player().finished = bink->FrameNum >= bink->Frames;
    BinkNextFrame(bink);
    return true;
}

bool CBinkVideoManager::IsFinished() { return Player().finished; }

bool CBinkVideoManager::IsDone(std::int32_t movie) { return At(movie) == nullptr || Player().finished; }

void CBinkVideoManager::DoFrame(std::int32_t movie)
{
    if (!ShowNextFrame(movie))
        Sleep(1);  // not yet time for the next frame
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
        // The entry is emptied, not erased, so the other movies keep their slot numbers.
        Player().movies[static_cast<std::size_t>(slot)] = nullptr;
    }
}

void CBinkVideoManager::CloseAll()
{
    for (BINK*& bink : Player().movies) {
        BinkClose(bink);
        bink = nullptr;
    }
    Player().movies.clear();
}

bool PlayMovie(const char* name, bool (*stop)())
{
    CStr path("Movies/");
    path.Append(name);
    path.Append(".bik");
    const std::int32_t slot = CBinkVideoManager::Open(path.GetCString(), 0);
    if (slot == CBinkVideoManager::kNoMovie)
        return false;
    // The callback is also asked before the first frame, so it can end the movie with nothing
    // shown; the result is still true.
    while (!CBinkVideoManager::IsDone(slot) && (stop == nullptr || !stop()))
        CBinkVideoManager::DoFrame(slot);
    CBinkVideoManager::Close(slot);
    return true;
}
