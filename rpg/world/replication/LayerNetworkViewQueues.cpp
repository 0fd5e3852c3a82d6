/*
 * Holds a list of redraw rectangles and a list of part-flag records per player slot, which grow
 * until FlushQueuedBlocks writes them into that player's message and empties both. The functions
 * for remote players fan one entry out to the slots from 1 up through the single-player ones.
 * WritePartFlagBlock serves the flush, but can also be called directly to send a record without
 * queueing it.
 */
#include "rpg/world/replication/LayerNetworkViewQueues.h"

#include "rpg/core/memory/PooledArray.h"
#include "rpg/session/net/messages/MessageBlock.h"
#include "rpg/world/holder/LayerHolder.h"
#include "rpg/world/parts/LayerPart.h"

#include <algorithm>
#include <cstring>

namespace LayerViewQueues {

namespace {

struct SQueues {
    CPooledArray<RECT>            redraw[kMaxViewPlayers];
    CPooledArray<SPartFlagRecord> partFlags[kMaxViewPlayers];
};

SQueues& Queues()
{
    static SQueues queues;
    return queues;
}

// The session's readers of queued blocks are found by name; both ends register the same names.
bool BeginNamedBlock(CMessageBlock& message, const char* name)
{
    for (std::uint32_t i = 0; i < message.GetReaderCount(); ++i) {
        const CBlockReader* reader = message.GetReader(i);
        if (std::strcmp(reader->GetName(), name) == 0) return message.BeginBlock(*reader, 0);
    }
    return false;
}

// An exclusive bound: with 3 players the loops visit 1 and 2, with 0 or 1 they visit nobody, and
// with more than 4 they stop at slot 3, the last with a queue.
std::uint32_t LastRemotePlayerBound() { return std::min(CLayerHolder::GetNumPlayers(), kMaxViewPlayers); }

}  // namespace

bool QueueRedrawRect(std::uint32_t player, const RECT& rect)
{
    if (player >= kMaxViewPlayers) return false;
    Queues().redraw[player].Append(rect);
    return true;
}

bool QueuePartFlags(std::uint32_t player, const SPartFlagRecord& record)
{
    if (player >= kMaxViewPlayers) return false;
    // Records are kept in order and not merged: a part whose flags change twice before the flush
    // gives two blocks, with the newer flags last.
    Queues().partFlags[player].Append(record);
    return true;
}

void QueueRedrawRectForRemotePlayers(const RECT& rect)
{
    for (std::uint32_t player = 1; player < LastRemotePlayerBound(); ++player) QueueRedrawRect(player, rect);
}

void QueuePartFlagsForRemotePlayers(const SPartFlagRecord& record)
{
    for (std::uint32_t player = 1; player < LastRemotePlayerBound(); ++player) QueuePartFlags(player, record);
}

std::uint32_t GetQueuedRedrawRectCount(std::uint32_t player)
{
    return player < kMaxViewPlayers ? Queues().redraw[player].GetCount() : 0;
}

std::uint32_t GetQueuedPartFlagCount(std::uint32_t player)
{
    return player < kMaxViewPlayers ? Queues().partFlags[player].GetCount() : 0;
}

SPartFlagRecord MakePartFlagRecord(const CLayerPart& part)
{
    SFloatPoint position;
    part.GetPosition(position);
    return SPartFlagRecord{part.GetSerialNumber(), position.x, position.y, part.GetFlags()};
}

bool WritePartFlagBlock(CMessageBlock& message, const SPartFlagRecord& record)
{
    // The serial number is tested first because BeginNamedBlock already starts the block in the
    // message when it succeeds.
    if (record.serialNumber == 0 || !BeginNamedBlock(message, kSetPartFlagReader)) return false;
    message.WriteU16(static_cast<std::uint16_t>(record.serialNumber));
    message.WriteFloatPair(record.x, record.y);
    message.WriteU32(record.flags);
    return true;
}

void FlushQueuedBlocks(CMessageBlock& message, std::uint32_t player)
{
    if (player >= kMaxViewPlayers) return;
    SQueues& queues = Queues();
    for (const SPartFlagRecord& record : queues.partFlags[player]) WritePartFlagBlock(message, record);
    queues.partFlags[player].Clear();
    for (const RECT& rect : queues.redraw[player])
        if (BeginNamedBlock(message, kInvalidateRectReader)) message.WriteRect(rect);
    queues.redraw[player].Clear();
}

void ClearAll()
{
    // Covers every slot rather than the current player count, so entries left for players no
    // longer counted go too.
    for (std::uint32_t player = 0; player < kMaxViewPlayers; ++player) {
        Queues().redraw[player].Clear();
        Queues().partFlags[player].Clear();
    }
}

}  // namespace LayerViewQueues
