#include "rpg/screens/options/PlayerControls.h"

#include "rpg/core/shell/GameBase.h"
#include "rpg/session/net/ControlReaders.h"
#include "rpg/session/net/MessageBlock.h"

void CPlayerControls::Update(bool, CMessageBlock* commands)
{
    if (!commands) return;
    const CGameBase* game = GetGame();
    CClientConfigControlBlockReader::Get().Send(*commands, *this, m_Pointer[0], m_Pointer[1],
                                                game && game->IsPaused(), HaveActionsChanged());
}

void CPlayerControls::SetActions(std::vector<std::uint8_t> actions)
{
    if (actions.size() > kMaxActions) actions.resize(kMaxActions);
    m_Actions = std::move(actions);
}

void CPlayerControls::WriteState(CMessageBlock& block)
{
    block.WriteU8(static_cast<std::uint8_t>(m_Actions.size()));
    block.WriteBytes(m_Actions.data(), static_cast<std::uint32_t>(m_Actions.size()));
    m_LastWritten = m_Actions;
}

bool CPlayerControls::ReadState(CMessageBlock& block)
{
    std::uint8_t count = 0;
    if (!block.ReadU8(count) || count > kMaxActions) return false;
    const std::uint8_t* bytes = block.ReadBytes(count);
    if (!bytes) return false;
    m_Actions.assign(bytes, bytes + count);
    return true;
}
