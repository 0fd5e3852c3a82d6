// The join handshake's payloads, each from where it may come: REQUEST_JOIN from a stranger to a
// host (with or without a password and a public address), WELCOME and NEW_JOIN from the host to
// a joiner and to a member. The first byte picks the case, the rest is the payload.
// Inputs up to 200 bytes: a case byte and the longest payload (WELCOME, 156 bytes).

#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/net/tests/PeerFuzzHarness.h"

#include <algorithm>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    coreSetOutputMask(0);
    const int choice = data[0] % 4;
    // Session header, then one record: sender slot, plain and reliable, command, length.
    static const std::uint8_t kSessions[4][4] = {
        {1, 0b0001, 3, 0},   // a host alone, session of 4: a stranger asks to join
        {1, 0b1011, 3, 0},   // a host with members 0, 1 and 3
        {0, 0b0001, 7, 0},   // a joiner waiting for WELCOME
        {2, 0b0011, 7, 0},   // member 1: introductions
    };
    static const std::uint8_t kRecords[4][3] = {
        {8, netCmdRequestJoin, netRequestJoinBytes},
        {9, netCmdRequestJoin, netRequestJoinBytes},
        {0, netCmdWelcome, netWelcomeBytes},
        {0, netCmdNewJoin, netNewJoinBytes},
    };
    std::uint8_t input[4 + 13 + netMaxPacket] = {};
    std::memcpy(input, kSessions[choice], 4);
    std::uint8_t* record = input + 4;
    record[0] = kRecords[choice][0];
    record[1] = 2;
    record[2] = kRecords[choice][1];
    coreStoreU16(record + 3, static_cast<std::uint16_t>(kRecords[choice][2] - netHeaderBytes));
    coreStoreU32(record + 5, 1);
    const std::size_t payload = std::min<std::size_t>(size - 1, kRecords[choice][2] - netHeaderBytes);
    std::memcpy(record + 13, data + 1, payload);
    PeerFuzzHarness<FuzzPeerManager> peer;
    peer.Run(input, 4 + 13 + kRecords[choice][2] - netHeaderBytes);
    return 0;
}
