#pragma once
// The game session's own block readers. A client reports that it has a map's state ("ready",
// after each draw and after loading) and that it is in step ("sync", after loading and when
// asked); the server asks every client to resynchronise; a client acknowledges each frame update
// it received, which lets the server send one more; between views the server tells a client
// where its baked map must be drawn again and which of its own map parts changed their flags.
// The server-side readers act for the player whose blocks are being read, and do nothing
// without a session or for an unknown player; the client-side ones act on the current map.
//
// One program-wide object per reader (Get), made at start-up, so that every player block lists
// them.

#include "rpg/session/net/messages/MessageBlock.h"

#include <cstdint>

class CClientReadyBlockReader : public CBlockReader {
public:
    CClientReadyBlockReader();
    static CClientReadyBlockReader& Get();
    std::uint32_t GetDeliveryMode() const override { return 2; }
    void          Read(CMessageBlock& block) override;
};

class CClientSyncBlockReader : public CBlockReader {
public:
    CClientSyncBlockReader();
    static CClientSyncBlockReader& Get();
    void Read(CMessageBlock& block) override;
};

class CRequestSyncFromClientsBlockReader : public CBlockReader {
public:
    CRequestSyncFromClientsBlockReader();
    static CRequestSyncFromClientsBlockReader& Get();
    void Read(CMessageBlock& block) override;
};

class CClientFrameRecievedBlockReader : public CBlockReader {
public:
    CClientFrameRecievedBlockReader();
    static CClientFrameRecievedBlockReader& Get();
    std::uint32_t GetDeliveryMode() const override { return 2; }
    void          Read(CMessageBlock& block) override;
};

class CClientInvalidateRectBlockReader : public CBlockReader {
public:
    CClientInvalidateRectBlockReader();
    static CClientInvalidateRectBlockReader& Get();
    // The rectangle of the current map is baked and drawn again.
    void Read(CMessageBlock& block) override;
};

class CClientSetLayerPartFlagBlockReader : public CBlockReader {
public:
    CClientSetLayerPartFlagBlockReader();
    static CClientSetLayerPartFlagBlockReader& Get();
    // The part of the current map with the number, near the position, takes the flags.
    void Read(CMessageBlock& block) override;
};

// The scoreboard the server sends each client, read into the program-wide scoreboard data.
class CServerToClientScoreboardUpdateBlockReader : public CBlockReader {
public:
    CServerToClientScoreboardUpdateBlockReader();
    static CServerToClientScoreboardUpdateBlockReader& Get();
    void Read(CMessageBlock& block) override;
};
