#include "platform/directplay8/DirectPlay8.h"
#include "platform/directplay8/tests/DirectPlay8TestKit.h"
#include "platform/directplay8/internal/Wire.h"
#include "platform/winsock/Winsock.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace dp8test;

TEST_F(DirectPlay8Test, MessagesArriveInOrderBothWaysWithTheJoinersNameAndAddress)
{
    Events events;
    HRESULT result;
    IDirectPlay8Client* client = Join(events, "127.0.0.3", u"Bryn", result);
    ASSERT_EQ(result, DPN_OK);
    // The handler's record is awaited here because player ids are known only from it.
    ASSERT_TRUE(m_Host.WaitFor([&] { return m_Host.created.size() == 1; }));
    const DPNID player = m_Host.created[0];

    DWORD size = 0;
    // The first call passes no buffer and is expected to fail, but it fills in the size that the
    // second call needs.
    EXPECT_EQ(m_pServer->GetClientInfo(player, nullptr, &size, 0), DPNERR_BUFFERTOOSMALL);
    std::vector<std::uint8_t> record(size);
    auto* info = reinterpret_cast<DPN_PLAYER_INFO*>(record.data());
    ASSERT_EQ(m_pServer->GetClientInfo(player, info, &size, 0), DPN_OK);
    EXPECT_EQ(std::u16string(info->pwszName), u"Bryn");
    IDirectPlay8Address* address = nullptr;
    ASSERT_EQ(m_pServer->GetClientAddress(player, &address, 0), DPN_OK);
    IDirectPlay8AddressIP* ip = nullptr;
    ASSERT_EQ(address->QueryInterface(IID_IDirectPlay8AddressIP, reinterpret_cast<void**>(&ip)), S_OK);
    sockaddr_in socketAddress{};
    DWORD length = sizeof socketAddress;
    ASSERT_EQ(ip->GetSockAddress(&socketAddress, &length), DPN_OK);
    EXPECT_EQ(ntohl(socketAddress.sin_addr.s_addr), 0x7F000003u);
    // QueryInterface added a reference of its own, so both pointers are released.
    ip->Release();
    address->Release();

    for (int i = 0; i < 50; ++i)
        Send(client, "up " + std::to_string(i));
    for (int i = 0; i < 50; ++i) {
        const std::string text = "down " + std::to_string(i);
        // Each message goes out in two buffers, "down" and the rest: for "down 7" that is 4 and 2
        // bytes. The client must receive them joined as one message.
        DPN_BUFFER_DESC buffers[2] = {{4, reinterpret_cast<BYTE*>(const_cast<char*>(text.data()))},
                                      {static_cast<DWORD>(text.size() - 4), reinterpret_cast<BYTE*>(const_cast<char*>(text.data() + 4))}};
        m_pServer->SendTo(player, buffers, 2, 0, nullptr, nullptr, DPNSEND_GUARANTEED);
    }
    // The counts are asserted before the loop below indexes the vectors. A lost message ends the
    // wait as a failure after WaitFor's 10 seconds.
    ASSERT_TRUE(m_Host.WaitFor([&] { return m_Host.received.size() == 50; }));
    ASSERT_TRUE(events.WaitFor([&] { return events.received.size() == 50; }));
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(m_Host.received[i], "up " + std::to_string(i));
        EXPECT_EQ(events.received[i], "down " + std::to_string(i));
    }
}

TEST_F(DirectPlay8Test, RefusedJoinsFailTheirConnect)
{
    Events events;
    HRESULT result;
    // The refusal comes from the host's handler, which returns this code for CREATE_PLAYER, and
    // the same code must reach the client's Connect.
    m_Host.createAnswer = DPNERR_HOSTREJECTEDCONNECTION;
    Join(events, "127.0.0.3", u"Refused", result);
    EXPECT_EQ(result, DPNERR_HOSTREJECTEDCONNECTION);

    // The session holds the host and two players.
    m_Host.createAnswer = DPN_OK;
    // The refused player must not have kept a place: with a maximum of 3 and the host counted, One
    // and Two still have to fit.
    Join(events, "127.0.0.3", u"One", result);
    EXPECT_EQ(result, DPN_OK);
    Join(events, "127.0.0.4", u"Two", result);
    EXPECT_EQ(result, DPN_OK);
    // Host, One and Two make 3, so this join is over the maximum. It is refused because the
    // session is full, as the handler's answer is DPN_OK by now.
    Join(events, "127.0.0.5", u"Three", result);
    EXPECT_EQ(result, DPNERR_SESSIONFULL);
}

TEST_F(DirectPlay8Test, DestroyingAClientGivesItTheReasonAndTheHostADestroyedPlayer)
{
    Events first, second;
    HRESULT result;
    Join(first, "127.0.0.3", u"Kicked", result);
    ASSERT_EQ(result, DPN_OK);
    IDirectPlay8Client* leaver = Join(second, "127.0.0.4", u"Leaver", result);
    ASSERT_EQ(result, DPN_OK);
    // Both players must be recorded before created[0] and created[1] are used. The joins ran one
    // after the other, so index 0 is Kicked and index 1 is Leaver.
    ASSERT_TRUE(m_Host.WaitFor([&] { return m_Host.created.size() == 2; }));

    const char reason[] = "server full;the server is full.";
    // sizeof counts the terminating zero, so 32 bytes are sent, and the comparison below expects
    // that zero too.
    EXPECT_EQ(m_pServer->DestroyClient(m_Host.created[0], reason, sizeof reason, 0), DPN_OK);
    ASSERT_TRUE(first.WaitFor([&] { return first.terminated.size() == 1; }));
    EXPECT_EQ(first.terminated[0], std::string(reason, sizeof reason));

    leaver->Close(0);
    // One entry is for the player the host removed, the other for the one that left by itself.
    ASSERT_TRUE(m_Host.WaitFor([&] { return m_Host.destroyed.size() == 2; }));
    // Looked up by value, so the test does not depend on which of the two notices came first.
    EXPECT_NE(std::find(m_Host.destroyed.begin(), m_Host.destroyed.end(), m_Host.created[1]), m_Host.destroyed.end());
}

TEST_F(DirectPlay8Test, EnumerationFindsTheHostByBroadcastAndByAddress)
{
    Events events;
    auto* client = Create<IDirectPlay8Client>(CLSID_DirectPlay8Client, IID_IDirectPlay8Client);
    m_Clients.push_back(client);
    client->Initialize(&events, Handle, 0);
    DPN_APPLICATION_DESC description{};
    description.dwSize = sizeof description;
    description.guidApplication = kApplication;
    IDirectPlay8Address* device = IpAddress("127.0.0.3", TestPort());
    IDirectPlay8Address* host = IpAddress("127.0.0.2", TestPort());
    // Handle records the sender's URL with the session name directly after it, so the port and
    // "Test Session" run together.
    const std::string expected = "x-directplay:/provider=%7BEBFE7BA0-628D-11D2-AE0F-006097B01411%7D;hostname=127.0.0.2;port=" +
                                 std::to_string(TestPort()) + "Test Session";
    // A null target searches by broadcast, the other asks the host directly. The cast gives both
    // list elements the same type, which the braced list needs.
    for (IDirectPlay8Address* target : {static_cast<IDirectPlay8Address*>(nullptr), host}) {
        events.hosts.clear();
        ASSERT_EQ(client->EnumHosts(&description, target, device, 2, 100, 300, nullptr, nullptr, DPNENUMHOSTS_SYNC), DPN_OK);
        // The search asks twice, yet the host must be reported once. No WaitFor is needed because
        // the call is synchronous.
        ASSERT_EQ(events.hosts.size(), 1u);
        EXPECT_EQ(events.hosts[0], expected);
    }
    // One changed bit makes this the GUID of another application, which the host must not answer
    // for.
    description.guidApplication.data1 ^= 1;
    events.hosts.clear();
    client->EnumHosts(&description, host, device, 1, 100, 200, nullptr, nullptr, DPNENUMHOSTS_SYNC);
    EXPECT_TRUE(events.hosts.empty());
    host->Release();
    device->Release();
}

TEST_F(DirectPlay8Test, TheLocalHostAddressIsWhereTheHostListens)
{
    DWORD count = 0;
    // As with GetClientInfo, the first call only asks for the room needed, here one address.
    EXPECT_EQ(m_pServer->GetLocalHostAddresses(nullptr, &count, 0), DPNERR_BUFFERTOOSMALL);
    ASSERT_EQ(count, 1u);
    IDirectPlay8Address* address = nullptr;
    ASSERT_EQ(m_pServer->GetLocalHostAddresses(&address, &count, 0), DPN_OK);
    char url[256];
    DWORD size = sizeof url;
    ASSERT_EQ(address->GetURLA(url, &size), DPN_OK);
    EXPECT_STREQ(url, ("x-directplay:/provider=%7BEBFE7BA0-628D-11D2-AE0F-006097B01411%7D;hostname=127.0.0.2;port=" +
                       std::to_string(TestPort()))
                          .c_str());
    address->Release();

    auto* idle = Create<IDirectPlay8Server>(CLSID_DirectPlay8Server, IID_IDirectPlay8Server);
    // The count is still 1 from the calls above, so the error comes from the missing session and
    // not from too little room.
    EXPECT_EQ(idle->GetLocalHostAddresses(&address, &count, 0), DPNERR_NOTREADY) << "nothing hosted";
    idle->Release();
}

TEST_F(DirectPlay8Test, APeerThatBreaksTheWireIsDroppedAndTheHostGoesOn)
{
    // The first three break the framing itself. The last is a proper frame of 3 bytes, type 1 with
    // a payload of 2, so the reader accepts it and the parser has to refuse it: the GUID alone
    // takes 16.
    const std::vector<std::vector<std::uint8_t>> garbage = {
        {0xFF, 0xFF, 0xFF, 0x7F, 1},  // a frame larger than any allowed
        {0, 0, 0, 0},                 // an empty frame
        {2, 0, 0, 0, 99, 0},          // an unknown frame type
        {3, 0, 0, 0, 1, 1, 2},        // a connect request cut short
    };
    for (const auto& bytes : garbage) {
        WSADATA data;
        WSAStartup(MAKEWORD(2, 2), &data);
        SOCKET s = socket(winsock::AF_INET, winsock::SOCK_STREAM, winsock::IPPROTO_TCP);
        sockaddr_in to{};
        to.sin_family = winsock::AF_INET;
        to.sin_port = htons(TestPort());
        to.sin_addr.s_addr = htonl(0x7F000002);
        ASSERT_EQ(connect(s, reinterpret_cast<sockaddr*>(&to), sizeof to), 0);
        send(s, reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size()), 0);
        winsock::fd_set set;
        winsock::FdZero(&set);
        winsock::FdSet(s, &set);
        winsock::timeval limit{10, 0};
        // A closed connection makes the socket readable, so select returns 1 once the host hangs
        // up; the 10 seconds keep a host that doesn't from blocking the test.
        ASSERT_EQ(select(0, &set, nullptr, nullptr, &limit), 1);
        char byte;
        // Zero is an orderly close and a negative result a reset; either counts as hanging up.
        EXPECT_LE(recv(s, &byte, 1, 0), 0) << "the host hangs up";
        closesocket(s);
        WSACleanup();
    }
    Events events;
    HRESULT result;
    // A normal join afterwards shows that the bad connections did not stop the host.
    Join(events, "127.0.0.3", u"After", result);
    EXPECT_EQ(result, DPN_OK);
}

TEST(DirectPlay8Address, UrlsRoundTrip)
{
    CoInitialize(nullptr);
    // Each text must come back exactly as given. In the last one %C3%A9 is a single character in
    // UTF-8, and %3B and %3D are the separators ; and =, which have to stay escaped inside a
    // value.
    const char* urls[] = {
        "x-directplay:/",
        "x-directplay:/provider=%7BEBFE7BA0-628D-11D2-AE0F-006097B01411%7D;hostname=127.0.0.2;port=26784",
        "x-directplay:/hostname=Caf%C3%A9%20du%20Nord%3B%3D",
    };
    for (const char* url : urls) {
        auto* address = Create<IDirectPlay8Address>(CLSID_DirectPlay8Address, IID_IDirectPlay8Address);
        ASSERT_EQ(address->BuildFromURLA(url), DPN_OK) << url;
        char text[256];
        DWORD size = sizeof text;
        ASSERT_EQ(address->GetURLA(text, &size), DPN_OK);
        EXPECT_STREQ(text, url);
        address->Release();
    }
    // In order: no scheme, a key without a value, an empty key, a provider that is not a GUID, an
    // escape that is not hexadecimal, and a UTF-8 sequence that ends after its first byte.
    const char* invalid[] = {"127.0.0.2", "x-directplay:/port", "x-directplay:/=1", "x-directplay:/provider=tcp",
                             "x-directplay:/hostname=%G1", "x-directplay:/hostname=%C3"};
    for (const char* url : invalid) {
        auto* address = Create<IDirectPlay8Address>(CLSID_DirectPlay8Address, IID_IDirectPlay8Address);
        EXPECT_EQ(address->BuildFromURLA(url), DPNERR_INVALIDURL) << url;
        address->Release();
    }
    CoUninitialize();
}

TEST(DirectPlay8Wire, AFrameThatArrivesSlowerThanThePaceIsOverdueOnceItsGraceIsOver)
{
    dp8::Bytes frame;
    // The whole frame is 4 + 1 + 4000 = 4005 bytes, so the cases with 4000 bytes are still
    // incomplete.
    const std::vector<std::uint8_t> body(4000, 9);
    dp8::AppendFrame(frame, dp8::FrameType::Data, body.data(), static_cast<std::uint32_t>(body.size()));
    constexpr std::uint32_t kGrace = 300, kStart = 0xFFFFFF00u;  // the clock wraps on the way
    const struct {
        const char*   name;
        std::size_t   arrived;  // bytes of the frame, all at kStart
        std::uint32_t after;    // milliseconds since
        // Ten bytes earn 10 / 4 = 2 ms, so 302 ms after the start is still in time and 303 is
        // late. Three bytes earn nothing, and 301 is late already.
        bool          overdue;
    } cases[] = {
        {"nothing pending", 0, 100000, false},
        {"the whole frame", frame.size(), 100000, false},
        {"its first bytes, within the grace", 10, kGrace, false},
        {"its first bytes, past the grace", 10, kGrace + 3, true},
        {"most of it, within the time its bytes earn", 4000, kGrace + 1000, false},
        {"most of it, past that", 4000, kGrace + 1001, true},
        {"three bytes of its size", 3, kGrace + 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dp8::FrameReader reader;
        reader.Feed(frame.data(), c.arrived, kStart);
        EXPECT_EQ(reader.IsOverdue(kStart + c.after, kGrace), c.overdue);
    }
    // A frame taken leaves the next one's time from the chunk that brought its first bytes.
    dp8::FrameReader reader;
    dp8::Bytes two = frame;
    // The second frame starts in the same chunk as the first, so its time must also count from
    // 1000.
    two.insert(two.end(), frame.begin(), frame.begin() + 10);
    reader.Feed(two.data(), two.size(), 1000);
    dp8::Frame got;
    ASSERT_EQ(reader.Next(got), dp8::FrameReader::Result::Got);
    EXPECT_FALSE(reader.IsOverdue(1000 + kGrace, kGrace));
    EXPECT_TRUE(reader.IsOverdue(1000 + kGrace + 3, kGrace));
    // The remaining 3995 bytes complete the second frame. From then on it cannot be overdue,
    // however late the clock, because the delay is no longer the sender's.
    reader.Feed(frame.data() + 10, frame.size() - 10, 5000);
    EXPECT_FALSE(reader.IsOverdue(100000, kGrace)) << "complete, waiting to be taken";
}

TEST(DirectPlay8Wire, FramesAreCutFromAByteStreamAndBadOnesStopIt)
{
    dp8::Bytes stream;
    dp8::AppendFrame(stream, dp8::FrameType::Data, "hello", 5);
    dp8::AppendFrame(stream, dp8::FrameType::Ping, 77u);
    dp8::FrameReader reader;
    dp8::Frame frame;
    std::vector<dp8::Frame> frames;
    for (std::uint8_t byte : stream) {  // one byte at a time
        reader.Feed(&byte, 1, 0);
        // Next is called until it stops giving frames, since one chunk can complete more than one.
        while (reader.Next(frame) == dp8::FrameReader::Result::Got)
            frames.push_back(frame);
    }
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(std::string(frames[0].payload.begin(), frames[0].payload.end()), "hello");
    std::uint32_t stamp = 0;
    EXPECT_TRUE(frames[1].type == dp8::FrameType::Ping && dp8::ParseValue(frames[1].payload, stamp));
    EXPECT_EQ(stamp, 77u);
    const std::uint8_t bad[] = {1, 0, 0, 0, 0};  // type 0
    reader.Feed(bad, sizeof bad, 0);
    EXPECT_EQ(reader.Next(frame), dp8::FrameReader::Result::Malformed);
    dp8::AppendFrame(stream, dp8::FrameType::Data, "x", 1);
    // These are valid frames, but a reader that has lost its place in the stream cannot tell where
    // one begins, so it keeps answering Malformed.
    reader.Feed(stream.data(), stream.size(), 0);
    EXPECT_EQ(reader.Next(frame), dp8::FrameReader::Result::Malformed) << "a broken stream stays broken";

    dp8::ConnectRequest request{kApplication, u"N", {1, 2}};
    dp8::Bytes payload = dp8::EncodeConnect(request);
    dp8::ConnectRequest back;
    EXPECT_TRUE(dp8::ParseConnect(payload, back));
    EXPECT_EQ(back.name, u"N");
    payload.push_back(0);
    EXPECT_FALSE(dp8::ParseConnect(payload, back)) << "trailing bytes";
    // The encoded request is 16 + 2 + 2 + 4 + 2 = 26 bytes, 27 with the extra one. Cut to 24, it
    // still announces 2 bytes of user data but holds none.
    payload.resize(payload.size() - 3);
    EXPECT_FALSE(dp8::ParseConnect(payload, back)) << "cut short";
}

}  // namespace
