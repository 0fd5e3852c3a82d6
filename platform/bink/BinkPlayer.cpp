/*
 * Plays a movie by polling: Play opens the file and notes the start tick, and each NextFrame works
 * out from the elapsed time which frame is due. A caller that polls late therefore skips frames
 * instead of falling behind. Frames are read tightly packed into m_frame, then copied row by row
 * into the wider texture.
 */
#include "platform/bink/BinkPlayer.h"

#include "platform/win32/files/CrtFiles.h"
#include "platform/win32/system/Clock.h"

#include <cstring>
#include <string>

namespace {

// The file to open: a ".pss" ending names the ".bik" beside it.
std::string MovieFileName(const char* path)
{
    std::string name = path;
    const std::size_t length = name.size();
    // The match is case-sensitive: "intro.pss" becomes "intro.bik", while "intro.PSS" is left as
    // it is.
    if (length >= 4 && name.compare(length - 4, 4, ".pss") == 0)
        name.replace(length - 4, 4, ".bik");
    return name;
}

std::FILE* OpenInItsFolder(const std::string& path)
{
    const std::size_t slash = path.find_last_of("/\\");
    if (slash == std::string::npos) return OpenFileInside(".", path.c_str(), "rb", false);
    // A slash at position 0 means the root folder; substr would give an empty name there.
    const std::string folder = slash == 0 ? "/" : path.substr(0, slash);
    return OpenFileInside(folder.c_str(), path.c_str() + slash + 1, "rb", false);
}

} // namespace

void binkPlayer::Init()
{
    Close();
}

bool binkPlayer::Play(const char* path, int)
{
    Close();
    if (!path) return false;
    m_file = OpenInItsFolder(MovieFileName(path));
    if (!m_file) return false;
    if (!m_movie.Open(m_file)) {
        Close();
        return false;
    }
    m_texture.texels.assign(std::size_t(binkTexture::kWidth) * binkTexture::kHeight, 0xFF000000u);
    m_frame.resize(m_movie.GetFrameBytes() / 4);
    m_startTick = GetTickCount();
    m_shown = -1;
    return true;
}

int binkPlayer::NextFrame()
{
    if (!m_file) return kMovieEnded;
    const binkMovieHeader& header = m_movie.GetHeader();
    // Rounds down: 2500 ms at 15 frames per second gives frame 37, counted from 0.
    const std::int64_t due = std::int64_t(GetTickCount() - m_startTick) * header.frameRate / 1000;
    if (due >= header.frameCount) return kMovieEnded;
    if (due == m_shown) return kMovieSameFrame;
    if (!m_movie.ReadFrame(static_cast<std::uint32_t>(due), m_frame.data())) return kMovieEnded;
    // Open's limits of 1024 x 512 keep these rows inside the texture.
    for (std::uint32_t y = 0; y < header.height; ++y)
        std::memcpy(&m_texture.texels[std::size_t(y) * binkTexture::kWidth], &m_frame[std::size_t(y) * header.width],
                    header.width * sizeof(std::uint32_t));
    m_shown = due;
    return kMovieNewFrame;
}

void binkPlayer::Close()
{
    if (m_file) std::fclose(m_file);
    m_file = nullptr;
    // Drops the reader's pointer to the closed file and sets the reported size back to 0.
    m_movie = binkMovieFile();
    m_texture.texels.clear();
    m_frame.clear();
    m_shown = -1;
}
