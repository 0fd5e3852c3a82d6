/*
 * Helpers around an entity's current sequence: one readies it for playing, one turns frame
 * progress into movement, and one tests the frame against the action point. Each copes with an
 * entity that has no current sequence.
 */
#include "rpg/world/behaviors/SequencePlayback.h"

#include "rpg/models/sequences/RotationSequence.h"
#include "rpg/world/entities/animated/EntityAnimated.h"
#include "rpg/world/entities/animated/EntityMovable.h"
#include "rpg/world/plugins/ModelPluginHooks.h"

CRotationSequence* PrepareCurrentSequence(CEntityAnimated& entity)
{
    CRotationSequence* sequence = entity.GetCurrentSequence();
    if (!sequence) return nullptr;
    SelectEntityModelPlugin(&entity);
    sequence->UpdateFramesPerSecond();
    return sequence;
}

void AddSequenceTravel(CEntityAnimated& entity, float from, float to, bool forward)
{
    const CRotationSequence* sequence = entity.GetCurrentSequence();
    // The kind test is what makes the cast below valid.
    if (!sequence || !entity.IsKindOf(CEntityMovable::GetStaticClassInfo())) return;
    auto&       movable   = static_cast<CEntityMovable&>(entity);
    const auto  direction = static_cast<std::uint32_t>(entity.GetDirectionIndex(sequence));
    float       dx = 0.0f, dy = 0.0f;
    sequence->GetMovementBetween(&dx, &dy, direction, from, to, forward);
    const SFloatPoint pending = movable.GetPendingPosition();
    // Adds to the pending position instead of replacing it, so several stretches of travel add up.
    movable.SetPendingPosition(pending.x + dx, pending.y + dy);
}

bool HasPassedActionPoint(const CEntityAnimated& entity)
{
    const CRotationSequence* sequence = entity.GetCurrentSequence();
    if (!sequence) return false;
    const std::uint32_t frames = sequence->GetFramesPerRotation();
    // Stands in for 0 frames to avoid dividing by zero. With 8 frames, frame 5 is 62.5 percent,
    // and a point at exactly 62.5 is not yet passed.
    const float         count  = frames ? static_cast<float>(frames) : 0.01f;
    return entity.GetCurFrame() / count * 100.0f > sequence->GetActionPointPercent();
}
