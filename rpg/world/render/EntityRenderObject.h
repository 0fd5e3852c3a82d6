#pragma once
// CEntityRenderObject: one slice of an entity's sprite in the render lists. The view is a
// clipped proxy over the sequence frame that shows just the slice's rectangle (in the frame's
// own drawing coordinates); the slice lands at the object's (x, y), drawn with the blit type at
// the object's opacity, between the owner entity's render effects' Apply and Undo (not for
// shadows). Objects come from the entity drawing's pool and are refilled each frame.

#include "rpg/graphics2d/proxies/ProxyFrame.h"
#include "rpg/world/render/RenderObject.h"

class CBlitType;

class CEntityRenderObject : public CRenderObjectBase {
    DECLARE_CLASS_INFO(CEntityRenderObject)

public:
    ~CEntityRenderObject() override { DestroyOwnFields(); }

    // Shows `slice` (drawing coordinates of the frame) of the frame.
    void SetSlice(CFrameInterface* frame, const RECT& slice) { m_View.SetTargetAndClip(frame, &slice); }
    const CClippedProxyFrame& GetView() const { return m_View; }

    void Draw(CFrameInterface* frame) override;
    void DrawWithMode(CFrameInterface* frame, CBlitType* mode) override;
    void GetScreenRect(RECT& out) const override;
    // Whether the slice has a covered pixel at the screen point.
    bool HitTest(std::int32_t x, std::int32_t y) const override;

    float              m_fOpacity = 1.0f;
    std::uint8_t       m_bApplyRenderEffects = 1;  // clear for shadow slices
    CBlitType*         m_pBlitType = nullptr;      // borrowed: blit types live for the run; null: the normal blit
    CClippedProxyFrame m_View;
};
