// The port runs of the network tests: a run found is claimed until the process ends, so that a
// second search (of this process or of another test process beside it) walks past it even while
// nothing has bound its ports yet.

#include "racing/zel/src/net/tests/TestPorts.h"

#include <gtest/gtest.h>

#include <cstdlib>

TEST(FreePortRun, ARunFoundIsNotFoundAgainWhileTheProcessLives)
{
    const int first = FreePortRun(20);
    const int second = FreePortRun(20);
    ASSERT_NE(first, 0);
    ASSERT_NE(second, 0);
    EXPECT_GE(std::abs(second - first), 20) << "runs from " << first << " and " << second << " overlap";
}
