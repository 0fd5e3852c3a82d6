#include "rpg/models/effects/RenderEffectBlockReaderObject.h"

#include "rpg/models/effects/PendingRenderEffect.h"
#include "rpg/models/effects/RenderEffect.h"

void CRenderEffectBlockReaderObject::Read(CMessageBlock& block)
{
    CRenderEffect* effect = CreateEffect();
    effect->ReadFromBlock(block);
    SetPendingRenderEffect(effect);
}
