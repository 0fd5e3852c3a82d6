// Three machines of a LAN session, each a process of its own with an address of its own on
// loopback: the host "A" of four players with a password on 127.0.0.2, member "one" on
// 127.0.0.3 and member "two" on 127.0.0.4. Each member finds the host by its broadcast query
// (HOST_INFO of the game's protocol) and joins; once introduced by the host, one and two send
// each other an encrypted packet directly. Then two's machine tries the joins the host refuses
// (no password: 4, the password in another case: 5), fills slot 3, leaves slot 2 and takes it
// again (members 0, 1 and 3 admit the next as 2), and a fifth join finds the session full (8).
// The processes order their steps by what they hear and by word left in a meeting folder,
// never by the time; each writes what it saw for the parent.

#include "racing/vlgame/tests/ProgramSidesTestSupport.h"
#include "racing/vlnet/tests/NetManagerTestSupport.h"
#include "racing/zel/src/dat/Args.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <sstream>
#include <thread>

namespace {

namespace fs = std::filesystem;
using programSides::kMeetSetting;
using programSides::kRoleSetting;
using programSides::Seen;

constexpr const char* kBaseSetting = "VL2_NET_BASE";   // the host's port; members bind the next ones
constexpr const char* kPassword = "Secret";
constexpr int         kStateValue = 12;   // what one member's packet to the other carries

// A machine's manager: it notes the host that answers its query instead of joining it at once,
// and why it left a session.
class Machine : public TestNetManager {
public:
    Machine(int port, int broadcastPort) : TestNetManager(port, broadcastPort) {}
    void HandleHostInfo(netPacket& packet, const sockaddr_in& from) override
    {
        hostVersion = coreLoadU32(packet.At(28));
        host = from;
        answered = true;
    }
    void PeerLeft(int index, int reason, const std::uint16_t* name, bool wasHost) override
    {
        TestNetManager::PeerLeft(index, reason, name, wasHost);
        left.push_back(reason);
    }
    void PeerJoined(int index) override
    {
        TestNetManager::PeerJoined(index);
        joined.push_back(index);
    }
    // A RACE_STATE of 36 bytes, reliably and only to member `other`.
    bool SendTo(int other)
    {
        netPacket packet;
        BuildPacket(packet, VLNET_RACE_STATE, 36);
        coreStoreU32(packet.At(28), kStateValue);
        return SendRel(packet, 1u << other);
    }
    // Whether member `other` is introduced and shares a key with this machine.
    bool Knows(int other) const { return IsMember(other) && GetPeer(other).m_SharedKey != 0; }

    bool             answered = false;
    std::uint32_t    hostVersion = 0;
    sockaddr_in      host{};
    std::vector<int> left, joined;
};

std::string AddressText(const sockaddr_in& address)
{
    return inet_ntoa(address.sin_addr);
}

std::string SpaceSeparated(const std::vector<int>& values)
{
    std::ostringstream text;
    for (int v : values)
        text << (text.tellp() > 0 ? " " : "") << v;
    return text.str();
}

// One machine's run: its steps in order, each waiting for what it needs to hear.
class MachineRun {
public:
    MachineRun(std::string role, fs::path meet, int base)
        : m_role(std::move(role)), m_meet(std::move(meet)), m_base(base),
          m_giveUp(std::chrono::steady_clock::now() + std::chrono::minutes(3))
    {
    }
    // Runs the frames of `machines` until `done` or the bound far beyond what the run needs.
    // Each frame moves the managers' clock (their send rates refill by it) and waits a moment
    // for the other processes.
    bool Until(std::initializer_list<Machine*> machines, const std::function<bool()>& done)
    {
        while (std::chrono::steady_clock::now() < m_giveUp) {
            for (Machine* machine : machines)
                machine->Update();
            if (done())
                return true;
            Sleep(10);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }
    bool Heard(const char* role, const char* word) { return programSides::Said(m_meet, role, word); }
    void Say(const char* word) { programSides::Say(m_meet, m_role, word); }
    std::unique_ptr<Machine> Make(int slot)
    {
        auto machine = std::make_unique<Machine>(m_base + slot, m_base);
        EXPECT_TRUE(machine->started) << slot;
        return machine;
    }
    // Finds the host by the broadcast query and joins it with `password`; the index it got,
    // or -(the reason it was refused).
    int FindAndJoin(Machine& machine, const char* name, const char* password)
    {
        machine.QueryHosts();
        if (!Until({&machine}, [&] { return machine.answered; }))
            return -100;
        machine.Join(machine.host, Wide(name).data(), password);
        if (!Until({&machine}, [&] { return machine.GetMyIndex() > 0 || !machine.left.empty(); }))
            return -101;
        return machine.GetMyIndex() > 0 ? machine.GetMyIndex() : -machine.left.back();
    }
    void Write(const std::string& lines) { std::ofstream(m_meet / (m_role + ".seen")) << lines; }

    const std::string m_role;
    const fs::path    m_meet;
    const int         m_base;

private:
    std::chrono::steady_clock::time_point m_giveUp;
};

void RunHost(MachineRun& run)
{
    auto host = run.Make(0);
    host->Host(Wide("A").data(), 4);
    host->SetPassword(kPassword);
    run.Say("hosting");
    const bool done = run.Until({host.get()}, [&] { return run.Heard("two", "done"); });
    std::string addresses;
    for (int i = 1; i < 4; ++i)
        addresses += (i > 1 ? " " : "") + (host->IsMember(i) ? AddressText(host->GetPeerAddress(i)) : "-");
    run.Write("done=" + std::to_string(done) + "\njoined=" + SpaceSeparated(host->joined) + "\naddresses=" + addresses + "\n");
}

void RunOne(MachineRun& run)
{
    auto one = run.Make(1);
    const int index = run.FindAndJoin(*one, "one", kPassword);
    run.Say("joined");
    std::string from;
    if (index == 1 && run.Until({one.get()}, [&] { return one->Knows(2); }) && one->SendTo(2) &&
        run.Until({one.get()}, [&] { return !one->raceStates.empty(); }))
        from = std::to_string(one->raceStates[0].sender) + " " + AddressText(one->GetPeerAddress(2)) + " " +
               std::to_string(one->raceStates[0].value);
    // Stays in the session, answering, until two's machine is through.
    run.Until({one.get()}, [&] { return run.Heard("two", "done"); });
    std::ostringstream version;
    version << std::hex << one->hostVersion;
    run.Write("version=" + version.str() + "\nindex=" + std::to_string(index) + "\nfrom=" + from + "\n");
}

void RunTwo(MachineRun& run)
{
    if (!run.Until({}, [&] { return run.Heard("one", "joined"); }))
        return run.Write("");
    auto two = run.Make(2);
    const int index = run.FindAndJoin(*two, "two", kPassword);
    std::string from;
    if (index == 2 && run.Until({two.get()}, [&] { return two->Knows(1); }) && two->SendTo(1) &&
        run.Until({two.get()}, [&] { return !two->raceStates.empty(); }))
        from = std::to_string(two->raceStates[0].sender) + " " + AddressText(two->GetPeerAddress(1)) + " " +
               std::to_string(two->raceStates[0].value);
    // The joins the host refuses while slot 3 is free, then slot 3 taken.
    std::string refused;
    for (const char* offered : {"", "secret"}) {
        auto other = run.Make(4);
        refused += (refused.empty() ? "" : " ") + std::to_string(-run.FindAndJoin(*other, "five", offered));
    }
    auto three = run.Make(3);
    const int third = run.FindAndJoin(*three, "three", kPassword);
    run.Until({two.get(), three.get()}, [&] { return two->Knows(3) && three->Knows(1) && three->Knows(2); });
    // Two leaves; the next to join takes its slot.
    two->Quit(netReasonClientQuit);
    run.Until({three.get()}, [&] { return !three->IsMember(2); });
    two.reset();
    auto again = run.Make(2);
    const int retaken = run.FindAndJoin(*again, "again", kPassword);
    auto fifth = run.Make(4);
    const int full = run.FindAndJoin(*fifth, "five", kPassword);
    run.Write("index=" + std::to_string(index) + "\nfrom=" + from + "\nrefused=" + refused +
              "\nthird=" + std::to_string(third) + "\nretaken=" + std::to_string(retaken) +
              "\nfull=" + std::to_string(-full) + "\n");
    run.Say("done");
}

class ThreeMachines : public ::testing::Test {
protected:
    void SetUp() override { argParseString("vl2 -noheartbeat"); }   // no machine is ever silent for long
    void TearDown() override { argParseString("vl2"); }
};

// One machine, in a process the three-machine test starts.
TEST_F(ThreeMachines, OneMachineStartedByTheParent)
{
    const char* role = std::getenv(kRoleSetting);
    const char* base = std::getenv(kBaseSetting);
    const char* meet = std::getenv(kMeetSetting);
    if (!role || !base || !meet)
        GTEST_SKIP() << "runs only as a machine of HostAndTwoMembersOnAddressesOfTheirOwn";
    MachineRun run(role, meet, std::atoi(base));
    const std::string which = role;
    if (which == "host")
        RunHost(run);
    else if (which == "one")
        RunOne(run);
    else
        RunTwo(run);
}

TEST_F(ThreeMachines, HostAndTwoMembersOnAddressesOfTheirOwn)
{
    if (std::getenv(kRoleSetting))
        GTEST_SKIP() << "a machine does not start machines of its own";
    const fs::path meet = fs::temp_directory_path() / ("vlgame_machines_" + std::to_string(::getpid()));
    fs::remove_all(meet);
    fs::create_directories(meet);
    const int base = FreePortRun(5);
    ASSERT_NE(base, 0);
    auto start = [&](const char* role, const char* address) {
        return programSides::StartSide("ThreeMachines.OneMachineStartedByTheParent", role, address, meet,
                                       {std::string(kBaseSetting) + "=" + std::to_string(base)});
    };
    CChildProcessGuard host(start("host", "127.0.0.2"));
    ASSERT_GT(host.Pid(), 0);
    // The members' queries go to the host's port once the host has taken it.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (!programSides::Said(meet, "host", "hosting") && std::chrono::steady_clock::now() < limit &&
           ::waitpid(host.Pid(), nullptr, WNOHANG) == 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(programSides::Said(meet, "host", "hosting"));
    CChildProcessGuard one(start("one", "127.0.0.3"));
    CChildProcessGuard two(start("two", "127.0.0.4"));
    ASSERT_GT(one.Pid(), 0);
    ASSERT_GT(two.Pid(), 0);
    EXPECT_EQ(two.Wait(std::chrono::minutes(4)), 0);
    EXPECT_EQ(one.Wait(std::chrono::minutes(1)), 0);
    EXPECT_EQ(host.Wait(std::chrono::minutes(1)), 0);

    // Both members found the host by the game's protocol and joined as 1 and 2.
    EXPECT_EQ(Seen(meet, "one", "version"), "21060117");
    EXPECT_EQ(Seen(meet, "one", "index"), "1");
    EXPECT_EQ(Seen(meet, "two", "index"), "2");
    // Each heard the other's packet straight from the other's address (sender, address, value);
    // a game command from a member is taken only sealed with the key the two share.
    EXPECT_EQ(Seen(meet, "one", "from"), "2 127.0.0.4 12");
    EXPECT_EQ(Seen(meet, "two", "from"), "1 127.0.0.3 12");
    // No password, then the password in another case; slot 3; slot 2 again; then full.
    EXPECT_EQ(Seen(meet, "two", "refused"), "4 5");
    EXPECT_EQ(Seen(meet, "two", "third"), "3");
    EXPECT_EQ(Seen(meet, "two", "retaken"), "2");
    EXPECT_EQ(Seen(meet, "two", "full"), "8");
    // The host admitted 1, 2, 3 and 2 again, each from its machine's address.
    EXPECT_EQ(Seen(meet, "host", "done"), "1");
    EXPECT_EQ(Seen(meet, "host", "joined"), "1 2 3 2");
    EXPECT_EQ(Seen(meet, "host", "addresses"), "127.0.0.3 127.0.0.4 127.0.0.4");
    fs::remove_all(meet);
}

} // namespace
