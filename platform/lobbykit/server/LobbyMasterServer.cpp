// Our lobby server: the socket, the requests of kits and hosts, listing and reporting.
#include "platform/lobbykit/server/LobbyMasterServer.h"

#include "platform/lobbykit/internal/LobbyWire.h"

#include <algorithm>
#include <cctype>
#include <iterator>

using namespace lobbywire;

namespace {

constexpr std::uint32_t kSharedNatAddress = 0x7F000001;   // the one public address of --same-nat

std::uint32_t AddressOf(const sockaddr_in& from) { return ntohl(from.sin_addr.s_addr); }
std::uint16_t PortOf(const sockaddr_in& from) { return ntohs(from.sin_port); }

std::string Dotted(std::uint32_t address, std::uint16_t port)
{
    return std::to_string(address >> 24) + "." + std::to_string(address >> 16 & 255) + "." +
           std::to_string(address >> 8 & 255) + "." + std::to_string(address & 255) + ":" + std::to_string(port);
}

bool SameKey(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

LobbyMasterServer::LobbyMasterServer(const LobbyServerOptions& options)
    : m_Options(options), m_Socket(winsock::INVALID_SOCKET), m_Buffer(kMaxDatagram), m_Entry(kMaxDatagram)
{
    WSADATA data;
    WSAStartup(0x0202, &data);
}

LobbyMasterServer::~LobbyMasterServer()
{
    if (m_Socket != winsock::INVALID_SOCKET)
        closesocket(m_Socket);
    WSACleanup();
}

bool LobbyMasterServer::Open(int& error)
{
    m_Socket = socket(winsock::AF_INET, winsock::SOCK_DGRAM, winsock::IPPROTO_UDP);
    sockaddr_in address = {};
    address.sin_family = winsock::AF_INET;
    address.sin_port = htons(m_Options.port);
    address.sin_addr.s_addr = htonl(m_Options.address);
    winsock::u_long nonBlocking = 1;
    int             length = sizeof address;
    if (m_Socket == winsock::INVALID_SOCKET ||
        bind(m_Socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ioctlsocket(m_Socket, winsock::FIONBIO, &nonBlocking) != 0 ||
        getsockname(m_Socket, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        error = WSAGetLastError();
        return false;
    }
    m_Port = ntohs(address.sin_port);
    return true;
}

void LobbyMasterServer::Poll(int waitMs)
{
    winsock::fd_set readable;
    winsock::FdZero(&readable);
    winsock::FdSet(m_Socket, &readable);
    winsock::timeval wait = {waitMs / 1000, (waitMs % 1000) * 1000};
    if (select(0, &readable, nullptr, nullptr, &wait) > 0) {
        for (int i = 0; i < kMaxReceivesPerPoll; ++i) {
            sockaddr_in from = {};
            int         fromLength = sizeof from;
            const int   received = recvfrom(m_Socket, reinterpret_cast<char*>(m_Buffer.data()), int(m_Buffer.size()),
                                            0, reinterpret_cast<sockaddr*>(&from), &fromLength);
            if (received == winsock::SOCKET_ERROR) {
                if (WSAGetLastError() == winsock::WSAEMSGSIZE)
                    continue;   // an oversized datagram is gone; read on
                break;
            }
            HandleDatagram(m_Buffer.data(), received, from);
        }
    }
    ExpireNegotiations();
    ExpireGames();
    ExpireLogons();
}

void LobbyMasterServer::ExpireLogons()
{
    const auto now = std::chrono::steady_clock::now();
    const auto limit = std::chrono::milliseconds(m_Options.logonExpiryMs);
    for (auto logon = m_Logons.begin(); logon != m_Logons.end();)
        logon = now - logon->second.lastHello < limit ? std::next(logon) : m_Logons.erase(logon);
}

void LobbyMasterServer::ExpireGames()
{
    const auto now = std::chrono::steady_clock::now();
    const auto limit = std::chrono::milliseconds(m_Options.gameExpiryMs);
    for (auto game = m_Games.begin(); game != m_Games.end();) {
        if (now - game->lastHeartbeat < limit) {
            ++game;
            continue;
        }
        if (m_Log)
            m_Log("expired " + game->title + " " + Dotted(game->address, game->port));
        game = m_Games.erase(game);
    }
}

void LobbyMasterServer::HandleDatagram(const std::uint8_t* bytes, int length, const sockaddr_in& from)
{
    if (length <= 0)
        return;
    const std::size_t size = std::size_t(length);
    if (StartsWith(bytes, size, kRequestMagic, sizeof kRequestMagic))
        HandleRequest(bytes, size, from);
    else if (StartsWith(bytes, size, kNatMagic, sizeof kNatMagic))
        HandleNat(bytes, size, from);
}

void LobbyMasterServer::Send(const std::uint8_t* bytes, std::size_t size, const sockaddr_in& to)
{
    sendto(m_Socket, reinterpret_cast<const char*>(bytes), int(size), 0, reinterpret_cast<const sockaddr*>(&to),
           sizeof to);
}

const std::string* LobbyMasterServer::KeyOf(const std::string& title) const
{
    for (const LobbyGameKey& game : m_Options.games)
        if (game.name == title)
            return &game.key;
    return nullptr;
}

LobbyMasterServer::Game* LobbyMasterServer::FindGame(const std::string& title, std::uint32_t address, std::uint16_t port)
{
    for (Game& game : m_Games)
        if (game.title == title && game.address == address && game.port == port)
            return &game;
    return nullptr;
}

int LobbyMasterServer::GamesAt(std::uint32_t address) const
{
    return int(std::count_if(m_Games.begin(), m_Games.end(), [&](const Game& game) { return game.address == address; }));
}

void LobbyMasterServer::HandleRequest(const std::uint8_t* bytes, std::size_t size, const sockaddr_in& from)
{
    switch (size > 2 ? bytes[2] : 0) {
    case kHello: HandleHello(bytes, size, from); break;
    case kList: HandleList(bytes, size, from, false); break;
    case kUpdate: HandleList(bytes, size, from, true); break;
    case kSendCookie: HandleSendCookie(bytes, size, from); break;
    case kHeartbeat: HandleHeartbeat(bytes, size, from); break;
    case kAnswer: HandleAnswer(bytes, size, from); break;
    default: break;
    }
}

void LobbyMasterServer::HandleHello(const std::uint8_t* bytes, std::size_t size, const sockaddr_in& from)
{
    Reader             reader(bytes, size);
    reader.Skip(3);
    const std::string* key = KeyOf(reader.Text());
    const std::string  nick = reader.Text();
    if (!key || !reader.CheckMac(*key) || nick.size() > kMaxNick)
        return;
    if (!nick.empty())
        LogOn(nick, from);
    std::uint8_t reply[16];
    Writer       writer(reply, sizeof reply);
    writer.Bytes(kRequestMagic, 2);
    writer.U8(kHelloReply);
    writer.U32(m_Options.sameNat ? kSharedNatAddress : AddressOf(from));
    writer.U16(PortOf(from));
    Send(reply, writer.Size(), from);
}

void LobbyMasterServer::LogOn(const std::string& nick, const sockaddr_in& from)
{
    const auto now = std::chrono::steady_clock::now();
    auto       held = m_Logons.find(nick);
    if (held == m_Logons.end()) {
        if (m_Logons.size() < std::size_t(kMaxLogons))
            m_Logons.emplace(nick, Logon{from, now});
        return;
    }
    Logon& logon = held->second;
    if (AddressOf(logon.from) != AddressOf(from) || PortOf(logon.from) != PortOf(from)) {
        std::uint8_t ended[3];
        Writer       writer(ended, sizeof ended);
        writer.Bytes(kRequestMagic, 2);
        writer.U8(kLoggedOnElsewhere);
        Send(ended, writer.Size(), logon.from);
        if (m_Log)
            m_Log("duplicate logon " + nick + " " + Dotted(AddressOf(logon.from), PortOf(logon.from)) + " by " +
                  Dotted(AddressOf(from), PortOf(from)));
        logon.from = from;
    }
    logon.lastHello = now;
}

void LobbyMasterServer::HandleList(const std::uint8_t* bytes, std::size_t size, const sockaddr_in& from, bool update)
{
    Reader reader(bytes, size);
    reader.Skip(3);
    const std::uint32_t sequence = reader.U32();
    const std::string   title = reader.Text();
    const std::uint32_t wanted = update ? reader.U32() : 0;
    const int           keyCount = reader.U8();
    std::vector<std::string> keys;
    for (int i = 0; i < keyCount && i < kMaxKeys && reader.Ok(); ++i) {
        std::string key = reader.Text();
        if (std::none_of(keys.begin(), keys.end(), [&](const std::string& held) { return SameKey(held, key); }))
            keys.push_back(std::move(key));
    }
    const std::string filterText = update ? std::string() : reader.Text();
    if (!reader.Ok())
        return;
    const std::string* secret = KeyOf(title);
    Status             status = kOk;
    std::string        error;
    std::unique_ptr<LobbyFilter> filter;
    if (!secret)
        status = kUnknownGame;
    else if (!reader.CheckMac(*secret) || keyCount > kMaxKeys)
        status = kBadSignature;
    else if (!(filter = LobbyFilter::Parse(filterText, error)))
        status = kBadFilter;

    Writer writer(m_Buffer.data(), m_Buffer.size());
    writer.Bytes(kRequestMagic, 2);
    writer.U8(update ? kUpdateReply : kListReply);
    writer.U32(sequence);
    writer.U32(m_Options.sameNat ? kSharedNatAddress : AddressOf(from));
    writer.U16(PortOf(from));
    writer.U8(status);
    const std::size_t countAt = writer.Size();
    writer.U8(0);
    int count = 0;
    for (const Game& game : m_Games) {
        if (status != kOk || count >= kMaxListedGames)
            break;
        if (game.title != title || !game.answered || (update ? game.id != wanted : !filter->Matches(game.values)))
            continue;
        Writer entry(m_Entry.data(), m_Entry.size());
        WriteListedGame(entry, game, keys);
        if (!entry.Ok() || entry.Size() > m_Buffer.size() - writer.Size())
            continue;
        writer.Bytes(m_Entry.data(), entry.Size());
        ++count;
    }
    m_Buffer[countAt] = std::uint8_t(count);
    Send(m_Buffer.data(), writer.Size(), from);
}

void LobbyMasterServer::WriteListedGame(Writer& writer, const Game& game, const std::vector<std::string>& keys) const
{
    std::vector<const LobbyKeyValue*> pairs;
    for (const LobbyKeyValue& pair : game.values)
        if (std::any_of(keys.begin(), keys.end(), [&](const std::string& key) { return SameKey(pair.key, key); }))
            pairs.push_back(&pair);
    writer.U32(game.id);
    writer.U32(m_Options.sameNat ? kSharedNatAddress : game.address);
    writer.U16(game.port);
    writer.U32(game.privateAddress ? game.privateAddress : game.address);
    writer.U16(game.privatePort ? game.privatePort : game.port);
    writer.U8(std::uint8_t((m_Options.noUnsolicited || m_Options.sameNat ? kHasPrivate : 0) |
                           (m_Options.noUnsolicited ? 0 : kAcceptsUnsolicited)));
    writer.U16(std::uint16_t(std::min(game.pingMs, 9999)));
    writer.U8(std::uint8_t(pairs.size()));   // distinct keys asked for: at most kMaxKeys
    for (const LobbyKeyValue* pair : pairs) {
        writer.Text(pair->key);
        writer.Text(pair->value);
    }
}

void LobbyMasterServer::HandleSendCookie(const std::uint8_t* bytes, std::size_t size, const sockaddr_in& from)
{
    (void)from;
    Reader reader(bytes, size);
    reader.Skip(3);
    const std::string   title = reader.Text();
    const std::uint32_t address = reader.U32();
    const std::uint16_t port = reader.U16();
    const std::uint32_t cookie = reader.U32();
    const std::string*  secret = KeyOf(title);
    if (!secret || !reader.CheckMac(*secret))
        return;
    for (const Game& game : m_Games) {
        const bool listedAt = game.port == port &&
                              (game.address == address || (m_Options.sameNat && address == kSharedNatAddress));
        if (game.title != title || !listedAt)
            continue;
        std::uint8_t query[7];
        Writer       writer(query, sizeof query);
        writer.Bytes(kQueryMagic, 2);
        writer.U8(kNatCookie);
        writer.U32(cookie);
        sockaddr_in to = {};
        to.sin_family = winsock::AF_INET;
        to.sin_addr.s_addr = htonl(game.address);
        to.sin_port = htons(game.port);
        Send(query, writer.Size(), to);
        return;
    }
}

void LobbyMasterServer::HandleHeartbeat(const std::uint8_t* bytes, std::size_t size, const sockaddr_in& from)
{
    Reader reader(bytes, size);
    reader.Skip(3);
    const std::string   title = reader.Text();
    const std::uint32_t privateAddress = reader.U32();
    const std::uint16_t privatePort = reader.U16();
    const bool          exiting = reader.U8() != 0;
    const std::string*  secret = KeyOf(title);
    if (!secret || !reader.CheckMac(*secret))
        return;
    Game* game = FindGame(title, AddressOf(from), PortOf(from));
    if (exiting) {
        if (game) {
            if (m_Log)
                m_Log("exiting " + title + " " + Dotted(game->address, game->port));
            m_Games.erase(m_Games.begin() + (game - m_Games.data()));
        }
        return;
    }
    if (!game) {
        // One address (a host with many source ports) cannot fill the table for the others.
        if (int(m_Games.size()) >= kMaxGames || GamesAt(AddressOf(from)) >= kMaxGamesPerAddress)
            return;
        m_Games.push_back({});
        game = &m_Games.back();
        game->id = m_NextId++;
        game->title = title;
        game->address = AddressOf(from);
        game->port = PortOf(from);
    }
    game->privateAddress = privateAddress;
    game->privatePort = privatePort;
    game->queryId += 1;
    game->querySent = std::chrono::steady_clock::now();
    game->lastHeartbeat = game->querySent;
    std::uint8_t query[7];
    Writer       writer(query, sizeof query);
    writer.Bytes(kQueryMagic, 2);
    writer.U8(kQueryKeys);
    writer.U32(game->queryId);
    Send(query, writer.Size(), from);
}

void LobbyMasterServer::HandleAnswer(const std::uint8_t* bytes, std::size_t size, const sockaddr_in& from)
{
    Reader reader(bytes, size);
    reader.Skip(3);
    const std::string   title = reader.Text();
    const std::uint32_t queryId = reader.U32();
    const int           pairCount = reader.U8();
    // The first pair of a key counts; pairs past kMaxAnswerBytes are not kept.
    std::vector<LobbyKeyValue> values;
    std::size_t                kept = 0;
    for (int i = 0; i < pairCount && reader.Ok(); ++i) {
        LobbyKeyValue pair;
        pair.key = reader.Text();
        pair.value = reader.Text();
        const std::size_t bytes = pair.key.size() + pair.value.size();
        if (kept + bytes > kMaxAnswerBytes ||
            std::any_of(values.begin(), values.end(), [&](const LobbyKeyValue& held) { return SameKey(held.key, pair.key); }))
            continue;
        kept += bytes;
        values.push_back(std::move(pair));
    }
    const std::string* secret = KeyOf(title);
    Game*              game = FindGame(title, AddressOf(from), PortOf(from));
    if (!secret || !reader.CheckMac(*secret) || !game || game->queryId != queryId)
        return;
    const auto elapsed = std::chrono::steady_clock::now() - game->querySent;
    game->pingMs = int(std::min<long long>(9999, std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count()));
    game->values = std::move(values);
    game->answered = true;
    std::string line = "report " + title + " " + Dotted(game->address, game->port);
    for (const LobbyKeyValue& pair : game->values)
        line += " " + pair.key + "=" + pair.value;
    if (m_Log)
        m_Log(line);
}
