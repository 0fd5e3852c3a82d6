#include "platform/directplay8/DirectPlay8.h"
#include "platform/directplay8/internal/AddressObject.h"
#include "platform/directplay8/internal/Common.h"
#include "platform/directplay8/internal/Session.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>
#include <vector>

const CLSID CLSID_DirectPlay8Server = {0xDA825E1B, 0x6830, 0x43D7, {0x83, 0x5D, 0x0B, 0x5A, 0xD8, 0x29, 0x56, 0xA2}};
const IID   IID_IDirectPlay8Server  = {0x5102DACE, 0x241B, 0x11D3, {0xAE, 0xA7, 0x00, 0x60, 0x97, 0xB0, 0x14, 0x11}};

namespace dp8 {
namespace {

struct Peer {
    FrameSender           sender;
    FrameReader           reader;
    DPNID                 id = 0;
    void*                 context = nullptr;
    std::u16string        name;
    std::uint32_t         address = 0;  // host order
    std::uint16_t         port = 0;
    bool                  accepted = false;
    std::uint32_t         since = 0;        // connected, or destroyed by the host
    std::atomic<bool>     destroyed{false};
    std::uint32_t         lastPing = 0;
    std::atomic<DWORD>    roundTrip{0};
};

using PeerPtr = std::shared_ptr<Peer>;

class Server final : public ComObject<IDirectPlay8Server> {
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

    HRESULT SetServerInfo(const DPN_PLAYER_INFO* info, void*, DPNHANDLE*, DWORD) override
    {
        return m_Session.SetInfo(info);
    }

    HRESULT Host(const DPN_APPLICATION_DESC* description, IDirectPlay8Address* const* devices, DWORD deviceCount,
                 void* playerContext, DWORD) override
    {
        if (!m_Session.Ready())
            return DPNERR_NOTREADY;
        if (!description || !devices || deviceCount == 0 || !devices[0])
            return DPNERR_INVALIDPARAM;
        if (m_Listen != winsock::INVALID_SOCKET)
            return DPNERR_ALREADYINITIALIZED;
        m_Application = description->guidApplication;
        m_MaxPlayers = description->dwMaxPlayers;
        m_SessionName = WideText(description->pwszSessionName, 255);
        const auto* reserved = static_cast<const std::uint8_t*>(description->pvApplicationReservedData);
        m_Reserved.assign(reserved, reserved ? reserved + std::min<DWORD>(description->dwApplicationReservedDataSize, 512) : reserved);

        const std::uint32_t local = LocalBindAddress(AddressHostName(devices[0]));
        m_Listen = socket(winsock::AF_INET, winsock::SOCK_STREAM, winsock::IPPROTO_TCP);
        const int on = 1;
        setsockopt(m_Listen, winsock::SOL_SOCKET, winsock::SO_REUSEADDR, reinterpret_cast<const char*>(&on), sizeof on);
        sockaddr_in at = MakeAddress(local, AddressPort(devices[0]));
        int length = sizeof at;
        if (m_Listen == winsock::INVALID_SOCKET || bind(m_Listen, reinterpret_cast<const sockaddr*>(&at), sizeof at) != 0 ||
            listen(m_Listen, 16) != 0 || getsockname(m_Listen, reinterpret_cast<sockaddr*>(&at), &length) != 0) {
            CloseSockets();
            return DPNERR_GENERIC;
        }
        SetNonBlocking(m_Listen);
        m_AnswerAddress = local ? local : 0x7F000001;
        m_Port = ntohs(at.sin_port);
        // Enumeration listens on every address, so that broadcasts reach it; when another
        // program holds the port, the session is simply not found by enumeration.
        m_Udp = socket(winsock::AF_INET, winsock::SOCK_DGRAM, winsock::IPPROTO_UDP);
        const sockaddr_in any = MakeAddress(0, m_Port);
        if (m_Udp != winsock::INVALID_SOCKET && bind(m_Udp, reinterpret_cast<const sockaddr*>(&any), sizeof any) != 0) {
            closesocket(m_Udp);
            m_Udp = winsock::INVALID_SOCKET;
        }

        DPNMSG_CREATE_PLAYER own{sizeof own, kHostId, playerContext};
        m_Session.Notify(DPN_MSGID_CREATE_PLAYER, &own);
        m_bStop = false;
        m_Worker = std::thread([this] { Work(); });
        return DPN_OK;
    }

    HRESULT SendTo(DPNID player, const DPN_BUFFER_DESC* buffers, DWORD bufferCount, DWORD timeout, void* asyncContext,
                   DPNHANDLE* handle, DWORD flags) override
    {
        const PeerPtr peer = Find(player);
        if (!peer)
            return DPNERR_INVALIDPLAYER;
        const bool sent = peer->sender.Send(DataFrame(buffers, bufferCount), timeout ? timeout : kSendLimitMs);
        return m_Session.Sent(sent, asyncContext, handle, flags);
    }

    HRESULT DestroyClient(DPNID player, const void* data, DWORD size, DWORD) override
    {
        const PeerPtr peer = Find(player);
        if (!peer || peer->destroyed)
            return DPNERR_INVALIDPLAYER;
        Bytes frame;
        AppendFrame(frame, FrameType::Terminate, data, std::min(size, kMaxReasonData));
        peer->since = NowMs();
        peer->destroyed = true;
        if (peer->sender.Send(frame, kSendLimitMs))
            shutdown(peer->sender.socket, 1);
        return DPN_OK;
    }

    HRESULT GetClientInfo(DPNID player, DPN_PLAYER_INFO* info, DWORD* size, DWORD) override
    {
        const PeerPtr peer = Find(player);
        return peer ? CopyPlayerInfo(peer->name, info, size) : DPNERR_INVALIDPLAYER;
    }

    HRESULT GetClientAddress(DPNID player, IDirectPlay8Address** address, DWORD) override
    {
        const PeerPtr peer = Find(player);
        if (!address)
            return DPNERR_INVALIDPARAM;
        if (!peer)
            return DPNERR_INVALIDPLAYER;
        *address = NewIpAddress(peer->address, peer->port);
        return DPN_OK;
    }

    HRESULT GetConnectionInfo(DPNID player, DPN_CONNECTION_INFO* info, DWORD) override
    {
        const PeerPtr peer = Find(player);
        if (!info)
            return DPNERR_INVALIDPARAM;
        if (!peer)
            return DPNERR_INVALIDPLAYER;
        info->dwRoundTripLatencyMS = peer->roundTrip;
        return DPN_OK;
    }

    HRESULT ReturnBuffer(DPNHANDLE buffer, DWORD) override { return m_Session.ReturnBuffer(buffer); }

    HRESULT Close(DWORD) override
    {
        m_bStop = true;
        if (m_Worker.joinable())
            m_Worker.join();
        CloseSockets();
        m_Session.ClearBuffers();
        return DPN_OK;
    }

private:
    static constexpr DPNID kHostId = 1;

    ~Server() override { Close(0); }

    PeerPtr Find(DPNID id)
    {
        std::lock_guard<std::mutex> hold(m_PeerLock);
        for (const PeerPtr& peer : m_Peers)
            if (peer->accepted && peer->id == id)
                return peer;
        return nullptr;
    }

    void CloseSockets()
    {
        std::lock_guard<std::mutex> hold(m_PeerLock);
        for (const PeerPtr& peer : m_Peers)
            closesocket(peer->sender.socket);
        m_Peers.clear();
        for (SOCKET* s : {&m_Listen, &m_Udp}) {
            if (*s != winsock::INVALID_SOCKET)
                closesocket(*s);
            *s = winsock::INVALID_SOCKET;
        }
    }

    void Work()
    {
        while (!m_bStop) {
            std::vector<PeerPtr> peers;
            {
                std::lock_guard<std::mutex> hold(m_PeerLock);
                peers = m_Peers;
            }
            winsock::fd_set set;
            winsock::FdZero(&set);
            winsock::FdSet(m_Listen, &set);
            if (m_Udp != winsock::INVALID_SOCKET)
                winsock::FdSet(m_Udp, &set);
            for (const PeerPtr& peer : peers)
                winsock::FdSet(peer->sender.socket, &set);
            winsock::timeval limit{0, static_cast<long>(kPollMs * 1000)};
            if (select(0, &set, nullptr, nullptr, &limit) > 0) {
                if (winsock::FdIsSet(m_Listen, &set))
                    Accept(peers.size());
                if (m_Udp != winsock::INVALID_SOCKET && winsock::FdIsSet(m_Udp, &set))
                    AnswerEnumeration();
                for (const PeerPtr& peer : peers)
                    if (winsock::FdIsSet(peer->sender.socket, &set) && !Read(*peer))
                        Drop(peer);
            }
            Tend(peers);
            m_Session.DeliverCompletions();
        }
    }

    void Accept(std::size_t peerCount)
    {
        sockaddr_in from{};
        int length = sizeof from;
        const SOCKET s = accept(m_Listen, reinterpret_cast<sockaddr*>(&from), &length);
        if (s == winsock::INVALID_SOCKET)
            return;
        if (peerCount >= kMaxPeers) {
            closesocket(s);
            return;
        }
        SetNonBlocking(s);
        SetNoDelay(s);
        auto peer = std::make_shared<Peer>();
        peer->sender.socket = s;
        peer->address = ntohl(from.sin_addr.s_addr);
        peer->port = ntohs(from.sin_port);
        peer->since = NowMs();
        std::lock_guard<std::mutex> hold(m_PeerLock);
        m_Peers.push_back(std::move(peer));
    }

    void AnswerEnumeration()
    {
        std::uint8_t datagram[kMaxDatagram];
        sockaddr_in from{};
        int length = sizeof from;
        const int got = recvfrom(m_Udp, reinterpret_cast<char*>(datagram), sizeof datagram, 0,
                                 reinterpret_cast<sockaddr*>(&from), &length);
        GUID wanted{};
        if (got <= 0 || !ParseQuery(datagram, static_cast<std::size_t>(got), wanted))
            return;
        if (!(wanted == GUID{} || wanted == m_Application))
            return;
        HostAnswer answer;
        answer.application = m_Application;
        answer.address = m_AnswerAddress;
        answer.port = m_Port;
        answer.maxPlayers = m_MaxPlayers;
        answer.currentPlayers = static_cast<std::uint32_t>(AcceptedCount() + 1);
        answer.sessionName = m_SessionName;
        answer.reservedData = m_Reserved;
        const Bytes reply = EncodeAnswer(answer);
        sendto(m_Udp, reinterpret_cast<const char*>(reply.data()), static_cast<int>(reply.size()), 0,
               reinterpret_cast<const sockaddr*>(&from), sizeof from);
    }

    std::size_t AcceptedCount()
    {
        std::lock_guard<std::mutex> hold(m_PeerLock);
        std::size_t count = 0;
        for (const PeerPtr& peer : m_Peers)
            count += peer->accepted;
        return count;
    }

    // Reads what arrived; false when the peer hung up or broke the wire.
    bool Read(Peer& peer)
    {
        std::uint8_t chunk[65536];
        const int got = recv(peer.sender.socket, reinterpret_cast<char*>(chunk), sizeof chunk, 0);
        if (got == 0 || (got < 0 && WSAGetLastError() != winsock::WSAEWOULDBLOCK))
            return false;
        if (got < 0)
            return true;
        peer.reader.Feed(chunk, static_cast<std::size_t>(got));
        Frame frame;
        for (;;) {
            const FrameReader::Result result = peer.reader.Next(frame);
            if (result == FrameReader::Result::NeedMore)
                return true;
            if (result == FrameReader::Result::Malformed || !Handle(peer, frame))
                return false;
        }
    }

    bool Handle(Peer& peer, Frame& frame)
    {
        if (peer.destroyed)
            return true;  // the host is done with it; wait for the hang-up
        if (!peer.accepted)
            return frame.type == FrameType::Connect && Join(peer, frame.payload);
        switch (frame.type) {
        case FrameType::Data:
            m_Session.Receive(peer.id, peer.context, std::move(frame.payload));
            return true;
        case FrameType::Ping:
            return Session::AnswerPing(peer.sender, frame.payload);
        case FrameType::Pong:
            return Session::TakePong(frame.payload, peer.roundTrip);
        default:
            return false;  // only the server connects, accepts, rejects and terminates
        }
    }

    bool Reject(Peer& peer, HRESULT reason)
    {
        Bytes frame;
        AppendFrame(frame, FrameType::Reject, &reason, sizeof reason);
        peer.sender.Send(frame, kSendLimitMs);
        return false;
    }

    bool Join(Peer& peer, const Bytes& payload)
    {
        ConnectRequest request;
        if (!ParseConnect(payload, request))
            return false;
        if (!(request.application == m_Application))
            return Reject(peer, DPNERR_INVALIDAPPLICATION);
        if (m_MaxPlayers != 0 && AcceptedCount() + 1 >= m_MaxPlayers)
            return Reject(peer, DPNERR_SESSIONFULL);
        DPNMSG_INDICATE_CONNECT indicate{sizeof indicate, request.userData.data(),
                                         static_cast<DWORD>(request.userData.size()), nullptr, nullptr, nullptr};
        if (FAILED(m_Session.Notify(DPN_MSGID_INDICATE_CONNECT, &indicate)))
            return Reject(peer, DPNERR_HOSTREJECTEDCONNECTION);
        peer.name = std::move(request.name);
        peer.context = indicate.pvPlayerContext;
        peer.id = m_NextId++;
        // Sends to the player wait until it has heard that it was accepted.
        std::lock_guard<std::mutex> hold(peer.sender.lock);
        {
            std::lock_guard<std::mutex> peers(m_PeerLock);
            peer.accepted = true;
        }
        DPNMSG_CREATE_PLAYER create{sizeof create, peer.id, peer.context};
        if (FAILED(m_Session.Notify(DPN_MSGID_CREATE_PLAYER, &create))) {
            std::lock_guard<std::mutex> peers(m_PeerLock);
            peer.accepted = false;
            Bytes frame;
            AppendFrame(frame, FrameType::Reject, &DPNERR_HOSTREJECTEDCONNECTION, sizeof(HRESULT));
            SendAll(peer.sender.socket, frame.data(), frame.size(), kSendLimitMs);
            return false;
        }
        peer.context = create.pvPlayerContext;
        peer.lastPing = NowMs();
        Bytes frame;
        AppendFrame(frame, FrameType::Accept, peer.id);
        if (!SendAll(peer.sender.socket, frame.data(), frame.size(), kSendLimitMs)) {
            peer.sender.broken = true;
            return false;
        }
        return true;
    }

    // Pings, and drops peers that never named themselves or that the host destroyed.
    void Tend(const std::vector<PeerPtr>& peers)
    {
        const std::uint32_t now = NowMs();
        for (const PeerPtr& peer : peers) {
            if (peer->destroyed ? now - peer->since > kCloseLimitMs : !peer->accepted && now - peer->since > kJoinLimitMs) {
                Drop(peer);
            } else if (peer->accepted && !peer->destroyed && now - peer->lastPing >= kPingEveryMs) {
                peer->lastPing = now;
                Bytes ping;
                AppendFrame(ping, FrameType::Ping, now);
                if (!peer->sender.Send(ping, kSendLimitMs))
                    Drop(peer);
            }
        }
    }

    void Drop(const PeerPtr& peer)
    {
        {
            std::lock_guard<std::mutex> hold(m_PeerLock);
            const auto at = std::find(m_Peers.begin(), m_Peers.end(), peer);
            if (at == m_Peers.end())
                return;
            m_Peers.erase(at);
        }
        closesocket(peer->sender.socket);
        if (!peer->accepted)
            return;
        DPNMSG_DESTROY_PLAYER destroy{sizeof destroy, peer->id, peer->context,
                                      peer->destroyed ? DPNDESTROYPLAYERREASON_HOSTDESTROYEDPLAYER
                                                      : DPNDESTROYPLAYERREASON_CONNECTIONLOST};
        m_Session.Notify(DPN_MSGID_DESTROY_PLAYER, &destroy);
    }

    Session                           m_Session;
    GUID                              m_Application{};
    DWORD                             m_MaxPlayers = 0;
    std::u16string                    m_SessionName;
    Bytes                             m_Reserved;
    SOCKET                            m_Listen = winsock::INVALID_SOCKET;
    SOCKET                            m_Udp = winsock::INVALID_SOCKET;
    std::uint32_t                     m_AnswerAddress = 0;
    std::uint16_t                     m_Port = 0;
    std::thread                       m_Worker;
    std::atomic<bool>                 m_bStop{false};
    std::mutex                        m_PeerLock;
    std::vector<PeerPtr>              m_Peers;  // joining and accepted
    DPNID                             m_NextId = kHostId + 1;
};

IUnknown* CreateServerObject() { return new Server; }
const ComClassRegistration g_serverClass(CLSID_DirectPlay8Server, CreateServerObject);

}  // namespace
}  // namespace dp8
