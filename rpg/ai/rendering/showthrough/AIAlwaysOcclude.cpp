/*
 * Derives an occlusion rectangle from a part's drawn rectangle and tests other parts against it.
 * IsInsideAlwaysOccludeRect asks the active map's sort list for parts near the given one, picks
 * those that carry this AI and compares their adjusted rectangles. DrawDebug outlines the
 * rectangle from the same GetOcclusionRect, so the picture matches the test.
 */
#include "rpg/ai/rendering/showthrough/AIAlwaysOcclude.h"

#include "rpg/core/objects/links/ObjectList.h"
#include "rpg/core/properties/values/IntProperty.h"
#include "rpg/graphics2d/Color.h"
#include "rpg/graphics2d/FrameInterface.h"
#include "rpg/graphics2d/fonts/Font.h"
#include "rpg/world/holder/LayerHolder.h"
#include "rpg/world/map/Layer.h"
#include "rpg/world/parts/LayerPart.h"

#include <algorithm>

namespace {

constexpr std::int32_t kMinSide = 5;

bool Overlap(const RECT& a, const RECT& b)
{
    // The comparisons are strict: rectangles that merely share an edge, such as 98 to 103 and 103
    // to 107, do not overlap, and an empty one overlaps nothing.
    return std::max(a.left, b.left) < std::min(a.right, b.right) && std::max(a.top, b.top) < std::min(a.bottom, b.bottom);
}

}  // namespace

IMPLEMENT_CLASS_INFO(CAIAlwaysOcclude, CFlyweightLayerPartAI, 3.0f)

void CAIAlwaysOcclude::RegisterProperties(CClassInfo& info)
{
    using C = CAIAlwaysOcclude;
    info.SetCategory("AI/Rendering");
    info.AddProperty(new CIntProperty("Left Offset", MemberOffset(&C::m_nLeft), 4, 1, 0, nullptr, 0, 0));
    info.AddProperty(new CIntProperty("Top Offset", MemberOffset(&C::m_nTop), 4, 1, 0, nullptr, 0, 0));
    info.AddProperty(new CIntProperty("Right Offset", MemberOffset(&C::m_nRight), 4, 1, 0, nullptr, 0, 0));
    info.AddProperty(new CIntProperty("Bottom Offset", MemberOffset(&C::m_nBottom), 4, 1, 0, nullptr, 0, 0));
}

bool CAIAlwaysOcclude::GetOcclusionRect(const CLayerPart& part, RECT& out) const
{
    RECT rect;
    if (!part.GetScreenRect(rect, RectKind::kDrawn, nullptr)) return false;
    out.left = rect.left + m_nLeft;
    out.top = rect.top + m_nTop;
    // The minimum is measured from the side already moved, so no offset can turn the rectangle
    // inside out. A part drawn from 98 to 102 without offsets gives max(98 + 5, 102) = 103.
    out.right = std::max<LONG>(out.left + kMinSide, rect.right + m_nRight);
    out.bottom = std::max<LONG>(out.top + kMinSide, rect.bottom + m_nBottom);
    return true;
}

void CAIAlwaysOcclude::DrawDebug(CLayerPart* part, CFrameInterface* frame)
{
    RECT rect;
    if (!part || !GetOcclusionRect(*part, rect)) return;
    const CColor color(22, 250, 60, 255);
    frame->DrawRect(&rect, &color);
    if (CFont* font = CLayerHolder::GetDebugLabelFont())
        font->DrawTextChars(frame, rect.left + (rect.right - rect.left) / 2, rect.bottom, "Always Occlude Rect", 1, 0);
}

bool IsInsideAlwaysOccludeRect(const CLayerPart& part)
{
    RECT own;
    CLayer* map = CLayer::GetActiveMap();
    if (!map || !part.GetScreenRect(own, RectKind::kDrawn, nullptr)) return false;
    // The list is borrowed and has to be cleared and given back. The loop therefore stops through
    // its condition instead of returning early.
    CObjectList* found = AcquireTempObjectList();
    map->GetSortList().AreaQuery(*found, &own, RectKind::kDrawn, LayerPartFlags::kActive | LayerPartFlags::kVisible,
                                 LayerPartFlags::kTemporarilyExcluded | LayerPartFlags::kMarkedForDeletion, 0);
    bool inside = false;
    for (std::uint32_t i = 0; i < found->GetCount() && !inside; ++i) {
        auto* other = static_cast<CLayerPart*>((*found)[i]);
        auto* occlude = static_cast<CAIAlwaysOcclude*>(other->FindAI(CAIAlwaysOcclude::GetStaticClassInfo(), false));
        RECT  rect;
        // The order matters: rect holds values only after GetOcclusionRect has succeeded.
        inside = occlude && occlude->GetOcclusionRect(*other, rect) && Overlap(rect, own);
    }
    found->Clear();
    ReleaseTempObjectList(found);
    return inside;
}
