#pragma once
// CRenderEffect, CRenderEffectBehavior
//
// A render effect changes an entity's image while it is drawn (a hue change, a warp): it is set
// up on the frame being drawn, the entity is drawn, and it is undone on the same frame. Effects
// travel with their entity over the network, so each writes and reads itself in a message
// block. CRenderEffectBehavior is the entity behaviour that applies one. Both are abstract; the
// effects themselves supply every operation.

#include "rpg/core/objects/Object.h"
#include "rpg/core/objects/classes/ClassInfo.h"
#include "rpg/world/behaviors/EntityBehavior.h"

class CFrameInterface;
class CLayerPart;
class CMessageBlock;

// What an effect gets of the entity being drawn.
struct SEntityDrawContext {
    CLayerPart*      entity = nullptr;  // borrowed: for one draw
    CFrameInterface* frame = nullptr;  // borrowed: the frame being drawn
    CFrameInterface* sprite = nullptr;  // borrowed: the entity's image being blitted, or null
};

class CRenderEffect : public CObject {
    DECLARE_CLASS_INFO(CRenderEffect)

public:
    ~CRenderEffect() override { DestroyOwnFields(); }

    // With ownBlock the effect begins a block of its own, which its block reader reads back
    // into a new effect (RenderEffectBlockReaderObject.h); without, only its fields.
    virtual void WriteToBlock(CMessageBlock& block, bool ownBlock) const = 0;
    virtual void ReadFromBlock(CMessageBlock& block) = 0;
    // Before the entity's frame is drawn, and after, on the same frame.
    virtual void BeginRender(const SEntityDrawContext& context) = 0;
    virtual void EndRender(const SEntityDrawContext& context) = 0;
};

class CRenderEffectBehavior : public CEntityBehavior {
    DECLARE_CLASS_INFO(CRenderEffectBehavior)

public:
    ~CRenderEffectBehavior() override { DestroyOwnFields(); }

    // The effect the behaviour applies to its entity.
    virtual CRenderEffect* GetRenderEffect() = 0;
};
