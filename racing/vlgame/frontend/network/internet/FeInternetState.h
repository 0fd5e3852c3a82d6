#pragma once
// The internet matchmaking's own module data beside the shared state (vlFeInternetState, which
// the lobby's results write too): the lobby it talks to, the match it announced and the buffer
// of GetMatchHostName. Shared by the module's source files only.

#include <cstdint>
#include <memory>

#include "racing/vlgame/frontend/network/internet/FeInternet.h"
#include "racing/vlgame/frontend/network/internet/FeLobbyPort.h"
#include "racing/vlnet/InternetState.h"

struct vlFeInternetModule {
    static constexpr int kHostNameUnits = 32;

    static vlFeInternetModule& Get();
    // The listed game at `index`, or null outside the list or without a lobby.
    const vlFeLobbyGame* Game(int index) const;

    std::unique_ptr<vlFeLobbyPort> lobby;
    vlFeMatchAttributes            match;   // the match this machine announced
    std::uint16_t                  hostNameText[kHostNameUnits] = {};
};
