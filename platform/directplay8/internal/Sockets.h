#pragma once
// Socket helpers of the DirectPlay stand-in, over the Winsock stand-in (which keeps traffic on
// loopback unless the local network is allowed).

#include "platform/directplay8/DirectPlay8.h"
#include "platform/winsock/Winsock.h"

#include <cstdint>
#include <string>

namespace dp8 {

// Starts Winsock for the life of the object.
class WinsockUse {
public:
    WinsockUse();
    ~WinsockUse();
    WinsockUse(const WinsockUse&) = delete;
    WinsockUse& operator=(const WinsockUse&) = delete;
};

sockaddr_in MakeAddress(std::uint32_t hostOrderAddress, std::uint16_t port);

// The local IPv4 address (host order) that sockets bind to: the address text when it is a
// dotted address, else the DIRECTPLAY8_LOCAL_ADDRESS environment value, else 0 (any).
std::uint32_t LocalBindAddress(const std::string& text);
// A name or dotted address through the Winsock stand-in's resolver; false when unknown.
bool ResolveHost(const std::string& name, std::uint32_t& hostOrderAddress);

// True when the socket has data (or an end) within the time.
bool WaitReadable(SOCKET s, std::uint32_t milliseconds);
// True when the socket takes more bytes within the time.
bool WaitWritable(SOCKET s, std::uint32_t milliseconds);
// Waits up to the time for the socket to have data (or an end), or, when `write` is set, to take
// more bytes; says which happened.
void WaitReady(SOCKET s, std::uint32_t milliseconds, bool write, bool& readable, bool& writable);
// Writes all bytes within the time; false on an error or when the time ran out.
bool SendAll(SOCKET s, const std::uint8_t* data, std::size_t size, std::uint32_t milliseconds);
// A non-blocking TCP connection from `local` (host order, 0: any) to the address, made within
// the time; INVALID_SOCKET when it fails.
SOCKET ConnectWithin(std::uint32_t local, const sockaddr_in& to, std::uint32_t milliseconds);
void   SetNonBlocking(SOCKET s);
void   SetNoDelay(SOCKET s);

// Milliseconds of a steady clock.
std::uint32_t NowMs();

std::u16string Utf16FromAscii(const std::string& text);
std::string    AsciiFromUtf16(const std::u16string& text);  // units above 127 become '?'
std::u16string WideText(const WCHAR* text, std::size_t maxUnits);  // "" for null

}  // namespace dp8
