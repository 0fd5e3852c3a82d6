// The racing game's reactions to session events: the join request with the joiner's car, host
// answers of other protocols, the lobby service's datagrams, the texts of members leaving and
// the rate of player updates.

#include "racing/vlgame/services/NetManager.h"

#include "racing/vlgame/tests/GameStateTestSupport.h"
#include "racing/zel/src/net/KeyExchange.h"
#include "racing/zel/src/net/tests/PeerTestSupport.h"

#include <memory>
#include <string>
#include <vector>

namespace {

// Feeds session events to a network manager bound to a loopback port and checks what they change:
// the shared race configuration, the queue of the game-state machine, the console text or the
// calls a recording front end receives. The fixture sets up a host before a test. Datagrams then
// come either from a second manager or from bytes built by hand and pushed straight into
// ReceiveDatagram, past the socket. Tests about leaving members and host answers store a game
// state first, since the same event is handled differently in a race and in the front end.
class TestGameNet : public vlNetManagerDerived {
public:
    explicit TestGameNet(int port) : vlNetManagerDerived(static_cast<std::uint16_t>(port), 100) {}
    using vlNetManagerDerived::ReceiveDatagram;
    sockaddr_in Address() { return GetIO().GetOwnAddress(); }
    // Overwrites the member mask without a join, one bit per member, so 0x07 stands for three. The
    // members set this way have no peer behind them, which is enough for code that just counts
    // them.
    void        SetMembers(std::uint32_t mask) { m_ValidMask = mask; }
};

// Notes the manager's calls to the front end instead of acting on them. The manager keeps being
// used after a hub is gone, so a test has to detach it with SetFrontEnd(nullptr) before the hub
// leaves scope.
struct RecordingHub : vlNetFrontEnd {
    void HandleHostInfo(const netPacket&, const sockaddr_in&) override { ++hostInfos; }
    void NetworkingPostQuit(int index, int reason, bool) override { quits.push_back({index, reason}); }
    void ForwardChatMessage(const char* text, int, const std::uint16_t* name) override
    {
        chat.push_back(Narrow(name) + ": " + text);
    }
    void ReceivedNewRaceConfig() override { ++raceConfigs; }
    void ReceivedNewCustomRace() override {}
    void StartCountdown() override { ++countdowns; }
    // Counts down, so `countdowns` is the balance of starts over stops and not a number of calls.
    void StopCountdown() override { --countdowns; }
    void GoToRace(int delayMs) override { goToRace = delayMs; }
    int  raceConfigs = 0, countdowns = 0, goToRace = -1;
    int                              hostInfos = 0;
    std::vector<std::pair<int, int>> quits;
    std::vector<std::string>         chat;
};

class NetSessionEvents : public GameStateTest {
protected:
    void SetUp() override
    {
        GameStateTest::SetUp();
        // Two neighbouring ports: the host takes `base`, a test's second manager `base + 1`. On 0
        // the assertion leaves SetUp before a host exists and the test body is skipped, while
        // TearDown still runs and resets an empty pointer.
        base = FreePortRun(2);
        ASSERT_NE(base, 0);
        host = std::make_unique<TestGameNet>(base);
        host->Host(Wide("A").data(), 8);
    }
    void TearDown() override
    {
        host.reset();
        GameStateTest::TearDown();
    }
    // Stores the state without the loading that entering it does.
    void State(int state) { Machine().vlGameStateBase::EnterState(state); }
    // A plain REQUEST_JOIN of `length` bytes from a joiner at `from`, with a public key value.
    void RequestJoin(int length, std::uint8_t vehicle, std::uint8_t colour, const sockaddr_in& from)
    {
        netPacket packet = MakePacket(netCmdRequestJoin, length);
        coreStoreU32(packet.At(28), vlNetManager::kProtocolVersion);
        std::uint64_t exponent = 0;
        // The join needs just the public value. The exponent is dropped on return, as the
        // hand-made joiner sends nothing further that would need the shared key.
        coreStoreU64(packet.At(144), netKeyExchange::MakeKeyPair(exponent));
        // Both choice bytes are written whatever `length` is, so a request that is too short
        // differs from a good one in its length alone.
        packet.At(vlNetManagerDerived::kVehicleByte)[0] = vehicle;
        packet.At(vlNetManagerDerived::kColourByte)[0] = colour;
        Feed(packet, 0, from);
    }
    void Feed(const netPacket& packet, std::uint64_t key, const sockaddr_in& from)
    {
        Raw(Datagram(packet, key), from);
    }
    // Takes the bytes as they are, which lets a test send datagrams too short to be a packet at
    // all. The datagram must fit into a netPacket; the rest of the packet stays zero.
    void Raw(const std::vector<std::uint8_t>& datagram, const sockaddr_in& from)
    {
        netPacket packet{};
        std::memcpy(packet.Bytes(), datagram.data(), datagram.size());
        host->ReceiveDatagram(packet, static_cast<int>(datagram.size()), from);
    }
    static sockaddr_in At(const char* address, int port)
    {
        sockaddr_in a{};
        a.sin_family = winsock::AF_INET;
        a.sin_addr.s_addr = inet_addr(address);
        // The port is given in host order and swapped here, while inet_addr already returns
        // network order.
        a.sin_port = htons(static_cast<winsock::u_short>(port));
        return a;
    }

    int                          base = 0;
    std::unique_ptr<TestGameNet> host;
};

TEST_F(NetSessionEvents, TheJoinersCarAndColourReachTheHostsPlayerTable)
{
    // Through the program's own request, from a second manager.
    vlPlayerConfig& local = VLCONFIG.mRaceConfig.mPlayers[0];
    // Both managers run in this process and share one VLCONFIG. The joiner's choice is read from
    // player 0 and the host records it under the joiner's index, player 1, so the checks below
    // look at what travelled in the request.
    local.mChosenCar = 7;
    local.mPalette = 3;
    TestGameNet joiner(base + 1);
    joiner.Join(host->Address(), Wide("J").data(), nullptr);
    ASSERT_TRUE(Pump({host.get(), &joiner}, [&] { return joiner.GetMyIndex() == 1; }));
    EXPECT_EQ(VLCONFIG.mRaceConfig.mPlayers[1].mCar, 7);
    EXPECT_EQ(VLCONFIG.mRaceConfig.mPlayers[1].mChosenCar, 7);
    EXPECT_EQ(VLCONFIG.mRaceConfig.mPlayers[1].mPalette, 3);

    // Hand-made requests: a short one is dropped; choices outside 0 to 31 become 0.
    const struct {
        // 159 is one byte short of the accepted 160. Vehicle and colour are judged separately: 31
        // is the highest value kept while the 200 beside it becomes 0, and 32 becomes 0 while its
        // 17 is kept. Admissions start at index 2 because the real joiner above holds 1.
        int          length;
        std::uint8_t vehicle, colour;
        int          admitted;   // the index, or -1
        int          car, palette;
    } cases[] = {
        {152, 5, 5, -1, 0, 0},
        {159, 5, 5, -1, 0, 0},
        {160, 31, 200, 2, 31, 0},
        {160, 32, 17, 3, 0, 17},
    };
    // Each from an address of its own: the host waits for one joiner's answer before it takes
    // the next from the same address.
    int address = 9;
    for (const auto& c : cases) {
        const std::uint32_t before = host->GetValidMask();
        RequestJoin(c.length, c.vehicle, c.colour, At(("127.0.0." + std::to_string(++address)).c_str(), 40000));
        if (c.admitted < 0) {
            // An unchanged mask shows that the short request took no slot.
            EXPECT_EQ(host->GetValidMask(), before) << c.length;
            continue;
        }
        ASSERT_TRUE(host->IsMember(c.admitted)) << c.length;
        EXPECT_EQ(VLCONFIG.mRaceConfig.mPlayers[c.admitted].mCar, c.car);
        EXPECT_EQ(VLCONFIG.mRaceConfig.mPlayers[c.admitted].mPalette, c.palette);
    }
}

TEST_F(NetSessionEvents, OnlyHostInfoOfThisGamesProtocolReachesTheHubInTheFrontEnd)
{
    TestGameNet  joiner(base + 1);
    RecordingHub hub;
    joiner.SetFrontEnd(&hub);
    State(kStateFrontEnd);
    // The matching version has to come last: the hub's counter is never reset, so the expected
    // counts are 0, 0 and then 1.
    for (std::uint32_t version : {0x21060116u, 279u, vlNetManager::kProtocolVersion}) {
        netPacket packet = MakePacket(netCmdHostInfo, netHostInfoBytes);
        coreStoreU32(packet.At(28), version);
        const std::vector<std::uint8_t> datagram = Datagram(packet, 0);
        netPacket                       copy{};
        std::memcpy(copy.Bytes(), datagram.data(), datagram.size());
        console.clear();
        joiner.ReceiveDatagram(copy, static_cast<int>(datagram.size()), host->Address());
        EXPECT_EQ(hub.hostInfos, version == vlNetManager::kProtocolVersion ? 1 : 0) << version;
        if (version != vlNetManager::kProtocolVersion) {
            EXPECT_EQ(console, "") << version;
        }
    }
    EXPECT_LT(joiner.GetMyIndex(), 0);   // the hub chooses whom to join
    // The hub was declared after the joiner and is destroyed first, so the joiner must let go of
    // it here.
    joiner.SetFrontEnd(nullptr);
}

TEST_F(NetSessionEvents, TheLobbyServicesDatagramsAreSetAsideBeforeThePeerChecks)
{
    // The first two bytes decide the first report, at 2 bytes as well as at 29. The NAT report
    // needs more than its opening three bytes: FD FC 1E alone falls through to the size check.
    const struct {
        std::vector<std::uint8_t> datagram;
        const char*               report;
    } cases[] = {
        {{0xFE, 0xFD}, "Possible GameSpy packet"},
        {{0xFE, 0xFD, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26},
         "Possible GameSpy packet"},
        {{0xFD, 0xFC, 0x1E, 0x66, 0x6A, 0xB2, 0, 0}, "Possible NAT Negotiation packet"},
        {{'\\', 'b', 'a', 's', 'i', 'c', '\\'}, "Old-style gamespy packet of length 7 ignored"},
        {{0xFD, 0xFC, 0x1E}, "Packet with size of 3 ignored"},
        {{0xFE}, "Packet with size of 1 ignored"},
    };
    for (const auto& c : cases) {
        console.clear();
        Raw(c.datagram, At("127.0.0.9", 40000));
        EXPECT_NE(console.find(c.report), std::string::npos) << c.report << "\n" << console;
        // A datagram recognised as the lobby service's must not be reported a second time as one
        // of a wrong size. The cases that expect the size report itself are left out of this
        // check.
        if (std::string(c.report).find("Packet with size") == std::string::npos) {
            EXPECT_EQ(console.find("Packet with size"), std::string::npos) << console;
        }
    }
}

TEST_F(NetSessionEvents, MembersLeavingShowTheirTextInARaceAndGoToTheHubInTheFrontEnd)
{
    State(kStateGame);
    const struct {
        // Index 0 is the host and 3 a fellow member, and the same reason reads differently for the
        // two: netReasonEjected gives "host_ejected_me" for 0 but "peer_got_ejected" for 3.
        int         index, reason;
        const char* line;
    } cases[] = {
        {0, netReasonQuit, "B: host_left"},
        {0, netReasonClientQuit, "B: host_me_left"},
        {0, netReasonEjected, "B: host_ejected_me"},
        {0, netReasonConnectionLost, "B: host_connection_lost"},
        {0, netReasonBadData, "B: host_disconnected"},
        {3, netReasonEjected, "B: peer_got_ejected"},
        {3, netReasonConnectionLost, "B: peer_connection_lost"},
        {3, netReasonClientQuit, "B: peer_left"},
    };
    for (const auto& c : cases) {
        host->PeerLeft(c.index, c.reason, Wide("B").data(), c.index == 0);
        EXPECT_EQ(std::string(host->GetLastMessage()), c.line);
        EXPECT_EQ(host->GetLastMessageSender(), c.index);
    }
    RecordingHub hub;
    host->SetFrontEnd(&hub);
    State(kStateFrontEnd);
    host->PeerLeft(2, netReasonEjected, Wide("C").data(), false);
    EXPECT_EQ(hub.quits, (std::vector<std::pair<int, int>>{{2, netReasonEjected}}));
    host->DisplayMessage(Wide("hello").data(), 1, nullptr);
    EXPECT_EQ(hub.chat, std::vector<std::string>{"???: hello"});
    host->SetFrontEnd(nullptr);
}

// The session is reset before the departure is reported: a member that lost its host pauses
// its race, the host that quit its own session does not, nor a member that quit by itself.
TEST_F(NetSessionEvents, OnlyAMemberThatLostItsHostPausesItsRace)
{
    State(kStateGame);
    const struct {
        int  reason;
        bool wasHost, pauses;
    } cases[] = {
        {netReasonQuit, false, true},
        {netReasonConnectionLost, false, true},
        {netReasonQuit, true, false},
        {netReasonClientQuit, false, false},
    };
    for (const auto& c : cases) {
        // Requests pile up over the cases, as nothing here runs the machine. The count before the
        // call is therefore also the position of the request the call may add, and it is read only
        // once the count has grown by one.
        const int before = Machine().PendingCount();
        host->PeerLeft(0, c.reason, Wide("B").data(), c.wasHost);
        const bool paused =
            Machine().PendingCount() == before + 1 && Machine().PendingRequest(before) == kRequestPauseLocal;
        EXPECT_EQ(paused, c.pauses) << "reason " << c.reason << (c.wasHost ? ", as host" : "");
    }
}

TEST_F(NetSessionEvents, ThePlayerUpdateIntervalFollowsTheNumberOfMembersAndInternetPlay)
{
    // Two or three members give 33 ms, four or five 66, six and eight 99. Internet play gives 133
    // with two members as with eight. Mask and mode must both be set before AdjustSendRate works
    // out the interval.
    const struct {
        std::uint32_t members;
        bool          internet;
        int           intervalMs;
    } cases[] = {
        {0x03, false, 33}, {0x07, false, 33}, {0x0F, false, 66}, {0x1F, false, 66},
        {0x3F, false, 99}, {0xFF, false, 99}, {0x03, true, 133}, {0xFF, true, 133},
    };
    for (const auto& c : cases) {
        host->SetMembers(c.members);
        host->SetNatMode(c.internet);
        host->AdjustSendRate();
        EXPECT_EQ(host->GetSendInterval(), c.intervalMs) << c.members << " " << c.internet;
    }
    // Leaves the host alone in its session again, so that teardown does not meet the invented
    // members.
    host->SetMembers(1);
}

} // namespace
