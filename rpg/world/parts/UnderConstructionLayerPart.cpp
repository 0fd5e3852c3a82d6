#include "rpg/world/parts/UnderConstructionLayerPart.h"

#include "rpg/core/properties/references/ListItemRefProperty.h"
#include "rpg/core/properties/values/EnumProperty.h"
#include "rpg/core/properties/values/StringProperty.h"
#include "rpg/graphics2d/Color.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/graphics2d/blits/NormalBlitType.h"
#include "rpg/graphics2d/fonts/Font.h"
#include "rpg/graphics2d/fonts/FontList.h"
#include "rpg/graphics2d/lists/FrameList.h"
#include "rpg/world/holder/LayerHolder.h"

#include <algorithm>

using namespace LayerPartFlags;

namespace {

constexpr const char* kDefaultText = "Under Construction";
constexpr std::int32_t kLineSpacing = 2;
constexpr std::int32_t kDrawnKind = 2;

// Inherited properties that are not part of a placeholder's short description.
const char* const kUndescribed[] = {"Child List", "Visible", "Collideable", "Half Height", "Full Height",
                                    "Occludes Sound", "Stationary", "Is Temporarily Excluded",
                                    "Is Marked For Deletion", "Activity", "Category", "Has Hit Points",
                                    "Current Target", "Publisher"};

// Covers the rectangle with copies of the texture, from its top left corner on; each copy is
// cut to what is left of the rectangle, so no blit reads past the texture.
void TileOver(CFrameInterface* frame, CFrame& texture, const RECT& area)
{
    RECT bounds;
    texture.GetRect(&bounds);
    const std::int32_t width = bounds.right - bounds.left, height = bounds.bottom - bounds.top;
    if (width <= 0 || height <= 0) return;
    for (std::int32_t y = area.top; y < area.bottom; y += height)
        for (std::int32_t x = area.left; x < area.right; x += width) {
            RECT source{bounds.left, bounds.top, bounds.left + std::min(width, static_cast<std::int32_t>(area.right) - x),
                        bounds.top + std::min(height, static_cast<std::int32_t>(area.bottom) - y)};
            RECT target{x, y, x + (source.right - source.left), y + (source.bottom - source.top)};
            frame->Blit(&texture, &source, &target, GetNormalBlitType());
        }
}

}  // namespace

const CColor& GetPlaceholderFillColor()
{
    static const CColor fill(96, 96, 96, 255);
    return fill;
}

IMPLEMENT_CLASS_INFO(CUnderConstructionRenderObject, CRenderObjectBase, 1.0f)

void CUnderConstructionRenderObject::RegisterProperties(CClassInfo&) {}

CUnderConstructionLayerPart& CUnderConstructionRenderObject::Owner() const
{
    return *static_cast<CUnderConstructionLayerPart*>(m_pOwner);
}

void CUnderConstructionRenderObject::GetScreenRect(RECT& out) const { Owner().GetScreenRect(out, kDrawnKind, nullptr); }

bool CUnderConstructionRenderObject::HitTest(std::int32_t x, std::int32_t y) const
{
    return Owner().HitTest(x, y, kDrawnKind);
}

void CUnderConstructionRenderObject::Draw(CFrameInterface* frame)
{
    CUnderConstructionLayerPart& owner = Owner();
    RECT rect;
    GetScreenRect(rect);
    if (GetFrameList().GetCount() > 0)
        if (CFrame* border = GetFrameList().GetAt(owner.GetBorderTexture())) {
            TileOver(frame, *border, rect);
        }
    RECT inner{rect.left + CUnderConstructionLayerPart::kMargin, rect.top + CUnderConstructionLayerPart::kMargin,
               rect.right - CUnderConstructionLayerPart::kMargin, rect.bottom - CUnderConstructionLayerPart::kMargin};
    frame->FillRect(&inner, &GetPlaceholderFillColor());
    if (CFont* font = owner.GetFont())
        font->DrawMultiLineText(frame, owner.GetXInt(), owner.GetYInt(), owner.GetWrappedText(), 0, 1, nullptr);
}

void CUnderConstructionRenderObject::DrawHighlight(CFrameInterface* frame, const CColor& colour)
{
    RECT rect;
    GetScreenRect(rect);
    frame->DrawRect(&rect, &colour);
}

IMPLEMENT_CLASS_INFO(CUnderConstructionLayerPart, CSimpleLayerPart, 1.0f)

void CUnderConstructionLayerPart::RegisterProperties(CClassInfo& info)
{
    using C = CUnderConstructionLayerPart;
    for (const char* name : kUndescribed)
        if (CProperty* property = info.FindProperty(name)) property->SetDescriptionFlag(0);
    info.AddProperty(new CStringProperty("Text", MemberOffset(&C::m_text), sizeof(CStr), 1, kDefaultText,
                                         &SetterOf<&C::SetText>));
    info.AddProperty(new CEnumProperty("Max Width", "Pixels", MemberOffset(&C::m_nMaxWidth), 4, 1, 100,
                                       &SetterOf<&C::SetMaxWidth>, 0, 999999));
    info.AddProperty(new CVirtualArrayItemProperty("Border Texture", MemberOffset(&C::m_nBorderTexture), 4, 0,
                                                   &GetFrameList(), kDefaultText, nullptr));
}

CUnderConstructionLayerPart::CUnderConstructionLayerPart()
{
    m_pFont = CLayerHolder::GetDefaultFont();
    const std::uint32_t medGold = GetFontList()->FindIndexByName("Med Gold", 0);
    if (medGold < GetFontList()->GetCount()) m_pFont = GetFontList()->GetAt(medGold);
    const std::uint32_t border = GetFrameList().FindIndexByName(kDefaultText, 0);
    m_nBorderTexture = border < GetFrameList().GetCount() ? border : 0;
    m_renderObject.m_pOwner = this;
}

void CUnderConstructionLayerPart::Draw(CRenderList* first, CRenderList* second, const RECT* view, std::uint32_t flags,
                                       const std::int32_t offset[3])
{
    if (second) {
        m_renderObject.PrepareForLists(this, false, (m_nFlags & kMarker) != 0);
        m_renderObject.m_nSortKey = GetYInt() * 8 + 1600;
        second->Add(&m_renderObject);
    }
    CLayerPart::Draw(first, second, view, flags, offset);
}

bool CUnderConstructionLayerPart::GetScreenRect(RECT& out, int, const POINT* offset) const
{
    const std::int32_t w = m_nTextWidth, h = m_nTextHeight;
    out = {-(w / 2) - kMargin + GetXInt(), -kMargin + GetYInt(), w - w / 2 + kMargin + GetXInt(), h + kMargin + GetYInt()};
    if (offset) out = {out.left + offset->x, out.top + offset->y, out.right + offset->x, out.bottom + offset->y};
    return true;
}

bool CUnderConstructionLayerPart::HitTest(std::int32_t x, std::int32_t y, int kind) const
{
    RECT r;
    GetScreenRect(r, kind, nullptr);
    return r.left <= x && x < r.right && r.top <= y && y < r.bottom;
}

const char* CUnderConstructionLayerPart::GetTypeName() const
{
    return m_text.IsEmpty() ? kDefaultText : m_text.GetCString();
}

void CUnderConstructionLayerPart::AddFlags(std::uint32_t bits)
{
    const std::uint32_t old = m_nFlags;
    CLayerPart::AddFlags(bits);
    if (m_nFlags != old && (bits & 0x00E30000)) InvalidateScreenRect();
}

void CUnderConstructionLayerPart::RemoveFlags(std::uint32_t bits)
{
    const std::uint32_t old = m_nFlags;
    CLayerPart::RemoveFlags(bits);
    if (m_nFlags == old || !(bits & 0x00E20000)) return;
    if (bits & kMarker) OnPositionChanged();
    InvalidateScreenRect();
}

void CUnderConstructionLayerPart::Layout()
{
    const CStr text = m_text.IsEmpty() ? CStr(kDefaultText) : m_text;
    if (!m_pFont) {
        m_wrappedText = text;
        m_nTextWidth = m_nTextHeight = 0;
        return;
    }
    m_wrappedText = m_pFont->WrapText(text, static_cast<std::uint32_t>(std::max(m_nMaxWidth, 0)));
    m_nTextWidth = m_pFont->GetMultiLineTextWidth(m_wrappedText);
    m_nTextHeight = m_pFont->GetTextHeight(m_wrappedText, kLineSpacing);
}

void CUnderConstructionLayerPart::OnPositionChanged()
{
    Layout();
    CSimpleLayerPart::OnPositionChanged();
}

void CUnderConstructionLayerPart::SetText(const CStr& text)
{
    OnPositionChanged();
    m_text = text;
    OnPositionChanged();
}

void CUnderConstructionLayerPart::SetMaxWidth(std::uint32_t width)
{
    OnPositionChanged();
    m_nMaxWidth = static_cast<std::int32_t>(width);
    OnPositionChanged();
}
