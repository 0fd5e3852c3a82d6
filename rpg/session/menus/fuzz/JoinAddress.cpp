// Reads any text as the DirectPlay address a game's status answer reports, sent from the address
// the input's first four bytes give: the join goes either to the reported text unchanged or to the
// sender's own address, never elsewhere.
// Inputs up to 2 KiB: four sender bytes and a URL, longer than any value a status answer carries.
#include "rpg/session/menus/JoinAddress.h"

#include "platform/winsock/Winsock.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 4 || size > 2048) return 0;
    const std::uint32_t sender = (std::uint32_t{data[0]} << 24) | (std::uint32_t{data[1]} << 16) |
                                 (std::uint32_t{data[2]} << 8) | data[3];
    const std::string reported(reinterpret_cast<const char*>(data + 4), size - 4);
    const CStr joined = JoinAddressText(sender, reported.c_str());

    winsock::in_addr senderAddress{};
    senderAddress.s_addr = winsock::htonl(sender);
    if (std::strcmp(joined.GetCString(), reported.c_str()) != 0 &&
        std::strcmp(joined.GetCString(), winsock::inet_ntoa(senderAddress)) != 0)
        std::abort();
    return 0;
}
