#pragma once
// CGameConnection and CKivConnection
//
// The game's record of a player on top of the transport's connection and the game session's
// player state (CNetPlayerInfo, with the controls object): its two message blocks, one per
// direction, each with the reader list of its direction (server to client: the readers that
// clients read; client to server: those the server reads), its traffic graph and its ready
// flag. A record made while a game object exists gets its controls from the game's controls
// factory.
//
// CKivConnection, the middle layer, keeps six statistics of the player (statistic 6 is the
// player's points) and a list of items. On the host each change sets a bit in the change mask;
// once per frame `Update` sends the changed statistics and the item bits to the player's machine
// ("CFromServerUpdatePlayerInfoBlockReader"), which applies them to its own record (connection
// 0). Items carry no data: the item bits say which items are new or changed, and the count
// travels when it changed. At most kMaxItems items, so that every item bit fits the 32-bit field.
//
// Main thread only.

#include "rpg/session/multiplayer/NetTrafficGraph.h"
#include "rpg/session/net/messages/MessageBlock.h"
#include "rpg/session/players/NetPlayerInfo.h"

#include <cstdint>
#include <vector>

class CGameConnection : public CNetPlayerInfo {
public:
    explicit CGameConnection(bool local = false);

    // The per-frame step of the player record; nothing here.
    virtual void Update(float seconds);

    CMessageBlock&    GetServerToClientBlock() { return m_ToClient; }
    CMessageBlock&    GetClientToServerBlock() { return m_ToServer; }
    CNetTrafficGraph& GetTrafficGraph() { return m_TrafficGraph; }

    bool          m_bReady = false;     // the player reported ready or sync
    std::uint32_t m_nClientPlayerNumber = 0;  // the player's persistent number on this server
    // The join's steps that a peer cannot repeat: on the server, whether the player's
    // ready-to-spawn was taken; on a client (connection 0, the server's), whether the start-game
    // information was taken, the server id it named, and whether the server's player number for
    // that server was taken.
    bool          m_bSpawnTaken = false;
    bool          m_bStartTaken = false;
    std::uint32_t m_nJoinedServerId = 0;
    bool          m_bNumberTaken = false;

    // Takes the map and view of the record given.
    void TakeOverView(const CGameConnection& previous);

private:
    CMessageBlock    m_ToClient;
    CMessageBlock    m_ToServer;
    CNetTrafficGraph m_TrafficGraph;
};

class CKivConnection : public CGameConnection {
public:
    using CGameConnection::CGameConnection;

    static constexpr std::uint32_t kStatisticCount = 6;
    // Item i is announced by bit i + 1 of the item bits; bit 0 announces the count.
    static constexpr std::uint32_t kMaxItems = 30;

    // Sends the changes of the frame (on the host, for a remote player), then forgets them.
    void Update(float seconds) override;
    // Statistics 2 to 6 become 0; statistic 1 keeps its value.
    void ClearPending() override;
    // Sends statistics 1 and 6 and the item count, whatever changed (host, remote player).
    void SendFullUpdate();

    // Statistics are numbered 1 to 6; a setter marks the statistic changed when the value differs.
    std::int16_t GetStatistic(std::uint32_t number) const { return m_Statistics[number - 1]; }
    void         SetStatistic1(std::int16_t value) { SetStatistic(1, value); }
    void         SetStatistic2(std::int16_t value) { SetStatistic(2, value); }
    void         SetStatistic4(std::int16_t value) { SetStatistic(4, value); }
    void         SetStatistic6(std::int16_t value) { SetStatistic(6, value); }

    // Adds unchanged items or drops them from the end until n are listed (at most kMaxItems).
    void          SetItemCount(std::uint32_t count);
    std::uint32_t GetItemCount() const { return static_cast<std::uint32_t>(m_ItemChanged.size()); }
    void          MarkItemChanged(std::uint32_t item) { if (item < m_ItemChanged.size()) m_ItemChanged[item] = 1; }

    std::uint32_t GetChangeMask() const { return m_nChangeMask; }
    std::uint32_t GetLastSentItemCount() const { return m_nLastSentItemCount; }
    // Bit 0 when the count changed since the last send, bit i + 1 for each new or changed item.
    std::uint32_t ComputeItemBits() const;

    // The connection's index in the game's network session, -1 when absent (or no session).
    std::int32_t GetPlayerIndex() const;

private:
    // The change bit of each statistic, by number - 1.
    static constexpr std::uint32_t kChangeBits[kStatisticCount] = {0x1, 0x80, 0x100, 0x200, 0x400, 0x4};

    void SetStatistic(std::uint32_t number, std::int16_t value);
    // The block to the player, when this is the host's record of a remote player.
    bool MaySend() const;
    void SendAndForget();

    std::int16_t              m_Statistics[kStatisticCount] = {};
    std::vector<std::uint8_t> m_ItemChanged;  // per item: changed since the last send
    std::uint32_t             m_nChangeMask = 0;
    std::uint32_t             m_nLastSentItemCount = 0;
};
