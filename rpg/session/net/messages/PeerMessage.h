#pragma once
// Reading a message that a peer sent: every block is dispatched to its reader, as
// `CMessageBlock::ReadBlock` does, but a message that is malformed (it names a reader or list
// entry this side lacks, or a reader runs past its end) is reported to the caller instead of
// ending the process, so that only the peer is dropped.

#include "rpg/core/text/Str.h"

#include <cstdint>

class CMessageBlock;

// Replaces the block's data with the message and reads all its blocks; false when malformed
// (some blocks may have been read by then). The block's per-stream tables carry over.
bool ReadPeerMessage(CMessageBlock& block, const std::uint8_t* data, std::uint32_t size);

// A string field of a peer's block, cut to its first `maxLength` characters; the message is
// refused (CMessageBlock::RejectMessage) when the string has no end. Every text a peer sends has
// such a bound, so that no peer sets how much the receiver copies, keeps or lays out.
CStr ReadPeerText(CMessageBlock& block, std::uint32_t maxLength);
