#pragma once
// The internet matchmaking's module state (one instance), shared by its source files only.

#include <cstdint>
#include <memory>

#include "racing/vlgame/frontend/FeInternet.h"
#include "racing/vlgame/frontend/FeLobbyPort.h"

struct vlFeInternetState {
    static constexpr int kHostNameUnits = 32;

    static vlFeInternetState& Get();
    // The listed game at `index`, or null outside the list or without a lobby.
    const vlFeLobbyGame* Game(int index) const;

    std::unique_ptr<vlFeLobbyPort> lobby;
    bool                loggedIn = false, loginRequested = false, hostResultReady = false, hosting = false;
    std::int32_t        loginState = vlFeInternet::kLoggedOut;
    std::int32_t        searchState = vlFeInternet::kNoSearch;
    std::int32_t        hostState = vlFeInternet::kNotHosting;
    std::int32_t        natState = vlFeInternet::kNatIdle;
    std::uint32_t       natCookie = 0;
    sockaddr_in         negotiatedAddress{};   // kept while the front end is unloaded
    std::uint32_t       publicAddress = vlFeInternet::kUnknownAddress;
    bool                wasLoggedIn = false;
    vlFeMatchAttributes match;   // the match this machine announced
    std::uint16_t       hostNameText[kHostNameUnits] = {};
};
