// Every game this test process starts binds the process's own network ports.

#include "racing/vlgame/tests/NetPortTestSupport.h"

namespace {
[[maybe_unused]] ::testing::Environment* const g_ownNetPort =
    ::testing::AddGlobalTestEnvironment(new OwnNetPortEnvironment);
}
