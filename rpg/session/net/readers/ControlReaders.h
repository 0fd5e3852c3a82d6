#pragma once
// CClientConfigControlBlockReader
//
// A client's controls, sent once per frame: the pointer direction as two 16-bit values
// (t = (v + 1) x 65535 x 0.5, clamped to 0..65535 and truncated; read back as t / 65535 x 2 - 1),
// the raw action state (CBitSet: an 8-bit word count, then 32-bit words) and the paused bit.
// Guaranteed (mode 0) when the state changed since the last send, else unguaranteed (mode 2).
// The server ORs the words into the sender's controls (presses of several messages between two
// evaluations all count), stamps them with the arrival tick count and stores the paused bit.
//
// Peer input: words past the sender's actions are dropped; a cut block drops the message before
// the sender's controls change, so they keep their last state. Main thread only.

#include "rpg/session/net/messages/MessageBlock.h"

#include <cstdint>

class CBitSet;

class CClientConfigControlBlockReader : public CBlockReader {
public:
    CClientConfigControlBlockReader();
    static CClientConfigControlBlockReader& Get();

    std::uint32_t GetDeliveryMode() const override { return 2; }
    bool Send(CMessageBlock& block, const CBitSet& state, float x, float y, bool paused, bool changed);
    void Read(CMessageBlock& block) override;

    // The 16-bit code of a position and back.
    static std::uint16_t EncodePosition(float value);
    static float         DecodePosition(std::uint16_t code);
};
