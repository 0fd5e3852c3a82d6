/*
 * Reads a render effect from a message block and hands it on through the last-created slot.
 */
#include "rpg/models/effects/RenderEffectBlockReaderObject.h"

#include "rpg/models/effects/LastCreatedRenderEffect.h"
#include "rpg/models/effects/RenderEffect.h"

void CRenderEffectBlockReaderObject::Read(CMessageBlock& block)
{
    CRenderEffect* effect = CreateEffect();
    effect->ReadFromBlock(block);
    // Ownership passes to the slot here.
    SetLastCreatedRenderEffect(effect);
}

bool CRenderEffectBlockReaderObject::IsEffectReader(const CBlockReader& reader)
{
    return dynamic_cast<const CRenderEffectBlockReaderObject*>(&reader) != nullptr;
}
