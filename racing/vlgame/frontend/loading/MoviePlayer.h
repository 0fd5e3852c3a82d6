#pragma once
// vlMoviePlayer: plays one full-screen movie with optional subtitles while the movie layer is
// loaded: the logo movies and the introduction at start-up, the attract movie, and the movies
// between career races. The layer creates it and starts the movie, the main loop's movie state
// updates and draws it once a frame until it has finished, and the layer's unload stops and
// destroys it. A player plays one movie: once stopped it stays finished.
//
// Skipping: any change of the first pad's buttons, or Escape, Space or Enter just pressed, skips
// a logo movie after 5 s and the introduction after 0.5 s, and ends an attract movie at once;
// other movies are skipped only by the start button or those keys, and not in their first 10
// decoded frames. Main thread only.

#include "racing/zel/src/gfx/bink/BinkPlayer.h"

#include "racing/zel/src/dat/Base.h"

class txtSubtitles;

class vlMoviePlayer : public datBase {
public:
    static void           Create();
    static void           Destroy();
    static vlMoviePlayer* GetInstance();

    ~vlMoviePlayer() override;

    // Opens and starts the named movie (from the movie folder, or the folder of the option
    // moviepath); false, with an error, when it cannot be started.
    bool Play(const char* name);
    void Stop();
    // Once a frame, before Draw.
    void Update();
    // Draws the frame scaled to fill the screen's width or height, centred; the caller has
    // begun the scene and cleared the screen.
    void Draw();

    bool IsPlaying() const { return m_playing; }
    bool IsFinished() const { return m_finished; }
    bool HasSubtitles() const { return m_hasSubtitles; }
    float GetElapsed() const { return m_elapsed; }

private:
    vlMoviePlayer();
    bool WantsToSkip() const;

    txtSubtitles*      m_subtitles = nullptr;  // owned
    binkPlayer         m_movie;
    bool               m_hasSubtitles = false;
    bool               m_playing = false;
    bool               m_finished = false;
    float              m_elapsed = 0.0f;
};
