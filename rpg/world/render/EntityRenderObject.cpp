/*
 * Draws one slice of a sprite by blitting the view's clip rectangle to the same rectangle moved by
 * the object's position. Without a target frame in the view, nothing is drawn and no point is hit.
 * The blit type is borrowed, so Draw sets its opacity for a single blit and then puts it back to
 * 1.
 */
#include "rpg/world/render/EntityRenderObject.h"

#include "rpg/graphics2d/blits/BlitType.h"
#include "rpg/graphics2d/blits/NormalBlitType.h"
#include "rpg/models/effects/RenderEffect.h"
#include "rpg/world/entities/EntityBase.h"

IMPLEMENT_CLASS_INFO(CEntityRenderObject, CRenderObjectBase, 1.0f)

void CEntityRenderObject::RegisterProperties(CClassInfo&) {}

void CEntityRenderObject::Draw(CFrameInterface* frame)
{
    CFrameInterface* source = m_View.GetTargetFrame();
    if (source == nullptr)
        return;
    RECT slice = m_View.GetClipRect();
    // Both edges move by the same amount, so the size is kept: left 10 and right 42 at x 100
    // become 110 and 142.
    RECT dest{slice.left + m_nX, slice.top + m_nY, slice.right + m_nX, slice.bottom + m_nY};
    CBlitType* blitType = m_pBlitType ? m_pBlitType : GetNormalBlitType();
    // Most slices are drawn at opacity 1 by a blit type already there: nothing to set or restore.
    if (m_fOpacity != 1.0f || blitType->GetOpacity() != 1.0f)
        blitType->SetOpacity(m_fOpacity);
    // The cast is reached only for a non-null owner of the entity class; otherwise both effect
    // loops are skipped.
    CEntityBase* entity = m_bApplyRenderEffects && m_pOwner && m_pOwner->IsKindOf(CEntityBase::GetStaticClassInfo())
                              ? static_cast<CEntityBase*>(m_pOwner)
                              : nullptr;
    const SEntityDrawContext context{m_pOwner, frame, source};
    if (entity)
        for (CRenderEffect* effect = entity->GetFirstRenderEffect(nullptr); effect;
             effect = entity->GetNextRenderEffect(effect, nullptr))
            effect->BeginRender(context);
    frame->Blit(source, &slice, &dest, blitType);
    // This walk starts again at the first effect, not backwards from the last one begun.
    if (entity)
        for (CRenderEffect* effect = entity->GetFirstRenderEffect(nullptr); effect;
             effect = entity->GetNextRenderEffect(effect, nullptr))
            effect->EndRender(context);
    // Without this, the next user of the same blit type would inherit the slice's opacity.
    if (blitType->GetOpacity() != 1.0f)
        blitType->SetOpacity(1.0f);
}

void CEntityRenderObject::DrawWithMode(CFrameInterface* frame, CBlitType* mode)
{
    if (CFrameInterface* source = m_View.GetTargetFrame())
        frame->BlitAt(source, m_nX, m_nY, mode ? mode : GetNormalBlitType());
}

void CEntityRenderObject::GetScreenRect(RECT& out) const
{
    const RECT& slice = m_View.GetClipRect();
    out = {slice.left + m_nX, slice.top + m_nY, slice.right + m_nX, slice.bottom + m_nY};
}

bool CEntityRenderObject::HitTest(std::int32_t x, std::int32_t y) const
{
    // The screen point is moved back into the frame's coordinates: x 115 with the object at 100
    // tests pixel 15.
    return m_View.GetTargetFrame() != nullptr && m_View.IsPixelSet(x - m_nX, y - m_nY);
}
