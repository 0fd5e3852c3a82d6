// The peer manager's receive step, as host, member or joiner, with datagrams from every slot
// and from strangers, each given the digest and encryption its sender would.
// Inputs up to 34 KiB: a session header and 64 records of at most 525 bytes.

#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/net/tests/PeerFuzzHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    coreSetOutputMask(0);
    PeerFuzzHarness<FuzzPeerManager> peer;
    peer.Run(data, size);
    return 0;
}
