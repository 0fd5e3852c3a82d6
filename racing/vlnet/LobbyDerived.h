#pragma once
// vlLobbyDerived: the lobby the game creates. It answers the lobby server's queries about a
// hosted match (host name, players, the match attributes, password flag, protocol version) and
// turns listing and NAT results into the matchmaking module's state (vlFeInternetState).

#include "racing/vlnet/Lobby.h"

class vlLobbyDerived : public vlLobby {
public:
    // The match attributes, in order: city, type, hook, race, team, tod, weather, powerups, cars.
    enum MatchAttribute : int { kCity, kType, kHook, kRace, kTeam, kTod, kWeather, kPowerups, kCars, kAttributeCount };

    // The new lobby, also the vlLobby singleton; null when memory ran out.
    static vlLobbyDerived* Create();
    static void            Destroy() { vlLobby::Destroy(); }

    ~vlLobbyDerived() override;

    void HandleListingGames(LobbyPeer* peer, bool success, const char* name, LobbyServer server, bool staging,
                            int event, int progress) override;
    void HandleCreateStagingRoom(LobbyPeer* peer, bool success, int result, LobbyRoomType room) override;
    void HandleQRServerKey(LobbyPeer* peer, int key, LobbyReply* reply) override;
    void HandleQRPlayerKey(LobbyPeer* peer, int key, int index, LobbyReply* reply) override;
    void HandleQRTeamKey(LobbyPeer* peer, int key, int index, LobbyReply* reply) override;
    void HandleQRKeyList(LobbyPeer* peer, LobbyKeyKind kind, LobbyKeyList* list) override;
    int  HandleQRCount(LobbyPeer* peer, LobbyKeyKind kind) override;
    void HandleNegotiateCompleted(int result, winsock::SOCKET gameSocket, const sockaddr_in* partner) override;

    // Written by the matchmaking module's HostMatch before hosting starts.
    std::uint8_t hasPassword = 0;
    std::int32_t matchAttributes[kAttributeCount] = {};

private:
    vlLobbyDerived() = default;
};
