#pragma once
// CClientConfigControlBlockReader
//
// A client's controls, sent once per frame: the pointer position as two 16-bit values
// (t = (v + 1) x 65535 x 0.5, clamped to 0..65535 and truncated; read back as t / 65535 x 2 - 1),
// the control state (CPlayerControls) and the paused bit. Guaranteed (mode 0) when an action
// changed since the last send, else unguaranteed (mode 2). The server gives what it reads to the
// sender's controls, stamps them with the tick count and stores the paused bit.
//
// Peer input: a cut block or a state whose action count exceeds the limit or the block drops the
// message before the sender's controls change. Main thread only.

#include "rpg/session/net/MessageBlock.h"

#include <cstdint>

class CPlayerControls;

class CClientConfigControlBlockReader : public CBlockReader {
public:
    CClientConfigControlBlockReader();
    static CClientConfigControlBlockReader& Get();

    std::uint32_t GetDeliveryMode() const override { return 2; }
    bool Send(CMessageBlock& block, CPlayerControls& controls, float x, float y, bool paused, bool changed);
    void Read(CMessageBlock& block) override;

    // The 16-bit code of a position and back.
    static std::uint16_t EncodePosition(float value);
    static float         DecodePosition(std::uint16_t code);
};
