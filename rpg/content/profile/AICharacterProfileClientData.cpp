// The character profile's share of what the server mirrors to clients: the floating-text data of
// every character, and, once this machine's player has a character, the hover name and health
// bar: shown for characters the players damaged and for the players and their friends.
#include "rpg/content/profile/AICharacterProfile.h"

#include "rpg/ai/rendering/ClientRenderHoverEffectAndHealthBar.h"
#include "rpg/ai/rendering/text/AIFloatingTextClient.h"
#include "rpg/core/maths/IntegerConversion.h"
#include "rpg/session/multiplayer/SyncedDataPackage.h"
#include "rpg/session/multiplayer/SyncedToClientDataArray.h"
#include "rpg/world/entities/characters/EntityCharacter.h"
#include "rpg/world/holder/LayerHolder.h"

#include <algorithm>

void CAICharacterProfile::UpdateSyncedData(CLayerPart* part)
{
    if (!part) return;
    part->GetSyncedDataId();  // makes the package on first use
    CSyncedToClientDataArray& data = part->GetSyncedToClientDataPackage()->GetDataForWriting();
    data.GetOrCreate(CAIFloatingTextClient::GetStaticClassInfo());
    // This machine's player is player 0: the single-player game's and the host's.
    CLayerPart* local = CLayerHolder::GetPlayerCharacter(0);
    if (!local) return;
    auto* bar = static_cast<CClientRenderHoverEffectAndHealthBar*>(
        data.GetOrCreate(CClientRenderHoverEffectAndHealthBar::GetStaticClassInfo()));
    if (!bar) return;
    const auto* destructable = part->IsKindOf(CEntityDestructable::GetStaticClassInfo())
                                   ? static_cast<CEntityDestructable*>(part)
                                   : nullptr;
    bar->m_DisplayName = m_UserAssignedName;
    const std::uint32_t side = CLayerHolder::GetPlayerCategoryBit() | CLayerHolder::GetPlayerFriendCategoryBit();
    bar->m_bMayShowHealthBar = (destructable && destructable->WasDamagedByPlayer()) || (part->GetFlags() & side) ? 1 : 0;
    bar->m_bIsSelf = part == local ? 1 : 0;
    if (!destructable) return;
    if (part->IsKindOf(CEntityCharacter::GetStaticClassInfo())) {
        SFloatPoint at;
        part->GetMapPosition(at);
        bar->m_fHealthBarOffset = GetVerticalOffsetFromCenterOfPolygon(*static_cast<CEntityCharacter*>(part), at.y);
    }
    const float maximum = destructable->GetMaxHitPoints();
    const float current = destructable->GetHitPoints();
    bar->m_nHealthPercent = maximum > 0.0f && current > 0.0f ? RoundToInt32(std::min(current, maximum) / maximum * 100.0f)
                                                            : -1;
}
