#pragma once
// The per-player queues of the map's network view
//
// Between two views the server keeps, for every remote player, the screen rectangles that still
// parts left or entered (so that the client redraws the terrain tiles they were baked into) and
// the flag changes of client-side parts (which the client loaded from the map file itself). The
// next view of the player flushes them in front of the view block: a flag block per record with
// a serial number (records of serial 0 are dropped), then an invalidate block per rectangle.
//
// Queued block kinds, by the names their (session-side) readers register:
// - "CClientInvalidateRectBlockReader": the rectangle as four 32-bit values;
// - "CClientSetLayerPartFlagBlockReader": the serial number's low 16 bits, x and y as 32-bit
//   floats, the 32-bit flag word.
// Both make the message reliable. A message block whose reader list lacks the reader gets no
// such block (the records are dropped all the same).
//
// Contract: queues exist for player indexes 0 to kMaxViewPlayers - 1 only (the session never
// runs more); an operation for another index is refused and writes nothing. The storage is
// pooled and returned at program exit. Main thread only.

#include "platform/win32/Win32Types.h"

#include <cstdint>

class CLayerPart;
class CMessageBlock;

namespace LayerViewQueues {

constexpr std::uint32_t kMaxViewPlayers = 4;
constexpr const char*   kInvalidateRectReader = "CClientInvalidateRectBlockReader";
constexpr const char*   kSetPartFlagReader = "CClientSetLayerPartFlagBlockReader";

// A client-side part's flags as the client is to set them.
struct SPartFlagRecord {
    std::uint32_t serialNumber;  // the low 16 bits are sent
    float         x;
    float         y;
    std::uint32_t flags;
};

// False (nothing queued) for a player without a queue.
bool QueueRedrawRect(std::uint32_t player, const RECT& rect);
bool QueuePartFlags(std::uint32_t player, const SPartFlagRecord& record);
// Queues for every remote player of the session (1 to the player count - 1, at most to the
// last player with a queue).
void QueueRedrawRectForRemotePlayers(const RECT& rect);
void QueuePartFlagsForRemotePlayers(const SPartFlagRecord& record);

std::uint32_t GetQueuedRedrawRectCount(std::uint32_t player);  // 0 for a player without a queue
std::uint32_t GetQueuedPartFlagCount(std::uint32_t player);

// The record of the part's serial number, position and current flags.
SPartFlagRecord MakePartFlagRecord(const CLayerPart& part);
// Writes one flag block; false (nothing written) for serial number 0 or a block without the
// reader.
bool WritePartFlagBlock(CMessageBlock& message, const SPartFlagRecord& record);
// Writes the player's flag blocks, then its invalidate blocks, and empties both queues; nothing
// for a player without a queue.
void FlushQueuedBlocks(CMessageBlock& message, std::uint32_t player);
// Empties every queue.
void ClearAll();

}  // namespace LayerViewQueues
