#pragma once
// CFromServerUpdatePlayerInfoBlockReader
//
// The host's update of a player's statistics and items, read by that player's machine into its
// own record (connection 0). Payload: 32-bit change mask; 16-bit statistic 1 (mask bit 0),
// statistic 2 (bit 7), statistic 4 (bit 9), statistic 6 (bit 2), in this order; the low 8 bits of
// the game-type value; 32-bit item bits; the 8-bit item count when item bit 0 is set.
//
// Peer input: a cut block, a count above CKivConnection::kMaxItems or an item bit from 31 up
// drops the message (and so the session with the host) before anything is applied.
// Main thread only.

#include "rpg/session/net/messages/MessageBlock.h"

class CKivConnection;

class CFromServerUpdatePlayerInfoBlockReader : public CBlockReader {
public:
    CFromServerUpdatePlayerInfoBlockReader();
    static CFromServerUpdatePlayerInfoBlockReader& Get();

    std::uint32_t GetDeliveryMode() const override { return 1; }
    // Writes the connection's pending changes (its change mask and item bits) into the block.
    bool Send(CMessageBlock& block, const CKivConnection& connection);
    void Read(CMessageBlock& block) override;
};
