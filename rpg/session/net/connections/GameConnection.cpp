/*
 * Gives each player's record its message blocks and controls and, on the host, gathers changes of
 * statistics and items into at most one update per frame for that player's machine. Setters only
 * mark what changed. Update sends when the change mask or the item bits are non-zero, and
 * SendAndForget then makes the present state the reference for the next comparison.
 */
#include "rpg/session/net/connections/GameConnection.h"

#include "rpg/session/net/connections/GameSessionCallbacks.h"
#include "rpg/session/net/readers/PlayerInfoUpdate.h"
#include "rpg/world/holder/LayerHolder.h"

#include <algorithm>
#include <iterator>

CGameConnection::CGameConnection(bool local)
{
    m_ToClient.ResetListTables();
    m_ToClient.BuildReaderList(CFunctionBlockReader::kClientCallKind);
    m_ToServer.ResetListTables();
    m_ToServer.BuildReaderList(CFunctionBlockReader::kServerCallKind);
    if (CLayerHolder* game = CLayerHolder::GetSession()) m_pControls.reset(game->CreatePlayerControls(local));
}

void CGameConnection::TakeOverView(const CGameConnection& previous)
{
    m_nCurrentMap = previous.m_nCurrentMap;
    std::copy(std::begin(previous.m_ViewTopLeft), std::end(previous.m_ViewTopLeft), m_ViewTopLeft);
    std::copy(std::begin(previous.m_ViewTargetCentre), std::end(previous.m_ViewTargetCentre), m_ViewTargetCentre);
    std::copy(std::begin(previous.m_ViewCurrentCentre), std::end(previous.m_ViewCurrentCentre), m_ViewCurrentCentre);
}

void CGameConnection::Update(float) {}

std::int32_t CKivConnection::GetPlayerIndex() const
{
    const CGameSessionCallbacks* callbacks = CGameSessionCallbacks::GetCurrent();
    const CNetSession* session = callbacks ? callbacks->GetSession() : nullptr;
    return session ? session->FindConnection(this) : -1;
}

void CKivConnection::SetStatistic(std::uint32_t number, std::int16_t value)
{
    // The number must be 1 to 6, since nothing here checks it. The old value is compared before it
    // is overwritten, so storing an equal value marks nothing; a new value for statistic 6 sets
    // kChangeBits[5], which is 0x4.
    std::int16_t& statistic = m_Statistics[number - 1];
    if (statistic != value) m_nChangeMask |= kChangeBits[number - 1];
    statistic = value;
}

void CKivConnection::SetItemCount(std::uint32_t count)
{
    m_ItemChanged.resize(count < kMaxItems ? count : kMaxItems, 0);
}

std::uint32_t CKivConnection::ComputeItemBits() const
{
    // Example: two items were sent last, three are listed now and item 0 is marked. The count
    // gives 1, item 0 gives 2 and the new item 2 gives 8, so the result is 11.
    std::uint32_t bits = GetItemCount() != m_nLastSentItemCount ? 1u : 0u;
    for (std::uint32_t i = 0; i < GetItemCount(); ++i)
        if (i >= m_nLastSentItemCount || m_ItemChanged[i]) bits |= 2u << i;
    return bits;
}

bool CKivConnection::MaySend() const
{
    const CGameSessionCallbacks* callbacks = CGameSessionCallbacks::GetCurrent();
    const CNetSession* session = callbacks ? callbacks->GetSession() : nullptr;
    // An index of 0 or -1 fails the last test, so neither the first connection nor a record
    // outside the session is sent to.
    return session && session->IsHost() && !m_bLocal && GetPlayerIndex() > 0;
}

void CKivConnection::Update(float seconds)
{
    CGameConnection::Update(seconds);
    if (!MaySend()) return;
    if (m_nChangeMask != 0 || ComputeItemBits() != 0)
        CFromServerUpdatePlayerInfoBlockReader::Get().Send(GetServerToClientBlock(), *this);
    SendAndForget();
}

void CKivConnection::SendFullUpdate()
{
    if (!MaySend()) return;
    m_nChangeMask = kChangeBits[0] | kChangeBits[5];
    // The last sent count is made to differ from the present one, which forces bit 0 of the item
    // bits. With items listed, 0 also makes each of them count as new: three items give 15.
    m_nLastSentItemCount = m_ItemChanged.empty() ? 1 : 0;
    CFromServerUpdatePlayerInfoBlockReader::Get().Send(GetServerToClientBlock(), *this);
    SendAndForget();
}

void CKivConnection::SendAndForget()
{
    m_nChangeMask = 0;
    m_nLastSentItemCount = GetItemCount();
    for (std::uint8_t& changed : m_ItemChanged) changed = 0;
}

void CKivConnection::ClearPending()
{
    CGameConnection::ClearPending();
    // Going through SetStatistic marks only the statistics that were not already 0.
    for (std::uint32_t number = 2; number <= kStatisticCount; ++number) SetStatistic(number, 0);
}
