/*
 * Carries a player's input through one evaluation per Update: the raw set is sent if a block is
 * given, copied to the active set, then cleared of received bits. ReceiveState fills the raw set
 * between updates with what a remote player sent.
 */
#include "rpg/screens/options/PlayerControls.h"

#include "rpg/core/shell/GameBase.h"
#include "rpg/session/net/readers/ControlReaders.h"

#include <algorithm>

CPlayerControls::CPlayerControls(std::uint32_t actionCount)
    : m_Active(std::min(actionCount, kMaxActions)), m_Raw(std::min(actionCount, kMaxActions)),
      m_id(CCheckedIdTable<CPlayerControls>::GetInstance().Add(this)), m_LastSent(std::min(actionCount, kMaxActions))
{
}

CPlayerControls::~CPlayerControls() { CCheckedIdTable<CPlayerControls>::GetInstance().Remove(m_id); }

void CPlayerControls::Update(bool, CMessageBlock* commands)
{
    // Must come before ClearReceived, or received actions would be missing from the block.
    if (commands) SendState(*commands);
    m_Active.CopyFrom(m_Raw);
    m_Raw.ClearReceived();
    m_bUseLocalClock = true;
}

void CPlayerControls::SendState(CMessageBlock& block)
{
    // CopyFrom stores the new state and reports a difference in one step, so a second call in the
    // same send would report no change.
    const bool changed = m_LastSent.CopyFrom(m_Raw);
    const CGameBase* game = GetGame();
    CClientConfigControlBlockReader::Get().Send(block, m_Raw, m_Pointer[0], m_Pointer[1], game && game->IsPaused(),
                                                changed);
}

void CPlayerControls::ReceiveState(float x, float y, const std::vector<std::uint32_t>& words, std::uint32_t tick)
{
    SetPointerPosition(x, y);
    m_Raw.MergeReceived(words);
    m_nTime = tick;
    // Lasts until the next Update, which sets the flag again after its evaluation.
    m_bUseLocalClock = false;
}
