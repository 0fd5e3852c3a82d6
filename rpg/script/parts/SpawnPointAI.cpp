/*
 * Prepares a character that has just been placed at a spawn point: it is turned to the set angle
 * first and then handed to the spawn actions as their instigator. The angle is stored in degrees
 * and converted to radians where it is used, both for the turn and for the debug arrow.
 */
#include "rpg/script/parts/SpawnPointAI.h"

#include "rpg/ai/player/PlayerControlAI.h"
#include "rpg/core/maths/MathTables.h"
#include "rpg/core/properties/values/FloatProperty.h"
#include "rpg/graphics2d/FrameInterface.h"
#include "rpg/script/Action.h"
#include "rpg/script/flow/FlowProperties.h"
#include "rpg/world/entities/animated/EntityAnimated.h"
#include "rpg/world/holder/LayerHolder.h"
#include "rpg/world/map/Layer.h"

namespace {

// Pi divided by 180: the default facing of 180 degrees becomes about 3.14159 radians.
constexpr float kRadiansPerDegree = 0.017453292f;
constexpr float kScreenVerticalScale = 0.71276593f;

}  // namespace

IMPLEMENT_CLASS_INFO(CSpawnPointAI, CLayerPartAI, 1.0f)

void CSpawnPointAI::RegisterProperties(CClassInfo& info)
{
    using C = CSpawnPointAI;
    AddHeldActionProperty(info, "Per Party Spawn Action", MemberOffset(&C::m_pPerPartySpawnAction));
    // Renames the property added last, so it has to stay directly after the "Per Party Spawn
    // Action" line.
    info.GetProperty(info.GetPropertyCount() - 1)->SetDisplayName("Spawn Action");
    AddHeldActionProperty(info, "Per Character Spawn Action", MemberOffset(&C::m_pPerCharacterSpawnAction));
    AddFlagProperty(info, "Set Facing Angle", MemberOffset(&C::m_bSetFacingAngle), false);
    info.AddProperty(new CFloatProperty("Facing Angle", "Deg", MemberOffset(&C::m_fFacingAngle), 4, 1, 180.0f, nullptr,
                                        0.0f, 360.0f));
}

void CSpawnPointAI::Spawn(CLayerPart* spawnPart, CLayerPart* character, bool firstOfParty)
{
    if (!character) return;
    if (m_bSetFacingAngle && character->IsKindOf(CEntityAnimated::GetStaticClassInfo())) {
        const float angle = m_fFacingAngle * kRadiansPerDegree;
        auto*       animated = static_cast<CEntityAnimated*>(character);
        // Aiming and moving angles are set together, so the character does not look one way and
        // head another.
        animated->SetAimingAngle(angle, true);
        animated->SetMovingAngle(angle, true);
        if (CLayerHolder::GetPlayerCharacter(0) == character)
            if (auto* control =
                    static_cast<CPlayerControlAI*>(character->FindAI(CPlayerControlAI::GetStaticClassInfo(), false)))
                control->SetFacingDirection(TableCos(angle), TableSin(angle));
    }
    // The spawn part is used without a test, so callers have to pass one whenever there is a
    // character.
    CLayer* map = spawnPart->GetMap();
    // The first character of a party gets both actions, the party one first; later characters get
    // just the second.
    if (m_pPerPartySpawnAction && firstOfParty)
        m_pPerPartySpawnAction->ExecuteFromOwner(map, spawnPart, this, character, this, &m_pPerPartySpawnAction);
    if (m_pPerCharacterSpawnAction)
        m_pPerCharacterSpawnAction->ExecuteFromOwner(map, spawnPart, this, character, this,
                                                     &m_pPerCharacterSpawnAction);
}

void CSpawnPointAI::DrawDebug(CLayerPart* part, CFrameInterface* frame)
{
    if (!m_bSetFacingAngle || !frame) return;
    const FloatPoint at = part->GetMapPosition();
    DrawDebugArrow(*frame, at, m_fFacingAngle * kRadiansPerDegree, kScreenVerticalScale, nullptr);
}
