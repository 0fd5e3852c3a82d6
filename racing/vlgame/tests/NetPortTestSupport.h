#pragma once
// The game's network port for one test process: the first of as many consecutive free ports
// as the socket walks, searched from a port derived from the process id, so that games started
// by test processes running side by side bind apart. A test executable that starts the game
// registers the environment once (see OwnNetPort.cpp); it sets the port before the first test.

#include "racing/vlgame/services/NetManager.h"
#include "racing/zel/src/net/IO.h"
#include "racing/zel/src/net/tests/TestPorts.h"

#include <gtest/gtest.h>

class OwnNetPortEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        const int port = FreePortRun(netIO::kPortsTried);
        ASSERT_NE(port, 0) << "no run of free ports for the game";
        vlNetManagerDerived::SetDefaultPort(static_cast<std::uint16_t>(port));
    }
};
