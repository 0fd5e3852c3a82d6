#pragma once
// CRenderObjectBase, CRenderList
//
// What a layer part hands to the map's render lists (the ground list, drawn first, and the
// upright list) to be drawn: one drawable piece with its owner, a sort key in eighths of a pixel
// of screen y, a screen position (x is the second sort key), and three bytes the map reads:
// redraw every frame (clear for still pieces, which the terrain bakes into its tiles),
// highlighted, shadow. A sprite cut into slices gives one object per slice; the link leads to
// the neighbouring slice of the same sprite (forwards to the next one when the direction is 1).
//
// The render list is a plain pointer array that keeps its storage from frame to frame; its
// order is the sort key, then x (SortRenderList, render/RenderList.h).

#include "rpg/core/objects/Object.h"
#include "rpg/core/objects/classes/ClassInfo.h"
#include "rpg/graphics2d/PointerArray.h"

#include "platform/win32/Win32Types.h"

#include <cstdint>

class CBlitType;
class CColor;
class CFrameInterface;
class CLayerPart;

class CRenderObjectBase : public CObject {
    DECLARE_CLASS_INFO(CRenderObjectBase)

public:
    ~CRenderObjectBase() override { DestroyOwnFields(); }

    virtual void Draw(CFrameInterface* frame) = 0;
    // Marks the drawn object as highlighted, in the colour; nothing for objects without a mark.
    virtual void DrawHighlight(CFrameInterface*, const CColor&) {}
    // Draws the object's whole picture at its position with the blit type as the drawing mode;
    // nothing unless the object has a picture.
    virtual void DrawWithMode(CFrameInterface*, CBlitType*) {}
    virtual void GetScreenRect(RECT& out) const = 0;
    virtual bool HitTest(std::int32_t x, std::int32_t y) const = 0;

    // Readies the object for this frame's lists: its owner and flags, no neighbour.
    void PrepareForLists(CLayerPart* owner, bool redrawEveryFrame, bool highlighted)
    {
        m_pOwner = owner;
        m_bRedrawEveryFrame = redrawEveryFrame ? 1 : 0;
        m_bHighlight = highlighted ? 1 : 0;
        m_pLink = nullptr;
        m_nDirection = 0;
    }
    bool RedrawsEveryFrame() const { return m_bRedrawEveryFrame != 0; }
    bool IsHighlighted() const { return m_bHighlight != 0; }
    bool IsShadow() const { return m_bShadow != 0; }

    CRenderObjectBase* m_pLink = nullptr;       // borrowed: for this frame's lists; the neighbouring slice of the same sprite
    std::uint8_t       m_nDirection = 0;        // 1: the link leads to the next slice
    CLayerPart*        m_pOwner = nullptr;  // borrowed: for this frame's lists
    std::int32_t       m_nSortKey = 0;
    std::int32_t       m_nX = 0;
    std::int32_t       m_nY = 0;
    std::uint8_t       m_bRedrawEveryFrame = 0;
    std::uint8_t       m_bHighlight = 0;
    std::uint8_t       m_bShadow = 0;
};

using CRenderList = CPointerArray<CRenderObjectBase*>;
