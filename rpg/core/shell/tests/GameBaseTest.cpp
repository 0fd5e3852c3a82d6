/*
 * Checks the game's frame loop, pauses, deferred calls, frame-rate line, activation and message
 * handling by running a real CGameBase against a counter the test moves by hand. CTestGame sits
 * between the two: it notes the updates, draws and typed characters, and hands updates and draws
 * on to the base. The fixture installs the counter, empties the process-wide services and runs one
 * frame before a test starts, then undoes the first two afterwards. Tests fill in only the
 * services they need, as stubs that write to static variables or answer fixed numbers.
 */
#include "rpg/core/shell/GameBase.h"

#include "rpg/core/memory/PooledAllocator.h"
#include "rpg/core/shell/GameServices.h"
#include "rpg/core/shell/input/KeyboardState.h"
#include "rpg/core/shell/system/Clock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A counter in microseconds that moves only when the test says so. It starts above 0: the
// rate counters take 0 for "no tick yet".
class CFakeCounter : public CCounterSource {
public:
    std::int64_t Read() const override { return m_nNow; }
    std::int64_t Frequency() const override { return 1000000; }
    // Adding 0.5 rounds to the nearest microsecond instead of cutting: 1000.0 / 30 ms becomes
    // 33333 counts, and 5 ms exactly 5000.
    void         AdvanceMs(double ms) { m_nNow += static_cast<std::int64_t>(ms * 1000.0 + 0.5); }

    std::int64_t m_nNow = 1000000;
};

class CTestGame : public CGameBase {
public:
    // The three times show up in the expectations below: an update is at least 1/90 s (11.111 ms)
    // and at most 1/30 s (33.333 ms) long, and one frame spends at most 1/6 s (166.667 ms).
    CTestGame() : CGameBase(1.0f / 90, 1.0f / 30, 1.0f / 6) {}

    void Update(float seconds) override
    {
        // Noted before the base runs, in seconds; Frame turns the values into milliseconds.
        m_Updates.push_back(seconds);
        CGameBase::Update(seconds);
    }
    bool Draw() override
    {
        ++m_nDrawn;
        return CGameBase::Draw();
    }
    bool OnCharacterTyped(std::uint32_t code) override
    {
        // The character stops here and the base is not asked; true reports it as handled.
        m_Typed.push_back(code);
        return true;
    }
    bool IgnoresConditionalPauses() const override { return m_bIgnoreConditional; }

    using CGameBase::m_bRealTime;
    using CGameBase::m_bShowFrameRate;
    using CGameBase::m_nDrawEvery;

    std::vector<float>         m_Updates;
    std::vector<std::uint32_t> m_Typed;
    int                        m_nDrawn = 0;
    bool                       m_bIgnoreConditional = false;
};

class GameBase : public ::testing::Test {
protected:
    // The fixture's members are constructed before SetUp runs, so m_Game is older than the
    // installed counter. The rate counters are therefore reset after the switch, and what the
    // settling frame recorded is wiped so that each test counts from zero.
    void SetUp() override
    {
        SetCounterSource(&m_Clock);
        GetGameServices() = SGameServices{};
        m_Game.ResetRateCounters();
        m_Game.RunFrame();  // settles the process-wide draw cadence
        m_Game.m_Updates.clear();
        m_Game.m_nDrawn = 0;
    }
    // Runs while m_Clock and m_Game still exist, so the counter source is detached before the
    // object it points to is destroyed. Clearing the services keeps one test's stubs out of the
    // next.
    void TearDown() override
    {
        GetGameServices() = SGameServices{};
        SetCounterSource(nullptr);
    }

    // Advances the clock, runs one frame and answers the updates it ran, in milliseconds.
    std::vector<float> Frame(double ms)
    {
        // The list of updates is emptied for each frame, but m_nDrawn is not: draws add up over a
        // whole test, and callers compare differences or totals.
        m_Clock.AdvanceMs(ms);
        m_Game.m_Updates.clear();
        m_Game.RunFrame();
        std::vector<float> updates;
        for (float seconds : m_Game.m_Updates)
            updates.push_back(seconds * 1000.0f);
        return updates;
    }

    // Declared before m_Game and so destroyed after it.
    CFakeCounter m_Clock;
    CTestGame    m_Game;
};

// The size check must be the ASSERT form: it leaves this function before the loop could index past
// the shorter vector. The caller goes on all the same. The 0.05 ms tolerance takes up float and
// microsecond rounding.
void ExpectUpdates(const std::vector<float>& actual, const std::vector<float>& expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], 0.05) << i;
}

TEST_F(GameBase, FixedStepsFromGatheredTime)
{
    // The rows form one continuous run and their order matters, since time left over by one row is
    // spent by a later one. The second row reaches 5 + 7 = 12 ms, past the 11.111 ms minimum. The
    // sixth has 40 - 33.333 + 5 = 11.667 ms. The stall of 500 ms is cut to 166.667 ms, exactly
    // five full steps, so the 10 ms after it stand alone and stay below the minimum.
    struct Case { double ms; std::vector<float> updates; bool drawn; };
    const Case cases[] = {
        {5, {}, false},                 // below 1/90 s: nothing, carried
        {7, {12}, true},                // 5 + 7 gathered: one short update
        {12, {12}, true},
        {50, {33.333f, 16.667f}, true}, // a full step, then the rest
        {40, {33.333f}, true},          // 6.7 ms carried ...
        {5, {11.667f}, true},           // ... and spent with the next 5 ms
        {500, {33.333f, 33.333f, 33.333f, 33.333f, 33.333f}, true},  // 1/6 s at most
        {10, {}, false},                // the excess of the stall was dropped
    };
    for (const Case& c : cases) {
        const int drawn = m_Game.m_nDrawn;
        ExpectUpdates(Frame(c.ms), c.updates);
        EXPECT_EQ(m_Game.m_nDrawn - drawn, c.drawn ? 1 : 0) << c.ms;
    }
}

// The answer is in seconds: what is still lacking to the shortest update. With 5 ms gathered that
// is 11.111 - 5 = 6.111 ms. After 35 ms more, one full step leaves 40 - 33.333 = 6.667 ms, so
// 4.444 ms remain.
TEST_F(GameBase, RunFrameAnswersTheWaitBeforeTheNextFrame)
{
    const double total = m_Game.GetTotalTime();
    m_Clock.AdvanceMs(5);
    EXPECT_NEAR(m_Game.RunFrame(), 1.0 / 90 - 0.005, 1e-5);
    m_Clock.AdvanceMs(35);
    EXPECT_NEAR(m_Game.RunFrame(), 1.0 / 90 - (0.040 - 1.0 / 30), 1e-5);
    // Total time grows by what updates have consumed; the 6.667 ms still carried are not in it.
    EXPECT_NEAR(m_Game.GetTotalTime() - total, 1.0 / 30, 1e-6);
}

// 100 ms would hold three full steps, yet with a draw cadence above one each frame runs a single
// update. The integer division frame / 3 expects draws at frames 3, 6 and 9 only.
TEST_F(GameBase, DrawEveryThirdFrameWithOneUpdateEach)
{
    m_Game.m_nDrawEvery = 3;
    for (int frame = 1; frame <= 9; ++frame) {
        ExpectUpdates(Frame(100), {33.333f});
        EXPECT_EQ(m_Game.m_nDrawn, frame / 3) << frame;
    }
}

// Elapsed time has no say in this mode: frames 0 ms and 500 ms apart both give one full step of
// 33.333 ms.
TEST_F(GameBase, WithoutRealTimeEveryFrameIsOneStep)
{
    m_Game.m_bRealTime = 0;
    for (double ms : {0.0, 1.0, 500.0})
        ExpectUpdates(Frame(ms), {33.333f});
}

TEST_F(GameBase, RunFrameAllocatesNothing)
{
    // Only its address is used, as a distinct non-null font; the stubs never look through the
    // pointer.
    static int fontTag;
    GetGameServices().getScreenWidth    = [] { return 800; };
    GetGameServices().getFontPointSize  = [](CFont*) { return 12; };
    GetGameServices().getCharWidth      = [](CFont*, char) { return 8; };
    GetGameServices().drawFrameRateLine = [](CFont*, const RECT&, SRgba, const char*, std::int32_t, std::int32_t) {};
    m_Game.InitWindows(nullptr, nullptr, nullptr, reinterpret_cast<CFont*>(&fontTag), nullptr);
    m_Game.m_bShowFrameRate = 1;
    // Forty draws are enough to get past the 31 that the frame-rate line needs before it first
    // appears, so its text path is warmed as well.
    for (int i = 0; i < 40; ++i)
        Frame(20);  // warm: every lazily made object exists now

    const CPooledAllocator* allocator = CPooledAllocator::GetInstance();
    const std::uint64_t before = allocator->GetAllocationCount();
    // The mix reaches the different paths of a frame: 3 ms runs no update, 12 ms one, 50 ms two,
    // and 500 ms hits the limit.
    for (double ms : {3.0, 12.0, 20.0, 50.0, 40.0, 500.0, 7.0})
        Frame(ms);
    EXPECT_EQ(allocator->GetAllocationCount(), before);
}

// The flag true names the conditional kind of pause. Both kinds are held apart, and Resume lifts
// only the kind it is given, so the game runs again when neither holds or when the one left is
// conditional and ignored.
TEST_F(GameBase, Pauses)
{
    EXPECT_FALSE(m_Game.IsPaused());
    m_Game.Pause(true);
    EXPECT_TRUE(m_Game.IsPaused());
    m_Game.Pause(false);
    m_Game.Resume(false);
    EXPECT_TRUE(m_Game.IsPaused());  // the conditional pause still holds
    m_Game.m_bIgnoreConditional = true;
    EXPECT_FALSE(m_Game.IsPaused());
    m_Game.m_bIgnoreConditional = false;
    m_Game.Resume(true);
    EXPECT_FALSE(m_Game.IsPaused());
}

// Notes when it is invoked and when it is deleted.
class CProbeCallback : public CCallback {
public:
    // The log is held by reference and must outlive the probe, whose destructor still writes to
    // it. With postTo given, Invoke posts one follow-up named with a "+"; that one has no postTo,
    // so the chain ends there.
    CProbeCallback(std::vector<std::string>& log, std::string name, CGameBase* postTo = nullptr)
        : m_Log(log), m_Name(std::move(name)), m_pPostTo(postTo) {}
    ~CProbeCallback() override { m_Log.push_back("delete " + m_Name); }
    void Invoke() override
    {
        m_Log.push_back("invoke " + m_Name);
        if (m_pPostTo)
            m_pPostTo->PostDeferredCall(new CProbeCallback(m_Log, m_Name + "+"));
    }

private:
    std::vector<std::string>& m_Log;
    std::string               m_Name;
    CGameBase*                m_pPostTo;
};

// A 20 ms frame is long enough for exactly one update. The follow-up "a+" joins the queue behind
// "b", and every callback is deleted right after its own call, not at the end of the pass.
TEST_F(GameBase, DeferredCallsRunAtTheStartOfTheNextUpdate)
{
    std::vector<std::string> log;
    m_Game.PostDeferredCall(new CProbeCallback(log, "a", &m_Game));
    m_Game.PostDeferredCall(new CProbeCallback(log, "b"));
    EXPECT_TRUE(log.empty());
    Frame(20);
    // A call posted by a deferred call runs in the same pass.
    EXPECT_EQ(log, (std::vector<std::string>{"invoke a", "delete a", "invoke b", "delete b", "invoke a+", "delete a+"}));
    log.clear();
    // A second update finds the queue empty: a posted call is made once.
    Frame(20);
    EXPECT_TRUE(log.empty());
}

TEST_F(GameBase, QueuedCallsAreDeletedUnmadeWithTheGame)
{
    std::vector<std::string> log;
    // The newest game takes over as the one GetGame answers, although the fixture's m_Game is
    // still alive. Deleting it leaves null and does not bring m_Game back.
    CGameBase* game = new CTestGame;
    EXPECT_EQ(GetGame(), game);
    game->PostDeferredCall(new CProbeCallback(log, "a"));
    game->PostDeferredCall(new CProbeCallback(log, "b"));
    delete game;
    // No "invoke" entry may appear, and the newest call is deleted first.
    EXPECT_EQ(log, (std::vector<std::string>{"delete b", "delete a"}));
    EXPECT_EQ(GetGame(), nullptr);
}

struct SDrawnLine {
    RECT        box;
    SRgba       colour;
    std::string text;
};
// Outlives the single test, hence the clearing in SetUp.
std::vector<SDrawnLine> s_Lines;

class FrameRateLine : public GameBase {
protected:
    void SetUp() override
    {
        // Must come first: it resets the services and would wipe the stubs set below.
        GameBase::SetUp();
        s_Lines.clear();
        static int fontTag;
        GetGameServices().getScreenWidth    = [] { return 800; };
        GetGameServices().getFontPointSize  = [](CFont*) { return 12; };
        // Giving "X" a width unlike all other characters shows which one the box is measured with.
        GetGameServices().getCharWidth      = [](CFont*, char c) { return c == 'X' ? 8 : 1; };
        GetGameServices().drawFrameRateLine = [](CFont*, const RECT& box, SRgba colour, const char* text,
                                                 std::int32_t, std::int32_t) {
            s_Lines.push_back({box, colour, text});
        };
        m_Game.InitWindows(nullptr, nullptr, nullptr, reinterpret_cast<CFont*>(&fontTag), nullptr);
        m_Game.m_bShowFrameRate = 1;
        // The frame run by the base SetUp must not count towards the thirty intervals.
        m_Game.ResetRateCounters();
    }
};

// Thirty intervals need thirty-one ticks, so draws 1 to 30 add no line and draw 31 adds the first.
TEST_F(FrameRateLine, HiddenUntilThirtyIntervalsThenColouredByRate)
{
    for (int draw = 1; draw <= 31; ++draw) {
        Frame(1000.0 / 30);
        EXPECT_EQ(s_Lines.size(), draw <= 30 ? 0u : 1u) << draw;  // the first tick has no interval
    }
    const SDrawnLine& line = s_Lines.back();
    EXPECT_NE(line.text.find(" A:30.0 FPS"), std::string::npos) << line.text;
    EXPECT_EQ(line.text.rfind("U:", 0), 0u);
    // The box is as wide as the text would be in "X" characters, 8 pixels each, centred on half
    // the 800-pixel screen. Its height is the stubbed point size, 12.
    const LONG width = 8 * static_cast<LONG>(line.text.size());
    EXPECT_EQ(line.box.left, 400 - width / 2);
    EXPECT_EQ(line.box.right, 400 + width / 2);
    EXPECT_EQ(line.box.top, 0);
    EXPECT_EQ(line.box.bottom, 12);
    EXPECT_EQ(line.colour.r, 0);
    EXPECT_EQ(line.colour.b, 1);

    // 25 frames a second: red in proportion to the shortfall.
    for (int i = 0; i < 30; ++i)
        Frame(40);
    // 25 lies halfway between 30, where red is 0, and 20, where it is full: half of 255 is 127.5,
    // cut to 127.
    EXPECT_EQ(s_Lines.back().colour.r, 127);
    EXPECT_EQ(s_Lines.back().colour.b, 0);

    // Below 20: yellow and red by turns.
    for (int i = 0; i < 30; ++i)
        Frame(100);
    // Two neighbouring draws are compared, so it does not matter which of the two colours comes
    // last. Red is full in both and only green tells them apart.
    const SRgba last = s_Lines.back().colour, before = s_Lines[s_Lines.size() - 2].colour;
    EXPECT_EQ(last.r, 255);
    EXPECT_EQ(before.r, 255);
    EXPECT_NE(last.g, before.g);
}

TEST_F(GameBase, DrawPresentsOnlyWhenActiveForFrames)
{
    static int flips;
    // A static keeps its value when the test is repeated in one process.
    flips = 0;
    GetGameServices().flipScreen = [] { ++flips; return true; };
    // No flip may happen here: the count of 1 at the end belongs to the second Draw alone.
    EXPECT_FALSE(m_Game.Draw());
    m_Game.SetActive(true);
    EXPECT_TRUE(m_Game.IsActiveForFrames());
    EXPECT_TRUE(m_Game.Draw());
    EXPECT_EQ(flips, 1);
}

// SetAppActive answers whether the state changed. A call that changes nothing leaves sound,
// pointer and keys alone, so four switches give only two pairs of service calls, sound before
// pointer.
TEST_F(GameBase, AppActivationChangesOnlyOnce)
{
    static std::vector<std::string> calls;
    calls.clear();
    GetGameServices().activateSound         = [](bool on) { calls.push_back(on ? "sound on" : "sound off"); };
    GetGameServices().setPointerAppInactive = [](bool off) { calls.push_back(off ? "pointer off" : "pointer on"); };
    CKeyboardState& keys = CKeyboardState::GetInstance();
    keys.KeyDown(30);
    EXPECT_FALSE(m_Game.SetAppActive(true));  // active since construction
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(keys.IsKeyDown(30));
    EXPECT_TRUE(m_Game.SetAppActive(false));
    EXPECT_FALSE(keys.IsKeyDown(30));  // a key held while switching away does not stay down
    EXPECT_FALSE(m_Game.SetAppActive(false));
    EXPECT_TRUE(m_Game.SetAppActive(true));
    EXPECT_EQ(calls, (std::vector<std::string>{"sound off", "pointer off", "sound on", "pointer on"}));
}

// Dispatch goes through the global handlers, not to m_Game directly, and answers whether somebody
// handled the message. The last message has a name nobody answers, so it yields false and the
// typed list keeps its one entry.
TEST_F(GameBase, AnswersItsThreeMessages)
{
    static std::string played;
    static int         songs;
    played.clear();
    songs = 0;
    GetGameServices().playSound     = [](const CStr& name) { played = name.GetCString(); };
    GetGameServices().startNextSong = [] { ++songs; };

    CCharacterTypedMessage typed(27);
    EXPECT_TRUE(GetGlobalKeyHandlers().Dispatch(typed));
    EXPECT_EQ(m_Game.m_Typed, (std::vector<std::uint32_t>{27}));

    CPlaySoundMessage sound(CStr("Bell"));
    EXPECT_TRUE(GetGlobalKeyHandlers().Dispatch(sound));
    EXPECT_EQ(played, "Bell");

    CDoIdleProcessingMessage idle;
    EXPECT_TRUE(GetGlobalKeyHandlers().Dispatch(idle));
    EXPECT_EQ(songs, 1);

    CMessage other("CTestUnansweredMessage");
    EXPECT_FALSE(GetGlobalKeyHandlers().Dispatch(other));
    EXPECT_EQ(m_Game.m_Typed.size(), 1u);
}

}  // namespace
