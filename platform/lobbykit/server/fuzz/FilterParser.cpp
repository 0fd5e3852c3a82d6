// The lobby server's filter parser and matcher: any text either parses within the bounds or is
// refused with a reason; a parsed filter matches a fixed game without fault. The first byte picks
// how the game's values read (numbers or text), the rest is the filter.
// Inputs up to 1100 bytes: filters are refused above 1024 characters.
#include "platform/lobbykit/server/LobbyFilter.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const bool                       numbers = data[0] & 1;
    const std::vector<LobbyKeyValue> game = {{"hostname", numbers ? "12" : "Host 100%"},
                                             {"cars", numbers ? "4" : "four"},
                                             {"maxplayers", numbers ? "-2147483648" : ""}};
    std::string error;
    const auto  filter = LobbyFilter::Parse(std::string(reinterpret_cast<const char*>(data + 1), size - 1), error);
    if (!filter && error.empty())
        std::abort();
    if (filter)
        filter->Matches(game);
    return 0;
}
