/*
 * Checks when a uiGroup builds, activates and gives up its contents, and when uiInput fires keys
 * that are held, opposed or flushed. The group tests drive everything through the root's Update
 * and count activations in a uiGroup subclass. The input tests run on a fixed clock step: a key
 * set on the headless device is read by ioUpdate, turned into events by uiInput::Update, and
 * recorded with its time by a probe listening to the key events. Assertions then compare those
 * times with the repeat delays.
 */
#include "racing/zel/src/ui/Group.h"
#include "racing/zel/src/ui/Input.h"

#include <gtest/gtest.h>

#include "platform/directinput8/headless/HeadlessInput.h"
#include "racing/vlgame/game/Clock.h"
#include "racing/zel/src/input/Input.h"
#include "racing/zel/src/ui/Clock.h"
#include "racing/zel/src/ui/tests/UiTestSupport.h"

namespace {

using Log = std::vector<std::string>;

class TestGroup : public uiGroup {
public:
    TestGroup(const char* name, Log* log) : uiGroup(name, 7), m_log(log) {}
    // The element is only created here, never attached by hand; the first test checks that its
    // parent is the group's own master. The counted reference keeps it until UnbuildContents drops
    // it.
    void BuildContents() override { m_inside = new uiProbe("Inside", m_log); }
    void UnbuildContents() override { m_inside.Reset(); }
    void OnActivated() override { ++activations; }
    int  activations = 0;

private:
    Log*           m_log;
    uiRef<uiProbe> m_inside;
};

TEST(UiGroup, BuildsIntoItsOwnMasterAndActivatesOnTheDeferredEnable)
{
    uiRootFixture    fixture;
    Log              log;
    uiRef<TestGroup> group(new TestGroup("Options", &log));
    EXPECT_STREQ(group->GetMaster()->GetName(), "Options-Master");
    fixture.root->Update();   // the first update builds the root, and so the group
    EXPECT_EQ(group->activations, 1);
    uiWidget* inside = fixture.root->FindChild("Inside");
    ASSERT_NE(inside, nullptr);
    EXPECT_EQ(inside->GetParent(), group->GetMaster());

    group->SetEnabled(false);
    // The event only requests activation. The count stays at 1 until the next update, which is
    // checked first so that an immediate activation would fail the test.
    group->ReceiveEvent(nullptr, uiEvent::kActivateGroupNext, nullptr);
    EXPECT_EQ(group->activations, 1);
    fixture.root->Update();   // the group's own update enables it and runs the hook once
    EXPECT_TRUE(group->IsEnabled());
    EXPECT_EQ(group->activations, 2);
    fixture.root->Update();
    EXPECT_EQ(group->activations, 2);

    group->Destroy();
    EXPECT_EQ(fixture.root->FindChild("Inside"), nullptr);
    EXPECT_EQ(fixture.root->FindChild("Options"), nullptr);
}

TEST(UiGroup, AGroupReleasedWithoutDestroyTakesItsContentsAlong)
{
    uiRootFixture fixture;
    Log           log;
    {
        uiRef<TestGroup> group(new TestGroup("Loose", &log));
        fixture.root->Update();
        // The scope drops the only handle the test has, so both names must be gone afterwards
        // without a call to Destroy.
        ASSERT_NE(fixture.root->FindChild("Inside"), nullptr);
    }
    // The leak check of the test run would see a master kept alive by its own contents.
    EXPECT_EQ(fixture.root->FindChild("Loose"), nullptr);
    EXPECT_EQ(fixture.root->FindChild("Inside"), nullptr);
}

class InputTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        di8HeadlessReset();
        ioInit(nullptr);
        datClock::Reset();
        datClock::SetFixedFrameTime(kStep);
        input = new uiInput("Keys");
        input->AddEventHandlerForElement(probe.Get(), uiEvent::kAllKeys, &uiWidget::StandardHandler);
        // The lambda writes to fired, which is declared after probe and so destroyed before it.
        // TearDown therefore resets probe while fired still exists.
        probe->onEvent = [this](uiWidget*, std::uint32_t id) { fired.push_back({id, uiNow()}); };
    }
    void TearDown() override
    {
        // The input element goes before ioShutdown, the reverse of the order in SetUp.
        input.Reset();
        probe.Reset();
        ioShutdown();
        datClock::SetVariableFrameTime();
    }
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i) {
            // Clock, then devices, then input: a key that fires is stamped with the time of the
            // frame that read it.
            datClock::Update();
            ioUpdate();
            input->Update();
        }
    }

    // A power of two, so sums of steps are exact in a float and the bounds below can be met on the
    // very edge.
    static constexpr float kStep = 1.0f / 64.0f;
    struct Fire {
        std::uint32_t id;
        float         time;
    };
    uiRootFixture     fixture;
    Log               log;
    uiRef<uiProbe>    probe{new uiProbe("Probe", &log)};
    uiRef<uiInput>    input;
    std::vector<Fire> fired;
};

TEST_F(InputTest, HeldAcceptFiresOnPressAfterHalfASecondThenEveryTenthAndAHalf)
{
    Frames(1);
    di8Headless().Key(28, true);
    // 64 steps are one second. The first repeat comes 33 steps after the press (0.515625 s, the
    // first step past 0.5) and later ones 10 steps apart (0.15625 s, the first past 0.15).
    Frames(64);
    ASSERT_GE(fired.size(), 4u);
    for (const Fire& f : fired)
        EXPECT_EQ(f.id, uiEvent::kKeyAccept);
    const float press = fired[0].time;
    EXPECT_GT(fired[1].time - press, 0.5f);
    EXPECT_LE(fired[1].time - press, 0.5f + kStep);
    for (std::size_t i = 2; i < fired.size(); ++i) {
        EXPECT_GT(fired[i].time - fired[i - 1].time, 0.15f);
        EXPECT_LE(fired[i].time - fired[i - 1].time, 0.15f + kStep);
    }
}

TEST_F(InputTest, OppositeKeysCancelButKeepTheirStrength)
{
    Frames(1);
    di8Headless().Key(200, true);   // up
    di8Headless().Key(208, true);   // down
    di8Headless().Key(28, true);    // accept and back together
    di8Headless().Key(14, true);
    // 40 steps are 0.625 s, longer than the first repeat delay, so neither a press nor a repeat
    // may get through.
    Frames(40);
    EXPECT_TRUE(fired.empty());
    EXPECT_FLOAT_EQ(input->GetStrength(4), 0.7f);
    EXPECT_FLOAT_EQ(input->GetStrength(5), 0.7f);
    EXPECT_FALSE(input->IsKeyDown(4));
    EXPECT_FALSE(input->IsKeyFiredFiltered(0));
}

TEST_F(InputTest, AKeyHeldAcrossAFlushFiresOnlyAsARepeat)
{
    Frames(1);
    di8Headless().Key(57, true);    // key 2
    Frames(1);
    ASSERT_EQ(fired.size(), 1u);
    input->Flush();
    const float flushed = uiNow();
    // Again 0.625 s: enough for one repeat counted from the flush. A fire sooner than 0.5 s after
    // it would mean the held key was taken for a new press.
    Frames(40);
    ASSERT_GE(fired.size(), 2u);
    EXPECT_GT(fired[1].time - flushed, 0.5f);
    EXPECT_EQ(fired[1].id, 0xC0000BCCu);
}

TEST(UiInputKeys, EventIdsFollowTheTable)
{
    // The ids do not run in step with the keys: key 7 is only 5 above key 0, key 11 is 0x35 above
    // it.
    EXPECT_EQ(uiInput::GetEventIdMatchingKeyId(0), 0xC0000BB8u);
    EXPECT_EQ(uiInput::GetEventIdMatchingKeyId(7), 0xC0000BBDu);
    EXPECT_EQ(uiInput::GetEventIdMatchingKeyId(11), 0xC0000BEDu);
}

}  // namespace
