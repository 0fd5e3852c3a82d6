#include "rpg/screens/character/CharacterPerksWindow.h"

#include "rpg/content/AICharacterProfile.h"
#include "rpg/rules/CharacterPerk.h"
#include "rpg/session/net/GameSessionCallbacks.h"
#include "rpg/session/net/MessageBlock.h"
#include "rpg/session/net/RemoteCall.h"
#include "rpg/world/holder/LayerHolder.h"

namespace {

const CFunctionBlockReader s_SelectPerk("CCharacterPerksWindow::Server_HandlePerkSelectionFromClient",
                                        &CCharacterPerksWindow::Server_HandlePerkSelectionFromClient);

}  // namespace

void CCharacterPerksWindow::SendPerkSelection(std::uint32_t perk)
{
    if (CMessageBlock* block = s_SelectPerk.BeginBlockToServer())
        block->WriteListIndex(perk, GetCharacterPerkList());
}

void CCharacterPerksWindow::Server_HandlePerkSelectionFromClient(CMessageBlock& block)
{
    std::uint32_t perk = 0;
    const CGameSessionCallbacks* callbacks = CGameSessionCallbacks::GetCurrent();
    if (!block.ReadListIndex(GetCharacterPerkList(), perk) || !callbacks) return;
    const std::uint32_t sender = callbacks->GetCurrentSender();
    CAICharacterProfile* profile = CAICharacterProfile::GetPlayerProfile(sender);
    if (profile) CCharacterPerk::GiveTo(perk, CLayerHolder::GetPlayerCharacter(sender), *profile, true);
}
