#pragma once
// CRenderObjectBase
//
// What a layer part hands to the map's render lists (the ground list, drawn first, and the
// depth-sorted list) to be drawn: its owner, a sort key, a position, whether it must be redrawn
// every frame and whether it is highlighted, and the four operations the map calls. The lists
// are object lists ordered by the sort key. The map's drawing stage completes the list walks
// (highlighting of the part under the pointer).

#include "rpg/core/objects/ObjectList.h"

#include "platform/win32/Win32Types.h"

#include <cstdint>

class CColor;
class CFrameInterface;
class CLayerPart;

class CRenderObjectBase : public CObjectListElement {
public:
    virtual ~CRenderObjectBase() = default;

    virtual void Draw(CFrameInterface* frame) = 0;
    virtual void DrawHighlight(CFrameInterface* frame, const CColor* color) = 0;
    virtual void GetScreenRect(RECT& out) const = 0;
    virtual bool HitTest(std::int32_t x, std::int32_t y) const = 0;

    std::int32_t GetListX() const override { return 0; }
    std::int32_t GetListY() const override { return m_nSortKey; }

    // Readies the object for this frame's lists: its owner and flags, its list links cleared.
    void PrepareForLists(CLayerPart* owner, bool redrawEveryFrame, bool highlighted)
    {
        m_pOwner = owner;
        m_flags[0] = redrawEveryFrame ? 1 : 0;
        m_flags[1] = highlighted ? 1 : 0;
        m_words[0] = m_words[1] = m_words[2] = 0;
    }
    bool RedrawsEveryFrame() const { return m_flags[0] != 0; }
    bool IsHighlighted() const { return m_flags[1] != 0; }

    std::uint8_t m_flags[2] = {0, 0};  // redraw every frame; highlighted
    std::int32_t m_nSortKey = 0;
    CLayerPart*  m_pOwner = nullptr;
    std::int32_t m_words[3] = {0, 0, 0};  // the list links
    std::int32_t m_nX = 0;
    std::int32_t m_nY = 0;
};
