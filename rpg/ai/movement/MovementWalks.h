#pragma once
// How the movement AIs order a walk: forced first, and when the forced walk is refused the same
// destination unforced with play ratio 0 and no radius. While the order is placed one part may
// carry "Debug/Is Temporarily Excluded" (the target walked to, or the part standing on the
// destination) so that the path search ignores it; its flag returns to its former value after.

#include "rpg/world/parts/LayerPart.h"

class CEntityAnimated;
class CEntityBehaviorMoveToPos;

// The play ratio walks use: the walking behaviour's own when above 0, else the AI's.
float WalkPlayRatio(const CEntityBehaviorMoveToPos& walk, float aiPlayRatio);

// Answers whether the forced order was accepted.
bool OrderWalk(CEntityBehaviorMoveToPos& walk, CEntityAnimated* entity, const SFloatPoint& destination,
               float playRatio, float radius, float radiusScale, CLayerPart* passPart);

// The active, collideable part (not temporarily excluded) that the walker would collide with
// standing on the map point; null off a map or when nothing blocks.
CLayerPart* FindBlockingPartAt(CLayerPart& walker, const SFloatPoint& point);

// A walking character's "Debug/Movement Speed" (CEntityWalking::kWalk or kRun); others keep none.
void SetWalkingSpeed(CLayerPart* part, std::uint32_t speed);
