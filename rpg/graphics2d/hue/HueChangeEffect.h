#pragma once
// CHueChangeEffect: the render effect of a hue change. The recolouring itself is done by the
// entity's "Hue Remap" blit type when it is drawn, so the effect's drawing operations change
// nothing and it carries no fields. Over the network it still sends a block of its own, empty
// but for its header: an entity counts every effect it carries, and its receiver reads that many
// effect blocks after the entity's fields.

#include "rpg/models/effects/RenderEffect.h"

class CBlockReader;

class CHueChangeEffect : public CRenderEffect {
    DECLARE_CLASS_INFO(CHueChangeEffect)

public:
    ~CHueChangeEffect() override { DestroyOwnFields(); }

    // The reader of its block, which makes a new hue change on the receiving side.
    static CBlockReader& GetBlockReader();

    void WriteToBlock(CMessageBlock& block, bool ownBlock) const override;
    void ReadFromBlock(CMessageBlock&) override {}
    void BeginRender(const SEntityDrawContext&) override {}
    void EndRender(const SEntityDrawContext&) override {}
};
