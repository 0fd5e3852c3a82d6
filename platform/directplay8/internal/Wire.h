#pragma once
// The session wire: what server and clients say to each other over TCP, and the UDP host
// enumeration. All values little-endian. Everything read from a peer is checked here before
// anything else sees it: frame sizes, text lengths, field counts.
//
// TCP frame: 32-bit body size (1 to kMaxFrameBody), then the body: a type byte and its payload.
//   Connect   GUID application, 16-bit name length in UTF-16 units (at most kMaxNameUnits),
//             the name, 32-bit user data size (at most kMaxUserData), the user data
//   Accept    32-bit player id
//   Reject    the reason data (any bytes, at most kMaxReasonData)
//   Data      the application's bytes
//   Terminate the terminate data (at most kMaxReasonData)
//   Ping/Pong a 32-bit stamp
// UDP: "QDP8", a type byte (1 query, 2 answer), GUID application; an answer adds the host's
//   IPv4 address (host order) and TCP port, 32-bit maximum and current players, 16-bit session
//   name length and the UTF-16 name, 16-bit reserved data size and the data.

#include "platform/directplay8/DirectPlay8.h"

#include <cstdint>
#include <string>
#include <vector>

namespace dp8 {

constexpr std::uint32_t kMaxFrameBody  = 16u << 20;
constexpr std::uint32_t kMaxNameUnits  = 1024;
constexpr std::uint32_t kMaxUserData   = 4096;
constexpr std::uint32_t kMaxReasonData = 4096;
constexpr std::uint32_t kMaxDatagram   = 1400;
// The largest Connect frame body, and the largest Accept or Reject: all a peer may send before
// the other side has accepted it.
constexpr std::uint32_t kMaxConnectBody = 1 + 16 + 2 + 2 * kMaxNameUnits + 4 + kMaxUserData;
constexpr std::uint32_t kMaxAnswerBody  = 1 + kMaxReasonData;

enum class FrameType : std::uint8_t { Connect = 1, Accept, Reject, Data, Terminate, Ping, Pong };

using Bytes = std::vector<std::uint8_t>;

// Appends a whole frame (size, type, payload) to `out`.
void AppendFrame(Bytes& out, FrameType type, const void* payload, std::uint32_t size);
// The same with a 32-bit value as payload.
void AppendFrame(Bytes& out, FrameType type, std::uint32_t value);

struct Frame {
    FrameType type;
    Bytes     payload;
};

// Cuts a byte stream into frames. A size out of range (above the limit, kMaxFrameBody unless
// set lower) or an unknown type makes the stream malformed for good. Consumed bytes are dropped
// as each chunk is fed, so a reader fed only after `Next` said NeedMore holds at most one
// partial frame and the last chunk. The reader also keeps when the frame it waits for began to
// arrive, so that a peer that trickles a frame can be told from one that sends it.
class FrameReader {
public:
    enum class Result { NeedMore, Got, Malformed };
    // The pace below which a frame is overdue once its grace has passed.
    static constexpr std::uint32_t kMinBytesPerMs = 4;

    // Takes bytes that arrived at `now` (milliseconds of the caller's clock).
    void        Feed(const std::uint8_t* data, std::size_t size, std::uint32_t now);
    Result      Next(Frame& frame);
    // Whether the frame that is still incomplete is overdue at `now`: it began to arrive more
    // than `graceMs` ago, plus one millisecond for each kMinBytesPerMs bytes of it that came.
    bool        IsOverdue(std::uint32_t now, std::uint32_t graceMs) const;
    // The largest frame body taken from now on (at most kMaxFrameBody).
    void        SetLimit(std::uint32_t maxBody);
    std::size_t Pending() const { return m_Pending.size() - m_Start; }

private:
    Bytes         m_Pending;
    std::size_t   m_Start      = 0;
    std::uint32_t m_nFrameSince = 0;  // when the first byte still pending arrived
    std::uint32_t m_nLastFeed   = 0;
    std::uint32_t m_nLimit     = kMaxFrameBody;
    bool          m_bMalformed = false;
};

// A 32-bit value payload (Accept, Ping, Pong); false when the payload is not 4 bytes.
bool ParseValue(const Bytes& payload, std::uint32_t& value);

struct ConnectRequest {
    GUID           application{};
    std::u16string name;
    Bytes          userData;
};
Bytes EncodeConnect(const ConnectRequest& request);
bool  ParseConnect(const Bytes& payload, ConnectRequest& request);

struct HostAnswer {
    GUID           application{};
    std::uint32_t  address = 0;  // host order
    std::uint16_t  port    = 0;
    std::uint32_t  maxPlayers = 0, currentPlayers = 0;
    std::u16string sessionName;
    Bytes          reservedData;
};
Bytes EncodeQuery(const GUID& application);
bool  ParseQuery(const std::uint8_t* data, std::size_t size, GUID& application);
Bytes EncodeAnswer(const HostAnswer& answer);
bool  ParseAnswer(const std::uint8_t* data, std::size_t size, HostAnswer& answer);

}  // namespace dp8
