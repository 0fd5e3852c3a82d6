#pragma once
// The internet matchmaking module's state (one instance for the run): what the lobby's listing
// and NAT results write and the matchmaking operations and screens read. The matchmaking
// module owns its meaning; the lobby only sets what its results decide.

#include "platform/winsock/Winsock.h"

#include <cstdint>

struct vlFeInternetState {
    // Login: 0 logged in; -110 logged out or failed; -111 logged in, still learning the public address.
    static constexpr int kLoggedIn = 0, kLoggedOut = -110, kDiscoveringAddress = -111;
    // Search: -140 none; -141 searching; -142 complete; -143 failed.
    static constexpr int kNoSearch = -140, kSearching = -141, kSearchComplete = -142, kSearchFailed = -143;
    // Hosting: 0 hosting; -130 failed; -132 not hosting.
    static constexpr int kHosting = 0, kHostFailed = -130, kNotHosting = -132;
    // NAT: 0 idle; 1 cancelled; 2 negotiating; 3 succeeded; 4 server unreachable; 5 port guess
    // failed; 6 unknown error; 7 partner did not register.
    static constexpr int kNatIdle = 0, kNatCancelled = 1, kNatNegotiating = 2, kNatSucceeded = 3,
                         kNatServerUnreachable = 4, kNatPortGuessFailed = 5, kNatUnknownError = 6,
                         kNatPartnerMissing = 7;
    static constexpr std::uint32_t kUnknownAddress = 0xFFFFFFFF;

    bool          loggedIn = false;
    bool          loginRequested = false;
    int           loginState = kLoggedOut;
    int           searchState = kNoSearch;
    int           hostState = kNotHosting;
    bool          hostResultReady = false;
    bool          hosting = false;
    int           natState = kNatIdle;
    std::uint32_t natCookie = 0;
    sockaddr_in   negotiatedAddress = {};
    std::uint32_t publicAddress = kUnknownAddress;   // host byte order
    bool          wasLoggedIn = false;
};

vlFeInternetState& vlFeInternetGetState();
