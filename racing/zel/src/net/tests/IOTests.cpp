// The socket: its port walk, its refusals of oversized datagrams, quiet receives and the own
// address; and the pool of send buffers.

#include "racing/zel/src/core/tests/ReportCapture.h"
#include "racing/zel/src/net/IO.h"
#include "racing/zel/src/net/SendBuffer.h"
#include "racing/zel/src/net/tests/TestPorts.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

namespace {

// Runs netIO on real loopback sockets and netSendBuffer on its own, judging them by return values,
// state and the console text that ReportCapture collects. For the socket tests SetUp finds a run
// of free ports and starts Winsock; a test may then occupy some of them with Hold before it starts
// a netIO at base. The occupying sockets stay open until TearDown, which closes them before it
// shuts Winsock down. The pool tests need no ports and follow the reference counts of single
// buffers.
class NetIOTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // One port more than a start tries, so a test can hold every port of the walk within the
        // run.
        base = FreePortRun(netIO::kPortsTried + 1);
        // Zero means that no run was found; a fatal failure here keeps the test body from running.
        ASSERT_NE(base, 0);
        InitWinSock();
    }
    void TearDown() override
    {
        for (SOCKET s : held)
            closesocket(s);
        ShutdownWinSock();
        // The own address outlives the netIO that used it, so it is reset here for the tests that
        // follow.
        WinsockSetOwnAddress(0);
    }
    // Occupies count ports beginning at from. A failed assertion returns from this helper only;
    // the calling test is marked as failed but goes on.
    void Hold(int from, int count)
    {
        for (int port = from; port < from + count; ++port) {
            held.push_back(HoldPort(port));
            ASSERT_NE(held.back(), INVALID_SOCKET) << port;
        }
    }
    // The port is stored in network order, so it is converted before it can be compared with base.
    static int Port(const netIO& io) { return ntohs(io.GetOwnAddress().sin_port); }

    int                 base = 0;
    std::vector<SOCKET> held;
    ReportCapture       reports;
};

TEST_F(NetIOTest, APortAndTheNextTwoTakenGivePortPlusThreeAfterThreeWarnings)
{
    // Takes base, base + 1 and base + 2, which leaves base + 3 as the first port that can be
    // bound.
    Hold(base, 3);
    netIO io;
    io.Init(static_cast<std::uint16_t>(base), static_cast<std::uint16_t>(base));
    ASSERT_TRUE(io.Start());
    EXPECT_EQ(io.GetState(), netIO::kRunning);
    EXPECT_EQ(Port(io), base + 3);
    // The number in each warning is captured, so the check below covers the count and the order of
    // the attempts as well as the text.
    const std::regex warning("Failed to bind on port (\\d+)");
    std::vector<int> ports;
    for (auto it = std::sregex_iterator(reports.console.begin(), reports.console.end(), warning);
         it != std::sregex_iterator(); ++it)
        ports.push_back(std::stoi((*it)[1].str()));
    EXPECT_EQ(ports, (std::vector<int>{base, base + 1, base + 2}));
    // The broadcast port stays at base although the socket itself ended up on base + 3.
    EXPECT_EQ(ntohs(io.GetBroadcastAddress().sin_port), base);
    EXPECT_EQ(io.GetBroadcastAddress().sin_addr.s_addr, winsock::INADDR_BROADCAST);
}

TEST_F(NetIOTest, TenPortsTakenFailTheStartAndLeaveNoSocket)
{
    Hold(base, netIO::kPortsTried);
    netIO io;
    io.Init(static_cast<std::uint16_t>(base), static_cast<std::uint16_t>(base));
    EXPECT_FALSE(io.Start());
    EXPECT_EQ(io.GetState(), netIO::kFailed);
    EXPECT_EQ(io.GetSocket(), INVALID_SOCKET);
    EXPECT_NE(reports.console.find("bind failed"), std::string::npos);
    // A socket that failed sends and receives nothing, quietly.
    reports.Clear();
    char buffer[netMaxPacket];
    // Any result below 1 passes, zero or negative; what matters is that nothing is sent.
    EXPECT_LT(io.Send(io.GetBroadcastAddress(), buffer, 28), 1);
    EXPECT_EQ(io.Recv(nullptr, buffer, sizeof buffer), 0);
    EXPECT_EQ(reports.console, "");
}

TEST_F(NetIOTest, DatagramsOverFiveHundredTwelveBytesAreNeverSentNorTakenForShorterOnes)
{
    netIO sender, receiver;
    sender.Init(static_cast<std::uint16_t>(base), 0);
    receiver.Init(static_cast<std::uint16_t>(base + 5), 0);
    ASSERT_TRUE(sender.Start());
    ASSERT_TRUE(receiver.Start());
    // The receiver's port is already in network order and goes in as it is; only the loopback
    // address needs htonl.
    const sockaddr_in to = netMakeAddress(htonl(winsock::INADDR_LOOPBACK), receiver.GetOwnAddress().sin_port);
    char bytes[600] = {};
    char buffer[netMaxPacket];
    EXPECT_EQ(receiver.Recv(nullptr, buffer, sizeof buffer), 0) << "nothing waiting is no error";
    EXPECT_EQ(reports.console.find("Error"), std::string::npos);

    EXPECT_EQ(sender.Send(to, bytes, 513), -1);
    EXPECT_NE(reports.console.find("netIO::Send - Max packet size is 512 bytes, not 513"), std::string::npos);
    // The buffer holds 512 bytes, so a request for 513 has to be turned down before anything is
    // written to it.
    EXPECT_EQ(receiver.Recv(nullptr, buffer, 513), -1);
    EXPECT_NE(reports.console.find("netIO::Recv - Max packet size is 512 bytes, not 513"), std::string::npos);

    // Another program's 600 bytes are refused by the socket, not read as 512.
    SOCKET raw = HoldPort(0);
    ASSERT_EQ(sendto(raw, bytes, 600, 0, reinterpret_cast<const sockaddr*>(&to), sizeof to), 600);
    // Queued behind the 600 bytes. The first receive must fail on the large datagram and use it
    // up; the second must then return this one whole, not a remainder of the first.
    ASSERT_EQ(sender.Send(to, bytes, 512), 512);
    ASSERT_TRUE(WaitReadable(receiver.GetSocket()));
    EXPECT_EQ(receiver.Recv(nullptr, buffer, sizeof buffer), -1);
    EXPECT_NE(reports.console.find("WSAGetLastError()=10040"), std::string::npos);
    ASSERT_TRUE(WaitReadable(receiver.GetSocket()));
    EXPECT_EQ(receiver.Recv(nullptr, buffer, sizeof buffer), 512);
    closesocket(raw);
}

TEST_F(NetIOTest, TheOwnAddressComesFromTheMachinesNameAndSendingToItWarns)
{
    // 0x7F000003 is 127.0.0.3. It is set before the netIO is initialised and started, so that
    // address shows up in the startup report and in GetOwnAddress.
    ASSERT_TRUE(WinsockSetOwnAddress(htonl(0x7F000003)));
    netIO io;
    io.Init(static_cast<std::uint16_t>(base), static_cast<std::uint16_t>(base));
    ASSERT_TRUE(io.Start());
    char text[netIO::kAddressText];
    EXPECT_EQ(std::string(netIO::AddressToString(io.GetOwnAddress(), text)), "127.0.0.3:" + std::to_string(base));
    EXPECT_NE(reports.console.find("I am at 127.0.0.3:" + std::to_string(base)), std::string::npos);
    // The warning does not stop the send: all 4 bytes are reported as sent and arrive below.
    EXPECT_EQ(io.Send(io.GetOwnAddress(), text, 4), 4);
    EXPECT_NE(reports.console.find("Why am I sending a message to myself???"), std::string::npos);
    sockaddr_in from{};
    char        buffer[netMaxPacket];
    ASSERT_TRUE(WaitReadable(io.GetSocket()));
    EXPECT_EQ(io.Recv(&from, buffer, sizeof buffer), 4);
    EXPECT_TRUE(netSameAddress(from, io.GetOwnAddress()));
}

TEST(SendBuffer, AnExhaustedPoolReportsItsSizeAndFreedBuffersComeBackInIndexOrder)
{
    ReportCapture reports;
    netSendBuffer pool;
    pool.Init(100);
    std::vector<netSendBufferId> ids;
    // One hundred allocations use up ids 0 to 99; the next one returns kNone and leaves the used
    // count at 100.
    for (int i = 0; i < 100; ++i)
        ids.push_back(pool.Allocate());
    EXPECT_EQ(ids.front(), 0);
    EXPECT_EQ(ids.back(), 99);
    EXPECT_EQ(pool.Allocate(), netSendBuffer::kNone);
    EXPECT_NE(reports.console.find("Out of buffers.  Increase maxBuffers (currently maxBuffers=100)."),
              std::string::npos);
    EXPECT_EQ(pool.GetUsedCount(), 100);
}

TEST(SendBuffer, ACopiedPacketLivesUntilItsLastReferenceGoes)
{
    netSendBuffer pool;
    pool.Init(4);
    netPacket packet{};
    packet.header.m_Command = 40;
    packet.header.m_Length = 600;
    // The copy starts with one reference, so three AddRef calls make four and the buffer outlives
    // the first three releases.
    const netSendBufferId id = pool.CopyPacket(packet);
    ASSERT_NE(id, netSendBuffer::kNone);
    EXPECT_EQ(packet.header.m_Length, netMaxPacket) << "the length is capped in the caller's packet too";
    EXPECT_EQ(pool.Packet(id)->header.m_Length, netMaxPacket);
    EXPECT_EQ(pool.Packet(id)->header.m_Command, 40);
    for (int i = 0; i < 3; ++i)
        pool.AddRef(id);
    EXPECT_EQ(pool.GetRefCount(id), 4);
    for (int i = 0; i < 3; ++i)
        pool.Release(id);
    EXPECT_EQ(pool.GetUsedCount(), 1);
    pool.Release(id);
    EXPECT_EQ(pool.GetUsedCount(), 0);
    EXPECT_EQ(pool.Packet(id), nullptr);
    // Releasing a free buffer again moves nothing.
    pool.Release(id);
    pool.AddRef(id);
    EXPECT_EQ(pool.GetUsedCount(), 0);
    // Had the surplus AddRef revived the buffer or the surplus Release damaged the pool, this id
    // would not come out again.
    EXPECT_EQ(pool.Allocate(), id);
}

} // namespace
