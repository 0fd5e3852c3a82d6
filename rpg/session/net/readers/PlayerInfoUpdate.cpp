/*
 * Carries a player's changed statistics and item count from the host's record to the player's own.
 * Send writes the fields that the change mask selects; Read takes them in the same order into
 * local variables, checks the block as a whole and then applies it through the setters of
 * connection 0. Both walk kSentStatistics, so its row order is the wire order.
 */
#include "rpg/session/net/readers/PlayerInfoUpdate.h"

#include "rpg/session/net/connections/GameSessionCallbacks.h"

namespace {

CFromServerUpdatePlayerInfoBlockReader g_Reader;

// The statistics that carry a value, in payload order: (statistic number, mask bit).
constexpr std::uint32_t kSentStatistics[][2] = {{1, 0x1}, {2, 0x80}, {4, 0x200}, {6, 0x4}};

}  // namespace

CFromServerUpdatePlayerInfoBlockReader::CFromServerUpdatePlayerInfoBlockReader()
    : CBlockReader("CFromServerUpdatePlayerInfoBlockReader", CFunctionBlockReader::kClientCallKind)
{
}

CFromServerUpdatePlayerInfoBlockReader& CFromServerUpdatePlayerInfoBlockReader::Get() { return g_Reader; }

bool CFromServerUpdatePlayerInfoBlockReader::Send(CMessageBlock& block, const CKivConnection& connection)
{
    if (!block.BeginBlock(*this, GetDeliveryMode())) return false;
    const std::uint32_t mask = connection.GetChangeMask();
    block.WriteU32(mask);
    // A mask of 0x85 (0x1, 0x80 and 0x4) writes statistics 1, 2 and 6 in table order, six bytes; a
    // clear bit writes nothing.
    for (const auto& [number, bit] : kSentStatistics)
        if (mask & bit) block.WriteU16(static_cast<std::uint16_t>(connection.GetStatistic(number)));
    block.WriteU8(static_cast<std::uint8_t>(connection.m_nGameType));
    const std::uint32_t items = connection.ComputeItemBits();
    block.WriteU32(items);
    if (items & 1u) block.WriteU8(static_cast<std::uint8_t>(connection.GetItemCount()));
    return true;
}

void CFromServerUpdatePlayerInfoBlockReader::Read(CMessageBlock& block)
{
    std::uint32_t mask = 0;
    block.ReadU32(mask);
    // values[i] belongs to table row i, and the setter calls below rely on that; a new row also
    // needs a larger array, loop bound and setter.
    std::uint16_t values[4] = {};
    for (std::uint32_t i = 0; i < 4; ++i)
        if (mask & kSentStatistics[i][1]) block.ReadU16(values[i]);
    std::uint8_t gameType = 0;
    block.ReadU8(gameType);
    std::uint32_t items = 0;
    block.ReadU32(items);
    std::uint8_t count = 0;
    if (items & 1u) block.ReadU8(count);
    if (block.WasShortRead() || count > CKivConnection::kMaxItems || (items >> 31) != 0) block.RejectMessage();

    CGameSessionCallbacks* callbacks = CGameSessionCallbacks::GetCurrent();
    auto* own = callbacks ? dynamic_cast<CKivConnection*>(callbacks->GetConnection(0)) : nullptr;
    if (!own) return;
    // The casts restore the sign: -2 travels as 0xFFFE and comes back as -2.
    if (mask & 0x1) own->SetStatistic1(static_cast<std::int16_t>(values[0]));
    if (mask & 0x80) own->SetStatistic2(static_cast<std::int16_t>(values[1]));
    if (mask & 0x200) own->SetStatistic4(static_cast<std::int16_t>(values[2]));
    if (mask & 0x4) own->SetStatistic6(static_cast<std::int16_t>(values[3]));
    own->m_nGameType = gameType;
    if (items & 1u) own->SetItemCount(count);
}
