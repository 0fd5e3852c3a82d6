/*
 * Keeps a player's machine supplied with its character sheet by sending differences against a
 * baseline. On the host, Update builds a fresh sheet, compares it with the baseline and writes the
 * remote call; on the receiving machine the handler applies the differences to the local sheet.
 * Both ends must start from equal sheets and advance together, or the differences would be applied
 * to the wrong values.
 */
#include "rpg/session/net/connections/NetPlayerInfoQURN.h"

#include "rpg/content/profile/AICharacterProfile.h"
#include "rpg/rules/attributes/CharacterClientData.h"
#include "rpg/session/net/connections/GameSessionCallbacks.h"
#include "rpg/session/net/hosting/QueryAnswers.h"
#include "rpg/world/holder/LayerHolder.h"

#include <memory>

namespace {

// The client's side: the differences apply to the local copy only when the whole body arrived;
// a cut body is refused.
void ReceiveCharacterData(CMessageBlock& block)
{
    CCharacterClientData& local = GetLocalCharacterClientData();
    std::unique_ptr<CCharacterClientData> incoming(new CCharacterClientData);
    // The message holds only differences, so the working copy must start with the local values;
    // fields that are not in the message then keep them.
    incoming->CopyPropertiesFrom(local);
    incoming->ReadFromMessage(block);
    if (block.WasShortRead()) block.RejectMessage();
    local.CopyPropertiesFrom(*incoming);
}

const CFunctionBlockReader s_ReceiveCharacterData("CNetPlayerInfoQURN::Client_ReciveCharacterData",
                                                  &ReceiveCharacterData);

}  // namespace

CNetPlayerInfoQURN::CNetPlayerInfoQURN(bool local) : CKivConnection(local), m_pBaseline(new CCharacterClientData)
{
    // A reset sheet matches the new sheet that the host's record takes as its first baseline.
    if (local) GetLocalCharacterClientData().Reset();
}

CNetPlayerInfoQURN::~CNetPlayerInfoQURN() { delete m_pBaseline; }

void CNetPlayerInfoQURN::Update(float seconds)
{
    CKivConnection::Update(seconds);
    if (MaySendCharacterData()) SendCharacterData();
}

bool CNetPlayerInfoQURN::MaySendCharacterData() const
{
    const CGameSessionCallbacks* callbacks = CGameSessionCallbacks::GetCurrent();
    const CNetSession* session = callbacks ? callbacks->GetSession() : nullptr;
    const CLayerHolder* game = CLayerHolder::GetSession();
    // All conditions are tested every frame; while one fails nothing is lost, because the next
    // successful comparison covers all changes since the baseline.
    return session && session->IsHost() && session->IsActive() && game && game->IsGameRunning() &&
           game->IsMapLoaded() && game->IsDrawingMap() && m_nFrameCredit > 0 && !m_bMapLoading;
}

void CNetPlayerInfoQURN::SendCharacterData()
{
    const std::int32_t player = GetPlayerIndex();
    if (player < 0) return;
    const auto index = static_cast<std::uint32_t>(player);
    CAICharacterProfile* profile = CAICharacterProfile::GetPlayerProfile(index);
    if (!profile) return;
    std::unique_ptr<CCharacterClientData> sheet(new CCharacterClientData);
    profile->UpdateAvailablePerks();
    sheet->FillFromCharacter(*profile, CLayerHolder::GetPlayerCharacter(index));
    // An unchanged sheet ends here, before a block is begun, so it costs no traffic.
    if (sheet->IsEqualTo(*m_pBaseline)) return;
    CMessageBlock* block = s_ReceiveCharacterData.BeginBlockToClient(index);
    if (!block) return;  // not sent: the baseline stays what the player has
    // The differences are written against the old baseline, so it may be deleted only afterwards.
    // The new sheet then passes from the unique pointer to the raw member, which the destructor
    // frees.
    sheet->WriteToMessage(*block, m_pBaseline);
    delete m_pBaseline;
    m_pBaseline = sheet.release();
}

void CNetPlayerInfoQURN::AppendPlayerQueryInfo(CStr& text, std::uint32_t player, CNetSession& session)
{
    AppendQueryKey(text, "name_", player, GetPlayerOptions().m_Name.GetCString());
    AppendQueryKey(text, "ping_", player, static_cast<std::int32_t>(session.GetPing(*this)));
}
