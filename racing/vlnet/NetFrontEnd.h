#pragma once
// vlNetFrontEnd: what the front end's hub takes from the network manager while the front end
// runs: LAN hosts that answered a query, members that left, and chat lines. The hub registers
// itself with the manager (SetFrontEnd) when it starts and clears the registration before it
// goes; the manager only borrows it. Main thread only.

#include "platform/winsock/Winsock.h"

#include <cstdint>

struct netPacket;

class vlNetFrontEnd {
public:
    virtual ~vlNetFrontEnd() = default;
    // A HOST_INFO of this game's protocol from a host at `from`.
    virtual void HandleHostInfo(const netPacket& packet, const sockaddr_in& from) = 0;
    // Member `index` left for `reason`; `wasHost` when it led the session.
    virtual void NetworkingPostQuit(int index, int reason, bool wasHost) = 0;
    // A line for the chat display; `name` is "???" when the sender gave none.
    virtual void ShowChat(const std::uint16_t* text, int sender, const std::uint16_t* name) = 0;
};
