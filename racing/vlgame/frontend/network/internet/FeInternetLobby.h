#pragma once
// vlFeInternetLobby: the internet matchmaking's lobby in the running program. It owns the game's
// lobby (vlLobbyDerived, the vlLobby singleton while it lives) and hands the matchmaking module
// what it asks through vlFeLobbyPort: login, listings copied from the kit with their values,
// ping and addresses, the public address, NAT negotiation on the joining side, and hosting with
// the match's attributes. The lobby itself writes listing, hosting and NAT results into the
// module's state; a connection the service dropped reaches vlFeInternet::ConnectionLost from
// Think. Make is the maker the program's start-up registers with vlFeInternet::SetLobbyMaker.
//
// Contract: main thread only. The object owns its lobby and destroys it (shutting the kit down
// first); the program has one at a time. The kit's NAT callbacks find the lobby through the
// singleton, so a lobby that a later one replaced there refuses to negotiate. The listing read
// by GetGame is the kit's as of the last Think, StartListingGames or StopListingGames; its
// values are network data, copied as the kit gave them. Without a lobby (memory ran out) Init
// fails and the rest does nothing.

#include <memory>
#include <vector>

#include "racing/vlgame/frontend/network/internet/FeLobbyPort.h"

class vlLobbyDerived;

class vlFeInternetLobby : public vlFeLobbyPort {
public:
    static std::unique_ptr<vlFeLobbyPort> Make();

    vlFeInternetLobby();
    ~vlFeInternetLobby() override;
    vlFeInternetLobby(const vlFeInternetLobby&) = delete;
    vlFeInternetLobby& operator=(const vlFeInternetLobby&) = delete;

    bool Init(const char* name, const char* nick) override;
    void Shutdown() override;
    bool IsInitialised() const override;
    void Think() override;

    void                 StartListingGames(const char* filter) override;
    void                 StopListingGames() override;
    bool                 IsListingComplete() const override;
    int                  GetGameCount() const override;
    const vlFeLobbyGame* GetGame(int index) const override;
    std::uint32_t        GetPublicIP() const override;

    void SendNatCookie(std::uint32_t address, std::uint16_t port, std::uint32_t cookie) override;
    int  BeginNatNegotiation(std::uint32_t cookie) override;
    void CancelNatNegotiation(std::uint32_t cookie) override;

    bool StartHosting(const vlFeMatchAttributes& match) override;
    void ReportStateChanged() override;
    bool StopHosting() override;

private:
    // Copies the lobby's game list and each game's values from the kit.
    void            CopyListing();

    vlLobbyDerived*            m_lobby = nullptr;   // owned; null when memory ran out
    std::vector<vlFeLobbyGame> m_games;
};
