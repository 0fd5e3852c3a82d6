/*
 * Turns session messages into little-endian bytes and back. The encoders write through the Put
 * helpers, and the parsers read the same fields in the same order through a Cursor, so a change to
 * one side needs the matching change to the other. For TCP, FrameReader collects the chunks given
 * to Feed, and repeated calls of Next cut frames from them, whose payloads ParseConnect or
 * ParseValue can then read. Datagrams have no frame size; they begin with the magic, a type byte
 * and the application GUID.
 */
#include "platform/directplay8/internal/Wire.h"

#include <cstring>

namespace dp8 {
namespace {

constexpr char kMagic[4] = {'Q', 'D', 'P', '8'};
constexpr std::uint8_t kQuery = 1, kAnswer = 2;

void PutU16(Bytes& out, std::uint16_t v) { out.push_back(std::uint8_t(v)); out.push_back(std::uint8_t(v >> 8)); }
void PutU32(Bytes& out, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(std::uint8_t(v >> (8 * i)));
}
void PutGuid(Bytes& out, const GUID& g)
{
    PutU32(out, g.data1);
    PutU16(out, g.data2);
    PutU16(out, g.data3);
    out.insert(out.end(), g.data4, g.data4 + 8);
}
// The count written is in UTF-16 units, not bytes: "Bryn" gives 4, then 8 bytes of text.
void PutText(Bytes& out, const std::u16string& text)
{
    PutU16(out, static_cast<std::uint16_t>(text.size()));
    for (char16_t c : text)
        PutU16(out, c);
}

// Reads from a checked range; every read answers false rather than pass the end.
class Cursor {
public:
    Cursor(const std::uint8_t* data, std::size_t size) : m_p(data), m_left(size) {}
    bool U8(std::uint8_t& v) { if (m_left < 1) return false; v = *m_p++; --m_left; return true; }
    bool U16(std::uint16_t& v)
    {
        if (m_left < 2) return false;
        v = std::uint16_t(m_p[0] | m_p[1] << 8);
        m_p += 2, m_left -= 2;
        return true;
    }
    bool U32(std::uint32_t& v)
    {
        if (m_left < 4) return false;
        v = std::uint32_t(m_p[0]) | std::uint32_t(m_p[1]) << 8 | std::uint32_t(m_p[2]) << 16 | std::uint32_t(m_p[3]) << 24;
        m_p += 4, m_left -= 4;
        return true;
    }
    bool Raw(void* out, std::size_t n)
    {
        if (m_left < n) return false;
        std::memcpy(out, m_p, n);
        m_p += n, m_left -= n;
        return true;
    }
    bool Guid(GUID& g) { return U32(g.data1) && U16(g.data2) && U16(g.data3) && Raw(g.data4, 8); }
    bool Text(std::u16string& text, std::uint32_t maxUnits)
    {
        std::uint16_t units = 0;
        // The count is checked against both the caller's cap and the bytes left before the resize,
        // so a false length cannot cause an allocation. It also means that the U16 calls in the
        // loop cannot fail, which is why their results are not looked at.
        if (!U16(units) || units > maxUnits || m_left < 2u * units) return false;
        text.resize(units);
        for (auto& c : text) {
            std::uint16_t v = 0;
            U16(v);
            c = static_cast<char16_t>(v);
        }
        return true;
    }
    bool Blob(Bytes& out, std::uint32_t size, std::uint32_t maxSize)
    {
        // The size comes from the message itself, so it must pass both tests before the copy.
        if (size > maxSize || m_left < size) return false;
        out.assign(m_p, m_p + size);
        m_p += size, m_left -= size;
        return true;
    }
    bool AtEnd() const { return m_left == 0; }

private:
    const std::uint8_t* m_p;
    std::size_t         m_left;
};

bool ReadHeader(Cursor& in, std::uint8_t type, GUID& application)
{
    char magic[4];
    std::uint8_t got = 0;
    return in.Raw(magic, 4) && std::memcmp(magic, kMagic, 4) == 0 && in.U8(got) && got == type && in.Guid(application);
}

}  // namespace

void AppendFrame(Bytes& out, FrameType type, const void* payload, std::uint32_t size)
{
    // The size counts the type byte but not its own four bytes: a payload of 5 gives a size of 6
    // and 10 bytes in the stream.
    PutU32(out, size + 1);
    out.push_back(static_cast<std::uint8_t>(type));
    const auto* bytes = static_cast<const std::uint8_t*>(payload);
    if (size)
        out.insert(out.end(), bytes, bytes + size);
}

void AppendFrame(Bytes& out, FrameType type, std::uint32_t value)
{
    Bytes payload;
    PutU32(payload, value);
    AppendFrame(out, type, payload.data(), 4);
}

void FrameReader::Feed(const std::uint8_t* data, std::size_t size, std::uint32_t now)
{
    // Only a chunk that finds the buffer empty starts the clock; one that continues a partial
    // frame must leave it, or a slow sender would renew its time with each byte.
    if (Pending() == 0)
        m_nFrameSince = now;
    m_nLastFeed = now;
    // Next only moves m_Start, so taking several frames from one chunk shifts no bytes; the taken
    // ones are erased here in one go.
    if (m_Start > 0) {
        m_Pending.erase(m_Pending.begin(), m_Pending.begin() + static_cast<std::ptrdiff_t>(m_Start));
        m_Start = 0;
    }
    m_Pending.insert(m_Pending.end(), data, data + size);
}

// Next reads the limit on each call, so a new one also applies to bytes already buffered but not
// yet cut.
void FrameReader::SetLimit(std::uint32_t maxBody) { m_nLimit = maxBody < kMaxFrameBody ? maxBody : kMaxFrameBody; }

FrameReader::Result FrameReader::Next(Frame& frame)
{
    if (m_bMalformed)
        return Result::Malformed;
    Cursor in(m_Pending.data() + m_Start, m_Pending.size() - m_Start);
    std::uint32_t size = 0;
    if (!in.U32(size))
        return Result::NeedMore;
    std::uint8_t type = 0;
    // The size is judged as soon as its four bytes are there, before a body is waited for. With
    // only those four, U8 fails and the type is left for a later call.
    if (size == 0 || size > m_nLimit || (in.U8(type) && (type < 1 || type > std::uint8_t(FrameType::Pong)))) {
        m_bMalformed = true;
        return Result::Malformed;
    }
    // U32 succeeded, so at least four bytes are pending and the subtraction cannot wrap.
    if (m_Pending.size() - m_Start - 4 < size)
        return Result::NeedMore;
    const std::uint8_t* body = m_Pending.data() + m_Start + 4;
    frame.type = static_cast<FrameType>(body[0]);
    // The body's first byte was the type, so the payload is size - 1 bytes and may be empty.
    frame.payload.assign(body + 1, body + size);
    m_Start += 4 + size;
    if (m_Start == m_Pending.size()) {
        m_Pending.clear();
        m_Start = 0;
    }
    m_nFrameSince = m_nLastFeed;  // the next frame's bytes, if any, came with the last chunk
    return Result::Got;
}

bool FrameReader::IsOverdue(std::uint32_t now, std::uint32_t graceMs) const
{
    const std::size_t pending = Pending();
    Cursor in(m_Pending.data() + m_Start, pending);
    std::uint32_t size = 0;
    if (pending == 0 || (in.U32(size) && pending - 4 >= size))
        return false;  // nothing, or a whole frame waiting to be taken
    // The unsigned difference stays right when the clock wraps: from 0xFFFFFF00 to 1044 is 1300
    // ms. With a grace of 300 and 4000 bytes pending the allowance is 300 + 4000 / 4 = 1300, so
    // the frame is overdue from 1301.
    return now - m_nFrameSince > graceMs + pending / kMinBytesPerMs;
}

bool ParseValue(const Bytes& payload, std::uint32_t& value)
{
    Cursor in(payload.data(), payload.size());
    return in.U32(value) && in.AtEnd();
}

Bytes EncodeConnect(const ConnectRequest& request)
{
    Bytes out;
    PutGuid(out, request.application);
    PutText(out, request.name);
    PutU32(out, static_cast<std::uint32_t>(request.userData.size()));
    out.insert(out.end(), request.userData.begin(), request.userData.end());
    return out;
}

bool ParseConnect(const Bytes& payload, ConnectRequest& request)
{
    Cursor in(payload.data(), payload.size());
    std::uint32_t userSize = 0;
    // The chain stops at the first field that fails, so on false the request may be partly filled
    // and must not be used. AtEnd refuses bytes after the user data.
    return in.Guid(request.application) && in.Text(request.name, kMaxNameUnits) && in.U32(userSize) &&
           in.Blob(request.userData, userSize, kMaxUserData) && in.AtEnd();
}

Bytes EncodeQuery(const GUID& application)
{
    Bytes out(kMagic, kMagic + 4);
    out.push_back(kQuery);
    PutGuid(out, application);
    return out;
}

bool ParseQuery(const std::uint8_t* data, std::size_t size, GUID& application)
{
    Cursor in(data, size);
    return ReadHeader(in, kQuery, application) && in.AtEnd();
}

Bytes EncodeAnswer(const HostAnswer& answer)
{
    Bytes out(kMagic, kMagic + 4);
    out.push_back(kAnswer);
    PutGuid(out, answer.application);
    PutU32(out, answer.address);
    PutU16(out, answer.port);
    PutU32(out, answer.maxPlayers);
    PutU32(out, answer.currentPlayers);
    PutText(out, answer.sessionName);
    PutU16(out, static_cast<std::uint16_t>(answer.reservedData.size()));
    out.insert(out.end(), answer.reservedData.begin(), answer.reservedData.end());
    return out;
}

bool ParseAnswer(const std::uint8_t* data, std::size_t size, HostAnswer& answer)
{
    Cursor in(data, size);
    std::uint16_t reserved = 0;
    // The name may have up to 700 units, half of kMaxDatagram, as each unit takes two bytes. As in
    // ParseConnect, a false result can leave the answer partly filled.
    return ReadHeader(in, kAnswer, answer.application) && in.U32(answer.address) && in.U16(answer.port) &&
           in.U32(answer.maxPlayers) && in.U32(answer.currentPlayers) && in.Text(answer.sessionName, kMaxDatagram / 2) &&
           in.U16(reserved) && in.Blob(answer.reservedData, reserved, kMaxDatagram) && in.AtEnd();
}

}  // namespace dp8
