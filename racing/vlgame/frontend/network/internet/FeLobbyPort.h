#pragma once
// The lobby as the front end's internet matchmaking uses it: logging in to the lobby service,
// one listing of hosted games at a time (at most 50, each with its key/value report, its ping
// and the addresses its host reported), the machine's public address as the service saw it,
// NAT negotiation with a listed host, and announcing the match this machine hosts. The lobby of
// internet play implements it; tests give their own.
//
// Contract: main thread only. A listing's values are network data: readers check them.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct vlFeMatchAttributes;

// One listed game.
struct vlFeLobbyGame {
    static constexpr int kPingUnknown = 9999;

    std::uint32_t                                    server = 0;   // the kit's handle of the host
    std::vector<std::pair<std::string, std::string>> values;       // the host's report
    int           ping = kPingUnknown;                             // milliseconds
    std::uint32_t publicAddress = 0, privateAddress = 0;           // host byte order
    std::uint16_t publicPort = 0, privatePort = 0;                 // query ports
    bool          behindNat = false;            // the host reported a private address
    bool          acceptsUnsolicited = false;   // its NAT lets packets in unasked

    // The value reported under `key`, or null.
    const char* Find(const char* key) const;
};

class vlFeLobbyPort {
public:
    static constexpr int kMaxGames = 50;

    virtual ~vlFeLobbyPort() = default;

    // Logs in under `name` with the lobby nick `nick`; false when the kit could not start.
    virtual bool Init(const char* name, const char* nick) = 0;
    virtual void Shutdown() = 0;
    virtual bool IsInitialised() const = 0;
    // Pumps the kit: replies, NAT frames and callbacks.
    virtual void Think() = 0;

    // Replaces the listing by the games that match `filter`; the listing completes (or fails,
    // which the lobby reports through vlFeInternet::ListingFailed) on a later Think.
    virtual void StartListingGames(const char* filter) = 0;
    virtual void StopListingGames() = 0;
    // The last listing has ended: complete, failed or stopped.
    virtual bool IsListingComplete() const = 0;
    virtual int  GetGameCount() const = 0;
    virtual const vlFeLobbyGame* GetGame(int index) const = 0;   // null outside the list
    // This machine's public address (host byte order) as the lobby service saw it.
    virtual std::uint32_t GetPublicIP() const = 0;

    // Sends the negotiation cookie to a host's query port, and starts negotiating under it; the
    // outcome arrives through vlFeInternet::NatNegotiationCompleted.
    virtual void SendNatCookie(std::uint32_t address, std::uint16_t port, std::uint32_t cookie) = 0;
    virtual int  BeginNatNegotiation(std::uint32_t cookie) = 0;
    virtual void CancelNatNegotiation(std::uint32_t cookie) = 0;

    // Announces `match` (false when the lobby refused), reports its changed state, withdraws it.
    virtual bool StartHosting(const vlFeMatchAttributes& match) = 0;
    virtual void ReportStateChanged() = 0;
    virtual bool StopHosting() = 0;
};
