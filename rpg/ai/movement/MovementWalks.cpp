/*
 * Gives movement AIs shared steps for ordering a walk, choosing its play ratio, finding what
 * blocks a point and setting a walker's speed.
 */
#include "rpg/ai/movement/MovementWalks.h"

#include "rpg/ai/paths/EntityBehaviorMoveToPos.h"
#include "rpg/world/collision/LineCollisionQuery.h"
#include "rpg/world/entities/animated/EntityAnimated.h"
#include "rpg/world/entities/characters/EntityWalking.h"
#include "rpg/world/map/Layer.h"

float WalkPlayRatio(const CEntityBehaviorMoveToPos& walk, float aiPlayRatio)
{
    const float own = walk.GetPlayRatio();
    // A ratio of zero or less on the walk means it has none of its own: 0 with an AI ratio of 1.5
    // gives 1.5, while 0.8 gives 0.8.
    return own > 0.0f ? own : aiPlayRatio;
}

bool OrderWalk(CEntityBehaviorMoveToPos& walk, CEntityAnimated* entity, const SFloatPoint& destination,
               float playRatio, float radius, float radiusScale, CLayerPart* passPart)
{
    // Remembered so that a part the caller had already excluded is still excluded afterwards.
    const bool wasExcluded = passPart && passPart->HasFlags(LayerPartFlags::kTemporarilyExcluded);
    if (passPart) passPart->AddFlags(LayerPartFlags::kTemporarilyExcluded);
    const bool accepted = walk.MoveTo(entity, destination, playRatio, true, radius, radiusScale);
    // The result of this second order is dropped; the caller still gets false for the first.
    if (!accepted) walk.MoveTo(entity, destination, 0.0f, false, 0.0f, 0.0f);
    if (passPart && !wasExcluded) passPart->RemoveFlags(LayerPartFlags::kTemporarilyExcluded);
    return accepted;
}

CLayerPart* FindBlockingPartAt(CLayerPart& walker, const SFloatPoint& point)
{
    CLayer* map = walker.GetMap();
    if (!map) return nullptr;
    CLineCollisionQuery query;
    // The last argument is the flag OrderWalk puts on its pass part.
    return map->FindBlockingPart(walker, query, point, nullptr, LayerPartFlags::kActive | LayerPartFlags::kCollideable,
                                 LayerPartFlags::kTemporarilyExcluded);
}

void SetWalkingSpeed(CLayerPart* part, std::uint32_t speed)
{
    if (part && part->IsKindOf(CEntityWalking::GetStaticClassInfo()))
        static_cast<CEntityWalking*>(part)->SetMovementSpeed(speed);
}
