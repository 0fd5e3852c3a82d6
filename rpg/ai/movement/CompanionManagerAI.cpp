/*
 * Keeps a companion's home on its leader while following is on. Update and HandleMessage share
 * m_bFollowing: the message switches it, and the next update acts on it. Both write the home
 * through SetHome, which does nothing for a part that is no character.
 */
#include "rpg/ai/movement/CompanionManagerAI.h"

#include "rpg/content/CompanionFollowMessage.h"
#include "rpg/core/properties/BoolProperty.h"
#include "rpg/world/entities/EntityCharacter.h"
#include "rpg/world/parts/LayerPart.h"

IMPLEMENT_CLASS_INFO(CCompanionManagerAI, CLayerPartAI, 1.0f)

void CCompanionManagerAI::RegisterProperties(CClassInfo& info)
{
    info.AddProperty(new CBoolProperty("Debug/Following Companion", MemberOffset(&CCompanionManagerAI::m_bFollowing),
                                       1, 1, true, nullptr));
}

void CCompanionManagerAI::SetHome(CLayerPart& companion, const SFloatPoint& point)
{
    if (companion.IsKindOf(CEntityCharacter::GetStaticClassInfo()))
        static_cast<CEntityCharacter&>(companion).SetHomePosition(point);
}

void CCompanionManagerAI::Update(CLayerPart* part, float)
{
    CLayerPart* leader = GetPartToFollow();
    if (!part || !leader || !m_bFollowing) return;
    SFloatPoint at{};
    leader->GetMapPosition(at);
    SetHome(*part, at);
}

bool CCompanionManagerAI::HandleMessage(CLayerPart* part, CMessage* message)
{
    if (!part || !message || message->m_nTypeId != CCompanionFollowMessage::TypeId()) return false;
    const auto* follow = static_cast<const CCompanionFollowMessage*>(message);
    // The null test matters: without it, a message with no character would match a companion with
    // no leader.
    if (!follow->m_pCharacter || follow->m_pCharacter != GetPartToFollow()) return false;
    if (follow->m_bFollow) {
        m_bFollowing = 1;
        return true;
    }
    // A repeated stop is left unhandled, so the home stays where the first stop put it.
    if (!m_bFollowing) return false;
    m_bFollowing = 0;
    SFloatPoint at{};
    part->GetMapPosition(at);
    SetHome(*part, at);
    return true;
}
