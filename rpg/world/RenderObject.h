#pragma once
// CRenderObjectBase (least form)
//
// What a layer part hands to the map's render list to be drawn: flags, a sort key and its owner,
// and the four operations the map calls. The map's drawing stage completes it (depth sorting,
// highlighting of the part under the pointer).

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

    std::uint8_t m_flags[2] = {0, 0};  // 0, and a copy of the owner's marker flag
    std::int32_t m_nSortKey = 0;
    CLayerPart*  m_pOwner = nullptr;
    std::int32_t m_words[3] = {0, 0, 0};
};
