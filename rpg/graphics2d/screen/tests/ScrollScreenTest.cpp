/*
 * Runs the scroll screen against a fake host whose vector of player states is both its input and
 * its output. Sampling turns mouse and keys into sentBits and sends a block when they change,
 * Server_SetScrollDirection turns a block's byte into receivedBits, and Update turns receivedBits,
 * or failing those the mouse position, into velocity and view movement. Nothing in the fake
 * carries a sent block across to the receiving side, so the tests fill toServer or receivedBits
 * themselves.
 */
#include "rpg/graphics2d/screen/ScrollScreen.h"

#include "rpg/core/shell/input/KeyboardState.h"
#include "rpg/session/net/messages/MessageBlock.h"
#include "rpg/session/net/messages/RemoteCall.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// A session of players over an 800 x 600 view; MoveViewTo places the view exactly.
class FakeHost : public CScrollScreenHost {
public:
    explicit FakeHost(std::uint32_t players, ScrollExtent backBuffer = {800, 600}) : m_states(players), m_backBuffer(backBuffer)
    {
        // Update looks at the mouse when a player's bits are 0, so a mouse at 0 would push the
        // view left in the tests that expect it to rest.
        for (ScrollPlayerState& s : m_states)
            s.mouseX = s.mouseY = 300;  // away from the edges
    }
    std::uint32_t GetPlayerCount() const override { return static_cast<std::uint32_t>(m_states.size()); }
    ScrollPlayerState* GetPlayerState(std::uint32_t p) override { return p < m_states.size() ? &m_states[p] : nullptr; }
    std::int32_t GetSenderPlayer(const CMessageBlock&) const override { return sender; }
    // The block belongs to the host and is emptied for each message, so toServer holds the last
    // message alone while blocksSent counts them all.
    CMessageBlock* BeginBlockToServer(const CBlockReader&) override
    {
        ++blocksSent;
        toServer.Reset();
        return &toServer;
    }
    ScrollExtent GetBackBufferSize() const override { return m_backBuffer; }
    // Fixed, unlike the back buffer, so a test can make the two sizes differ and see which one a
    // result comes from.
    ScrollExtent GetViewSize() const override { return {800, 600}; }
    // The point is the view's centre, the stored position its top-left corner: (1000, 900) becomes
    // (600, 600). Nothing is clamped to a map, so scrolling up may take viewY below 0. The player
    // index is not checked here, unlike in GetPlayerState.
    void MoveViewTo(float x, float y, std::uint32_t p) override
    {
        m_states[p].viewX = x - 400;
        m_states[p].viewY = y - 300;
    }
    bool AreControlsDisabledByCutScene() const override { return cutScene; }
    bool IsSkippingCutScene() const override { return skipping; }
    bool IsLoadingSavedGame() const override { return loading; }
    bool IsCameraTracked(std::uint32_t) const override { return false; }

    std::vector<ScrollPlayerState> m_states;
    ScrollExtent                           m_backBuffer;
    CMessageBlock                  toServer;
    int                            blocksSent = 0;
    std::int32_t                   sender = 0;
    bool cutScene = false, skipping = false, loading = false;
};

// The seconds of one update: a velocity of 450 moves the view 15 units.
constexpr float kStep = 1.0f / 30.0f;

}  // namespace

TEST(ScrollScreen, EdgeRegionsAndTheDirectionTable)
{
    FakeHost host(1, {1024, 768});
    CScrollScreen scroll(host);
    ASSERT_EQ(scroll.GetRegions().size(), 8u);
    const CScrollRegion* right = scroll.GetRegionForDirection(CScrollScreen::kRight);
    ASSERT_NE(right, nullptr);
    EXPECT_EQ(right->rect.left, 1023);
    EXPECT_EQ(right->rect.top, 1);
    EXPECT_EQ(right->rect.right, 1024);
    EXPECT_EQ(right->rect.bottom, 767);
    // Opposite bits cancel before the lookup: 13 is 1 + 4 + 8, where 4 and 8 drop out and leave 1;
    // 7 is 1 + 2 + 4, where 1 and 2 drop out and leave 4.
    EXPECT_EQ(scroll.GetRegionForDirection(13), scroll.GetRegionForDirection(1));  // left + up + down
    EXPECT_EQ(scroll.GetRegionForDirection(7), scroll.GetRegionForDirection(4));
    // 0, 3, 12 and 15 leave no direction once opposites cancel; 16 and 255 lie past the four
    // direction bits and must give null too.
    for (const std::uint32_t cancelling : {0u, 3u, 12u, 15u, 16u, 255u})
        EXPECT_EQ(scroll.GetRegionForDirection(cancelling), nullptr) << cancelling;
    const CScrollRegion* corner = scroll.GetRegionForDirection(CScrollScreen::kRight | CScrollScreen::kDown);
    EXPECT_EQ(corner->directionX, 1);
    EXPECT_EQ(corner->directionY, 1);
}

TEST(ScrollScreen, SamplesKeysAndFixedMouseEdgesAndReportsChanges)
{
    FakeHost host(1, {1024, 768});
    CScrollScreen scroll(host);
    CKeyboardState& keys = CKeyboardState::GetInstance();
    // The keyboard state is one object for the whole process: a key left down by another test
    // would add its bit to every sample below.
    keys.ClearAll(true);

    scroll.SampleScrollDirection(0, 300);
    EXPECT_EQ(host.m_states[0].sentBits, CScrollScreen::kLeft);
    EXPECT_EQ(host.blocksSent, 1);
    scroll.SampleScrollDirection(0, 300);  // unchanged: nothing sent
    EXPECT_EQ(host.blocksSent, 1);

    // The sampled right edge is x = 799 whatever the back buffer.
    scroll.SampleScrollDirection(1023, 300);
    EXPECT_EQ(host.m_states[0].sentBits, 0u);
    scroll.SampleScrollDirection(799, 599);
    EXPECT_EQ(host.m_states[0].sentBits, CScrollScreen::kRight | CScrollScreen::kDown);

    keys.KeyDown(CScrollScreen::kKeyLeft);
    keys.KeyDown(CScrollScreen::kKeyRight);
    scroll.SampleScrollDirection(300, 300);
    // Opposed keys are sent as they are, 1 + 2; they cancel only when the direction is looked up.
    EXPECT_EQ(host.m_states[0].sentBits, 3u);
    keys.ClearAll(true);

    // The server takes the byte for the sender.
    host.toServer.Reset();
    host.toServer.WriteU8(9);
    CScrollScreen::Server_SetScrollDirection(host.toServer);
    EXPECT_EQ(host.m_states[0].receivedBits, 9u);
    // Outside the table, and an empty block, give no direction.
    host.toServer.Reset();
    host.toServer.WriteU8(200);
    CScrollScreen::Server_SetScrollDirection(host.toServer);
    EXPECT_EQ(host.m_states[0].receivedBits, 0u);
    // A value other than 0 first, so that the 0 below must come from the empty block and not from
    // the case before.
    host.m_states[0].receivedBits = 5;
    host.toServer.Reset();
    CScrollScreen::Server_SetScrollDirection(host.toServer);
    EXPECT_EQ(host.m_states[0].receivedBits, 0u);
    // The handler is found by this exact text, ampersand included.
    EXPECT_NE(CFunctionBlockReader::Find("&CScrollScreen::Server_SetScrollDirection"), nullptr);
}

TEST(ScrollScreen, HeldDirectionAcceleratesToTheLimitAndDampsWhenReleased)
{
    FakeHost host(1);
    CScrollScreen scroll(host);
    ScrollPlayerState& player = host.m_states[0];
    player.receivedBits = CScrollScreen::kUp;
    // Thirty gains of 15 reach the limit of 450 exactly. The velocity changes first and the view
    // then moves by the new value, which is why the check uses the velocity read after the update.
    for (int update = 1; update <= 30; ++update) {
        const float before = player.viewY;
        scroll.Update(kStep, 0);
        ASSERT_FLOAT_EQ(player.velocityY, -15.0f * static_cast<float>(update));
        ASSERT_NEAR(player.viewY, before + kStep * player.velocityY, 1e-3);
    }
    // Without the limit this update would give -465.
    scroll.Update(kStep, 0);
    EXPECT_FLOAT_EQ(player.velocityY, -450.0f);

    player.receivedBits = 0;
    scroll.Update(kStep, 0);
    EXPECT_FLOAT_EQ(player.velocityY, -405.0f);
    int updates = 1;
    // The bound of 200 ends the loop if damping never reaches 0. Counting starts at 1 for the
    // update just above; the speed is about 0.052 after 86 updates and 0.047 after 87, where it is
    // set to 0.
    while (player.velocityY != 0.0f && updates < 200) {
        scroll.Update(kStep, 0);
        ++updates;
    }
    EXPECT_EQ(player.velocityY, 0.0f);
    EXPECT_EQ(updates, 87);  // 450 x 0.9^n is first at most 0.05 for n = 87

    // Diagonal: both components gain 15 a time; the limit holds the vector's length.
    player.receivedBits = CScrollScreen::kRight | CScrollScreen::kDown;
    // At the limit each component is 450 / sqrt(2), about 318, reached in the 22nd update, so 40
    // leave a margin.
    for (int update = 0; update < 40; ++update)
        scroll.Update(kStep, 0);
    EXPECT_NEAR(std::hypot(player.velocityX, player.velocityY), 450.0f, 1e-2);
    EXPECT_NEAR(player.velocityX, player.velocityY, 1e-3);
}

TEST(ScrollScreen, MouseSearchAndBlockedInput)
{
    FakeHost host(2);
    CScrollScreen scroll(host);
    host.m_states[1].mouseX = 0;  // bits 0, mouse on the left edge
    scroll.Update(kStep, 0);
    scroll.Update(kStep, 1);
    EXPECT_EQ(host.m_states[0].velocityX, 0.0f);
    EXPECT_EQ(host.m_states[1].velocityX, -15.0f);

    // The mouse is still on the left edge, but blocked input counts as none, so the velocity is
    // damped by 0.9 each time: -15, -13.5, -12.15.
    host.cutScene = true;
    scroll.Update(kStep, 1);
    EXPECT_FLOAT_EQ(host.m_states[1].velocityX, -13.5f);
    host.cutScene = false;
    host.loading = true;
    scroll.Update(kStep, 1);
    EXPECT_FLOAT_EQ(host.m_states[1].velocityX, -12.15f);
}

TEST(ScrollScreen, SteersToATargetForOnePassAndReportsArrival)
{
    FakeHost host(1);
    CScrollScreen scroll(host);
    ScrollPlayerState& player = host.m_states[0];
    // View top-left at (0, 0): its centre (400, 300) is 30 units from the target (430, 300).
    scroll.SetScrollTarget(430, 300);
    scroll.Update(kStep, 0);
    EXPECT_FLOAT_EQ(player.velocityX, 18.0f);  // 2 x 15 x 30 / 50
    EXPECT_TRUE(!scroll.HasArrived());
    scroll.Update(kStep, 0);  // the pass ended: following the direction again (no input: damping)
    EXPECT_FLOAT_EQ(player.velocityX, 16.2f);

    player.viewX = 25;  // 5 units short
    // From rest, any steering at this distance would show as a velocity.
    player.velocityX = 0;
    scroll.SetScrollTarget(430, 300);
    scroll.Update(kStep, 0);
    EXPECT_EQ(player.velocityX, 0.0f);
    EXPECT_TRUE(scroll.HasArrived());

    // While a cut scene is skipped, one update puts the centre on the target: 1000 - 400 and 1000
    // - 300.
    host.skipping = true;
    scroll.SetScrollTarget(1000, 1000);
    scroll.Update(kStep, 0);
    EXPECT_EQ(player.viewX, 600.0f);
    EXPECT_EQ(player.viewY, 700.0f);
}

TEST(ScrollScreen, CentreViewStopsEveryPlayer)
{
    FakeHost host(3);
    CScrollScreen scroll(host);
    for (ScrollPlayerState& s : host.m_states)
        s.velocityX = 100;
    // Player -1 stands for all players; each starts with a velocity, so the zeros below come from
    // this call.
    scroll.CenterViewOn(1000, 900, -1);
    for (const ScrollPlayerState& s : host.m_states) {
        EXPECT_EQ(s.velocityX, 0.0f);
        EXPECT_EQ(s.viewX, 600.0f);
        EXPECT_EQ(s.viewY, 600.0f);
    }
}
