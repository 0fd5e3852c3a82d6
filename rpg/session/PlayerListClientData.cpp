/*
 * Keeps rows in the order they are added, so a row's position is its player index.
 */
#include "rpg/session/PlayerListClientData.h"

IMPLEMENT_CLASS_INFO(CPlayerListClientData, CObject, 1.0f)

void CPlayerListClientData::RegisterProperties(CClassInfo&) {}

void CPlayerListClientData::Fill() {}

void CPlayerListClientData::AddPlayer(const SPlayer* player)
{
    // The row is copied; a null player still takes a place, which keeps later indices right.
    m_Players.push_back(player ? std::optional<SPlayer>(*player) : std::nullopt);
}

const CPlayerListClientData::SPlayer* CPlayerListClientData::GetPlayer(std::uint32_t index) const
{
    return index < m_Players.size() && m_Players[index] ? &*m_Players[index] : nullptr;
}
