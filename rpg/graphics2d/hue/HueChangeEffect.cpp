/*
 * Supplies the network side of an effect without fields: WriteToBlock opens a block under
 * g_Reader, and that same reader's CreateEffect makes the effect on the receiving side.
 */
#include "rpg/graphics2d/hue/HueChangeEffect.h"

#include "rpg/models/effects/RenderEffectBlockReaderObject.h"

namespace {

class CHueChangeEffectBlockReaderObject : public CRenderEffectBlockReaderObject {
public:
    CHueChangeEffectBlockReaderObject() : CRenderEffectBlockReaderObject("CHueChangeEffectBlockReaderObject") {}

private:
    CRenderEffect* CreateEffect() const override { return new CHueChangeEffect; }
};

CHueChangeEffectBlockReaderObject g_Reader;

}  // namespace

IMPLEMENT_CLASS_INFO(CHueChangeEffect, CRenderEffect, 1.0f)

void CHueChangeEffect::RegisterProperties(CClassInfo&) {}

CBlockReader& CHueChangeEffect::GetBlockReader() { return g_Reader; }

void CHueChangeEffect::WriteToBlock(CMessageBlock& block, bool ownBlock) const
{
    // Nothing follows the header; without ownBlock nothing at all is written.
    if (ownBlock) block.BeginBlock(g_Reader, CRenderEffectBlockReaderObject::kKind);
}
