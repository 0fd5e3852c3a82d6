// The network tests keep step on the headless virtual clock alone: with a (empty) session
// script loaded, the time a test's frames let go by moves the clock at once instead of being
// waited out in real time, so resend and link timers run as fast as the machine does. Datagrams
// on loopback are in the receiver's queue when the send returns, so no frame waits for one.

#include "platform/win32/headless/Headless.h"

#include <gtest/gtest.h>

namespace {

class VirtualClock : public ::testing::Environment {
public:
    void SetUp() override { ASSERT_TRUE(LoadHeadlessScript("", nullptr)); }
};

[[maybe_unused]] ::testing::Environment* const g_virtualClock = ::testing::AddGlobalTestEnvironment(new VirtualClock);

} // namespace
