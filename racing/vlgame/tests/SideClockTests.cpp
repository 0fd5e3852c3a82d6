// The shared clock of the programs a test runs side by side: a side ahead waits for the slowest,
// a side started later joins at the time the others reached, and one that ended or whose process
// is gone holds back nobody. A blocked step shows as a step that never returns.

#include "racing/vlgame/tests/SideClockTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

namespace {

using programSides::kSideClockLead;
using programSides::SideClock;

constexpr std::uint64_t kSecond = 1'000'000;

class SideClockTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::filesystem::remove_all(meet);
        std::filesystem::create_directories(meet);
    }
    void TearDown() override { std::filesystem::remove_all(meet); }
    const std::filesystem::path meet =
        std::filesystem::temp_directory_path() / ("vlgame_sideclock_" + std::to_string(::getpid()));
};

TEST_F(SideClockTest, ASideAheadWaitsUntilTheSlowestIsWithinTheLead)
{
    SideClock slow(meet), fast(meet);
    ASSERT_TRUE(slow.Mapped() && fast.Mapped());
    ASSERT_TRUE(slow.Step(kSecond));
    ASSERT_TRUE(fast.Step(kSecond));   // joins at the slow side's time
    std::atomic<bool> stepped{false};
    std::thread       ahead([&] {
        fast.Step(kSecond + 10 * kSideClockLead);
        stepped = true;
    });
    slow.Step(kSecond + 5 * kSideClockLead);
    EXPECT_FALSE(stepped) << "the fast side ran on while the slow one was five leads behind";
    slow.Step(kSecond + 9 * kSideClockLead);
    ahead.join();
    EXPECT_TRUE(stepped);
}

TEST_F(SideClockTest, ASideStartedLaterJoinsAtTheTimeTheOthersReached)
{
    SideClock early(meet), late(meet);
    ASSERT_TRUE(early.Step(90 * kSecond));
    ASSERT_TRUE(late.Step(kSecond));
    // Had the late side joined at its own second, the early one would now wait for it for good.
    EXPECT_TRUE(early.Step(90 * kSecond + kSideClockLead));
    EXPECT_TRUE(late.Step(kSecond + 2 * kSideClockLead));
}

TEST_F(SideClockTest, ASideThatEndedOrWhoseProcessIsGoneHoldsBackNobody)
{
    {
        SCOPED_TRACE("ended");
        SideClock ended(meet), other(meet);
        ASSERT_TRUE(ended.Step(kSecond));
        ASSERT_TRUE(other.Step(kSecond));
        ended.Leave();
        EXPECT_TRUE(other.Step(kSecond + 100 * kSideClockLead));
    }
    {
        SCOPED_TRACE("gone");
        std::filesystem::remove(meet / "clock");
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            SideClock gone(meet);
            gone.Step(kSecond);
            ::_exit(0);   // without leaving the clock, as a crashed side would
        }
        ASSERT_EQ(::waitpid(child, nullptr, 0), child);
        SideClock other(meet);
        ASSERT_TRUE(other.Step(kSecond));
        EXPECT_TRUE(other.Step(kSecond + 100 * kSideClockLead));
    }
}

}  // namespace
