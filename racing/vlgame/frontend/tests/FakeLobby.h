#pragma once
// A lobby for the internet matchmaking's tests: it remembers the filters it was asked to list
// with, lists the games a test gives it, completes a listing on the next Think (or when the test
// says), and records NAT and hosting calls. Install makes vlFeInternet::Create use a fresh one.

#include <memory>
#include <string>
#include <vector>

#include "racing/vlgame/frontend/network/internet/FeInternet.h"
#include "racing/vlgame/frontend/network/internet/FeLobbyPort.h"

class FakeLobby : public vlFeLobbyPort {
public:
    // The lobby the last Create made (owned by the module).
    static FakeLobby*& Last()
    {
        static FakeLobby* last = nullptr;
        return last;
    }
    static void Install()
    {
        vlFeInternet::SetLobbyMaker([]() -> std::unique_ptr<vlFeLobbyPort> {
            auto lobby = std::make_unique<FakeLobby>();
            Last() = lobby.get();
            return lobby;
        });
    }

    bool Init(const char* name, const char* nick) override
    {
        this->name = name;
        this->nick = nick;
        initialised = initWorks;
        return initWorks;
    }
    void Shutdown() override { initialised = false; }
    bool IsInitialised() const override { return initialised; }
    void Think() override
    {
        if (autoComplete)
            complete = true;
    }
    void StartListingGames(const char* filter) override
    {
        filters.push_back(filter);
        complete = false;
    }
    void StopListingGames() override { complete = true; }
    bool IsListingComplete() const override { return complete; }
    int  GetGameCount() const override { return static_cast<int>(games.size()); }
    const vlFeLobbyGame* GetGame(int index) const override
    {
        return index >= 0 && index < GetGameCount() ? &games[static_cast<std::size_t>(index)] : nullptr;
    }
    std::uint32_t GetPublicIP() const override { return publicIP; }
    void SendNatCookie(std::uint32_t, std::uint16_t, std::uint32_t cookie) override { cookies.push_back(cookie); }
    int  BeginNatNegotiation(std::uint32_t) override { return 0; }
    void CancelNatNegotiation(std::uint32_t) override { ++natCancels; }
    bool StartHosting(const vlFeMatchAttributes&) override { return hostingWorks; }
    void ReportStateChanged() override {}
    bool StopHosting() override { return true; }

    // A listed game with these values; maxplayers 4 unless given.
    vlFeLobbyGame& Add(std::vector<std::pair<std::string, std::string>> values, std::uint32_t server = 0)
    {
        vlFeLobbyGame game;
        game.server = server ? server : static_cast<std::uint32_t>(games.size() + 1);
        game.values = std::move(values);
        game.publicAddress = 0x7F000002;
        game.publicPort = 7000;
        game.acceptsUnsolicited = true;
        games.push_back(game);
        return games.back();
    }

    std::string                name, nick;
    std::vector<std::string>   filters;
    std::vector<vlFeLobbyGame> games;
    std::vector<std::uint32_t> cookies;
    int                        natCancels = 0;
    bool                       initWorks = true, initialised = false, complete = true, autoComplete = true;
    bool                       hostingWorks = true;
    std::uint32_t              publicIP = 0x7F000003;
};
