// The lobby server's command line.
#include "platform/lobbykit/server/LobbyServerOptions.h"

#include "platform/winsock/Winsock.h"

#include <charconv>
#include <string_view>

namespace {

bool ParseNumber(std::string_view text, int low, int high, int& value)
{
    const char* end = text.data() + text.size();
    const auto  result = std::from_chars(text.data(), end, value);
    return result.ec == std::errc() && result.ptr == end && value >= low && value <= high;
}

}  // namespace

const char* LobbyServerUsage()
{
    return "usage: lobby_server [--address A] [--port P] [--game NAME=KEY]... [--no-unsolicited] [--same-nat]\n"
           "                    [--nat-result N] [--partner-wait-ms MS] [--max-seconds S]\n";
}

bool ParseLobbyServerOptions(int argc, const char* const* argv, LobbyServerOptions& options, std::string& error)
{
    bool namedGames = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        const bool             hasValue = i + 1 < argc;
        const std::string_view value = hasValue ? argv[i + 1] : "";
        int                    number = 0;
        auto                   needs = [&](bool ok) {
            if (!ok)
                error = "bad or missing value for " + std::string(argument);
            else
                ++i;
            return ok;
        };
        if (argument == "--address") {
            const std::string text(value);
            const std::uint32_t address = hasValue ? ntohl(inet_addr(text.c_str())) : 0;
            if (!needs(hasValue && (address >> 24) == 127))
                return false;
            options.address = address;
        } else if (argument == "--port") {
            if (!needs(ParseNumber(value, 0, 65535, number)))
                return false;
            options.port = std::uint16_t(number);
        } else if (argument == "--game") {
            const std::size_t equals = value.find('=');
            const bool ok = equals != std::string_view::npos && equals >= 1 && equals <= 31 &&
                            value.size() - equals - 1 >= 1 && value.size() - equals - 1 <= 15;
            if (!needs(ok))
                return false;
            if (!namedGames)
                options.games.clear();
            namedGames = true;
            options.games.push_back({std::string(value.substr(0, equals)), std::string(value.substr(equals + 1))});
        } else if (argument == "--no-unsolicited") {
            options.noUnsolicited = true;
        } else if (argument == "--same-nat") {
            options.sameNat = true;
        } else if (argument == "--nat-result") {
            if (!needs(ParseNumber(value, 0, 4, number)))
                return false;
            options.forcedNatResult = number;
        } else if (argument == "--partner-wait-ms") {
            if (!needs(ParseNumber(value, 1, 600000, number)))
                return false;
            options.partnerWaitMs = number;
        } else if (argument == "--max-seconds") {
            if (!needs(ParseNumber(value, 1, 86400, number)))
                return false;
            options.maxSeconds = number;
        } else {
            error = "unknown argument " + std::string(argument);
            return false;
        }
    }
    return true;
}
