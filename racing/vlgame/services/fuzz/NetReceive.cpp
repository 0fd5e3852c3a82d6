// The racing game's network manager's receive step, as host, member or joiner: the game's
// commands 32 to 64 with every length, join requests that fill the player table, host answers
// and the lobby service's datagrams, each given the digest and encryption its sender would.
// Inputs up to 34 KiB: a session header and 64 records of at most 525 bytes.

#include "racing/vlgame/services/NetManager.h"
#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/net/tests/PeerFuzzHarness.h"

namespace {

class FuzzGameNet : public vlNetManagerDerived {
public:
    // Nothing this side answers needs to leave: the socket is closed at once.
    FuzzGameNet() : vlNetManagerDerived(0, 40) { GetIO().Stop(); }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    coreSetOutputMask(0);
    PeerFuzzHarness<FuzzGameNet> net;
    net.Run(data, size);
    return 0;
}
