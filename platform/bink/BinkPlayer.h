#pragma once
// The movie player: opens one movie file (MovieFile.h), decodes its frames at the movie's own
// rate, measured on the tick count (GetTickCount, the virtual clock in headless runs), into a
// 1024 x 512 texture whose top-left corner holds the frame.
//
// Contract: `Play` (path, flags) opens the movie; a name ending ".pss" opens the ".bik" of the
// same name. The last part of the path is opened inside its folder (CrtFiles.h), so a link there
// does not lead elsewhere. A missing, malformed or truncated file fails `Play` and leaves
// nothing open. `NextFrame` decodes the frame that is due and answers kMovieEnded once the
// movie's time has run out (or a frame can no longer be read). `Close` is safe when nothing is
// open. Sound is not played. One thread per object.

#include "platform/bink/MovieFile.h"

#include <cstdint>
#include <cstdio>
#include <vector>

// The texture a movie decodes into: 32-bit ARGB texels, row after row.
struct binkTexture {
    static constexpr int kWidth = 1024;
    static constexpr int kHeight = 512;
    std::vector<std::uint32_t> texels;
};

class gfxMPEG {
public:
    enum Result : int { kMovieSameFrame = 0, kMovieNewFrame = 1, kMovieEnded = 3 };
    virtual ~gfxMPEG() = default;
    virtual int NextFrame() = 0;
};

class binkPlayer : public gfxMPEG {
public:
    binkPlayer() = default;
    ~binkPlayer() override { Close(); }
    binkPlayer(const binkPlayer&) = delete;
    binkPlayer& operator=(const binkPlayer&) = delete;

    // Back to the state of a new player (closing any open movie).
    void Init();
    // Opens and starts the movie; no flags are defined (pass 0). False when it cannot be played.
    bool Play(const char* path, int flags);
    int  NextFrame() override;
    void Close();

    int                GetWidth() const { return static_cast<int>(m_movie.GetHeader().width); }
    int                GetHeight() const { return static_cast<int>(m_movie.GetHeader().height); }
    const binkTexture* GetTexture() const { return m_file ? &m_texture : nullptr; }

private:
    std::FILE*                 m_file = nullptr;
    binkMovieFile              m_movie;
    binkTexture                m_texture;
    std::vector<std::uint32_t> m_frame;
    std::uint32_t              m_startTick = 0;
    std::int64_t               m_shown = -1;   // the frame in the texture, -1 before the first
};
