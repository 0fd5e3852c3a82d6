// Peers log on to our lobby server under their nicks: a second logon under a nick that another
// peer holds ends the first one's logon, and nothing else does.
#include "LobbyTestBed.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// What `disconnected` told one peer.
struct Ended {
    std::string reason;

    LobbyCallbacks Callbacks()
    {
        LobbyCallbacks callbacks = {};
        callbacks.disconnected = [](LobbyPeer*, const char* reason, void* param) {
            static_cast<Ended*>(param)->reason = reason;
        };
        callbacks.param = this;
        return callbacks;
    }
};

TEST(LobbyLogon, ASecondLogonUnderAHeldNickEndsTheFirst)
{
    struct Case {
        const char* name;
        const char* firstNick;
        const char* secondNick;
        const char* firstEnded;   // "" when the first stays logged on
    };
    const Case cases[] = {
        {"same nick", "VLFHOSTA0A1B2C3D", "VLFHOSTA0A1B2C3D", kLobbyReasonDuplicateLogon},
        {"other nick", "VLFHOSTA0A1B2C3D", "VLFHOSTA0A1B2C3E", ""},
        {"no nicks", nullptr, nullptr, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LobbyTestBed bed;
        Ended        first, second;
        // Each logon is in once the server answered its hello; the server ends an earlier one
        // before it answers the later, so a few more rounds bring the first peer any word of it.
        LobbyPeer* firstPeer = bed.MakePeer(first.Callbacks(), "vlcar2pc", nullptr, c.firstNick);
        ASSERT_TRUE(bed.PumpUntil([&] { return LobbyGetPublicIP(firstPeer) != 0; }));
        LobbyPeer* secondPeer = bed.MakePeer(second.Callbacks(), "vlcar2pc", nullptr, c.secondNick);
        ASSERT_TRUE(bed.PumpUntil([&] { return LobbyGetPublicIP(secondPeer) != 0; }));
        bed.Pump(5);
        EXPECT_EQ(first.reason, c.firstEnded);
        EXPECT_EQ(second.reason, "");
        const bool reported = !bed.reports.empty() && bed.reports.back().rfind("duplicate logon ", 0) == 0;
        EXPECT_EQ(reported, *c.firstEnded != 0);
    }
}

TEST(LobbyLogon, NicksTheKitCannotSendAreRefused)
{
    const LobbyCallbacks none = {};
    LobbyPeer*           peer = LobbyInitialize(&none);
    ASSERT_NE(peer, nullptr);
    EXPECT_FALSE(LobbySetNick(peer, ""));
    EXPECT_FALSE(LobbySetNick(peer, nullptr));
    EXPECT_FALSE(LobbySetNick(peer, std::string(64, 'N').c_str()));
    EXPECT_TRUE(LobbySetNick(peer, std::string(63, 'N').c_str()));
    LobbyShutdown(peer);
}

}  // namespace
