/*
 * Keeps one owning pointer in a function-local static, so an effect still parked at program exit
 * is deleted then.
 */
#include "rpg/models/effects/LastCreatedRenderEffect.h"

#include "rpg/models/effects/RenderEffect.h"

#include <memory>

namespace {

std::unique_ptr<CRenderEffect>& Slot()
{
    static std::unique_ptr<CRenderEffect> slot;
    return slot;
}

}  // namespace

void SetLastCreatedRenderEffect(CRenderEffect* effect) { Slot().reset(effect); }

CRenderEffect* TakeLastCreatedRenderEffect() { return Slot().release(); }
