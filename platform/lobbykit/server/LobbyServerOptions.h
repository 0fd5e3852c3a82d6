#pragma once
// The lobby server's settings, from its command line:
//
//   lobby_server [--address A] [--port P] [--game NAME=KEY]... [--no-unsolicited] [--same-nat]
//                [--nat-result N] [--partner-wait-ms MS] [--max-seconds S]
//
//   --address A          the loopback address to serve on (default 127.0.0.1; only 127.0.0.0/8)
//   --port P             the UDP port (default 27900; 0 picks a free one). Once bound the server
//                        writes "listening A:P" on standard output.
//   --game NAME=KEY      a game name it lists and the secret key (1 to 15 characters) that
//                        requests for it are signed with; replaces the defaults, which are
//                        vlcar2pc and varnhold with the keys of LobbyDefaultKeys.h
//   --no-unsolicited     every host is listed as behind a NAT that drops unsolicited packets
//                        (it has a private address and does not accept unsolicited packets)
//   --same-nat           every machine is listed as behind one NAT: public address 127.0.0.1
//                        with the seen port, private address the seen one
//   --nat-result N       every NAT negotiation ends at once with result N (0-4) from the server
//   --partner-wait-ms MS how long one side of a negotiation waits for its partner before the
//                        server answers "partner did not register" (default 2000)
//   --max-seconds S      the server stops after S seconds (default 600), so a run never outlives
//                        its test
//
// Parse errors name the argument; the tool then prints them with the usage and exits 2.

#include "platform/lobbykit/LobbyDefaultKeys.h"

#include <cstdint>
#include <string>
#include <vector>

struct LobbyGameKey {
    std::string name;
    std::string key;
};

struct LobbyServerOptions {
    std::uint32_t             address = 0x7F000001;   // host order
    std::uint16_t             port = 27900;
    std::vector<LobbyGameKey> games = {{"vlcar2pc", kLobbyDefaultKeyRacing}, {"varnhold", kLobbyDefaultKeyRpg}};
    bool                      noUnsolicited = false;
    bool                      sameNat = false;
    int                       forcedNatResult = -1;   // -1: negotiate
    int                       partnerWaitMs = 2000;
    // A game whose host sent no heartbeat for this long is dropped from the list: three of the
    // kit's heartbeats (one every 10 s) missed, as a host that crashed or lost its link sends none.
    int                       gameExpiryMs = 30000;
    // A nick whose peer sent no hello for this long is free again: five of the kit's hellos (one
    // every 2 s) missed, as the kit itself gives up on the server after 10 s of silence.
    int                       logonExpiryMs = 10000;
    int                       maxSeconds = 600;
};

// Fills `options` from argv[1..argc-1]; false with `error` set on a bad or unknown argument.
bool ParseLobbyServerOptions(int argc, const char* const* argv, LobbyServerOptions& options, std::string& error);

// The usage text the tool prints with a parse error.
const char* LobbyServerUsage();
