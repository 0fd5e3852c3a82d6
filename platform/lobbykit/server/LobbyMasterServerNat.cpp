// Our lobby server's NAT negotiation: both sides of a cookie register from their game sockets,
// and each is told the address the server saw the other at (public address = seen address).
// A side belongs to the socket that registered it first. A forced result answers every side at
// once; a side whose partner never registers hears "partner did not register" after the partner
// wait.
#include "platform/lobbykit/server/LobbyMasterServer.h"

#include "platform/lobbykit/LobbyKit.h"
#include "platform/lobbykit/internal/LobbyWire.h"

using namespace lobbywire;

void LobbyMasterServer::SendNatConnect(std::uint32_t cookie, int side, int result, const sockaddr_in& to,
                                       const sockaddr_in& partner)
{
    std::uint8_t datagram[20];
    Writer       writer(datagram, sizeof datagram);
    writer.Bytes(kNatMagic, sizeof kNatMagic);
    writer.U8(kNatConnect);
    writer.U32(cookie);
    writer.U8(std::uint8_t(side));
    writer.U8(std::uint8_t(result));
    writer.U32(ntohl(partner.sin_addr.s_addr));
    writer.U16(ntohs(partner.sin_port));
    Send(datagram, writer.Size(), to);
}

void LobbyMasterServer::HandleNat(const std::uint8_t* bytes, std::size_t size, const sockaddr_in& from)
{
    Reader reader(bytes, size);
    reader.Skip(sizeof kNatMagic);
    if (reader.U8() != kNatInit)
        return;
    const std::uint32_t cookie = reader.U32();
    const int           side = reader.U8();
    if (!reader.Ok() || side > 1)
        return;
    if (m_Options.forcedNatResult >= 0) {
        SendNatConnect(cookie, side, m_Options.forcedNatResult, from, sockaddr_in{});
        return;
    }
    auto found = m_Negotiations.find(cookie);
    if (found == m_Negotiations.end()) {
        if (int(m_Negotiations.size()) >= kMaxNegotiations)
            return;
        found = m_Negotiations.emplace(cookie, Negotiation{}).first;
        found->second.started = std::chrono::steady_clock::now();
    }
    Negotiation& negotiation = found->second;
    const sockaddr_in& registrant = negotiation.side[side];
    if (negotiation.present[side] &&
        (registrant.sin_addr.s_addr != from.sin_addr.s_addr || registrant.sin_port != from.sin_port))
        return;   // the side is taken: a stranger who learnt the cookie cannot take it over
    negotiation.side[side] = from;
    negotiation.present[side] = true;
    if (negotiation.present[0] && negotiation.present[1]) {
        // Both are in: each learns the other's seen address. A side that registers again (its
        // answer was lost) hears the same again, until the negotiation expires.
        SendNatConnect(cookie, 0, LobbyNatSuccess, negotiation.side[0], negotiation.side[1]);
        SendNatConnect(cookie, 1, LobbyNatSuccess, negotiation.side[1], negotiation.side[0]);
    }
}

void LobbyMasterServer::ExpireNegotiations()
{
    const auto now = std::chrono::steady_clock::now();
    const auto wait = std::chrono::milliseconds(m_Options.partnerWaitMs);
    for (auto it = m_Negotiations.begin(); it != m_Negotiations.end();) {
        Negotiation& negotiation = it->second;
        if (now - negotiation.started < wait) {
            ++it;
            continue;
        }
        for (int side = 0; side < 2; ++side)
            if (negotiation.present[side] && !negotiation.present[1 - side])
                SendNatConnect(it->first, side, LobbyNatDeadbeatPartner, negotiation.side[side], sockaddr_in{});
        it = m_Negotiations.erase(it);
    }
}
