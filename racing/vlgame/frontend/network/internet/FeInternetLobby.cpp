// vlFeInternetLobby: the matchmaking module's port onto the game's lobby and the lobby kit.

#include "racing/vlgame/frontend/network/internet/FeInternetLobby.h"

#include "racing/vlgame/frontend/network/internet/FeInternet.h"
#include "racing/vlnet/LobbyDerived.h"

#include <new>

namespace {

constexpr int kNotNegotiating = -1;   // BeginNatNegotiation's answer when this lobby cannot

}  // namespace

std::unique_ptr<vlFeLobbyPort> vlFeInternetLobby::Make()
{
    return std::unique_ptr<vlFeLobbyPort>(new (std::nothrow) vlFeInternetLobby);
}

vlFeInternetLobby::vlFeInternetLobby() : m_lobby(vlLobbyDerived::Create()) {}

vlFeInternetLobby::~vlFeInternetLobby()
{
    if (!m_lobby)
        return;
    // The lobby's destructor leaves the kit running; a peer still up (a login that never
    // finished, a lost connection) goes here.
    m_lobby->Shutdown();
    // Destroy takes no pointer and so acts on whichever lobby is registered. It is used only while
    // that is this one; after a later lobby took the place, deleting the own pointer leaves the
    // other alone.
    if (vlLobby::GetInstance() == m_lobby)
        vlLobbyDerived::Destroy();
    else
        delete m_lobby;
}

bool vlFeInternetLobby::Init(const char* name, const char* nick)
{
    if (!m_lobby)
        return false;
    // A login after a failed or lost one: the kit's earlier peer goes first, not leaked.
    m_lobby->Shutdown();
    // Emptied before the new login, so that even a failed Init leaves no matches whose server
    // handles belong to the peer just shut down.
    m_games.clear();
    return m_lobby->Init(name, nick);
}

void vlFeInternetLobby::Shutdown()
{
    if (m_lobby)
        m_lobby->Shutdown();
    m_games.clear();
}

bool vlFeInternetLobby::IsInitialised() const { return m_lobby && m_lobby->GetPeer(); }

void vlFeInternetLobby::Think()
{
    if (!m_lobby)
        return;
    m_lobby->Think();
    CopyListing();
    // A negative reason means no disconnect to report. The listing is refreshed before the module
    // hears of a loss.
    if (const int reason = m_lobby->TakeDisconnectReason(); reason >= 0)
        vlFeInternet::ConnectionLost(reason == vlLobby::kDuplicateLogon);
}

void vlFeInternetLobby::StartListingGames(const char* filter)
{
    if (!m_lobby)
        return;
    m_lobby->StartListingGames(filter);
    // Copied at once, not on the next Think, so a caller asking for the count in the same frame
    // doesn't read the previous listing's rows.
    CopyListing();
}

void vlFeInternetLobby::StopListingGames()
{
    if (!m_lobby)
        return;
    m_lobby->StopListingGames();
    CopyListing();
}

// Without a lobby nothing can still be arriving, so the listing counts as finished.
bool vlFeInternetLobby::IsListingComplete() const { return !m_lobby || m_lobby->IsListingComplete(); }

int vlFeInternetLobby::GetGameCount() const { return static_cast<int>(m_games.size()); }

const vlFeLobbyGame* vlFeInternetLobby::GetGame(int index) const
{
    // The pointer goes into m_games, which CopyListing resizes and overwrites: don't keep it past
    // the next Think, StartListingGames or StopListingGames.
    return index >= 0 && index < GetGameCount() ? &m_games[static_cast<std::size_t>(index)] : nullptr;
}

std::uint32_t vlFeInternetLobby::GetPublicIP() const { return m_lobby ? m_lobby->GetPublicIP() : 0; }

void vlFeInternetLobby::SendNatCookie(std::uint32_t address, std::uint16_t port, std::uint32_t cookie)
{
    if (!m_lobby)
        return;
    sockaddr_in host = {};
    host.sin_family = winsock::AF_INET;
    // Address and port come in host byte order and the socket structure wants network order:
    // 0xC0A80102 goes out as the bytes 192, 168, 1, 2.
    host.sin_addr.s_addr = htonl(address);
    host.sin_port = htons(port);
    m_lobby->SendNatCookie(host, static_cast<int>(cookie));
}

int vlFeInternetLobby::BeginNatNegotiation(std::uint32_t cookie)
{
    // The kit's callbacks take any user data but the singleton for a network manager.
    if (!m_lobby || vlLobby::GetInstance() != m_lobby)
        return kNotNegotiating;
    return m_lobby->BeginNatNegotiation(static_cast<int>(cookie), 1, m_lobby);
}

void vlFeInternetLobby::CancelNatNegotiation(std::uint32_t cookie)
{
    if (m_lobby)
        m_lobby->CancelNatNegotiation(static_cast<int>(cookie));
}

bool vlFeInternetLobby::StartHosting(const vlFeMatchAttributes& match)
{
    if (!m_lobby)
        return false;
    m_lobby->hasPassword = match.entryFlag ? 1 : 0;
    // The values are handed over by position, so their order has to match the lobby's attribute
    // order. A value left out of the list would compile and leave a zero at the end, with those
    // after the gap shifted by one.
    const int attributes[vlLobbyDerived::kAttributeCount] = {match.city,      match.type,    match.hookman,
                                                             match.race,      match.team,    match.timeOfDay,
                                                             match.weather,   match.powerUps, match.cars};
    for (int i = 0; i < vlLobbyDerived::kAttributeCount; ++i)
        m_lobby->matchAttributes[i] = attributes[i];
    return m_lobby->StartHosting();
}

void vlFeInternetLobby::ReportStateChanged()
{
    if (m_lobby)
        m_lobby->ReportStateChanged();
}

bool vlFeInternetLobby::StopHosting() { return m_lobby && m_lobby->StopHosting(); }

// The callers have checked m_lobby; it is used here without a test.
void vlFeInternetLobby::CopyListing()
{
    // Refilled in place every frame: the strings keep their storage between frames.
    LobbyPeer* peer = m_lobby->GetPeer();
    // Without a peer the list becomes empty, the loop below doesn't run and the null entry is
    // never followed. With one, the kit's count sizes the rows and the linked list is walked in
    // step with them.
    m_games.resize(peer ? static_cast<std::size_t>(m_lobby->GetGames().count) : 0);
    const vlLobby::LobbyGameEntry* entry = peer ? m_lobby->GetGames().head : nullptr;
    for (vlFeLobbyGame& game : m_games) {
        const LobbyServer server = entry->server;
        std::size_t       values = 0;
        auto              copy = [&](const char* key) {
            const char* value = LobbyGameGetString(peer, server, key, nullptr);
            if (!value)
                return;   // missing: the readers see no value under the key
            // `values` counts the slots filled in this pass. Slots from the last frame are
            // overwritten first and a new one is added only when they run out.
            if (values == game.values.size())
                game.values.emplace_back();
            game.values[values].first = key;
            game.values[values].second = value;
            ++values;
        };
        copy("hostname");
        for (int key = 0; key < vlLobby::kReportKeyCount; ++key)
            copy(vlLobby::ReportKeyName(key));
        // Drops slots left from the last frame: with five values then and three now, the last two
        // would otherwise still be found, perhaps from another match that had this row.
        game.values.resize(values);
        game.server = server;
        game.ping = LobbyGameGetPing(peer, server);
        game.publicAddress = LobbyGameGetPublicAddress(peer, server);
        game.publicPort = LobbyGameGetPublicPort(peer, server);
        game.privateAddress = LobbyGameGetPrivateAddress(peer, server);
        game.privatePort = LobbyGameGetPrivatePort(peer, server);
        game.behindNat = LobbyGameHasPrivateAddress(peer, server);
        game.acceptsUnsolicited = LobbyGameAcceptsUnsolicited(peer, server);
        entry = entry->next;
    }
}
