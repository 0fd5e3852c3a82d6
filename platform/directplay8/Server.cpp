/*
 * Hosts one session: a TCP listener for players, a UDP socket that answers enumerations, and one
 * worker thread that serves both. Host opens the sockets and starts the worker, whose rounds
 * accept connections, read and handle frames, flush queues and drop dead peers. A connection
 * begins unnamed, becomes a player when Join has accepted its Connect frame, and leaves through
 * Drop. The application's threads share m_Peers with the worker under m_PeerLock, which is not
 * held while the handler runs, so a handler may call back into methods such as SendTo.
 */
#include "platform/directplay8/DirectPlay8.h"
#include "platform/directplay8/internal/AddressObject.h"
#include "platform/directplay8/internal/Common.h"
#include "platform/directplay8/internal/Session.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

const CLSID CLSID_DirectPlay8Server = {0xDA825E1B, 0x6830, 0x43D7, {0x83, 0x5D, 0x0B, 0x5A, 0xD8, 0x29, 0x56, 0xA2}};
const IID   IID_IDirectPlay8Server  = {0x5102DACE, 0x241B, 0x11D3, {0xAE, 0xA7, 0x00, 0x60, 0x97, 0xB0, 0x14, 0x11}};

namespace dp8 {
namespace {

// One TCP connection, from accept until it is dropped. The worker does the reading and the
// bookkeeping; the atomic fields are those the application's threads touch without the peer lock,
// in DestroyClient and GetConnectionInfo.
struct Peer {
    FrameSender                sender;
    FrameReader                reader;
    // Stays 0 until Join numbers the player, which happens before accepted is set, so Find cannot
    // match an id that is not final.
    DPNID                      id = 0;
    void*                      context = nullptr;
    std::u16string             name;
    std::uint32_t              address = 0;  // host order
    std::uint16_t              port = 0;
    bool                       accepted = false;  // written under the peer lock
    bool                       cut = false;       // unnamed, and pushed out for a newer connection
    bool                       backlog = false;   // whole frames left for the next round
    std::atomic<std::uint32_t> since{0};          // connected, or destroyed by the host
    std::uint32_t              heard = 0;         // when bytes last arrived
    std::atomic<bool>          destroyed{false};
    std::uint32_t              lastPing = 0;
    std::atomic<DWORD>         roundTrip{0};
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
        // One session at a time: Close must come before another Host.
        if (m_Listen != winsock::INVALID_SOCKET)
            return DPNERR_ALREADYINITIALIZED;
        m_Application = description->guidApplication;
        m_MaxPlayers = description->dwMaxPlayers;
        m_SessionName = WideText(description->pwszSessionName, 255);
        const auto* reserved = static_cast<const std::uint8_t*>(description->pvApplicationReservedData);
        // At most 512 bytes are kept, so a size of 600 stores the first 512. A null pointer gives
        // an empty range whatever size comes with it.
        m_Reserved.assign(reserved, reserved ? reserved + std::min<DWORD>(description->dwApplicationReservedDataSize, 512) : reserved);

        const std::uint32_t local = LocalBindAddress(AddressHostName(devices[0]));
        m_Listen = socket(winsock::AF_INET, winsock::SOCK_STREAM, winsock::IPPROTO_TCP);
        const int on = 1;
        // The option has to be set before bind to have an effect on it.
        setsockopt(m_Listen, winsock::SOL_SOCKET, winsock::SO_REUSEADDR, reinterpret_cast<const char*>(&on), sizeof on);
        sockaddr_in at = MakeAddress(local, AddressPort(devices[0]));
        int length = sizeof at;
        // getsockname writes the bound address back into at. With a device port of 0 the system
        // picks a port, and m_Port then holds the real one for the enumeration socket and for
        // GetLocalHostAddresses.
        if (m_Listen == winsock::INVALID_SOCKET || bind(m_Listen, reinterpret_cast<const sockaddr*>(&at), sizeof at) != 0 ||
            listen(m_Listen, 64) != 0 || getsockname(m_Listen, reinterpret_cast<sockaddr*>(&at), &length) != 0) {
            // Also resets m_Listen, so a failed Host can be tried again.
            CloseSockets();
            return DPNERR_GENERIC;
        }
        // AcceptWaiting calls accept until it fails; on a blocking listener that last call would
        // hang the worker.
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

        m_SilenceLimit = SilenceLimitMs();
        // The host's own player is announced from the calling thread before the worker exists, so
        // the handler sees it ahead of any joining player. The handler's result is not looked at.
        DPNMSG_CREATE_PLAYER own{sizeof own, kHostId, playerContext};
        m_Session.Notify(DPN_MSGID_CREATE_PLAYER, &own);
        // The thread starts last, because it reads the session's settings and sockets without a
        // lock.
        m_bStop = false;
        m_Worker = std::thread([this] { Work(); });
        return DPN_OK;
    }

    HRESULT SendTo(DPNID player, const DPN_BUFFER_DESC* buffers, DWORD bufferCount, DWORD, void* asyncContext,
                   DPNHANDLE* handle, DWORD flags) override
    {
        // Find gives a null pointer for unknown ids and for connections that have not joined, so
        // nothing can be sent to those. The host's own id belongs to no Peer and is refused as
        // well.
        const PeerPtr peer = Find(player);
        if (!peer)
            return DPNERR_INVALIDPLAYER;
        // Queued, never waited for: a peer that cannot keep up is dropped by its queue's bound.
        const bool sent = peer->sender.Queue(DataFrame(buffers, bufferCount));
        return m_Session.Sent(sent, asyncContext, handle, flags);
    }

    HRESULT DestroyClient(DPNID player, const void* data, DWORD size, DWORD) override
    {
        const PeerPtr peer = Find(player);
        // A destroyed player can still be found until it is dropped, so the flag is what refuses a
        // second call.
        if (!peer || peer->destroyed)
            return DPNERR_INVALIDPLAYER;
        Bytes frame;
        AppendFrame(frame, FrameType::Terminate, data, std::min(size, kMaxReasonData));
        // The time is stored before the flag. Tend measures a destroyed peer's grace period from
        // since, and with the order reversed it could use the connect time and drop a
        // long-standing player before its Terminate data had gone out.
        peer->since = NowMs();
        peer->destroyed = true;
        peer->sender.Queue(std::move(frame));
        // The peer is left in m_Peers to hang up by itself or to run out of kCloseLimitMs. Drop
        // then runs on the worker and sends DESTROY_PLAYER with the host's reason.
        peer->sender.Finish();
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
        // Stays 0 until the peer's first Pong has been taken.
        info->dwRoundTripLatencyMS = peer->roundTrip;
        return DPN_OK;
    }

    HRESULT GetLocalHostAddresses(IDirectPlay8Address** addresses, DWORD* count, DWORD) override
    {
        if (!count)
            return DPNERR_INVALIDPARAM;
        if (m_Listen == winsock::INVALID_SOCKET)
            return DPNERR_NOTREADY;
        if (!addresses || *count < 1) {
            *count = 1;
            return DPNERR_BUFFERTOOSMALL;
        }
        addresses[0] = NewIpAddress(m_AnswerAddress, m_Port);
        *count = 1;
        return DPN_OK;
    }

    HRESULT ReturnBuffer(DPNHANDLE buffer, DWORD) override { return m_Session.ReturnBuffer(buffer); }

    HRESULT Close(DWORD) override
    {
        m_bStop = true;
        // The worker must be gone before the sockets are closed, since it puts them into its
        // select sets. Players still connected are dropped without a DESTROY_PLAYER message,
        // because CloseSockets does not call the handler.
        if (m_Worker.joinable())
            m_Worker.join();
        CloseSockets();
        m_Session.ClearBuffers();
        return DPN_OK;
    }

private:
    // m_NextId starts one above this, and the client names the same id as the sender of what it
    // receives.
    static constexpr DPNID       kHostId = 1;
    // Each accepted connection may push out one unnamed one, which goes at the end of the round:
    // with these, a round's sockets never pass the 64 of one select() set.
    static constexpr std::size_t kMaxAcceptsPerRound = 62 - kMaxPeers;
    static constexpr std::size_t kFramesPerRound     = 64;

    ~Server() override { Close(0); }

    PeerPtr Find(DPNID id)
    {
        // The copy of the pointer is made under the lock, so the peer stays alive for the caller
        // even if the worker erases it right afterwards.
        std::lock_guard<std::mutex> hold(m_PeerLock);
        for (const PeerPtr& peer : m_Peers)
            if (peer->accepted && peer->id == id)
                return peer;
        return nullptr;
    }

    // Called while no worker is running: from Host before the thread starts, and from Close after
    // the join. It leaves the handles invalid, so calling it again closes nothing twice.
    void CloseSockets()
    {
        std::lock_guard<std::mutex> hold(m_PeerLock);
        for (const PeerPtr& peer : m_Peers)
            closesocket(peer->sender.Socket());
        m_Peers.clear();
        for (SOCKET* s : {&m_Listen, &m_Udp}) {
            if (*s != winsock::INVALID_SOCKET)
                closesocket(*s);
            *s = winsock::INVALID_SOCKET;
        }
    }

    void Work()
    {
        std::vector<PeerPtr> peers;
        bool backlog = false;
        while (!m_bStop) {
            {
                // The round works on a copy, so the lock is free while handlers run; a handler
                // that calls SendTo takes the same non-recursive mutex in Find. Connections
                // accepted during the round are served from the next one on.
                std::lock_guard<std::mutex> hold(m_PeerLock);
                peers = m_Peers;
            }
            winsock::fd_set reads, writes;
            winsock::FdZero(&reads);
            winsock::FdZero(&writes);
            winsock::FdSet(m_Listen, &reads);
            if (m_Udp != winsock::INVALID_SOCKET)
                winsock::FdSet(m_Udp, &reads);
            for (const PeerPtr& peer : peers) {
                winsock::FdSet(peer->sender.Socket(), &reads);
                // Write readiness is asked for just while data is queued. An idle socket is nearly
                // always writable, and select would then return at once and keep the thread
                // spinning.
                if (peer->sender.Waiting())
                    winsock::FdSet(peer->sender.Socket(), &writes);
            }
            // Frames still waiting from the last round are served without a wait.
            winsock::timeval limit{0, backlog ? 0 : static_cast<long>(kPollMs * 1000)};
            const int ready = select(0, &reads, &writes, nullptr, &limit);
            // After a time-out or an error the sets are not to be read, hence the ready > 0 tests
            // here and below. Peers with a backlog are served all the same.
            if (ready > 0) {
                if (winsock::FdIsSet(m_Listen, &reads))
                    AcceptWaiting();
                if (m_Udp != winsock::INVALID_SOCKET && winsock::FdIsSet(m_Udp, &reads))
                    AnswerEnumeration();
            }
            backlog = false;
            for (const PeerPtr& peer : peers) {
                const SOCKET s = peer->sender.Socket();
                const bool readable = ready > 0 && winsock::FdIsSet(s, &reads);
                // Reading comes before flushing, and a failure in either drops the peer. Serve
                // also runs for an unreadable socket when whole frames were left in the reader.
                if (((readable || peer->backlog) && !Serve(*peer, readable)) ||
                    (ready > 0 && winsock::FdIsSet(s, &writes) && !peer->sender.Flush()))
                    Drop(peer);
                else
                    backlog |= peer->backlog;
            }
            // Tend gets the same copy, which may still hold peers dropped just above; Drop ignores
            // a peer that is no longer in m_Peers.
            Tend(peers);
            m_Session.DeliverCompletions();
        }
    }

    // Takes the connections waiting to be accepted, a few a round, each within the limits on
    // unnamed connections.
    void AcceptWaiting()
    {
        for (std::size_t i = 0; i < kMaxAcceptsPerRound; ++i) {
            sockaddr_in from{};
            int length = sizeof from;
            const SOCKET s = accept(m_Listen, reinterpret_cast<sockaddr*>(&from), &length);
            // The listener does not block, so this is the usual end of the loop: no connection is
            // waiting.
            if (s == winsock::INVALID_SOCKET)
                return;
            // A refused socket is closed here. An admitted one belongs to its Peer, and Drop or
            // CloseSockets closes it.
            if (!Admit(s, ntohl(from.sin_addr.s_addr), ntohs(from.sin_port)))
                closesocket(s);
        }
    }

    // Adds the connection unless its address holds its quota of unnamed connections. When the
    // server is full, the oldest unnamed connection of the address that holds the most makes room.
    bool Admit(SOCKET s, std::uint32_t address, std::uint16_t port)
    {
        std::lock_guard<std::mutex> hold(m_PeerLock);
        std::size_t live = 0, unnamed = 0, fromAddress = 0;
        for (const PeerPtr& peer : m_Peers) {
            // Peers already cut are on their way out and take up no place, so they count towards
            // none of the limits.
            if (peer->cut)
                continue;
            ++live;
            if (!peer->accepted) {
                ++unnamed;
                fromAddress += peer->address == address;
            }
        }
        // Checked before anything is cut, so an address at its quota cannot push out the
        // connections of others.
        if (fromAddress >= kMaxUnnamedPerAddress)
            return false;
        // Only unnamed connections can make room. When the server is full of accepted players,
        // CutBusiestUnnamed finds none and the newcomer is refused.
        if ((live >= kMaxPeers || unnamed >= kMaxUnnamed) && !CutBusiestUnnamed())
            return false;
        SetNonBlocking(s);
        SetNoDelay(s);
        auto peer = std::make_shared<Peer>();
        peer->sender.Attach(s);
        // A stranger may send no more than a Connect body; Join raises the limit once the player
        // is accepted.
        peer->reader.SetLimit(kMaxConnectBody);
        peer->address = address;
        peer->port = port;
        peer->since = peer->heard = NowMs();
        // Appending keeps the list in order of arrival, which CutBusiestUnnamed relies on to find
        // the oldest.
        m_Peers.push_back(std::move(peer));
        return true;
    }

    // Marks for dropping the oldest unnamed connection of the address with the most; false when
    // there is none. With the peer lock held.
    bool CutBusiestUnnamed()
    {
        Peer* chosen = nullptr;
        std::size_t chosenCount = 0;
        for (const PeerPtr& peer : m_Peers) {  // oldest first
            if (peer->cut || peer->accepted)
                continue;
            std::size_t count = 0;
            for (const PeerPtr& other : m_Peers)
                count += !other->cut && !other->accepted && other->address == peer->address;
            // The strict comparison keeps the earliest peer on a tie. For unnamed connections from
            // A, B, B in that order, A is chosen with 1, the first B replaces it with 2, and the
            // second B, also with 2, does not.
            if (count > chosenCount) {
                chosen = peer.get();
                chosenCount = count;
            }
        }
        // Marks the peer and leaves the closing to Tend: Drop takes the peer lock, which is
        // already held here.
        if (chosen)
            chosen->cut = true;
        return chosen != nullptr;
    }

    void AnswerEnumeration()
    {
        std::uint8_t datagram[kMaxDatagram];
        sockaddr_in from{};
        int length = sizeof from;
        const int got = recvfrom(m_Udp, reinterpret_cast<char*>(datagram), sizeof datagram, 0,
                                 reinterpret_cast<sockaddr*>(&from), &length);
        GUID wanted{};
        // Anything that is not a valid query gets no answer, and neither does a query for another
        // application. One datagram is read per call; further ones keep the socket readable for
        // the next round.
        if (got <= 0 || !ParseQuery(datagram, static_cast<std::size_t>(got), wanted))
            return;
        if (!(wanted == GUID{} || wanted == m_Application))
            return;
        HostAnswer answer;
        answer.application = m_Application;
        answer.address = m_AnswerAddress;
        answer.port = m_Port;
        answer.maxPlayers = m_MaxPlayers;
        // The host's own player counts too: with 3 accepted clients the answer says 4.
        answer.currentPlayers = static_cast<std::uint32_t>(AcceptedCount() + 1);
        answer.sessionName = m_SessionName;
        answer.reservedData = m_Reserved;
        const Bytes reply = EncodeAnswer(answer);
        sendto(m_Udp, reinterpret_cast<const char*>(reply.data()), static_cast<int>(reply.size()), 0,
               reinterpret_cast<const sockaddr*>(&from), sizeof from);
    }

    std::size_t AcceptedCount()
    {
        // Takes the peer lock itself, so it must not be called with that lock held.
        std::lock_guard<std::mutex> hold(m_PeerLock);
        std::size_t count = 0;
        for (const PeerPtr& peer : m_Peers)
            count += peer->accepted;
        return count;
    }

    // Handles up to kFramesPerRound of the peer's frames, reading from its socket (once) only when
    // no whole frame is left; false when the peer hung up or broke the wire. A peer that sends
    // faster than that keeps its backlog for the next round, so it cannot starve the others.
    bool Serve(Peer& peer, bool readable)
    {
        peer.backlog = false;
        Frame frame;
        for (std::size_t handled = 0; handled < kFramesPerRound;) {
            const FrameReader::Result result = peer.reader.Next(frame);
            if (result == FrameReader::Result::Malformed)
                return false;
            if (result == FrameReader::Result::Got) {
                if (!Handle(peer, frame))
                    return false;
                ++handled;
                continue;
            }
            // What is left is less than a whole frame, and there is nothing more to read in this
            // call. The backlog flag stays false, so the worker may sleep.
            if (!readable)
                return true;
            // Allows one read per call. If that read brings 200 small frames, this round and the
            // next two handle 64 each and a fourth the last 8, without another recv before they
            // run out.
            readable = false;
            std::uint8_t chunk[65536];
            const int got = recv(peer.sender.Socket(), reinterpret_cast<char*>(chunk), sizeof chunk, 0);
            if (got == 0 || (got < 0 && WSAGetLastError() != winsock::WSAEWOULDBLOCK))
                return false;
            if (got < 0)
                return true;
            peer.heard = NowMs();
            peer.reader.Feed(chunk, static_cast<std::size_t>(got), peer.heard);
        }
        // Reached when the quota is used up. After exactly 64 frames the reader may be empty,
        // which costs one round without a wait and nothing else.
        peer.backlog = true;
        return true;
    }

    bool Handle(Peer& peer, Frame& frame)
    {
        // Returning true swallows the frame but keeps the connection; Tend decides when it goes.
        if (peer.destroyed || peer.cut)
            return true;  // the host is done with it
        // The first frame has to be a Connect. Once the peer is accepted, a second one falls to
        // the default case and ends the connection.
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
        // The payload is the raw HRESULT, which the client reads back as a 32-bit value.
        AppendFrame(frame, FrameType::Reject, &reason, sizeof reason);
        peer.sender.Queue(std::move(frame));
        // The false travels up through Join, Handle and Serve to Work, which drops the peer.
        return false;
    }

    bool Join(Peer& peer, const Bytes& payload)
    {
        ConnectRequest request;
        if (!ParseConnect(payload, request))
            return false;
        if (!(request.application == m_Application))
            return Reject(peer, DPNERR_INVALIDAPPLICATION);
        // The 1 is the host's own place. With a limit of 4, a fourth client finds 3 accepted, 3 +
        // 1 >= 4 holds, and it is turned away.
        if (m_MaxPlayers != 0 && AcceptedCount() + 1 >= m_MaxPlayers)
            return Reject(peer, DPNERR_SESSIONFULL);
        // The handler answers by its result and may set pvPlayerContext, which is picked up below.
        // The user data belongs to this call, and both address pointers are null.
        DPNMSG_INDICATE_CONNECT indicate{sizeof indicate, request.userData.data(),
                                         static_cast<DWORD>(request.userData.size()), nullptr, nullptr, nullptr};
        if (FAILED(m_Session.Notify(DPN_MSGID_INDICATE_CONNECT, &indicate)))
            return Reject(peer, DPNERR_HOSTREJECTEDCONNECTION);
        peer.name = std::move(request.name);
        peer.context = indicate.pvPlayerContext;
        // Numbers are not given back, so a player refused at CREATE_PLAYER still uses one up.
        peer.id = m_NextId++;
        // The application may send to the player from CREATE_PLAYER on; those frames wait behind
        // the Accept, which is queued once the application has taken the player.
        peer.sender.Hold();
        {
            // Setting the flag under the lock publishes the id and name to Find. It happens before
            // CREATE_PLAYER so that the handler can already send to the new player, and the lock
            // is released before the handler runs.
            std::lock_guard<std::mutex> peers(m_PeerLock);
            peer.accepted = true;
        }
        DPNMSG_CREATE_PLAYER create{sizeof create, peer.id, peer.context};
        if (FAILED(m_Session.Notify(DPN_MSGID_CREATE_PLAYER, &create))) {
            {
                // Undone before the peer is dropped, so that Find no longer returns it and Drop
                // sends no DESTROY_PLAYER for a player the application refused.
                std::lock_guard<std::mutex> peers(m_PeerLock);
                peer.accepted = false;
            }
            Bytes frame;
            AppendFrame(frame, FrameType::Reject, &DPNERR_HOSTREJECTEDCONNECTION, sizeof(HRESULT));
            peer.sender.Lead(std::move(frame), true);
            return false;
        }
        // The handler may have replaced the context during CREATE_PLAYER; the later value is the
        // one that goes with received data.
        peer.context = create.pvPlayerContext;
        // Starts the ping interval now, so the first ping comes kPingEveryMs after joining.
        peer.lastPing = NowMs();
        peer.reader.SetLimit(kMaxFrameBody);
        Bytes frame;
        AppendFrame(frame, FrameType::Accept, peer.id);
        // If this fails the peer is still marked accepted, so dropping it sends the DESTROY_PLAYER
        // that matches the CREATE_PLAYER above.
        return peer.sender.Lead(std::move(frame), false);
    }

    // Pings, and drops the peers that broke their connection or were pushed out, that never named
    // themselves, that the host destroyed and that do not hang up, that went silent, or that
    // trickle a frame (silent in all but name).
    void Tend(const std::vector<PeerPtr>& peers)
    {
        const std::uint32_t now = NowMs();
        for (const PeerPtr& peer : peers) {
            // A destroyed peer is judged by its grace period and no longer by silence. An unnamed
            // one has two clocks: the silence limit, which arriving bytes reset, and kJoinLimitMs
            // from its connect time, which they do not.
            const bool lost = peer->sender.Broken() || peer->cut ||
                              (peer->destroyed ? now - peer->since > kCloseLimitMs
                                               : now - peer->heard > m_SilenceLimit ||
                                                     peer->reader.IsOverdue(now, m_SilenceLimit) ||
                                                     (!peer->accepted && now - peer->since > kJoinLimitMs));
            if (lost) {
                Drop(peer);
            } else if (peer->accepted && !peer->destroyed && now - peer->lastPing >= kPingEveryMs) {
                peer->lastPing = now;
                Bytes ping;
                AppendFrame(ping, FrameType::Ping, now);
                // A ping that cannot be queued means the sender has failed, so the peer goes now
                // rather than in the next round.
                if (!peer->sender.Queue(std::move(ping)))
                    Drop(peer);
            }
        }
    }

    void Drop(const PeerPtr& peer)
    {
        {
            std::lock_guard<std::mutex> hold(m_PeerLock);
            const auto at = std::find(m_Peers.begin(), m_Peers.end(), peer);
            // A peer can be dropped twice in one round, by Work and then by Tend. Stopping here
            // keeps the second call from closing a handle the system may have given out again and
            // from sending DESTROY_PLAYER twice.
            if (at == m_Peers.end())
                return;
            m_Peers.erase(at);
        }
        closesocket(peer->sender.Socket());
        // A connection that never became a player was not announced, so its end is not either.
        if (!peer->accepted)
            return;
        DPNMSG_DESTROY_PLAYER destroy{sizeof destroy, peer->id, peer->context,
                                      peer->destroyed ? DPNDESTROYPLAYERREASON_HOSTDESTROYEDPLAYER
                                                      : DPNDESTROYPLAYERREASON_CONNECTIONLOST};
        // Runs after the lock's scope has ended, because the handler may call methods that take
        // it.
        m_Session.Notify(DPN_MSGID_DESTROY_PLAYER, &destroy);
    }

    Session                           m_Session;
    // This and the next three fields are filled by Host before the worker starts, which then reads
    // them without a lock.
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
    // Touched by the worker alone, in Join, so it needs no lock.
    DPNID                             m_NextId = kHostId + 1;
    std::uint32_t                     m_SilenceLimit = kSilenceLimitMs;
};

IUnknown* CreateServerObject() { return new Server; }
// Constructing this global ties the server's class id to the function above.
const ComClassRegistration g_serverClass(CLSID_DirectPlay8Server, CreateServerObject);

}  // namespace
}  // namespace dp8
