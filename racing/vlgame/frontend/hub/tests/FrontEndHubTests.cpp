// The hub's screen flow: the first screen of each build, the request ring, transitions and
// their perimeter layouts, popups, going back past the bottom, and network notifications.

#include "racing/vlgame/frontend/hub/FePerimeter.h"
#include "racing/vlgame/frontend/tests/HubTestSupport.h"
#include "racing/zel/src/gfx/pipeline/DisplayOptions.h"
#include "racing/zel/src/gfx/view/Viewport.h"

#include "racing/zel/src/dat/Args.h"
#include "racing/zel/src/gfx/pipeline/Pipeline.h"
#include "racing/zel/src/net/Packet.h"

#include <gtest/gtest.h>

namespace {

using Screens = std::vector<std::int32_t>;

// The two builds differ only in the flag given to Build. The first front end stops at the title
// screen; a later one puts the main menu on top of it, so going back has somewhere to go.
TEST_F(HubTest, TheFirstBuildOpensTheTitleAndALaterOneTheMainMenuOverIt)
{
    Build(true);
    // A build uses up the first-build state, so code that asks afterwards already gets the answer
    // for a later front end.
    EXPECT_FALSE(vlFeHUB::FirstBuild());
    Frames(1);
    EXPECT_EQ(Stack(), (Screens{eStackBottom, eTitleScreen}));
    EXPECT_TRUE(Shown(eTitleScreen));
    EXPECT_EQ(VLCONFIG.mGameMode, kModeFrontEnd);

    Build(false);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Stack(), (Screens{eStackBottom, eTitleScreen, eMainMenu}));
    EXPECT_TRUE(Shown(eMainMenu));
    EXPECT_FALSE(Shown(eTitleScreen));
    EXPECT_EQ(hub->GetPerimeter()->GetLayout(), 2);
    // Nothing is posted on this path, unlike the automatic progress below, where the same kind of
    // build ends in a quit request.
    EXPECT_TRUE(Posted().empty());
    // One step back reaches the title screen below.
    hub->RequestBack();
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Stack(), (Screens{eStackBottom, eTitleScreen}));
    EXPECT_TRUE(Shown(eTitleScreen));
    EXPECT_FALSE(Shown(eMainMenu));
}

// The stack keeps only its bottom marker. Two frames are run and exactly one quit is expected, so
// the request must not be repeated on the second frame.
TEST_F(HubTest, AutoProgressAfterARaceQuitsInsteadOfOpeningAScreen)
{
    // The arguments have to be in place before the build, since the choice between opening a
    // screen and quitting is made from there on.
    argParseString("vl2 -autoprogressfe");
    Build(false);
    Frames(2);
    EXPECT_EQ(Stack(), (Screens{eStackBottom}));
    EXPECT_EQ(Posted(), (std::vector<int>{kRequestQuit}));
}

TEST_F(HubTest, TheRingKeepsTheFirstTenRequestsInOrder)
{
    argParseString("vl2 -nosave");   // the save-game screen asks for no memory-card popup
    ASSERT_TRUE(PIPE.Begin());       // its list slides as it draws
    begun = true;
    Build(true);
    // This frame brings the title screen onto the stack, so the ring is empty before the requests
    // below. Anything still waiting would take one of the ten places and push eNetworkLogin out.
    Frames(1);
    const Screens asked = {eSavegameSelect, eMainMenu, eGameCredits, eLanguageSelect, eCheatCodes, eRaceOptions,
                         eHostSelect, eControllerConfig, eQuickMatch, eNetworkLogin, eNetworkSettings};
    // No frame runs between these calls, so they all queue up. Eleven are asked for and ten fit:
    // the last, eNetworkSettings, is dropped and the earlier ones are not overwritten.
    for (std::int32_t id : asked)
        hub->RequestScreen(id);
    EXPECT_EQ(hub->PendingRequests(), vlFeHUB::kRequestRing);
    ASSERT_TRUE(Settle());
    Screens expected = {eStackBottom, eTitleScreen};
    expected.insert(expected.end(), asked.begin(), asked.end() - 1);
    EXPECT_EQ(Stack(), expected);
    // Every kept request ends up on the stack, but only the topmost screen stays shown; the one
    // right below it is hidden.
    EXPECT_TRUE(Shown(eNetworkLogin));
    EXPECT_FALSE(Shown(eQuickMatch));
}

TEST_F(HubTest, TheStackHoldsABoundedNumberOfScreens)
{
    ASSERT_TRUE(PIPE.Begin());   // the code screen's heading slides as it draws
    begun = true;
    Build(true);
    ASSERT_TRUE(Settle());
    // The stack starts with two entries, the bottom marker and the title, and both count towards
    // kMaxStack. So kMaxStack - 2 requests fit and the last seven are refused. Until the stack is
    // full, alternating two screens keeps a request from naming the one already on top.
    for (int i = 0; i < vlFeHUB::kMaxStack + 5; ++i) {
        hub->RequestScreen(i % 2 ? eGameCredits : eCheatCodes);
        // Settling after each request keeps the ring nearly empty, so it is the stack's limit that
        // is met and not the ring's.
        ASSERT_TRUE(Settle());
    }
    EXPECT_EQ(static_cast<int>(Stack().size()), vlFeHUB::kMaxStack);
    EXPECT_TRUE(Printed("screens are stacked"));
    // A refused screen must not leave a transition open.
    EXPECT_FALSE(hub->IsTransitionRunning());
}

TEST_F(HubTest, GoingBackFromTheBottomScreenEntersNothing)
{
    Build(true);
    Frames(1);
    // The first pass leaves the title screen; the second goes back with only the marker left,
    // which must neither empty the stack nor start a transition that never ends.
    for (int i = 0; i < 2; ++i) {
        hub->RequestBack();
        Settle();
        EXPECT_EQ(Stack(), (Screens{eStackBottom}));
        EXPECT_FALSE(Shown(eTitleScreen));
        EXPECT_FALSE(hub->IsTransitionRunning());
    }
    // The marker has no screen object, so whoever looks up the current screen has to expect null
    // here.
    EXPECT_EQ(hub->GetScreen(eStackBottom), nullptr);
}

TEST_F(HubTest, APopupLeavesTheScreenBelowShown)
{
    Build(false);
    ASSERT_TRUE(Settle());
    hub->RequestScreen(eHelpPopup);
    Frames(1);
    EXPECT_EQ(Stack(), (Screens{eStackBottom, eTitleScreen, eMainMenu, eHelpPopup}));
    EXPECT_TRUE(Shown(eMainMenu));
    EXPECT_TRUE(Shown(eHelpPopup));
    // This popup is current after a single frame, whereas the memory-card popup below has to wait
    // for the colours.
    EXPECT_TRUE(hub->IsScreenCurrent(eHelpPopup));
    hub->RequestBack();
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(Shown(eMainMenu));
    EXPECT_FALSE(Shown(eHelpPopup));
    EXPECT_EQ(hub->GetCurrentScreen(), eMainMenu);
}

TEST_F(HubTest, TheMemoryCardPopupDimsTheColoursAndWaitsForThem)
{
    Build(false);
    ASSERT_TRUE(Settle());
    vlFeColors* colors = hub->GetColors();
    hub->RequestScreen(eMemcardPopup);
    Frames(1);
    EXPECT_EQ(colors->GetMessageCount(), 1);
    // The transition lasts as long as the colours change (0.5 s), not one frame.
    EXPECT_TRUE(hub->IsTransitionRunning());
    // Until the colours have finished changing, the screen below remains the current one, although
    // the message count has already gone up.
    EXPECT_TRUE(hub->IsScreenCurrent(eMainMenu));
    // The message box tests count 320 frames as 5 s, or 64 a second, so 40 frames are 0.625 s,
    // enough for the 0.5 s change.
    Frames(40);
    EXPECT_FALSE(hub->IsTransitionRunning());
    EXPECT_FLOAT_EQ(colors->GetMessageLevel(), 1.0f);
    hub->RequestBack();
    Frames(1);
    // The count drops as soon as the way back begins, while the level needs the whole transition
    // to return to 0.
    EXPECT_EQ(colors->GetMessageCount(), 0);
    EXPECT_TRUE(hub->IsTransitionRunning());
    Frames(40);
    EXPECT_EQ(Stack(), (Screens{eStackBottom, eTitleScreen, eMainMenu}));
    EXPECT_FLOAT_EQ(colors->GetMessageLevel(), 0.0f);
}

TEST_F(HubTest, ScreensMoveThePerimeterToTheirLayouts)
{
    struct Case {
        std::int32_t screen;
        int          layout;
        int          timing;
    };
    const Case cases[] = {
        {eControllerConfig, 3, 4}, {eGameCredits, 7, 14}, {eLanguageSelect, 8, 16}, {eCheatCodes, 9, 18},
        {eHostSelect, 5, 8},       {eNetworkLogin, 6, 12}, {eSavegameSelect, 1, 3},
    };
    argParseString("vl2 -nosave");   // the save-game screen asks for no memory-card popup
    ASSERT_TRUE(PIPE.Begin());       // its list slides as it draws
    begun = true;
    Build(false);
    ASSERT_TRUE(Settle());
    // Each case leaves from the main menu and returns to it, so the layout and timing are those of
    // a move out of layout 2.
    for (const Case& c : cases) {
        hub->RequestScreen(c.screen);
        ASSERT_TRUE(Settle());
        EXPECT_EQ(hub->GetPerimeter()->GetLayout(), c.layout) << c.screen;
        EXPECT_EQ(hub->GetPerimeter()->GetTiming(), c.timing) << c.screen;
        Settle();
        hub->RequestBack();
        ASSERT_TRUE(Settle());
        EXPECT_EQ(hub->GetPerimeter()->GetLayout(), 2) << c.screen;
    }
}

TEST_F(HubTest, HostInfoIsTakenOnlyWhileJoiningALanGame)
{
    struct Case {
        bool        waiting;
        int         type, role;
        const char* warning;
    };
    // The cases follow the order of the checks: each one meets the conditions of those before it
    // and fails the next, so each warning is reached in turn.
    const Case cases[] = {
        {false, eNetworkTypeLAN, eLANRoleJoin, "Got HOST_INFO but we're not in eWaitingForPlayersToJoin state"},
        {true, eNetworkTypeInternet, eLANRoleJoin, "Got HOST_INFO but we haven't selected eNetworkTypeLAN"},
        {true, eNetworkTypeLAN, eLANRoleHost, "Got HOST_INFO but we haven't selected eLANRoleJoin"},
        // Passed on to the room, which entered before the selections changed and is not searching.
        {true, eNetworkTypeLAN, eLANRoleJoin, "Got HOST_INFO but we're not searching for a host"},
    };
    for (const Case& c : cases) {
        Build(false);
        ASSERT_TRUE(Settle());
        if (c.waiting) {
            hub->RequestScreen(eWaitingForPlayersToJoin);
            ASSERT_TRUE(Settle());
        }
        hub->SetSelection(kNetworkTypeVar, c.type);
        hub->SetSelection(kLANRoleVar, c.role);
        // Output from the build and the screen change is discarded, so only the call below can
        // supply the warning.
        console.clear();
        hub->HandleHostInfo(netPacket{}, sockaddr_in{});
        EXPECT_TRUE(Printed(c.warning)) << c.warning;
    }
}

TEST_F(HubTest, AQuitOutsideTheNetworkScreensIsReported)
{
    Build(false);
    Frames(1);
    hub->NetworkingPostQuit(3, 1, false);
    EXPECT_TRUE(Printed("vlFeHUB::NetworkingPostQuit: index: 3  reason: "));
    EXPECT_TRUE(Printed("vlFeHUB::NetworkingPostQuit() - Got PostQuit in state 30"));
    // The quit is only reported: no screen is opened or closed for it.
    EXPECT_EQ(Stack(), (Screens{eStackBottom, eTitleScreen, eMainMenu}));
}

TEST(HubLayout, TheWindowIsTheLargestFourByThreeRectangleShrunkOnLargeScreens)
{
    struct Case {
        int  width, height;
        bool hires;
        vlFeUiLayout expected;
    };
    // At 1280x720 the largest 4:3 rectangle is 960x720; four fifths of it is 768x576. Centred,
    // that gives x = 256 and y = 72, and the shrunk window sits 32 lower, at 104. At 700x600
    // nothing is shrunk: 700x525 at y = 37, the half pixel cut off. The hires flag changes only
    // the virtual size, not the rectangle.
    const Case cases[] = {
        {640, 480, false, {640, 480, 0, 0, 640, 480}},
        {1024, 768, false, {640, 480, 102, 109, 819, 614}},
        {1024, 768, true, {1024, 768, 102, 109, 819, 614}},
        {1280, 720, false, {640, 480, 256, 104, 768, 576}},
        {700, 600, false, {640, 480, 0, 37, 700, 525}},
    };
    for (const Case& c : cases) {
        const vlFeUiLayout got = vlFeComputeUiLayout(c.width, c.height, c.hires);
        EXPECT_EQ(got.virtualWidth, c.expected.virtualWidth) << c.width << "x" << c.height;
        EXPECT_EQ(got.virtualHeight, c.expected.virtualHeight) << c.width << "x" << c.height;
        EXPECT_EQ(got.x, c.expected.x) << c.width << "x" << c.height;
        EXPECT_EQ(got.y, c.expected.y) << c.width << "x" << c.height;
        EXPECT_EQ(got.width, c.expected.width) << c.width << "x" << c.height;
        EXPECT_EQ(got.height, c.expected.height) << c.width << "x" << c.height;
    }
}

TEST_F(HubTest, ANewResolutionMovesTheWindowAndTheScreenSize)
{
    Build(true);
    hub->OnResolutionChanged(1024, 768);
    const vlFeUiLayout layout = hub->GetUiLayout();
    EXPECT_EQ(layout.x, 102);
    EXPECT_EQ(layout.y, 109);
    EXPECT_EQ(layout.width, 819);
    EXPECT_EQ(layout.height, 614);
    EXPECT_EQ(gfxGetDisplayOptions().width, 1024);
    EXPECT_FLOAT_EQ(gfxGetDisplayOptions().invHeight, 1.0f / 768.0f);
    // The layout is worked out afresh from the new size, so returning to 640x480 gives the full
    // width and not a further shrunk one.
    hub->OnResolutionChanged(640, 480);
    EXPECT_EQ(hub->GetUiLayout().width, 640);
}

TEST(HubViewport, TheOrthographicProjectionMapsTheWindowOntoTheClipSquareTopUp)
{
    gfxViewport viewport;
    viewport.x = 10;
    viewport.y = 20;
    viewport.width = 300;
    viewport.height = 200;
    SetOrthoToWindow(&viewport);
    const Matrix44& m = viewport.projection;
    // Points are row vectors, with the translation in the fourth row. For y the scale is -2/200
    // and the offset 1.2, so 20 gives 1 and 220 gives -1: window y grows downwards, clip y
    // upwards.
    auto clip = [&](float x, float y) { return std::pair{x * m.m[0][0] + m.m[3][0], y * m.m[1][1] + m.m[3][1]}; };
    EXPECT_FLOAT_EQ(clip(10, 20).first, -1.0f);
    EXPECT_FLOAT_EQ(clip(10, 20).second, 1.0f);
    EXPECT_FLOAT_EQ(clip(310, 220).first, 1.0f);
    EXPECT_FLOAT_EQ(clip(310, 220).second, -1.0f);
    EXPECT_TRUE(viewport.flags & gfxViewport::kOrthographic);
}

TEST(HubColour, PackedChannelsAreTruncatedAndSaturated)
{
    // Half of 255 is 127.5, cut to 7F where rounding would give 80. The top byte is an opaque
    // alpha, followed by red, green and blue.
    EXPECT_EQ(PackColorRGB(1.0f, 0.5f, 0.0f), 0xFFFF7F00u);
    // Values outside 0 to 1 are clamped before packing, so they cannot spill into a neighbouring
    // channel; 0.999 gives 254.7, cut to FE.
    EXPECT_EQ(PackColorRGB(2.0f, -1.0f, 0.999f), 0xFFFF00FEu);
}

}  // namespace
