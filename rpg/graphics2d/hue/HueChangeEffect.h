#pragma once
// CHueChangeEffect: the render effect of a hue change. The recolouring itself is done by the
// entity's "Hue Remap" blit type when it is drawn, so the effect's own operations change
// nothing: it writes and reads nothing and leaves the frame alone.

#include "rpg/models/effects/RenderEffect.h"

class CHueChangeEffect : public CRenderEffect {
    DECLARE_CLASS_INFO(CHueChangeEffect)

public:
    ~CHueChangeEffect() override { DestroyOwnFields(); }

    void WriteToBlock(CMessageBlock&, bool) const override {}
    void ReadFromBlock(CMessageBlock&) override {}
    void BeginRender(const SEntityDrawContext&) override {}
    void EndRender(const SEntityDrawContext&) override {}
};
