/*
 * Parks one effect at a time: setting deletes an untaken predecessor, while taking empties the
 * slot and hands over ownership.
 */
#include "rpg/models/effects/PendingRenderEffect.h"

#include "rpg/models/effects/RenderEffect.h"

#include <memory>

namespace {

std::unique_ptr<CRenderEffect>& Slot()
{
    static std::unique_ptr<CRenderEffect> slot;
    return slot;
}

}  // namespace

void SetPendingRenderEffect(CRenderEffect* effect) { Slot().reset(effect); }

CRenderEffect* TakePendingRenderEffect() { return Slot().release(); }
