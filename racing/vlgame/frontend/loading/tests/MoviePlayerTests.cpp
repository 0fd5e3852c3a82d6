// The movie player: starting a movie (its path, subtitles and failures), playing it to its end,
// the skip rules of each kind of movie, and where the frame is drawn on the screen.

#include "racing/vlgame/frontend/loading/MoviePlayer.h"
#include "racing/vlgame/game/Clock.h"
#include "racing/vlgame/game/GameState.h"
#include "racing/vlgame/tests/ShellTestSupport.h"
#include "racing/zel/src/gfx/Vgl.h"
#include "racing/zel/src/gfx/pipeline/DisplayOptions.h"
#include "racing/zel/src/gfx/pipeline/RenderState.h"
#include "racing/zel/src/input/InputState.h"

#include "platform/direct3d9/Recorder.h"

#include "platform/bink/MovieWriter.h"
#include "platform/win32/headless/Headless.h"
#include "platform/win32/system/Clock.h"

namespace {

constexpr int kEnter = 28;

// A vertex of the engine's immediate-mode format.
struct VertexRecord {
    float         x, y, z;
    std::uint32_t colour;
    float         u, v;
};

class MoviePlayer : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // A session without a script waits in real time: the player's wait for a movie's next
        // frame, a second at one frame a second, moves the virtual clock instead.
        ASSERT_TRUE(LoadHeadlessScript("", nullptr));
        PIPE.Begin();
        vlAttractMode() = false;
        ClearInput();
        vlMoviePlayer::Create();
    }
    void TearDown() override
    {
        vlMoviePlayer::Destroy();
        ClearInput();
        datClock::SetVariableFrameTime();
        datClock::Reset();
        vlAttractMode() = false;
        PIPE.End();
        ShellTest::TearDown();
    }
    vlMoviePlayer& Player() { return *vlMoviePlayer::GetInstance(); }
    // A movie in the movie folder under the name the game asks for (".pss" names the ".bik").
    void AddMovie(const std::string& file, const binkMovieDesc& movie = {})
    {
        Write("video/" + file, binkMovieBytes(movie));
    }
    static void ClearInput()
    {
        std::memset(g_io.keys, 0, sizeof g_io.keys);
        ioGetPad(0).buttons = ioGetPad(0).previous = 0;
    }

};

TEST_F(MoviePlayer, PlaysTheMovieToItsEndOnTheClock)
{
    AddMovie("vl2intro.bik");   // three frames at ten a second
    VLCONFIG.mRaceConfig.SetMovie("vl2intro.pss");
    ASSERT_TRUE(Player().Play("vl2intro.pss"));
    EXPECT_TRUE(Printed("vlMoviePlayer:Play - playing 'vl2intro.pss'"));
    for (int pass = 0; pass < 10 && !Player().IsFinished(); ++pass) {
        Player().Update();
        Sleep(100);
    }
    EXPECT_TRUE(Player().IsFinished());
    EXPECT_FALSE(Player().IsPlaying());
}

TEST_F(MoviePlayer, AMovieThatCannotStartFailsWithItsPath)
{
    Write("video/broken.bik", binkMovieBytes({}).substr(0, 40));
    Write("outside.bik", binkMovieBytes({}));
    const struct {
        const char* name;
        std::string path;
    } cases[] = {
        {"missing.pss", std::string(datAssetManager::GetBasePath()) + "video/missing.pss"},
        {"broken.pss", std::string(datAssetManager::GetBasePath()) + "video/broken.pss"},
        {"../outside.pss", std::string(datAssetManager::GetBasePath()) + "video/../outside.pss"},   // names stay in the folder
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        console.clear();
        EXPECT_FALSE(Player().Play(c.name));
        EXPECT_TRUE(Printed("Failed to start movie '" + c.path + "'"));
        EXPECT_FALSE(Player().IsPlaying());
        Player().Stop();   // from idle: finished, nothing to close
        EXPECT_TRUE(Player().IsFinished());
    }
}

TEST_F(MoviePlayer, MoviePathOptionNamesTheFolder)
{
    Write("elsewhere/intro.bik", binkMovieBytes({}));
    const std::string line = "vl2.exe -moviepath=" + (folder / "elsewhere").string();
    argParseString(line.c_str());
    EXPECT_TRUE(Player().Play("intro.pss"));
}

TEST_F(MoviePlayer, SubtitlesOffShowOnlyTheTutorialText)
{
    AddMovie("intro.bik");
    Write("tune/subtitle/intro_tut.csv", "title\n0,Hi,,,,,FALSE,9\n");
    VLCONFIG.mPlayerSettings.SetSubtitles(false);
    ASSERT_TRUE(Player().Play("intro.pss"));
    EXPECT_TRUE(Player().HasSubtitles());

    vlMoviePlayer::Create();
    VLCONFIG.mPlayerSettings.SetSubtitles(true);   // now the table of the movie's own name
    ASSERT_TRUE(Player().Play("intro.pss"));
    EXPECT_TRUE(Printed("has subtitles"));
    EXPECT_FALSE(Player().HasSubtitles());
    Write("tune/subtitle/intro.csv", "title\n0,Hi,,,,,FALSE,9\n");
    vlMoviePlayer::Create();
    ASSERT_TRUE(Player().Play("intro.pss"));
    EXPECT_TRUE(Player().HasSubtitles());
}

enum class Input { None, Enter, StartButton, OtherButton, HeldButton };

void Give(Input input)
{
    ioPad& pad = ioGetPad(0);
    switch (input) {
    case Input::None: break;
    case Input::Enter: g_io.keys[g_io.current][kEnter] = 0x80; break;
    case Input::StartButton: pad.buttons = 0x800; break;
    case Input::OtherButton: pad.buttons = 0x1; break;
    case Input::HeldButton: pad.buttons = pad.previous = 0x800; break;
    }
}

TEST_F(MoviePlayer, InputSkipsEachKindOfMovieByItsOwnRule)
{
    // Each pass lasts half a second and decodes one frame; the input comes in the last pass.
    const struct {
        const char* movie;
        bool        attract;
        int         passes;
        Input       input;
        bool        skipped;
    } cases[] = {
        {"palisade.pss", false, 10, Input::Enter, false},         // 5.0 s is not above 5 s
        {"palisade.pss", false, 11, Input::Enter, true},
        {"bmlogo.pss", false, 11, Input::OtherButton, true},
        {"palisade.pss", false, 20, Input::HeldButton, false},    // no change of the buttons
        {"vl2intro.pss", false, 1, Input::Enter, false},
        {"vl2intro.pss", false, 2, Input::OtherButton, true},
        {"career3.pss", false, 10, Input::Enter, false},          // the first ten frames
        {"career3.pss", false, 11, Input::Enter, true},
        {"career3.pss", false, 20, Input::OtherButton, false},
        {"career3.pss", false, 11, Input::StartButton, true},
        {"career3.pss", false, 20, Input::None, false},
        {"career3.pss", true, 1, Input::OtherButton, true},       // attract mode: any input
    };
    datClock::SetFixedFrameTime(0.5f);
    datClock::Update();
    binkMovieDesc longMovie;
    longMovie.frameRate = 1;
    longMovie.frameCount = 100;
    for (const char* file : {"palisade.bik", "bmlogo.bik", "vl2intro.bik", "career3.bik"})
        AddMovie(file, longMovie);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.movie) + " after " + std::to_string(c.passes));
        vlMoviePlayer::Create();
        vlAttractMode() = c.attract;
        VLCONFIG.mRaceConfig.SetMovie(c.movie);
        ASSERT_TRUE(Player().Play(c.movie));
        for (int pass = 1; pass < c.passes; ++pass)
            Player().Update();
        Give(c.input);
        Player().Update();
        ClearInput();
        EXPECT_EQ(Player().IsFinished(), c.skipped);
    }
}

TEST_F(MoviePlayer, FrameFillsTheWidthOrTheHeightCentred)
{
    const struct {
        int   screenW, screenH, movieW, movieH;
        float x0, y0, x1, y1, u, v;
    } cases[] = {
        {640, 480, 512, 448, 46, 0, 594, 480, 0.5f, 0.875f},
        {640, 480, 640, 240, 0, 120, 640, 360, 0.625f, 0.46875f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.movieW);
        gfxSetDisplayOptions(c.screenW, c.screenH, 32, 24);
        binkMovieDesc movie;
        movie.width = static_cast<std::uint32_t>(c.movieW);
        movie.height = static_cast<std::uint32_t>(c.movieH);
        movie.frameCount = 1;
        AddMovie("frame.bik", movie);
        vlMoviePlayer::Create();
        ASSERT_TRUE(Player().Play("frame.bik"));
        d3dGetRecorder().Start();
        Player().Draw();
        d3dGetRecorder().Stop();
        ASSERT_EQ(d3dGetRecorder().Count("DrawPrimitive"), 1) << d3dGetRecorder().Dump();
        const vglRing& ring = *vglCurrentRing();
        const int first = ring.cursor - 4;   // the strip is the last primitive of the buffer
        const float expected[4][4] = {{c.x0, c.y0, 0, 0}, {c.x1, c.y0, c.u, 0}, {c.x0, c.y1, 0, c.v}, {c.x1, c.y1, c.u, c.v}};
        for (int i = 0; i < 4; ++i) {
            VertexRecord vertex;
            std::memcpy(&vertex, ring.buffers[ring.current]->Data() + (first + i) * sizeof vertex, sizeof vertex);
            EXPECT_EQ(vertex.x, expected[i][0]);
            EXPECT_EQ(vertex.y, expected[i][1]);
            EXPECT_EQ(vertex.u, expected[i][2]);
            EXPECT_EQ(vertex.v, expected[i][3]);
            EXPECT_EQ(vertex.colour, 0xFFFFFFFFu);
        }
        EXPECT_EQ(gfxState().cullMode, DWORD(D3DCULL_NONE));
    }
}

TEST_F(MoviePlayer, StoppedMovieDrawsNoFrame)
{
    gfxSetDisplayOptions(640, 480, 32, 24);
    d3dGetRecorder().Start();
    Player().Draw();   // idle: nothing at all
    AddMovie("m.bik");
    ASSERT_TRUE(Player().Play("m.bik"));
    Player().Stop();
    Player().Draw();   // finished, but the movie is closed and has no size
    d3dGetRecorder().Stop();
    EXPECT_EQ(d3dGetRecorder().Count("DrawPrimitive"), 0);
}

} // namespace
