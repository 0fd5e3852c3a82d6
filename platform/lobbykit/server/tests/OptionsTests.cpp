// The lobby server's command line, and the tool itself answering on loopback.
#include "platform/lobbykit/server/LobbyServerOptions.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Puts a program name in front, as `main` would receive it, since the parser gets the whole
// argument array. The vector is a copy, so the lists in the test stay as they are. No null follows
// the last entry: the count alone marks the end.
bool Parse(std::vector<const char*> arguments, LobbyServerOptions& options, std::string& error)
{
    arguments.insert(arguments.begin(), "lobby_server");
    return ParseLobbyServerOptions(int(arguments.size()), arguments.data(), options, error);
}

TEST(LobbyServerOptions, TheCommandLineSetsEachSwitchAndRefusesWhatItCannotUse)
{
    LobbyServerOptions options;
    std::string        error;
    ASSERT_TRUE(Parse({"--address", "127.0.0.9", "--port", "0", "--game", "demo=abc", "--no-unsolicited", "--same-nat",
                       "--nat-result", "1", "--partner-wait-ms", "100", "--max-seconds", "30"},
                      options, error))
        << error;
    EXPECT_EQ(options.address, 0x7F000009u);
    EXPECT_EQ(options.port, 0);
    ASSERT_EQ(options.games.size(), 1u);   // named games replace the defaults
    EXPECT_EQ(options.games[0].name, "demo");
    EXPECT_EQ(options.games[0].key, "abc");
    EXPECT_TRUE(options.noUnsolicited && options.sameNat);
    EXPECT_EQ(options.forcedNatResult, 1);
    EXPECT_EQ(options.partnerWaitMs, 100);
    EXPECT_EQ(options.maxSeconds, 30);

    // Untouched options carry two games, so the single one above shows that --game replaces them
    // rather than adding a third.
    LobbyServerOptions defaults;
    EXPECT_EQ(defaults.games.size(), 2u);
    // Among these are an address off loopback, a port one past the 16-bit range, a switch without
    // its value, a game without a key or without a name, and a key of 16 characters.
    const std::vector<std::vector<const char*>> refused = {
        {"--address", "10.0.0.1"}, {"--port", "65536"}, {"--port"}, {"--game", "nokey"}, {"--game", "=abc"},
        {"--game", "name=0123456789abcdef"}, {"--nat-result", "5"}, {"--partner-wait-ms", "0"}, {"--max-seconds", "x"},
        {"--verbose"}};
    for (const auto& arguments : refused) {
        LobbyServerOptions ignored;
        // Cleared each time, so that a message found below comes from this case and not from the
        // one before.
        error.clear();
        EXPECT_FALSE(Parse(arguments, ignored, error)) << arguments[0];
        EXPECT_FALSE(error.empty());
    }
}

TEST(LobbyServerOptions, TheToolTellsTheAddressItServesOn)
{
    // Port 0 lets the system choose a free port, which is why only the text up to the colon is
    // compared. The one-second limit makes the tool end by itself; `pclose` waits for that and
    // gives its exit status.
    const std::string command = std::string(LOBBY_SERVER_PATH) + " --port 0 --max-seconds 1";
    FILE*             tool = popen(command.c_str(), "r");
    ASSERT_NE(tool, nullptr);
    char line[128] = {};
    ASSERT_NE(std::fgets(line, sizeof line, tool), nullptr);
    EXPECT_EQ(std::string(line).rfind("listening 127.0.0.1:", 0), 0u) << line;
    EXPECT_EQ(pclose(tool), 0);
}

}  // namespace
