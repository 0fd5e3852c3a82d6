/*
 * Takes one movie from its name to its end. Play builds the path and the subtitle name and opens
 * the file, Update advances the elapsed time and the movie, and Draw shows the current frame with
 * the subtitles over it. The last frame and a skip both end in Stop, which closes the movie and
 * sets the finished flag; Play does not reset that flag, so a new movie needs a new player from
 * Create. The count of decoded frames is kept outside the object and starts again with each Play.
 */
#include "racing/vlgame/frontend/loading/MoviePlayer.h"

#include "racing/vlgame/config/Config.h"
#include "racing/vlgame/game/Clock.h"
#include "racing/vlgame/game/GameState.h"
#include "racing/vlgame/services/Renderer.h"
#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/core/StringUtil.h"
#include "racing/zel/src/dat/Args.h"
#include "racing/zel/src/dat/AssetManager.h"
#include "racing/zel/src/gfx/Vgl.h"
#include "racing/zel/src/gfx/pipeline/DisplayOptions.h"
#include "racing/zel/src/gfx/pipeline/Pipeline.h"
#include "racing/zel/src/gfx/texture/Texture.h"
#include "racing/zel/src/gfx/view/Transform.h"
#include "racing/zel/src/gfx/view/Viewport.h"
#include "racing/zel/src/input/Input.h"
#include "racing/zel/src/math/Matrix44.h"
#include "racing/zel/src/memory/New.h"
#include "racing/zel/src/text/Subtitles.h"

#include "platform/win32/files/confined/ConfinedFolder.h"

#include <cstdio>
#include <cstring>

namespace {

vlMoviePlayer* g_instance = nullptr;
int            g_framesDecoded = 0;   // since the last Play

constexpr int   kKeyEscape = 1;
constexpr int   kKeyEnter = 28;
constexpr int   kKeySpace = 57;
constexpr int   kStartButton = 0x800;
constexpr int   kSkipFrames = 10;
constexpr float kLogoSkipSeconds = 5.0f;
constexpr float kIntroSkipSeconds = 0.5f;
constexpr DWORD kCullMode = D3DCULL_NONE;

// The subtitle column of each configured language (en, es, fr, de, it).
int SubtitleColumn(int language)
{
    // Columns are not in language order: language 1 reads column 4, and language 2 reads column 1.
    // A value outside 0 to 4 falls back to column 0.
    static const int kColumns[] = {0, 4, 1, 2, 3};
    return language >= 0 && language < 5 ? kColumns[language] : 0;
}

bool StartsWith(const char* text, const char* prefix) { return std::strncmp(text, prefix, std::strlen(prefix)) == 0; }

// True only in the frame in which the key goes down, so a key held since before the movie does not
// skip it.
bool KeyPressed(int key) { return ioKeyDown(key) && !ioKeyWasDown(key); }

bool SkipKeyPressed() { return KeyPressed(kKeyEscape) || KeyPressed(kKeySpace) || KeyPressed(kKeyEnter); }

// The subtitle table to look for: with subtitles off, only the tutorial text of the movie.
void SubtitleName(const char* movie, char* name, std::size_t size)
{
    // The four characters held back are for "_tut" below: with a buffer of 84 the copy takes at
    // most 80 including its terminator. With subtitles off, "intro.pss" becomes "intro" and then
    // "intro_tut"; with them on, the name is kept as it is.
    coreStrCopy(name, movie, size - 4);
    if (!VLCONFIG.mPlayerSettings.GetSubtitles()) {
        if (std::strstr(name, ".txt") || std::strstr(name, ".pss")) {
            const std::size_t length = std::strlen(name);
            name[length >= 4 ? length - 4 : 0] = '\0';
        }
        std::strcat(name, "_tut");
    } else {
        coreDisplayf("has subtitles");
    }
}

void MoviePath(const char* movie, char* path, std::size_t size)
{
    const char* folder = nullptr;
    // The option's folder replaces the base path and "video" together, so movies lie directly in
    // it.
    if (argGetString("moviepath", 0, &folder) && folder)
        std::snprintf(path, size, "%s/%s", folder, movie);
    else
        std::snprintf(path, size, "%svideo/%s", datAssetManager::GetBasePath(), movie);
}

} // namespace

// The movie layer loaded a second time makes a second player: the first one goes (its movie
// closed) rather than staying allocated with nothing pointing at it.
void vlMoviePlayer::Create()
{
    Destroy();
    g_instance = new ("movieplayer", 1) vlMoviePlayer;
}

void vlMoviePlayer::Destroy()
{
    delete g_instance;
    g_instance = nullptr;
}

vlMoviePlayer* vlMoviePlayer::GetInstance() { return g_instance; }

vlMoviePlayer::vlMoviePlayer()
{
    m_subtitles = new ("txtSubtitles", 1) txtSubtitles;
    m_subtitles->SetFont("navigator_large");
    m_subtitles->SetLanguageColumn(SubtitleColumn(VLCONFIG.mLanguage));
}

vlMoviePlayer::~vlMoviePlayer()
{
    m_movie.Close();
    delete m_subtitles;
}

bool vlMoviePlayer::Play(const char* name)
{
    coreDisplayf("vlMoviePlayer:Play - playing '%s'", name ? name : "<null>");
    g_framesDecoded = 0;
    // The helpers below take the name as a string, so a null is turned into an empty one before
    // they see it.
    if (!name) name = "";
    char path[256];
    MoviePath(name, path, sizeof path);

    char subtitleName[84];
    SubtitleName(name, subtitleName, sizeof subtitleName);
    m_hasSubtitles = m_subtitles->Load(subtitleName);

    // The name comes from the race configuration: it must stay inside the movie folder.
    if (!SplitPathBelow(name) || !m_movie.Play(path, false)) {
        // Reached in two ways: a name that leads out of the folder, such as "../outside.pss", is
        // refused before the movie is opened, and otherwise the movie itself did not start. The
        // player stays idle in both cases.
        coreErrorf("Failed to start movie '%s'", path);
        return false;
    }
    m_playing = true;
    m_elapsed = 0.0f;
    return true;
}

void vlMoviePlayer::Stop()
{
    // Update can call this twice in one frame, at the movie's end and for a skip; the second call
    // finds nothing playing. Called on an idle player it only marks it finished.
    if (m_playing) {
        m_movie.Close();
        m_playing = false;
    }
    m_finished = true;
}

void vlMoviePlayer::Update()
{
    // The time is added before the skip test, so WantsToSkip already counts the current frame.
    m_elapsed += datClock::GetFrameTime();
    if (m_playing) {
        // The step waits until the movie's next frame is due, pacing the loop to the movie.
        const int result = m_movie.NextFrame();
        ++g_framesDecoded;
        // Having no movie counts as an end too, otherwise a loop waiting for IsFinished would go
        // on for ever.
        if (result == gfxMPEG::kMovieFinished || result == gfxMPEG::kMovieNone)
            Stop();
    }
    if (WantsToSkip())
        Stop();
    if (m_hasSubtitles)
        m_subtitles->Update();
}

bool vlMoviePlayer::WantsToSkip() const
{
    const ioPad& pad = ioGetPad(0);
    // Letting go of a button is also a change and passes this first test, while a button held
    // steadily does not.
    if (pad.buttons == pad.previous && !SkipKeyPressed())
        return false;
    // The kind of movie is taken from the race configuration, not from the name given to Play, so
    // the two must agree for the right rule to apply.
    const char* movie = VLCONFIG.mRaceConfig.mMovie;
    // The limit itself is not enough: with frames of half a second the tenth update stands at 5.0
    // s and refuses, and the eleventh accepts.
    if (StartsWith(movie, "palisade") || StartsWith(movie, "bmlogo"))
        return m_elapsed > kLogoSkipSeconds;
    if (StartsWith(movie, "vl2intro"))
        return m_elapsed > kIntroSkipSeconds;
    if (vlAttractMode())
        return true;
    const bool startPressed = (pad.buttons & kStartButton) && !(pad.previous & kStartButton);
    // Update has already counted this frame's decode, so the eleventh decoded frame is the first
    // that can be skipped.
    return (startPressed || SkipKeyPressed()) && g_framesDecoded > kSkipFrames;
}

void vlMoviePlayer::Draw()
{
    if (!m_playing && !m_finished)
        return;
    gfxSetTexture(m_movie.GetTexture());
    gfxSetViewport(PIPE.DefaultViewport());   // pixel coordinates

    const int screenWidth = gfxGetDisplayOptions().width;
    const int screenHeight = gfxGetDisplayOptions().height;
    const int width = m_movie.GetWidth();
    const int height = m_movie.GetHeight();
    // A stopped movie is closed and has no frame left to scale.
    if (width > 0 && height > 0) {
        const float sx = static_cast<float>(screenWidth) / width;
        const float sy = static_cast<float>(screenHeight) / height;
        // The frame fills only part of a texture of fixed size, so the coordinates stop at its
        // edge: a frame 512 wide gives u = 0.5.
        const float u = static_cast<float>(width) / binkPlayer::kTextureWidth;
        const float v = static_cast<float>(height) / binkPlayer::kTextureHeight;
        int x0 = 0, x1 = screenWidth, y0 = 0, y1 = screenHeight;
        // The smaller scale decides which side is filled. For 640 x 240 on 640 x 480 the scales
        // are 1 and 2, so the width is filled and the rows run from 120 to 360. For 512 x 448 they
        // are 1.25 and about 1.07, so the height is filled and the columns run from 46 to 594.
        if (sx < sy) {
            const int drawn = static_cast<int>(height * sx);
            y0 = (screenHeight - drawn) / 2;
            y1 = (screenHeight + drawn) / 2;
        } else {
            const int drawn = static_cast<int>(width * sy);
            x0 = (screenWidth - drawn) / 2;
            x1 = (screenWidth + drawn) / 2;
        }
        // The corners are already in pixels, so a world matrix left by earlier drawing would move
        // them.
        Matrix44 identity;
        identity.Identity();
        gfxSetWorldMatrix44(identity);
        gfxSetCullMode(kCullMode);
        // The strip needs this corner order: top left, top right, bottom left, bottom right. The
        // two triangles then share a diagonal and cover the rectangle.
        vglBegin(D3DPT_TRIANGLESTRIP, 4);
        vglCurrentColor(0xFFFFFFFFu);
        vglTexCoord2f(0.0f, 0.0f);
        vglVertex(static_cast<float>(x0), static_cast<float>(y0), 0.0f);
        vglTexCoord2f(u, 0.0f);
        vglVertex(static_cast<float>(x1), static_cast<float>(y0), 0.0f);
        vglTexCoord2f(0.0f, v);
        vglVertex(static_cast<float>(x0), static_cast<float>(y1), 0.0f);
        vglTexCoord2f(u, v);
        vglVertex(static_cast<float>(x1), static_cast<float>(y1), 0.0f);
        vglEnd();
    }
    if (m_hasSubtitles)
        m_subtitles->Draw();
}
