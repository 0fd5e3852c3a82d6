#pragma once
// The mouse block: once per network frame a client tells the server where its player's mouse
// points on the map (whole map pixels), which inputs are down (bit 0 primary button, bit 1
// secondary button, bit 2 hold position; all 0 off the map view) and whether the pointer is over
// the map view. The server hands it to that player's point-and-click controller for its next
// update. Blocks go without guaranteed delivery: a lost one is not resent, and the controller
// keeps the last state until the next arrives.
//
// Wire form, after the block header: x and y as two 32-bit little-endian signed integers, then 3
// input bits and 1 over-map bit.
//
// Bad input: a peer's x and y are bounded to +-2^30 as they are read, before anything converts,
// offsets or queries with them; a short block is dropped; a block from a sender without a
// character or without a controller is read and dropped. Main thread only.

#include <cstdint>

class CMessageBlock;

struct SMouseData {
    static constexpr std::int32_t kCoordinateLimit = 1 << 30;  // either sign

    std::int32_t  x = 0;
    std::int32_t  y = 0;
    std::uint32_t input = 0;  // the low 3 bits
    bool          overMap = false;
};

// Writes the block's payload.
void WriteMouseData(CMessageBlock& block, const SMouseData& data);
// Reads a payload, bounding x and y; false (the data unusable) for a short block.
bool ReadMouseData(CMessageBlock& block, SMouseData& data);

// The server's handling of a block the player `sender` sent (a negative sender: none).
void ReadMouseDataFromClient(CMessageBlock& block, std::int32_t sender);
// The client's block for this network frame: nothing while no map is shown; off the map view the
// inputs are sent as 0.
void SendMouseDataToServer(const SMouseData& data);
