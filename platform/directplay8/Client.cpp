/*
 * Finds DirectPlay hosts over UDP, joins one over TCP and then exchanges framed messages with it.
 * EnumHosts runs on the calling thread with a socket of its own; Connect does the handshake there
 * too and then starts a worker that reads until the session ends or Close stops it. Received bytes
 * go into m_Reader, come out as frames in Drain and reach the handler through m_Session, while
 * outgoing frames are queued on m_Sender. Initialize must come first, and Close must come before
 * another Connect, even when the host ended the session.
 */
#include "platform/directplay8/DirectPlay8.h"
#include "platform/directplay8/internal/AddressObject.h"
#include "platform/directplay8/internal/Common.h"
#include "platform/directplay8/internal/Session.h"

#include <atomic>
#include <set>
#include <thread>
#include <utility>

// The extern declarations in DirectPlay8.h give these constants external linkage; a
// namespace-scope const without one would be private to this file.
const CLSID CLSID_DirectPlay8Client = {0x743F1DC6, 0x5ABA, 0x429F, {0x8B, 0xDF, 0xC5, 0x4D, 0x03, 0x25, 0x3D, 0xC2}};
const IID   IID_IDirectPlay8Client  = {0x5102DACD, 0x241B, 0x11D3, {0xAE, 0xA7, 0x00, 0x60, 0x97, 0xB0, 0x14, 0x11}};

namespace dp8 {
namespace {

constexpr DPNID kServerId = 1;  // the id of the host's own player

class Client final : public ComObject<IDirectPlay8Client> {
public:
    HRESULT Initialize(void* context, PFNDPNMESSAGEHANDLER handler, DWORD) override
    {
        return m_Session.Initialize(context, handler);
    }

    HRESULT EnumServiceProviders(const GUID* provider, const GUID*, DPN_SERVICE_PROVIDER_INFO* list, DWORD* size,
                                 DWORD* count, DWORD) override
    {
        return ListServiceProviders(provider, list, size, count);
    }

    HRESULT SetClientInfo(const DPN_PLAYER_INFO* info, void*, DPNHANDLE*, DWORD) override
    {
        return m_Session.SetInfo(info);
    }

    // Blocks the caller until the last query's time-out has run out, and calls the handler from
    // inside the loop. The async handle and the flags are ignored, so a request without the sync
    // flag runs the same way.
    HRESULT EnumHosts(const DPN_APPLICATION_DESC* description, IDirectPlay8Address* host, IDirectPlay8Address* device,
                      DWORD count, DWORD retryInterval, DWORD timeout, void* userContext, DPNHANDLE*, DWORD) override
    {
        if (!m_Session.Ready())
            return DPNERR_NOTREADY;
        // Without a description the GUID stays value-initialised, which the filter below and the
        // server both take as "any application".
        const GUID wanted = description ? description->guidApplication : GUID{};
        std::uint32_t target = 0xFFFFFFFFu;  // the broadcast address
        // The host address's port wins; the device's is looked at when that is 0. With no host
        // address the target stays broadcast, but a port is still required.
        std::uint16_t port = AddressPort(host);
        if (!port)
            port = AddressPort(device);
        if ((host && !ResolveHost(AddressHostName(host), target)) || port == 0)
            return DPNERR_INVALIDPARAM;
        count = count ? count : 2;
        retryInterval = retryInterval ? retryInterval : 200;
        timeout = timeout ? timeout : 600;

        const SOCKET s = socket(winsock::AF_INET, winsock::SOCK_DGRAM, winsock::IPPROTO_UDP);
        // Local port 0 lets the system pick a free port, so an enumeration does not compete with a
        // server on the same machine for the session's port.
        const sockaddr_in local = MakeAddress(LocalBindAddress(AddressHostName(device)), 0);
        const int on = 1;
        if (s == winsock::INVALID_SOCKET || bind(s, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0) {
            if (s != winsock::INVALID_SOCKET)
                closesocket(s);
            return DPNERR_GENERIC;
        }
        // Without SO_BROADCAST the system refuses a sendto to the broadcast address.
        setsockopt(s, winsock::SOL_SOCKET, winsock::SO_BROADCAST, reinterpret_cast<const char*>(&on), sizeof on);
        const Bytes query = EncodeQuery(wanted);
        const sockaddr_in to = MakeAddress(target, port);
        std::set<std::pair<std::uint32_t, std::uint16_t>> seen;
        DWORD sent = 0;
        std::uint32_t lastSend = 0;
        for (;;) {
            const std::uint32_t now = NowMs();
            // The sent == 0 test makes the first query go out at once, as lastSend holds no real
            // time yet. With the defaults (2, 200, 600) queries leave at about 0 and 200 ms and
            // the loop ends at about 800 ms, because the time-out counts from the last query.
            if (sent < count && (sent == 0 || now - lastSend >= retryInterval)) {
                sendto(s, reinterpret_cast<const char*>(query.data()), static_cast<int>(query.size()), 0,
                       reinterpret_cast<const sockaddr*>(&to), sizeof to);
                ++sent;
                lastSend = now;
            }
            const std::uint32_t waited = now - lastSend;
            if (sent == count && waited >= timeout)
                break;
            // Sleeps until the next query is due or, after the last one, until the time-out. The
            // inner min keeps the unsigned subtraction from wrapping when the interval has already
            // passed, and the floor of 1 avoids a zero wait.
            const std::uint32_t wait = sent < count ? retryInterval - std::min(waited, retryInterval) : timeout - waited;
            if (!WaitReadable(s, std::max<std::uint32_t>(wait, 1)))
                continue;
            std::uint8_t datagram[kMaxDatagram];
            const int got = recvfrom(s, reinterpret_cast<char*>(datagram), sizeof datagram, 0, nullptr, nullptr);
            HostAnswer answer;
            // The insert comes last in the chain, so an answer is remembered only after it has
            // parsed and matched. A host that answers both queries gives the same address and port
            // twice; the second insert fails and the repeat is skipped.
            if (got <= 0 || !ParseAnswer(datagram, static_cast<std::size_t>(got), answer) ||
                !(wanted == GUID{} || answer.application == wanted) || !seen.insert({answer.address, answer.port}).second)
                continue;
            // Measured from the latest query, whichever one the host is answering: with queries at
            // 0 and 200 ms, an answer at 230 ms is reported as 30 ms.
            Report(answer, device, userContext, NowMs() - lastSend);
        }
        closesocket(s);
        return DPN_OK;
    }

    HRESULT Connect(const DPN_APPLICATION_DESC* description, IDirectPlay8Address* host, IDirectPlay8Address* device,
                    const void* userData, DWORD userDataSize, void*, DPNHANDLE*, DWORD) override
    {
        if (!m_Session.Ready())
            return DPNERR_NOTREADY;
        if (!description || !host || userDataSize > kMaxUserData || (userDataSize && !userData))
            return DPNERR_INVALIDPARAM;
        // The worker leaves m_Socket set when a session ends, so this also refuses a reconnect
        // until Close has joined the old thread.
        if (m_Socket != winsock::INVALID_SOCKET)
            return DPNERR_ALREADYINITIALIZED;
        std::uint32_t address = 0;
        std::uint16_t port = AddressPort(host);
        if (!port)
            port = AddressPort(device);
        if (!ResolveHost(AddressHostName(host), address) || port == 0)
            return DPNERR_INVALIDPARAM;
        // The limit is handed separately to the connection, to the sending of the request and to
        // the wait for the answer, so the call as a whole can last longer than one
        // kConnectLimitMs.
        const SOCKET s = ConnectWithin(LocalBindAddress(AddressHostName(device)), MakeAddress(address, port), kConnectLimitMs);
        if (s == winsock::INVALID_SOCKET)
            return DPNERR_NOCONNECTION;

        ConnectRequest request{description->guidApplication, m_Session.Name(), {}};
        const auto* user = static_cast<const std::uint8_t*>(userData);
        request.userData.assign(user, user + userDataSize);
        const Bytes payload = EncodeConnect(request);
        // Until the host has answered, only an answer's worth of bytes is taken from it.
        m_Reader.SetLimit(kMaxAnswerBody);
        Bytes frame;
        AppendFrame(frame, FrameType::Connect, payload.data(), static_cast<std::uint32_t>(payload.size()));
        const HRESULT answer = SendAll(s, frame.data(), frame.size(), kConnectLimitMs) ? AwaitAnswer(s) : DPNERR_NOCONNECTION;
        // A refused or failed attempt leaves m_Socket unset, so Connect can be tried again. The
        // reader is replaced because it may hold part of this host's answer, which would garble
        // the next one's first frame.
        if (answer != DPN_OK) {
            closesocket(s);
            m_Reader = FrameReader();
            return answer;
        }
        // Frames that arrived right behind the Accept are still in m_Reader; it is kept, and the
        // worker drains it before its first wait. From here the reader takes full-sized bodies.
        m_Reader.SetLimit(kMaxFrameBody);
        m_Socket = s;
        m_Sender.Attach(s);
        m_SilenceLimit = SilenceLimitMs();
        // Close leaves this flag true, so it is cleared before the thread starts. The socket,
        // sender and silence limit are also set first, because the worker reads them without a
        // lock.
        m_bStop = false;
        m_Worker = std::thread([this] { Work(); });
        return DPN_OK;
    }

    HRESULT Send(const DPN_BUFFER_DESC* buffers, DWORD bufferCount, DWORD, void* asyncContext, DPNHANDLE* handle,
                 DWORD flags) override
    {
        if (m_Socket == winsock::INVALID_SOCKET)
            return DPNERR_NOCONNECTION;
        // Queued, never waited for: a host that cannot keep up is lost when the queue's bound is passed.
        const bool sent = m_Sender.Queue(DataFrame(buffers, bufferCount));
        // The outcome of the queueing goes to m_Session together with the caller's context; the
        // worker hands out completions through DeliverCompletions.
        return m_Session.Sent(sent, asyncContext, handle, flags);
    }

    HRESULT GetConnectionInfo(DPN_CONNECTION_INFO* info, DWORD) override
    {
        if (!info)
            return DPNERR_INVALIDPARAM;
        if (m_Socket == winsock::INVALID_SOCKET)
            return DPNERR_NOCONNECTION;
        // Holds the value of the last Pong that Drain took, or 0 when none has come yet. It is
        // atomic because the worker writes it while the application reads.
        info->dwRoundTripLatencyMS = m_RoundTrip;
        return DPN_OK;
    }

    HRESULT ReturnBuffer(DPNHANDLE buffer, DWORD) override { return m_Session.ReturnBuffer(buffer); }

    HRESULT Close(DWORD) override
    {
        // The order matters: the worker sees the flag after at most a poll wait, and joining it
        // before closesocket means it cannot use a closed handle, or one the system has given out
        // again. With nothing connected the thread is not joinable, so a repeated Close passes
        // straight through.
        m_bStop = true;
        if (m_Worker.joinable())
            m_Worker.join();
        if (m_Socket != winsock::INVALID_SOCKET)
            closesocket(m_Socket);
        m_Socket = winsock::INVALID_SOCKET;
        m_Sender.Attach(winsock::INVALID_SOCKET);
        m_Reader = FrameReader();
        // Runs after the join, when the worker can no longer pass received data to m_Session.
        m_Session.ClearBuffers();
        return DPN_OK;
    }

private:
    // Private, so outside code gives the object up through its references rather than with delete.
    // Closing here is required: destroying a std::thread that is still joinable ends the program.
    ~Client() override { Close(0); }

    void Report(const HostAnswer& answer, IDirectPlay8Address* device, void* userContext, std::uint32_t roundTrip)
    {
        // The description's pointers are not const, hence these local copies. They die when Report
        // returns, so a handler that wants the name or the reserved data later must copy it during
        // the call.
        std::u16string name = answer.sessionName;
        Bytes reserved = answer.reservedData;
        DPN_APPLICATION_DESC description{};
        description.dwSize = sizeof description;
        description.dwFlags = DPNSESSION_CLIENT_SERVER;
        description.guidApplication = answer.application;
        description.dwMaxPlayers = answer.maxPlayers;
        description.dwCurrentPlayers = answer.currentPlayers;
        description.pwszSessionName = name.data();
        description.pvApplicationReservedData = reserved.empty() ? nullptr : reserved.data();
        description.dwApplicationReservedDataSize = static_cast<DWORD>(reserved.size());
        IDirectPlay8Address* sender = NewIpAddress(answer.address, answer.port);
        IDirectPlay8Address* deviceCopy = nullptr;
        // Without a device, or when duplicating it fails, an empty address stands in, so the
        // handler gets an address object here too. Both addresses are released after Notify.
        if (!device || device->Duplicate(&deviceCopy) != DPN_OK)
            deviceCopy = NewAddress();
        DPNMSG_ENUM_HOSTS_RESPONSE message{sizeof message, sender, deviceCopy, &description, userContext, roundTrip};
        m_Session.Notify(DPN_MSGID_ENUM_HOSTS_RESPONSE, &message);
        sender->Release();
        deviceCopy->Release();
    }

    // The server's Accept or Reject, within the connect time.
    HRESULT AwaitAnswer(SOCKET s)
    {
        const std::uint32_t start = NowMs();
        Frame frame;
        for (;;) {
            // Buffered frames are tried before the socket, as one recv may bring more than is
            // needed and waiting then could time out with the answer already here.
            const FrameReader::Result result = m_Reader.Next(frame);
            if (result == FrameReader::Result::Malformed)
                return DPNERR_NOCONNECTION;
            if (result == FrameReader::Result::Got) {
                std::uint32_t value = 0;
                // The Accept must carry a readable value, but the number itself is dropped: a
                // client has no use for its own id here.
                if (frame.type == FrameType::Accept && ParseValue(frame.payload, value))
                    return DPN_OK;
                if (frame.type != FrameType::Reject || !ParseValue(frame.payload, value))
                    return DPNERR_NOCONNECTION;
                // Two reasons are passed through unchanged and the rest become a plain rejection.
                // That way a Reject carrying 0 cannot come back as DPN_OK and be taken for
                // success.
                const auto reason = static_cast<HRESULT>(value);
                return reason == DPNERR_SESSIONFULL || reason == DPNERR_INVALIDAPPLICATION ? reason
                                                                                           : DPNERR_HOSTREJECTEDCONNECTION;
            }
            const std::uint32_t spent = NowMs() - start;
            // The elapsed time is compared first, so the unsigned subtraction for the remaining
            // wait cannot wrap.
            if (spent >= kConnectLimitMs || !WaitReadable(s, kConnectLimitMs - spent))
                return DPNERR_TIMEDOUT;
            std::uint8_t chunk[4096];
            const int got = recv(s, reinterpret_cast<char*>(chunk), sizeof chunk, 0);
            // A result of 0 means the host hung up. WSAEWOULDBLOCK means there was nothing to read
            // after all, and the loop waits again with the time that is left.
            if (got <= 0 && !(got < 0 && WSAGetLastError() == winsock::WSAEWOULDBLOCK))
                return DPNERR_NOCONNECTION;
            if (got > 0)
                m_Reader.Feed(chunk, static_cast<std::size_t>(got), NowMs());
        }
    }

    void Work()
    {
        std::uint32_t lastPing = 0, heard = NowMs();
        HRESULT ending = DPN_OK;
        Bytes terminateData;
        // Each pass drains before it reads. A Terminate fed in one pass is therefore handled at
        // the start of the next, before recv could report the host's hang-up as a lost connection.
        while (!m_bStop && ending == DPN_OK) {
            ending = Drain(terminateData);
            bool readable = false, writable = false;
            if (ending == DPN_OK)
                WaitReady(m_Socket, kPollMs, m_Sender.Waiting(), readable, writable);
            const std::uint32_t now = NowMs();
            if (readable) {
                std::uint8_t chunk[65536];
                const int got = recv(m_Socket, reinterpret_cast<char*>(chunk), sizeof chunk, 0);
                if (got == 0 || (got < 0 && WSAGetLastError() != winsock::WSAEWOULDBLOCK))
                    ending = DPNERR_CONNECTIONLOST;
                else if (got > 0) {
                    m_Reader.Feed(chunk, static_cast<std::size_t>(got), now);
                    heard = now;
                }
            }
            // The results of Flush and of queueing the ping are not looked at here; a failed
            // sender shows up through Broken in the check below.
            if (writable)
                m_Sender.Flush();
            if (ending == DPN_OK && now - lastPing >= kPingEveryMs) {
                lastPing = now;
                Bytes ping;
                AppendFrame(ping, FrameType::Ping, now);
                m_Sender.Queue(std::move(ping));
            }
            // A host that trickles a frame is as silent as one that sends nothing.
            if (ending == DPN_OK &&
                (m_Sender.Broken() || now - heard > m_SilenceLimit || m_Reader.IsOverdue(now, m_SilenceLimit)))
                ending = DPNERR_CONNECTIONLOST;
            m_Session.DeliverCompletions();
        }
        // A stop by Close leaves ending at DPN_OK, so the application gets no TERMINATE_SESSION
        // for a session it closed itself.
        if (ending != DPN_OK) {
            DPNMSG_TERMINATE_SESSION message{sizeof message, ending, terminateData.empty() ? nullptr : terminateData.data(),
                                             static_cast<DWORD>(terminateData.size())};
            m_Session.Notify(DPN_MSGID_TERMINATE_SESSION, &message);
        }
    }

    // Handles the frames that arrived; the reason when the session ended.
    HRESULT Drain(Bytes& terminateData)
    {
        Frame frame;
        for (;;) {
            const FrameReader::Result result = m_Reader.Next(frame);
            if (result == FrameReader::Result::NeedMore)
                return DPN_OK;
            if (result == FrameReader::Result::Malformed)
                return DPNERR_CONNECTIONLOST;
            switch (frame.type) {
            case FrameType::Data:
                // A client has one sender, the server, and no player context to give back.
                m_Session.Receive(kServerId, nullptr, std::move(frame.payload));
                break;
            case FrameType::Ping:
                if (!Session::AnswerPing(m_Sender, frame.payload))
                    return DPNERR_CONNECTIONLOST;
                break;
            case FrameType::Pong:
                if (!Session::TakePong(frame.payload, m_RoundTrip))
                    return DPNERR_CONNECTIONLOST;
                break;
            case FrameType::Terminate:
                // Longer reason data is cut rather than treated as an error. Frames behind the
                // Terminate stay unread, because the return ends the session.
                if (frame.payload.size() > kMaxReasonData)
                    frame.payload.resize(kMaxReasonData);
                terminateData = std::move(frame.payload);
                return DPNERR_HOSTTERMINATEDSESSION;
            default:
                return DPNERR_CONNECTIONLOST;  // a server never connects, accepts or rejects now
            }
        }
    }

    Session                           m_Session;
    // Changed by Connect and Close while no worker is running; the worker just reads it.
    SOCKET                            m_Socket = winsock::INVALID_SOCKET;
    FrameSender                       m_Sender;
    FrameReader                       m_Reader;  // the worker's once connected
    std::thread                       m_Worker;
    std::atomic<bool>                 m_bStop{false};
    std::atomic<DWORD>                m_RoundTrip{0};
    std::uint32_t                     m_SilenceLimit = kSilenceLimitMs;
};

IUnknown* CreateClientObject() { return new Client; }
// Constructing this global ties the class id to the function above, which is how the class is
// reached from outside the unnamed namespace.
const ComClassRegistration g_clientClass(CLSID_DirectPlay8Client, CreateClientObject);

}  // namespace
}  // namespace dp8
