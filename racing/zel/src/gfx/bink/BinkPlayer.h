#pragma once
// binkPlayer: plays one movie with its sound into a 1024 x 512 texture and draws it on screen.
// `Play` opens the movie (a ".pss" name opens the ".bik" beside it) through the checked open,
// with its sound through the sound library's driver when there is one; `gfxMPEG::NextFrame`
// shows the next frame and does not return before the one after it is due, which paces the
// caller's loop to the movie. A movie larger than the texture is cropped to it.
//
// Contract: a movie that cannot be opened (missing, malformed, or a name that leaves its folder)
// fails `Play` with an error and leaves nothing open; `Close` is safe when nothing is open and
// the destructor closes. The skip flag that makes the first frame step after `Play` show the
// frame `Play` decoded is shared by all players. Main thread only.

#include <cstdint>

struct BINK;
class gfxTexture;

class gfxMPEG {
public:
    enum Result : int { kMovieNone = 0, kMovieFrame = 1, kMovieLooped = 2, kMovieFinished = 3 };
    virtual ~gfxMPEG() = default;
    // kMovieNone without a movie, kMovieFrame while a frame shows, kMovieLooped when the movie
    // went back to its first frame with the loop flag set, kMovieFinished when it did so without.
    virtual int NextFrame() = 0;
};

class binkPlayer : public gfxMPEG {
public:
    static constexpr int kTextureWidth = 1024;
    static constexpr int kTextureHeight = 512;

    binkPlayer() = default;
    ~binkPlayer() override;
    binkPlayer(const binkPlayer&) = delete;
    binkPlayer& operator=(const binkPlayer&) = delete;

    // Opens the movie `name` (the asset manager's full path, no extension added) and decodes its
    // first frame; `loop` makes the movie start again after its last frame. False when it cannot.
    bool Play(const char* name, bool loop);
    int  NextFrame() override;
    // The frame at (x, y) in screen pixels, its own size.
    void Draw(float x, float y) const;
    void Close();

    int GetWidth() const;
    int GetHeight() const;
    // The texture the frames go into (its top-left corner); null without a movie.
    const gfxTexture* GetTexture() const { return m_texture; }
    // The open movie's handle (frame number, tracks and their volumes); null without a movie.
    const BINK*       GetHandle() const { return m_bink; }
    // The volume the sound tracks play at (1 full), for the next `Play`.
    void SetVolume(float volume) { m_volume = volume; }

private:
    BINK*       m_bink = nullptr;     // owned
    gfxTexture* m_texture = nullptr;  // owned: one reference
    float       m_volume = 1.0f;
    bool        m_loop = false;
};
