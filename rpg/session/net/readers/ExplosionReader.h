#pragma once
// "CServerTellsClientToCreateExplosionBlockReader": the server tells a player to make an
// explosion: the model (a model-list reference), the map position (through the map), the
// rendering height (signed 16 bits), whether its sound plays (one bit) and the moving angle (32
// bits). The receiver makes it on its current map as client-side data; without a current map it
// skips the position and makes nothing. Peer input: a cut block drops the message before
// anything is made. Main thread only.

#include "rpg/session/net/messages/MessageBlock.h"

#include <cstdint>

class CLayer;

class CServerTellsClientToCreateExplosionBlockReader : public CBlockReader {
public:
    CServerTellsClientToCreateExplosionBlockReader();
    static CServerTellsClientToCreateExplosionBlockReader& Get();

    std::uint32_t GetDeliveryMode() const override { return 3; }
    bool Send(CMessageBlock& block, const CLayer* map, std::uint32_t model, float x, float y,
              std::int32_t renderingHeight, bool playSound, std::int32_t movingAngle);
    void Read(CMessageBlock& block) override;
};
