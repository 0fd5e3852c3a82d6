#include "rpg/session/menus/JoinAddress.h"

#include "platform/directplay8/DirectPlay8.h"
#include "platform/winsock/Winsock.h"

#include <string>

namespace {

constexpr std::size_t kMaxDottedLength = 15;  // "255.255.255.255"

bool IsLoopback(std::uint32_t hostOrder) { return (hostOrder >> 24) == 127; }

// The URL's "hostname" as text and its port; false when it is no DirectPlay URL, or either is
// missing or the host name is longer than a dotted address.
bool ReadHostAndPort(const char* url, std::string& hostName)
{
    IDirectPlay8Address* parsed = nullptr;
    if (FAILED(CoCreateInstance(CLSID_DirectPlay8Address, nullptr, CLSCTX_INPROC_SERVER, IID_IDirectPlay8Address,
                                reinterpret_cast<void**>(&parsed))))
        return false;
    char16_t host[kMaxDottedLength + 1] = {};
    DWORD    hostSize = sizeof host, hostType = 0, port = 0, portSize = sizeof port, portType = 0;
    const bool read = SUCCEEDED(parsed->BuildFromURLA(url)) &&
                      SUCCEEDED(parsed->GetComponentByName("hostname", host, &hostSize, &hostType)) &&
                      hostType == DPNA_DATATYPE_STRING &&
                      SUCCEEDED(parsed->GetComponentByName("port", &port, &portSize, &portType)) &&
                      portType == DPNA_DATATYPE_DWORD && port > 0 && port <= 0xFFFF;
    parsed->Release();
    for (std::size_t i = 0; read && i < kMaxDottedLength && host[i]; ++i)
        hostName.push_back(host[i] < 0x80 ? static_cast<char>(host[i]) : '?');
    return read;
}

// The IPv4 address (host order) that the URL's "hostname" gives when it is written dotted, with a
// port beside it; false for a name or text that is no DirectPlay URL.
bool ReadDottedHost(const char* url, std::uint32_t& address)
{
    if (!url || !*url) return false;
    CoInitialize(nullptr);  // the browser may parse before any network session has started COM
    std::string host;
    const bool read = ReadHostAndPort(url, host);
    CoUninitialize();
    if (!read || host.empty() || host.find_first_not_of("0123456789.") != std::string::npos) return false;
    const winsock::u_long value = winsock::inet_addr(host.c_str());
    if (value == winsock::INADDR_NONE) return false;
    address = winsock::ntohl(value);
    return true;
}

}  // namespace

CStr JoinAddressText(std::uint32_t senderHostOrder, const char* reportedUrl)
{
    std::uint32_t reported = 0;
    if (ReadDottedHost(reportedUrl, reported) &&
        (reported == senderHostOrder || (IsLoopback(reported) && IsLoopback(senderHostOrder))))
        return CStr(reportedUrl);
    winsock::in_addr sender{};
    sender.s_addr = winsock::htonl(senderHostOrder);
    return CStr(winsock::inet_ntoa(sender));
}
