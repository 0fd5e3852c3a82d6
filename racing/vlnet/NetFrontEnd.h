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
    // An 8-bit line for the chat display from member `peerIndex`; `peerName` is "???" when the
    // sender gave none.
    virtual void ForwardChatMessage(const char* text, int peerIndex, const std::uint16_t* peerName) = 0;
    // The race configuration, the car choices or the teams changed (a RACE_CONFIG arrived, or
    // the host changed them itself).
    virtual void ReceivedNewRaceConfig() = 0;
    // A CUSTOM_RACE arrived: the race is one of the race editor's.
    virtual void ReceivedNewCustomRace() = 0;
    // The host started or stopped the room's countdown.
    virtual void StartCountdown() = 0;
    virtual void StopCountdown() = 0;
    // Every member is loading the race: the front end leaves for it after `delayMs`.
    virtual void GoToRace(int delayMs) = 0;
};
