#pragma once
// The lobby kit's wire, shared by the kit and our lobby server. Little-endian integers; texts are
// a length byte and that many bytes (no terminator).
//
//   kit peer socket -> server      "LK" type ...
//   host game socket -> server     "LK" type ...
//   server -> host game socket     FE FD type ...            (queries; the game hands them back)
//   NAT, every direction           FD FC 1E 66 6A B2 type ... (the game hands them back)
//
// Requests that name a game end with a 16-byte HMAC-SHA256 (keyed with the game's secret key)
// over everything before it.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace lobbywire {

constexpr std::uint8_t kRequestMagic[2] = {'L', 'K'};
constexpr std::uint8_t kQueryMagic[2] = {0xFE, 0xFD};
constexpr std::uint8_t kNatMagic[6] = {0xFD, 0xFC, 0x1E, 0x66, 0x6A, 0xB2};
constexpr std::size_t  kMacBytes = 16;
constexpr std::size_t  kMaxDatagram = 60000;   // the largest reply: 50 games with their keys
constexpr int          kMaxListedGames = 50;
constexpr int          kMaxKeys = 64;          // keys a listing asks for, or a game reports
constexpr std::size_t  kMaxNick = 63;          // characters of a nick in a hello

// Requests ("LK" type), from the kit's peer socket or a host's game socket.
enum Request : std::uint8_t {
    kHello = 1,        // title, nick, mac: keep-alive and logon; answered with kHelloReply
    kList = 2,         // seq u32, title, key count u8, key names, filter, mac
    kUpdate = 3,       // seq u32, title, game id u32, key count u8, key names, mac
    kSendCookie = 4,   // title, address u32, port u16, cookie u32, mac
    kHeartbeat = 5,    // title, private address u32, private port u16, exiting u8, mac  (game socket)
    kAnswer = 6,       // title, query id u32, pair count u8, pairs (key, value), mac   (game socket)
};

// Replies to the kit's peer socket ("LK" type).
enum Reply : std::uint8_t {
    kHelloReply = 101,   // seen address u32, seen port u16
    kListReply = 102,    // seq u32, seen address u32, seen port u16, status u8, count u8, games
    kUpdateReply = 103,  // seq u32, seen address u32, seen port u16, status u8, count u8 (0 or 1), games
    kLoggedOnElsewhere = 104,   // (nothing more): another peer logged on under this one's nick
};

// Status of a listing reply.
enum Status : std::uint8_t { kOk = 0, kUnknownGame = 1, kBadSignature = 2, kBadFilter = 3 };

// One game in a listing reply: id u32, public address u32, public port u16, private address
// u32, private port u16, flags u8 (kHasPrivate, kAcceptsUnsolicited), ping u16, pair count u8,
// pairs (key, value) for the keys asked for that the game reported.
enum GameFlags : std::uint8_t { kHasPrivate = 1, kAcceptsUnsolicited = 2 };

// Server queries to a host's game socket (FE FD type).
enum Query : std::uint8_t {
    kQueryKeys = 1,    // query id u32: answer with every key (kAnswer)
    kNatCookie = 2,    // cookie u32: a client asks to negotiate
};

// NAT datagrams (FD FC 1E 66 6A B2 type).
enum Nat : std::uint8_t {
    kNatInit = 1,      // cookie u32, side u8                         (kit -> server)
    kNatConnect = 2,   // cookie u32, side u8, result u8, address u32, port u16 (server -> kit)
    kNatPing = 3,      // cookie u32, side u8                         (kit -> partner)
    kNatPong = 4,      // cookie u32, side u8                         (kit -> partner)
};

// Appends to a datagram; a value that does not fit marks the writer failed.
class Writer {
public:
    Writer(std::uint8_t* buffer, std::size_t capacity) : m_Buffer(buffer), m_Capacity(capacity) {}
    void        Bytes(const void* bytes, std::size_t count);
    void        U8(std::uint8_t value) { Bytes(&value, 1); }
    void        U16(std::uint16_t value);
    void        U32(std::uint32_t value);
    // Texts longer than 255 bytes are cut.
    void        Text(std::string_view text);
    // The MAC of everything written so far, keyed with `key`.
    void        Mac(std::string_view key);
    bool        Ok() const { return m_Ok; }
    std::size_t Size() const { return m_Size; }

private:
    std::uint8_t* m_Buffer;
    std::size_t   m_Capacity;
    std::size_t   m_Size = 0;
    bool          m_Ok = true;
};

// Reads a datagram; reading past its end marks the reader failed and reads zeros.
class Reader {
public:
    Reader(const std::uint8_t* bytes, std::size_t size) : m_Bytes(bytes), m_Size(size) {}
    bool          Skip(std::size_t count);
    std::uint8_t  U8();
    std::uint16_t U16();
    std::uint32_t U32();
    std::string   Text();
    bool          Ok() const { return m_Ok; }
    std::size_t   Position() const { return m_Position; }
    std::size_t   Left() const { return m_Ok ? m_Size - m_Position : 0; }
    // Checks the MAC that ends the datagram against everything before it (keyed with `key`);
    // false when it is missing or wrong, or bytes are left between.
    bool          CheckMac(std::string_view key);

private:
    const std::uint8_t* m_Bytes;
    std::size_t         m_Size;
    std::size_t         m_Position = 0;
    bool                m_Ok = true;
};

bool StartsWith(const std::uint8_t* bytes, std::size_t size, const std::uint8_t* prefix, std::size_t prefixSize);

// The first kMacBytes of HMAC-SHA256(key, bytes).
void ComputeMac(std::string_view key, const std::uint8_t* bytes, std::size_t size, std::uint8_t out[kMacBytes]);

}  // namespace lobbywire
