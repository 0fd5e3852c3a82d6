/*
 * Exercises the winsock calls between sockets inside one process: streams, datagrams, broadcast,
 * name lookup and the errors for networks outside loopback. WinsockTest brackets each of its tests
 * with WSAStartup and WSACleanup and lends them address, port and readiness helpers. DatagramTest
 * builds on it with a sender and a receiver, and puts the own address and the datagram loss back
 * to zero afterwards. Sockets bind to port 0 and the assigned port is read back, so no fixed port
 * has to be free. One thread plays both ends, which is why arrivals are awaited with a bounded
 * select.
 */
#include "platform/winsock/Winsock.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

class WinsockTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        WSADATA data;
        // MAKEWORD puts the major version in the low byte, so 2.0 is 0x0002. A fatal failure in
        // SetUp keeps the test body from running.
        ASSERT_EQ(WSAStartup(MAKEWORD(2, 0), &data), 0);
        EXPECT_EQ(data.wVersion, MAKEWORD(2, 0));
    }
    void TearDown() override { WSACleanup(); }

    // Takes address and port in host order and converts both here, so callers write 0x7F000003 for
    // 127.0.0.3. Port 0 leaves the choice of port to bind.
    static sockaddr_in Address(winsock::u_long hostOrder, int port)
    {
        sockaddr_in a{};
        a.sin_family = winsock::AF_INET;
        a.sin_port = htons(static_cast<winsock::u_short>(port));
        a.sin_addr.s_addr = htonl(hostOrder);
        return a;
    }
    // The socket's local port in host order. It is known only once the socket is bound, by bind
    // itself or by a connect or send that binds it implicitly.
    static int PortOf(SOCKET s)
    {
        sockaddr_in a{};
        int length = sizeof a;
        getsockname(s, reinterpret_cast<sockaddr*>(&a), &length);
        return ntohs(a.sin_port);
    }
    // Waits at most `seconds` for something to read. The set and the timeout are built anew in
    // each call because select overwrites the set with the sockets that are ready; Winsock ignores
    // the first argument.
    static bool Readable(SOCKET s, long seconds)
    {
        winsock::fd_set set;
        winsock::FdZero(&set);
        winsock::FdSet(s, &set);
        winsock::timeval limit{seconds, 0};
        return select(0, &set, nullptr, nullptr, &limit) == 1 && winsock::FdIsSet(s, &set);
    }
};

TEST_F(WinsockTest, TcpOnLoopback)
{
    SOCKET listener = socket(winsock::AF_INET, winsock::SOCK_STREAM, winsock::IPPROTO_TCP);
    sockaddr_in local = Address(winsock::INADDR_LOOPBACK, 0);
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&local), sizeof local), 0);
    ASSERT_EQ(listen(listener, 1), 0);
    SOCKET client = socket(winsock::AF_INET, winsock::SOCK_STREAM, winsock::IPPROTO_TCP);
    sockaddr_in to = Address(winsock::INADDR_LOOPBACK, PortOf(listener));
    // Completes without a second thread: the connection waits in the listener's backlog until
    // accept takes it.
    ASSERT_EQ(connect(client, reinterpret_cast<sockaddr*>(&to), sizeof to), 0);
    SOCKET served = accept(listener, nullptr, nullptr);
    ASSERT_NE(served, INVALID_SOCKET);
    EXPECT_EQ(send(client, "ping", 4, 0), 4);
    ASSERT_TRUE(Readable(served, 5));
    // FIONREAD only counts the bytes that have arrived, so the recv below still gets all four.
    winsock::u_long waiting = 0;
    EXPECT_EQ(ioctlsocket(served, winsock::FIONREAD, &waiting), 0);
    EXPECT_EQ(waiting, 4u);
    // Zero-filled and longer than the message, so the four received bytes are followed by a
    // terminator for the string comparison.
    char text[8] = {};
    EXPECT_EQ(recv(served, text, sizeof text, 0), 4);
    EXPECT_STREQ(text, "ping");
    closesocket(client);
    EXPECT_EQ(recv(served, text, sizeof text, 0), 0);   // closed by the peer
    winsock::u_long on = 1;
    EXPECT_EQ(ioctlsocket(served, winsock::FIONBIO, &on), 0);
    EXPECT_EQ(recv(listener, text, 1, 0), SOCKET_ERROR);
    closesocket(served);
    closesocket(listener);
}

// A stream connect and a datagram send are both refused, and 0xC0A80001 lies in a private range,
// so even a local network counts as outside. The error is read before closesocket, since a later
// call may replace it.
TEST_F(WinsockTest, OtherNetworksAreRefusedBeforeAnythingIsSent)
{
    SOCKET s = socket(winsock::AF_INET, winsock::SOCK_STREAM, winsock::IPPROTO_TCP);
    sockaddr_in away = Address(0x08080808, 53);
    EXPECT_EQ(connect(s, reinterpret_cast<sockaddr*>(&away), sizeof away), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), winsock::WSAENETUNREACH);
    closesocket(s);
    SOCKET u = socket(winsock::AF_INET, winsock::SOCK_DGRAM, winsock::IPPROTO_UDP);
    sockaddr_in lan = Address(0xC0A80001, 9);
    EXPECT_EQ(sendto(u, "x", 1, 0, reinterpret_cast<sockaddr*>(&lan), sizeof lan), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), winsock::WSAENETUNREACH);
    closesocket(u);
}

TEST_F(WinsockTest, BroadcastGoesToTheLoopbackBroadcast)
{
    SOCKET receiver = socket(winsock::AF_INET, winsock::SOCK_DGRAM, winsock::IPPROTO_UDP);
    sockaddr_in any = Address(winsock::INADDR_ANY, 0);
    ASSERT_EQ(bind(receiver, reinterpret_cast<sockaddr*>(&any), sizeof any), 0);
    SOCKET sender = socket(winsock::AF_INET, winsock::SOCK_DGRAM, winsock::IPPROTO_UDP);
    // Without SO_BROADCAST a send to the broadcast address is an error. The option is passed as a
    // single byte, not as an int.
    const char on = 1;
    ASSERT_EQ(setsockopt(sender, winsock::SOL_SOCKET, winsock::SO_BROADCAST, &on, 1), 0);
    sockaddr_in everyone = Address(winsock::INADDR_BROADCAST, PortOf(receiver));
    ASSERT_EQ(sendto(sender, "hello", 5, 0, reinterpret_cast<sockaddr*>(&everyone), sizeof everyone), 5);
    ASSERT_TRUE(Readable(receiver, 5));
    char text[8] = {};
    sockaddr_in from{};
    int length = sizeof from;
    EXPECT_EQ(recvfrom(receiver, text, sizeof text, 0, reinterpret_cast<sockaddr*>(&from), &length), 5);
    // The top byte of the host-order address is the network: 0x7F000001 >> 24 is 127, so the
    // broadcast left from a loopback address.
    EXPECT_EQ(ntohl(from.sin_addr.s_addr) >> 24, 127u);
    closesocket(sender);
    closesocket(receiver);
}

TEST_F(WinsockTest, NamesResolveWithoutANameServer)
{
    hostent* local = gethostbyname("localhost");
    ASSERT_NE(local, nullptr);
    in_addr address;
    // The list entries are char pointers to four bytes in network order. The hostent belongs to
    // the library and a later lookup may overwrite it, so the address is copied out.
    std::memcpy(&address.s_addr, local->h_addr_list[0], 4);
    EXPECT_STREQ(inet_ntoa(address), "127.0.0.1");
    ASSERT_NE(gethostbyname("10.0.0.7"), nullptr);
    EXPECT_EQ(gethostbyname("fileserver.example"), nullptr);
    EXPECT_EQ(WSAGetLastError(), winsock::WSAHOST_NOT_FOUND);
    // inet_addr returns network order, hence htonl on the expected value.
    EXPECT_EQ(inet_addr("1.2.3.4"), htonl(0x01020304));
    EXPECT_EQ(inet_addr("nonsense"), winsock::INADDR_NONE);
}

// Two datagram sockets, the receiver bound to the wildcard address, both non-blocking.
class DatagramTest : public WinsockTest {
protected:
    // The base comes first, because socket fails until WSAStartup has run.
    void SetUp() override
    {
        WinsockTest::SetUp();
        receiver = Bound();
        sender = Bound();
    }
    // The sockets are closed while the library is still started. The own address and the loss
    // setting are not tied to a socket, so they are cleared lest they reach the next test.
    void TearDown() override
    {
        closesocket(sender);
        closesocket(receiver);
        WinsockSetOwnAddress(0);
        WinsockSetDatagramLoss(0, 0);
        WinsockTest::TearDown();
    }
    // Non-blocking, so that reading an empty queue fails with WSAEWOULDBLOCK instead of hanging
    // the test.
    static SOCKET Bound()
    {
        SOCKET      s = socket(winsock::AF_INET, winsock::SOCK_DGRAM, winsock::IPPROTO_UDP);
        sockaddr_in any = Address(winsock::INADDR_ANY, 0);
        EXPECT_EQ(bind(s, reinterpret_cast<sockaddr*>(&any), sizeof any), 0);
        winsock::u_long on = 1;
        EXPECT_EQ(ioctlsocket(s, winsock::FIONBIO, &on), 0);
        return s;
    }
    // The sender's address of the receiver's next datagram, which must hold `length` bytes.
    sockaddr_in ReceivedFrom(int length)
    {
        // The receiver does not block, so recvfrom would fail if the datagram had not arrived yet.
        EXPECT_TRUE(Readable(receiver, 5));
        char        text[16];
        sockaddr_in from{};
        int         size = sizeof from;
        EXPECT_EQ(recvfrom(receiver, text, sizeof text, 0, reinterpret_cast<sockaddr*>(&from), &size), length);
        return from;
    }
    int Send(const char* bytes, int length)
    {
        sockaddr_in to = Address(winsock::INADDR_LOOPBACK, PortOf(receiver));
        return sendto(sender, bytes, length, 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
    }
    SOCKET receiver = INVALID_SOCKET, sender = INVALID_SOCKET;
};

TEST_F(DatagramTest, TheOwnAddressIsWhereWildcardSocketsSendFromAndWhatTheMachineNameGives)
{
    // Both sockets were bound to the wildcard in SetUp, before this call, so the setting must also
    // act on sockets that are already bound.
    ASSERT_TRUE(WinsockSetOwnAddress(htonl(0x7F000003)));
    ASSERT_EQ(Send("hi", 2), 2);
    sockaddr_in from = ReceivedFrom(2);
    EXPECT_EQ(ntohl(from.sin_addr.s_addr), 0x7F000003u);
    EXPECT_EQ(ntohs(from.sin_port), PortOf(sender));

    char name[256] = {};
    ASSERT_EQ(gethostname(name, sizeof name - 1), 0);
    hostent* self = gethostbyname(name);
    ASSERT_NE(self, nullptr);
    in_addr address;
    std::memcpy(&address.s_addr, self->h_addr_list[0], 4);
    EXPECT_STREQ(inet_ntoa(address), "127.0.0.3");
    // Outside loopback the setting is refused under the loopback policy.
    EXPECT_FALSE(WinsockSetOwnAddress(htonl(0xC0A80001)));
    // A refused call leaves the earlier address in force.
    EXPECT_EQ(WinsockOwnAddress(), htonl(0x7F000003));
}

TEST_F(DatagramTest, AnUnboundSocketThatConnectsSendsFromTheOwnAddressToo)
{
    ASSERT_TRUE(WinsockSetOwnAddress(htonl(0x7F000003)));
    SOCKET      connected = socket(winsock::AF_INET, winsock::SOCK_DGRAM, winsock::IPPROTO_UDP);
    sockaddr_in to = Address(winsock::INADDR_LOOPBACK, PortOf(receiver));
    // No bind came before this, so connect is what gives the socket its local address and port.
    ASSERT_EQ(connect(connected, reinterpret_cast<sockaddr*>(&to), sizeof to), 0);
    ASSERT_EQ(send(connected, "hi", 2, 0), 2);
    sockaddr_in from = ReceivedFrom(2);
    EXPECT_EQ(ntohl(from.sin_addr.s_addr), 0x7F000003u);
    EXPECT_EQ(ntohs(from.sin_port), PortOf(connected));
    // The answer of a machine at the default address reaches it.
    ASSERT_TRUE(WinsockSetOwnAddress(0));
    // A connected datagram socket accepts datagrams from its peer only, here the loopback address
    // it connected to. The own address is therefore cleared before the receiver answers.
    ASSERT_EQ(sendto(receiver, "ok", 2, 0, reinterpret_cast<sockaddr*>(&from), sizeof from), 2);
    ASSERT_TRUE(Readable(connected, 5));
    char text[4];
    EXPECT_EQ(recv(connected, text, sizeof text, 0), 2);
    closesocket(connected);
}

TEST_F(DatagramTest, ADatagramLongerThanTheBufferFailsWithMessageSizeAndIsGone)
{
    const std::vector<char> big(600, 'x');
    ASSERT_EQ(Send(big.data(), 600), 600);
    ASSERT_TRUE(Readable(receiver, 5));
    char buffer[512];
    // The read takes the whole datagram off the queue although only 512 of its 600 bytes fit, so
    // the second read finds nothing.
    EXPECT_EQ(recvfrom(receiver, buffer, sizeof buffer, 0, nullptr, nullptr), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), winsock::WSAEMSGSIZE);
    EXPECT_EQ(recvfrom(receiver, buffer, sizeof buffer, 0, nullptr, nullptr), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), winsock::WSAEWOULDBLOCK);
}

TEST_F(DatagramTest, SeededLossDropsTheSameDatagramsEveryRunAndReportsThemSent)
{
    auto run = [&] {
        // Seeding again at the start of a run restarts the sequence of losses, so the second run
        // must lose the same ids as the first.
        WinsockSetDatagramLoss(30, 1234);
        std::string arrived;
        for (int i = 0; i < 200; ++i) {
            const char id = static_cast<char>(i);
            EXPECT_EQ(Send(&id, 1), 1);
        }
        // A two-byte datagram that is not lost goes last, so that all sent before it are in.
        WinsockSetDatagramLoss(0, 0);
        EXPECT_EQ(Send("end", 2), 2);
        char got[2];
        // One-byte datagrams are collected until the two-byte marker makes recvfrom return 2. The
        // buffer has to hold that marker whole, and reading it leaves the queue empty for the next
        // run.
        while (Readable(receiver, 5) && recvfrom(receiver, got, 2, 0, nullptr, nullptr) == 1)
            arrived += got[0];
        return arrived;
    };
    const std::string first = run();
    EXPECT_EQ(run(), first);
    // A loss of 30 in 100 leaves about 140 of 200; the bounds of 120 and 160 allow for the spread.
    EXPECT_GT(first.size(), 200u * 6 / 10);
    EXPECT_LT(first.size(), 200u * 8 / 10);
}

// A plain TEST without the fixture, so WSAStartup has not been called or has been balanced by a
// WSACleanup.
TEST(Winsock, CallsBeforeStartupFail)
{
    EXPECT_EQ(socket(winsock::AF_INET, winsock::SOCK_STREAM, 0), INVALID_SOCKET);
    EXPECT_EQ(WSAGetLastError(), winsock::WSANOTINITIALISED);
}

} // namespace
