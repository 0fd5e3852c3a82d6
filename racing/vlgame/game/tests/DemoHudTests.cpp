// The demo's race drawn with OpenGL, through the program's entry: the countdown's number is drawn
// in the upper middle of the player's view in the HUD's splash colour; once racing, the first
// checkpoint's marker stands ahead of the start line in the marker colour, and its place is
// logged; a hit checkpoint's marker is drawn no more and the next one's place is logged; the
// win and lose messages are drawn where the countdown was, and nothing of them once the HUD is
// switched off. The opponents' name tags, in their icon colour, hang over their cars beside
// the player's on the grid while the HUD is drawn, and are gone with it. The car stands still on
// the start line, so the view does not move between the pictures.

#include "platform/direct3d9/Control.h"
#include "racing/vlgame/config/Config.h"
#include "racing/vlgame/demo/DemoContent.h"
#include "racing/vlgame/game/GameMain.h"
#include "racing/vlgame/game/GameState.h"
#include "racing/vlgame/services/WorldServices.h"
#include "racing/vlgame/tests/DemoTestSupport.h"
#include "racing/vlgame/tests/PictureTestSupport.h"
#include "racing/vlhud/Hud.h"
#include "racing/vlrace/players/Player.h"
#include "racing/vlrace/players/PlayerManager.h"
#include "racing/vlrace/race/RaceManager.h"
#include "racing/vlrace/race/RaceState.h"
#include "racing/vlrace/race/types/CP.h"
#include "racing/vlrace/race/types/CheckpointRace.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

namespace {

// Racing frames: the marker's picture, the hit, and the HUD's messages each a few frames after
// the step before.
constexpr int kMarkerFrame = 90, kHitFrame = 91, kAfterHitFrame = 95, kWinFrame = 96, kLoseFrame = 101,
              kHideFrame = 106, kTagsHiddenFrame = 375, kTagsFrame = 380, kLastFrame = 381, kSettle = 4;
constexpr int kCountdownFrames = 5;

struct HudRun {
    bool    asked = false, quitAsked = false;
    int     countdownFrames = 0, racingFrames = 0;
    Picture countdown, marker, afterHit, win, lose, hidden, tagsHidden, tags;
};
HudRun* gHud = nullptr;

hudHud* Hud() { return vlGetPlayer(0) ? vlGetPlayer(0)->GetHud() : nullptr; }

void StepRacing(HudRun& run)
{
    const int frame = ++run.racingFrames;
    hudHud*   hud = Hud();
    if (frame == kMarkerFrame)
        run.marker = BackBufferPicture();
    if (frame == kHitFrame)
        if (auto* race = dynamic_cast<vlCheckpointRace*>(vlRaceManager::GetInstance()->GetRace()))
            race->HitPlayerCheckpointLocal(0, 0);
    if (frame == kAfterHitFrame)
        run.afterHit = BackBufferPicture();
    if (frame == kWinFrame && hud)
        hud->ShowMessage(vlRaceStateDerived::kLineWin, "hud_you_win");
    if (frame == kWinFrame + kSettle)
        run.win = BackBufferPicture();
    if (frame == kLoseFrame && hud)
        hud->ShowMessage(vlRaceStateDerived::kLineLose, "hud_you_lose");
    if (frame == kLoseFrame + kSettle)
        run.lose = BackBufferPicture();
    if (frame == kHideFrame)
        vlGetPlayer(0)->SetHudDrawn(false);   // as the pause menu's "HUD" row does
    if (frame == kHideFrame + kSettle)
        run.hidden = BackBufferPicture();
    // By now the opponents, started behind the player, have passed it and drive ahead in view.
    if (frame == kTagsHiddenFrame) {
        run.tagsHidden = BackBufferPicture();
        vlGetPlayer(0)->SetHudDrawn(true);
    }
    if (frame == kTagsFrame)
        run.tags = BackBufferPicture();
}

void WatchHud()
{
    HudRun*      run = gHud;
    vlGameState* machine = vlGameState::GetInstance();
    if (!run || !machine || run->quitAsked)
        return;
    if (machine->GetState() == kStateFrontEnd) {
        if (!run->asked && !vlFirstFrontEndAfterLegal())
            run->asked = AskForDemoSprint();
        return;
    }
    const hudHud* hud = Hud();
    if (machine->GetState() != kStateGame || !hud)
        return;
    const int state = vlRaceStateNow().state;
    if (state == vlRaceStateDerived::kCountdown && hud->IsMessageShowing(2) && !hud->IsMessageShowing(1) &&
        ++run->countdownFrames == kCountdownFrames)
        run->countdown = BackBufferPicture();
    if (state >= vlRaceStateDerived::kRacing)
        StepRacing(*run);
    if (run->racingFrames >= kLastFrame || run->racingFrames > kDemoRaceFrameLimit) {
        machine->PostRequest(kRequestQuit);
        run->quitAsked = true;
    }
}

// The pixels of the picture within `tolerance` a channel of `colour` (0xRRGGBB), in the box of
// fractions of its width and height.
std::vector<int> PixelsOf(const Picture& picture, std::uint32_t colour, float x0, float y0, float x1, float y1,
                          int tolerance)
{
    std::vector<int> found;
    for (int y = int(y0 * float(picture.height)); y < int(y1 * float(picture.height)); ++y)
        for (int x = int(x0 * float(picture.width)); x < int(x1 * float(picture.width)); ++x) {
            const std::uint32_t c = picture.At(x, y);
            bool                near = true;
            for (int shift = 0; shift < 24; shift += 8)
                near = near && std::abs(int(c >> shift & 255) - int(colour >> shift & 255)) <= tolerance;
            if (near)
                found.push_back(y * picture.width + x);
        }
    return found;
}

constexpr std::uint32_t kSplash = hudHud::kSplashColour & 0xFFFFFF;
// The splash lines' band: the middle half of the view's width, from 30% to 50% of its height.
std::vector<int> SplashPixels(const Picture& picture) { return PixelsOf(picture, kSplash, 0.25f, 0.3f, 0.75f, 0.5f, 24); }
std::vector<int> MarkerPixels(const Picture& picture) { return PixelsOf(picture, vlCP::kMarkerColour, 0, 0, 1, 1, 6); }

// The pixels in the red of an opponent driving its route (the icons' default, 0.95, 0.1, 0.2, its
// brightness fading with distance), in which its sign and its label are drawn: blue about twice
// green, unlike the cars' red paint and their tail lamps.
struct TagPixels {
    int count = 0;
    int left = 1 << 30, right = -1;   // the columns they span
};
TagPixels TagPixelsOf(const Picture& picture)
{
    TagPixels found;
    for (std::size_t i = 0; i < picture.pixels.size(); ++i) {
        const std::uint32_t c = picture.pixels[i];
        const int           r = int(c >> 16 & 255), g = int(c >> 8 & 255), b = int(c & 255);
        if (!(r > 120 && b > g + 8 && r > 3 * b))
            continue;
        const int x = int(i % std::size_t(picture.width));
        ++found.count;
        found.left = std::min(found.left, x);
        found.right = std::max(found.right, x);
    }
    return found;
}

class DemoHud : public DemoGameFolder {};

TEST_F(DemoHud, CountdownMarkerAndMessagesAreDrawnWhereThePlayerLooks)
{
    d3dSelectDriver("gl");
    HudRun run;
    gHud = &run;
    AddHeadlessClockListener(WatchHud);
    ASSERT_TRUE(LoadHeadlessScript("36000 close\n", nullptr));
    EXPECT_EQ(Main(), 0);
    gHud = nullptr;
    ASSERT_TRUE(run.asked) << "the front end never showed its title";
    ASSERT_EQ(run.racingFrames, kLastFrame) << "the race never ran its frames";
    EXPECT_EQ(MissingFileLines(console), "");
    // Where the player's next checkpoint lies, logged as it changes.
    EXPECT_TRUE(Printed("Next checkpoint 0 at 200.00 0.00 100.00"));
    EXPECT_TRUE(Printed("Next checkpoint 1 at 200.00 0.00 200.00"));
    if (std::strcmp(d3dDriverName(), "gl") != 0)
        GTEST_SKIP() << "no OpenGL context: nothing is drawn";
    for (const Picture* picture :
         {&run.countdown, &run.marker, &run.afterHit, &run.win, &run.lose, &run.hidden, &run.tagsHidden, &run.tags})
        ASSERT_FALSE(picture->pixels.empty());

    // The number and the messages cover a good part of their band; with the HUD off, none.
    const int letters = run.countdown.width * run.countdown.height / 2000;
    EXPECT_GT(SplashPixels(run.countdown).size(), std::size_t(letters / 4));
    EXPECT_GT(SplashPixels(run.win).size(), std::size_t(letters));
    EXPECT_GT(SplashPixels(run.lose).size(), std::size_t(letters));
    EXPECT_NE(SplashPixels(run.win), SplashPixels(run.lose));
    EXPECT_EQ(SplashPixels(run.hidden).size(), 0u);

    // The tag over the opponent ahead while the HUD is drawn: its sign and, beside it, the label
    // that reaches several times the sign's width; none with the HUD off.
    const TagPixels tags = TagPixelsOf(run.tags);
    EXPECT_GT(tags.count, 150);
    EXPECT_GT(tags.right - tags.left, run.tags.width / 16) << tags.left << ".." << tags.right;
    EXPECT_EQ(TagPixelsOf(run.tagsHidden).count, 0);
    EXPECT_EQ(TagPixelsOf(run.countdown).count, 0) << "the opponents are still behind the player";

    // The first checkpoint's beacon stands 70 m ahead, in the middle of the view.
    const std::vector<int> marker = MarkerPixels(run.marker);
    EXPECT_GT(PixelsOf(run.marker, vlCP::kMarkerColour, 0.4f, 0.0f, 0.6f, 0.5f, 6).size(), std::size_t(200));
    // Once it is hit, its pixels show the street behind it again.
    const std::vector<int> after = MarkerPixels(run.afterHit);
    std::size_t            still = 0;
    for (const int at : marker)
        still += std::binary_search(after.begin(), after.end(), at);
    EXPECT_LT(still, marker.size() / 20) << still << " of " << marker.size();
}

} // namespace
