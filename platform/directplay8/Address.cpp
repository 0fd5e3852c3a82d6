/*
 * Implements the DirectPlay address object: a service provider GUID plus a list of named, typed
 * components, convertible to and from an "x-directplay:/" URL. Component data is kept as raw bytes
 * in the layout its type calls for, and lookups, URL output and the host and port helpers all read
 * that one list. The provider is held apart from the list. The free functions at the end work
 * through the public interface, apart from the GUID text pair, which the URL code uses in both
 * directions.
 */
#include "platform/directplay8/DirectPlay8.h"
#include "platform/directplay8/internal/AddressObject.h"
#include "platform/directplay8/internal/Sockets.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

const CLSID CLSID_DirectPlay8Address = {0x934A9523, 0xA3CA, 0x4BC5, {0xAD, 0xA0, 0xD6, 0xD9, 0x5D, 0x97, 0x94, 0x21}};
const IID   IID_IDirectPlay8Address  = {0x83783300, 0x4063, 0x4C8A, {0x9D, 0xB3, 0x82, 0x83, 0x0A, 0x7F, 0xEB, 0x31}};
const IID   IID_IDirectPlay8AddressIP = {0xE5A0E990, 0x2BAD, 0x430B, {0x87, 0xDA, 0xA1, 0x42, 0xCF, 0x75, 0xDE, 0x58}};
const GUID  CLSID_DP8SP_TCPIP = {0xEBFE7BA0, 0x628D, 0x11D2, {0xAE, 0x0F, 0x00, 0x60, 0x97, 0xB0, 0x14, 0x11}};

namespace dp8 {
namespace {

// In lower case, because BuildFromURLA lowers the input before comparing.
constexpr char kScheme[] = "x-directplay:/";

// One named value. The type fixes the layout of `data`: 4 bytes for a DWORD, a whole GUID, UTF-16
// or single-byte text with its terminator, or free-form binary. Readers copy by type without
// checking the size again, so whatever adds a component must keep to this.
struct Component {
    std::string       name;  // lower case
    DWORD             type;
    std::vector<BYTE> data;
};

std::string Lower(std::string text)
{
    // The cast matters: tolower is undefined for negative values other than EOF, which a signed
    // char above 0x7F would give.
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Encodes one UTF-16 unit by itself, e.g. 0x00E9 becomes C3 A9. The halves of a surrogate pair
// become three bytes each, a form DecodeUtf8 turns back into the same two units.
void AppendUtf8(std::string& out, char16_t unit)
{
    if (unit < 0x80) {
        out.push_back(static_cast<char>(unit));
    } else if (unit < 0x800) {
        out.push_back(static_cast<char>(0xC0 | unit >> 6));
        out.push_back(static_cast<char>(0x80 | (unit & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xE0 | unit >> 12));
        out.push_back(static_cast<char>(0x80 | ((unit >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (unit & 0x3F)));
    }
}

// Appends to `out`, which may hold part of the text when this returns false.
bool DecodeUtf8(const std::string& in, std::u16string& out)
{
    for (std::size_t i = 0; i < in.size();) {
        const auto b = static_cast<unsigned char>(in[i]);
        // The lead byte gives the length. Four-byte sequences get 0 and are refused, since their
        // value would not fit one 16-bit unit. E2 82 AC has length 3 and gives 0x20AC.
        const std::size_t length = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : 0;
        if (length == 0 || i + length > in.size())
            return false;
        char16_t unit = length == 1 ? b : length == 2 ? (b & 0x1F) : (b & 0x0F);
        for (std::size_t k = 1; k < length; ++k) {
            const auto c = static_cast<unsigned char>(in[i + k]);
            // Every following byte must have the form 10xxxxxx.
            if ((c >> 6) != 2)
                return false;
            unit = static_cast<char16_t>(unit << 6 | (c & 0x3F));
        }
        out.push_back(unit);
        i += length;
    }
    return true;
}

// Works on bytes, so a space becomes %20 and each byte of a UTF-8 sequence gets its own escape.
// This also hides ';', '=' and '%' in values, which would otherwise break the URL apart.
std::string Escape(const std::string& bytes)
{
    std::string out;
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (std::isalnum(b) || c == '.' || c == '-' || c == '_') {
            out.push_back(c);
        } else {
            // Just fits the percent sign, two digits and the terminator.
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", b);
            out += hex;
        }
    }
    return out;
}

bool Unescape(const std::string& text, std::string& out)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out.push_back(text[i]);
            continue;
        }
        // Both digits must exist and be hexadecimal. Without this, stoi could throw, or accept a
        // sign or a space as part of the number.
        if (i + 2 >= text.size() || !std::isxdigit(static_cast<unsigned char>(text[i + 1])) ||
            !std::isxdigit(static_cast<unsigned char>(text[i + 2])))
            return false;
        out.push_back(static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16)));
        i += 2;
    }
    return true;
}

// Offers the general and the IP interface over the same state. There is no locking here, so
// callers sharing an address between threads must arrange their own.
class Address final : public ComObject<IDirectPlay8Address, IDirectPlay8AddressIP> {
public:
    // Parses into locals and stores them only at the end, so a bad URL leaves the address
    // unchanged. A good one replaces all earlier components and the provider, even when it names
    // no provider.
    HRESULT BuildFromURLA(const char* url) override
    {
        if (!url)
            return DPNERR_INVALIDPARAM;
        const std::string text(url);
        if (Lower(text.substr(0, sizeof kScheme - 1)) != kScheme)
            return DPNERR_INVALIDURL;
        std::vector<Component> components;
        GUID provider{};
        bool hasProvider = false;
        std::size_t at = sizeof kScheme - 1;
        while (at < text.size()) {
            // With no ';' left, find returns npos and min turns it into the end of the text. One
            // trailing ';' is accepted because the loop then stops; an empty pair in the middle
            // has no '=' and is refused.
            const std::size_t end = std::min(text.find(';', at), text.size());
            const std::string pair = text.substr(at, end - at);
            at = end + 1;
            const std::size_t equals = pair.find('=');
            std::string value;
            // The name must not be empty, but the value may be: "a=" gives a string holding just
            // its terminator.
            if (equals == 0 || equals == std::string::npos || !Unescape(pair.substr(equals + 1), value))
                return DPNERR_INVALIDURL;
            const std::string name = Lower(pair.substr(0, equals));
            GUID guid{};
            // 38 is the 36 characters of a GUID plus two braces. The test runs on the unescaped
            // value, so escaped braces, as GetURLA writes them, match too.
            const bool isGuid = value.size() == 38 && value.front() == '{' && value.back() == '}' &&
                                ParseGuidText(value.substr(1, 36), guid);
            if (name == "provider") {
                if (!isGuid)
                    return DPNERR_INVALIDURL;
                provider = guid, hasProvider = true;
                continue;
            }
            Component c{name, DPNA_DATATYPE_STRING, {}};
            if (isGuid) {
                c.type = DPNA_DATATYPE_GUID;
                c.data.assign(reinterpret_cast<const BYTE*>(&guid), reinterpret_cast<const BYTE*>(&guid) + sizeof guid);
            } else if (!value.empty() && value.size() <= 9 && value.find_first_not_of("0123456789") == std::string::npos) {
                // Nine digits at most keep the number below 2^32, so stoul's result fits: "2302"
                // becomes a DWORD, while a ten-digit value stays a string. Leading zeros are lost,
                // "007" being stored as 7.
                const DWORD number = static_cast<DWORD>(std::stoul(value));
                c.type = DPNA_DATATYPE_DWORD;
                c.data.assign(reinterpret_cast<const BYTE*>(&number), reinterpret_cast<const BYTE*>(&number) + 4);
            } else {
                std::u16string wide;
                if (!DecodeUtf8(value, wide))
                    return DPNERR_INVALIDURL;
                // The terminator is part of the stored data, so "ab" takes 6 bytes.
                wide.push_back(0);
                c.data.assign(reinterpret_cast<const BYTE*>(wide.data()), reinterpret_cast<const BYTE*>(wide.data() + wide.size()));
            }
            components.push_back(std::move(c));
        }
        // Pairs are kept in URL order. If a name occurs twice both stay, and GetComponentByName
        // finds the first.
        m_Components = std::move(components);
        m_Provider = provider;
        m_bHasProvider = hasProvider;
        return DPN_OK;
    }

    // Writes the provider first, then the components in list order. `size` is in and out: the
    // buffer's bytes on entry, the bytes needed with the terminator on return. Calling with a null
    // `url` therefore asks for the size.
    HRESULT GetURLA(char* url, DWORD* size) override
    {
        if (!size)
            return DPNERR_INVALIDPARAM;
        std::string text = kScheme;
        std::vector<std::string> pairs;
        if (m_bHasProvider)
            pairs.push_back("provider=" + Escape("{" + GuidText(m_Provider) + "}"));
        for (const Component& c : m_Components) {
            std::string value;
            if (c.type == DPNA_DATATYPE_DWORD) {
                DWORD number = 0;
                std::memcpy(&number, c.data.data(), 4);
                value = std::to_string(number);
            } else if (c.type == DPNA_DATATYPE_GUID) {
                GUID guid{};
                std::memcpy(&guid, c.data.data(), sizeof guid);
                value = '{' + GuidText(guid) + '}';
            } else if (c.type == DPNA_DATATYPE_STRING) {
                // Stops one unit short to leave out the terminator: 6 bytes are 3 units, of which
                // 0 and 1 are written.
                for (std::size_t i = 0; i + 1 < c.data.size() / 2; ++i) {
                    char16_t unit;
                    std::memcpy(&unit, c.data.data() + 2 * i, 2);
                    AppendUtf8(value, unit);
                }
            } else if (c.type == DPNA_DATATYPE_STRING_ANSI) {
                // Drops the terminator; AddComponent requires at least one byte, so `end() - 1`
                // exists.
                value.assign(c.data.begin(), c.data.end() - 1);
            } else {
                continue;  // binary components have no URL form
            }
            pairs.push_back(Escape(c.name) + "=" + Escape(value));
        }
        for (std::size_t i = 0; i < pairs.size(); ++i) {
            if (i != 0)
                text += ';';
            text += pairs[i];
        }
        const DWORD needed = static_cast<DWORD>(text.size() + 1);
        if (!url || *size < needed) {
            *size = needed;
            return DPNERR_BUFFERTOOSMALL;
        }
        std::memcpy(url, text.c_str(), needed);
        *size = needed;
        return DPN_OK;
    }

    HRESULT SetSP(const GUID* provider) override
    {
        if (!provider)
            return DPNERR_INVALIDPARAM;
        m_Provider = *provider;
        m_bHasProvider = true;
        return DPN_OK;
    }

    // Fails until SetSP, a provider component or a URL has supplied a provider.
    HRESULT GetSP(GUID* provider) override
    {
        if (!provider)
            return DPNERR_INVALIDPARAM;
        if (!m_bHasProvider)
            return DPNERR_DOESNOTEXIST;
        *provider = m_Provider;
        return DPN_OK;
    }

    // Adds a component or replaces the one of the same name, ignoring case. The data is copied, so
    // the caller's buffer can go afterwards.
    HRESULT AddComponent(const char* name, const void* data, DWORD size, DWORD type) override
    {
        // Fixed-size types must match exactly, and text must have room for its terminator. Binary
        // takes any size, and an unknown type is refused.
        const bool sizeFits = type == DPNA_DATATYPE_DWORD ? size == 4
                            : type == DPNA_DATATYPE_GUID  ? size == sizeof(GUID)
                            : type == DPNA_DATATYPE_STRING ? size >= 2 && size % 2 == 0
                            : type == DPNA_DATATYPE_STRING_ANSI ? size >= 1
                            : type == DPNA_DATATYPE_BINARY;
        if (!name || !*name || (!data && size) || !sizeFits)
            return DPNERR_INVALIDPARAM;
        Component c{Lower(name), type, {}};
        c.data.assign(static_cast<const BYTE*>(data), static_cast<const BYTE*>(data) + size);
        // The last unit is overwritten, not added, so the caller's size must count a terminator.
        // The ANSI case below does the same: "abc" passed with size 3 is stored as "ab".
        if (type == DPNA_DATATYPE_STRING)  // the text ends at its first 0
            c.data[size - 2] = c.data[size - 1] = 0;
        if (type == DPNA_DATATYPE_STRING_ANSI)
            c.data[size - 1] = 0;
        // The provider lives in its own member, so it does not show up in GetComponentByName. The
        // size check above has already ensured a full GUID.
        if (c.name == "provider" && type == DPNA_DATATYPE_GUID)
            return SetSP(static_cast<const GUID*>(data));
        // A replaced component moves to the end of the list, and so to the end of the URL.
        std::erase_if(m_Components, [&](const Component& old) { return old.name == c.name; });
        m_Components.push_back(std::move(c));
        return DPN_OK;
    }

    // `type` is set even when the buffer is too small, so one call with null `data` tells both
    // type and size.
    HRESULT GetComponentByName(const char* name, void* data, DWORD* size, DWORD* type) override
    {
        if (!name || !size || !type)
            return DPNERR_INVALIDPARAM;
        const std::string key = Lower(name);
        for (const Component& c : m_Components) {
            if (c.name != key)
                continue;
            const DWORD needed = static_cast<DWORD>(c.data.size());
            *type = c.type;
            if (!data || *size < needed) {
                *size = needed;
                return DPNERR_BUFFERTOOSMALL;
            }
            std::memcpy(data, c.data.data(), needed);
            *size = needed;
            return DPN_OK;
        }
        return DPNERR_DOESNOTEXIST;
    }

    // The copy has its own component list; later changes to either address do not reach the other.
    HRESULT Duplicate(IDirectPlay8Address** copy) override
    {
        if (!copy)
            return DPNERR_INVALIDPARAM;
        auto* twin = new Address;
        twin->m_Components = m_Components;
        twin->m_Provider = m_Provider;
        twin->m_bHasProvider = m_bHasProvider;
        *copy = twin;
        return DPN_OK;
    }

    // Looks the host name up on each call and stores no result. An address without a usable port
    // still succeeds, with port 0.
    HRESULT GetSockAddress(void* address, DWORD* size) override
    {
        if (!size)
            return DPNERR_INVALIDPARAM;
        if (!address || *size < sizeof(sockaddr_in)) {
            *size = sizeof(sockaddr_in);
            return DPNERR_BUFFERTOOSMALL;
        }
        std::uint32_t ip = 0;
        if (!ResolveHost(AddressHostName(this), ip))
            return DPNERR_DOESNOTEXIST;
        const sockaddr_in a = MakeAddress(ip, AddressPort(this));
        std::memcpy(address, &a, sizeof a);
        *size = sizeof a;
        return DPN_OK;
    }

private:
    // Private, so outside code can neither delete an Address directly nor put one on the stack.
    ~Address() override = default;

    std::vector<Component> m_Components;
    GUID                   m_Provider{};
    bool                   m_bHasProvider = false;
};

// The cast picks one of the two interface bases, as each brings its own IUnknown and a direct
// conversion would be ambiguous.
IUnknown* CreateAddressObject() { return static_cast<IDirectPlay8Address*>(new Address); }
const ComClassRegistration g_addressClass(CLSID_DirectPlay8Address, CreateAddressObject);

}  // namespace

IDirectPlay8Address* NewAddress() { return new Address; }

// Takes both numbers in host byte order; only the address is swapped, for inet_ntoa.
IDirectPlay8Address* NewIpAddress(std::uint32_t hostOrderAddress, std::uint16_t port)
{
    IDirectPlay8Address* address = NewAddress();
    address->SetSP(&CLSID_DP8SP_TCPIP);
    in_addr in{};
    in.s_addr = htonl(hostOrderAddress);
    // Copied at once, because inet_ntoa returns a buffer that later calls reuse.
    const std::string host = inet_ntoa(in);
    // The extra byte passes the terminator along; without it AddComponent would overwrite the last
    // digit.
    address->AddComponent("hostname", host.c_str(), static_cast<DWORD>(host.size() + 1), DPNA_DATATYPE_STRING_ANSI);
    // Widened because a DWORD component must be exactly 4 bytes.
    const DWORD value = port;
    address->AddComponent("port", &value, 4, DPNA_DATATYPE_DWORD);
    return address;
}

// Returns an empty string for a null address, a missing name, a type that is not text, or data
// over 512 bytes.
std::string AddressHostName(IDirectPlay8Address* address)
{
    char buffer[512];
    DWORD size = sizeof buffer, type = 0;
    if (!address || address->GetComponentByName("hostname", buffer, &size, &type) != DPN_OK)
        return {};
    if (type == DPNA_DATATYPE_STRING_ANSI)
        return std::string(buffer);
    if (type != DPNA_DATATYPE_STRING)
        return {};
    // Copied into a char16_t string, as `buffer` need not be aligned for 16-bit access. The size
    // is rounded down to whole units.
    std::u16string wide(size / 2, u'\0');
    std::memcpy(wide.data(), buffer, size & ~1u);
    return AsciiFromUtf16(wide.c_str());
}

// 0 stands for no usable port: a missing component, another type, or a number above 65535. Larger
// data, such as a GUID, fails inside the lookup because only 4 bytes are offered.
std::uint16_t AddressPort(IDirectPlay8Address* address)
{
    DWORD port = 0, size = 4, type = 0;
    if (!address || address->GetComponentByName("port", &port, &size, &type) != DPN_OK || type != DPNA_DATATYPE_DWORD ||
        port > 0xFFFF)
        return 0;
    return static_cast<std::uint16_t>(port);
}

// Gives 36 upper-case characters without braces; the URL code adds those itself.
std::string GuidText(const GUID& g)
{
    char text[40];
    std::snprintf(text, sizeof text, "%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X", g.data1, g.data2, g.data3, g.data4[0],
                  g.data4[1], g.data4[2], g.data4[3], g.data4[4], g.data4[5], g.data4[6], g.data4[7]);
    return text;
}

// Reads the form GuidText writes, with digits in either case. All characters are checked before
// any is converted, so stoul cannot throw and `g` is untouched on failure.
bool ParseGuidText(const std::string& text, GUID& g)
{
    if (text.size() != 36)
        return false;
    for (std::size_t i = 0; i < 36; ++i) {
        // The dashes follow groups of 8, 4, 4 and 4 digits.
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? text[i] != '-' : !std::isxdigit(static_cast<unsigned char>(text[i])))
            return false;
    }
    auto hex = [&](std::size_t at, std::size_t n) { return static_cast<std::uint32_t>(std::stoul(text.substr(at, n), nullptr, 16)); };
    g.data1 = hex(0, 8);
    g.data2 = static_cast<std::uint16_t>(hex(9, 4));
    g.data3 = static_cast<std::uint16_t>(hex(14, 4));
    g.data4[0] = static_cast<std::uint8_t>(hex(19, 2));
    g.data4[1] = static_cast<std::uint8_t>(hex(21, 2));
    // The last six bytes start after the dash at 23: i = 0 reads characters 24 and 25, i = 5 reads
    // 34 and 35.
    for (int i = 0; i < 6; ++i)
        g.data4[2 + i] = static_cast<std::uint8_t>(hex(24 + 2 * i, 2));
    return true;
}

}  // namespace dp8
