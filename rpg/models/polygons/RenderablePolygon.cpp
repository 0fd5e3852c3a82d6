/*
 * Turns a map polygon's render type into a fill mode, a texture frame and a place in one of two
 * render lists. UpdateAIs moves the animation position on, and Draw later picks the frame for the
 * resulting index, copies everything into the polygon's render object and files that object. The
 * render type also drives the Stationary flag, which decides whether the object is redrawn every
 * frame. The sort key and position are computed in OnPositionChanged, and Draw runs that first
 * whenever the up-to-date bit is clear.
 */
#include "rpg/models/polygons/RenderablePolygon.h"

#include "rpg/core/arrays/EnumNameTable.h"
#include "rpg/core/properties/PropertySetter.h"
#include "rpg/core/properties/references/ListItemRefProperty.h"
#include "rpg/core/properties/values/BoolProperty.h"
#include "rpg/core/properties/values/FloatProperty.h"
#include "rpg/core/properties/values/IntProperty.h"
#include "rpg/graphics2d/Color.h"
#include "rpg/graphics2d/lists/FrameList.h"
#include "rpg/graphics2d/polygons/RasterPolygon.h"
#include "rpg/models/sequences/SequenceList.h"
#include "rpg/world/textures/TextureLists.h"
#include "rpg/world/textures/WaterWarpEffectFrame.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <iterator>

using namespace LayerPartFlags;

namespace {

// These names and kRenderStyles cover the same types 0 to 8, so a new type needs an entry in both.
const SEnumNameRow kRenderTypeRows[] = {
    {RenderType::kBlack, "Black", nullptr},
    {RenderType::kShadow, "Shadow", nullptr},
    {RenderType::kTransBlue, "Trans Blue", nullptr},
    {RenderType::kTransGreen, "Trans Green", nullptr},
    {RenderType::kTransRed, "Trans Red", nullptr},
    {RenderType::kTextured, "Textured", nullptr},
    {RenderType::kAnimated, "Animated Texture", nullptr},
    {RenderType::kAnimatedTransparent, "Animated Texture Transparent", nullptr},
    {RenderType::kWarped, "Warped", nullptr},
    {0, nullptr, nullptr},
};

// The fill mode of each render type; the textured ones take the chosen texture frame.
struct SRenderStyle {
    std::int32_t fillMode;
    bool         textured;
};
// Indexed by the render type itself, so the order must follow the RenderType constants: entry 7,
// the transparent animation, is the half texture mode.
constexpr SRenderStyle kRenderStyles[] = {
    {CRasterPolygon::kModeBlack, false},     {CRasterPolygon::kModeShadow, false},
    {CRasterPolygon::kModeTintBlue, false},  {CRasterPolygon::kModeTintGreen, false},
    {CRasterPolygon::kModeTintRed, false},   {CRasterPolygon::kModeTexture, true},
    {CRasterPolygon::kModeTexture, true},    {CRasterPolygon::kModeHalfTexture, true},
    {CRasterPolygon::kModeTexture, true},
};
constexpr std::int32_t kRenderTypeCount = static_cast<std::int32_t>(std::size(kRenderStyles));

// A render type read from a file may be anything: outside the table it fills nothing.
SRenderStyle StyleOf(std::int32_t type)
{
    return type >= 0 && type < kRenderTypeCount ? kRenderStyles[type] : SRenderStyle{0, false};
}

CEnumNameTable& RenderTypeNames()
{
    // Built on the first call, so it does not depend on the order in which source files initialise
    // their statics.
    static CEnumNameTable names(kRenderTypeRows);
    return names;
}

bool IsAnimated(std::int32_t type) { return type == RenderType::kAnimated || type == RenderType::kAnimatedTransparent; }

// Sort keys are 32-bit; a rectangle far out on the map must not wrap them round.
std::int32_t ClampToInt32(std::int64_t value)
{
    // The clamp works on the 64-bit value; narrowing first would already have lost the high bits.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX));
}

}  // namespace

IMPLEMENT_CLASS_INFO(CRenderablePolygon, CFreeRangePoly, 5.0f)

void CRenderablePolygon::RegisterProperties(CClassInfo& info)
{
    using C = CRenderablePolygon;
    // The field also holds kRenderObjectUpToDate, so this property is given the kOnGround bit
    // alone.
    info.AddProperty(new CBitFlagProperty("Render/On Ground", MemberOffset(&C::m_nRenderFlags), 4, 1, kOnGround,
                                          true, nullptr));
    // Changes go through SetRenderType, which keeps the Stationary flag and the animation position
    // in step with the type.
    info.AddProperty(new CVirtualArrayItemProperty("Render/Render Type", MemberOffset(&C::m_nRenderType), 4, 1,
                                                   &RenderTypeNames(), "Black", &SetterOf<&C::SetRenderType>));
    // A new value reaches the sort key when OnPositionChanged next runs.
    info.AddProperty(new CIntProperty("Render/YSort", MemberOffset(&C::m_nYSort), 4, 1, 0, nullptr, INT32_MIN,
                                      INT32_MAX));
    // The range admits negative positions and ones past the last frame; AdvanceTexture brings them
    // back into the texture when an animated type is next advanced.
    info.AddProperty(new CFloatProperty("Render/Cur Frame", MemberOffset(&C::m_fFramePosition), 4, 1, 0.0f, nullptr,
                                        -1e9f, 1e9f));
    info.AddProperty(new CVirtualArrayItemProperty("Render/Animated Texture", MemberOffset(&C::m_nAnimatedTexture), 4,
                                                   1, &GetAnimatedTextureList(), nullptr, nullptr));
    info.AddProperty(new CVirtualArrayItemProperty("Render/Static Texture", MemberOffset(&C::m_nStaticTexture), 4, 1,
                                                   &GetGroundTextureList(), nullptr, nullptr));
    info.AddProperty(new CVirtualArrayItemProperty("Render/Warp Effect", MemberOffset(&C::m_nWarpEffect), 4, 1,
                                                   &GetWaterWarpList(), nullptr, nullptr));
}

CRenderablePolygon::CRenderablePolygon()
{
    // Visible where the editor places it.
    GetPolygon().AddPoint(100.0f, 100.0f);
    GetPolygon().AddPoint(300.0f, 150.0f);
    GetPolygon().AddPoint(200.0f, 350.0f);
}

// Needs m_nRenderType to be set already. Activate and Notify call it as well as SetRenderType,
// which brings the flag back in line with the type at those points.
void CRenderablePolygon::RefreshStationaryFlag()
{
    if (m_nRenderType >= RenderType::kBlack && m_nRenderType <= RenderType::kTextured)
        AddFlags(kStationary);
    else if (m_nRenderType >= RenderType::kAnimated && m_nRenderType <= RenderType::kWarped)
        RemoveFlags(kStationary);
}

void CRenderablePolygon::SetRenderType(std::uint32_t type)
{
    m_nRenderType = static_cast<std::int32_t>(type);
    RefreshStationaryFlag();
    InvalidateScreenRect();
    m_fFramePosition = 0.0f;
    // A step of zero seconds derives the frame index from the position just reset. For types that
    // are not animated it changes nothing, and ChooseTextureFrame does not read the index for
    // them.
    AdvanceTexture(0.0f);
}

CSequence* CRenderablePolygon::GetAnimatedTexture() const
{
    return GetAnimatedTextureList().GetAt(m_nAnimatedTexture);
}

void CRenderablePolygon::AdvanceTexture(float seconds)
{
    if (!IsAnimated(m_nRenderType))
        return;
    const CSequence* texture = GetAnimatedTexture();
    const std::uint32_t count = texture ? texture->GetFrameCount() : 0;
    if (count == 0) {
        m_fFramePosition = 0.0f;  // nothing to play, and no count to wrap by
    } else {
        // With 10 frames at 15 per second, position 7.5 and a step of 0.3 s give 12, which wraps
        // to 2.
        m_fFramePosition += texture->GetFramesPerSecond() * seconds;
        // Equality wraps too: position 10 of 10 frames becomes 0, so the index stays below the
        // count.
        if (static_cast<float>(count) <= m_fFramePosition)
            m_fFramePosition = std::fmod(m_fFramePosition, static_cast<float>(count));
        // An infinite position leaves fmod as NaN, which fails every comparison and so needs
        // isfinite. Converting NaN to an integer below would be undefined.
        if (!std::isfinite(m_fFramePosition) || m_fFramePosition < 0.0f)
            m_fFramePosition = 0.0f;
    }
    m_nFrameIndex = static_cast<std::int32_t>(m_fFramePosition);
}

void CRenderablePolygon::UpdateAIs(float seconds)
{
    AdvanceTexture(seconds);
    CFreeRangePoly::UpdateAIs(seconds);
}

void CRenderablePolygon::OnPositionChanged()
{
    CFreeRangePoly::OnPositionChanged();
    RECT rect{};
    GetScreenRect(rect, RectKind::kDrawn, nullptr);
    // A YSort of -15 and a bottom of 60 give (60 - 15) x 8 = 360. The sum and product are formed
    // in 64 bits, where they fit.
    m_renderObject.m_nSortKey = ClampToInt32((std::int64_t{m_nYSort} + rect.bottom) * 8);
    m_renderObject.m_nX = rect.left;
    m_renderObject.m_nY = ClampToInt32(std::int64_t{rect.top} - GetRenderYOffset());
    m_nRenderFlags |= kRenderObjectUpToDate;
}

bool CRenderablePolygon::Activate()
{
    RefreshStationaryFlag();
    return CFreeRangePoly::Activate();
}

void CRenderablePolygon::Notify(CObject* sender, const char* eventName)
{
    RefreshStationaryFlag();
    CFreeRangePoly::Notify(sender, eventName);
}

void CRenderablePolygon::ChooseTextureFrame()
{
    switch (m_nRenderType) {
    case RenderType::kTextured: m_pTextureFrame = GetGroundTextureList().GetAt(m_nStaticTexture); break;
    case RenderType::kAnimated:
    case RenderType::kAnimatedTransparent: {
        const CSequence* texture = GetAnimatedTexture();
        m_pTextureFrame = texture ? texture->GetFrame(static_cast<std::uint32_t>(m_nFrameIndex)) : nullptr;
        break;
    }
    case RenderType::kWarped: {
        CWaterWarpEffectFrame* warp = GetWaterWarpList().GetAt(m_nWarpEffect);
        m_pTextureFrame = warp ? warp->GetFrame() : nullptr;
        break;
    }
    // Untextured and unknown types leave the old pointer in place; Draw hands the render object
    // null for them.
    default: break;
    }
}

void CRenderablePolygon::Draw(CRenderList* ground, CRenderList* sorted, const RECT* clip, std::uint32_t highlight,
                              const std::int32_t*)
{
    if (!(m_nRenderFlags & kRenderObjectUpToDate))
        OnPositionChanged();
    ChooseTextureFrame();

    // Copied on each draw, so the render object follows edits to the points.
    m_renderObject.m_polygon = GetPolygon();
    GetScreenRect(m_renderObject.m_bounds, RectKind::kDrawn, nullptr);
    const SRenderStyle style = StyleOf(m_nRenderType);
    m_renderObject.m_nFillMode = style.fillMode;
    m_renderObject.m_pTexture = style.textured ? m_pTextureFrame : nullptr;

    if (clip) {
        const RECT& b = m_renderObject.m_bounds;
        // Rectangles that merely share an edge do not overlap, and a null clip skips the test
        // altogether.
        if (std::max(b.left, clip->left) >= std::min(b.right, clip->right) ||
            std::max(b.top, clip->top) >= std::min(b.bottom, clip->bottom))
            return;
    }
    // Highlighting takes both the caller's request and the marker flag.
    m_renderObject.PrepareForLists(this, !HasFlags(kStationary), highlight != 0 && HasFlags(kMarker));
    // The list is given a pointer to a member of this polygon, so the polygon must outlive the
    // list's use of it. A null list files nothing.
    CRenderList* list = (m_nRenderFlags & kOnGround) ? ground : sorted;
    if (list)
        list->Add(&m_renderObject);
}

void CRenderablePolygon::DrawDebug(CFrameInterface* frame)
{
    if (frame && HasFlags(kMarker)) {
        RECT rect{};
        GetScreenRect(rect, RectKind::kDrawn, nullptr);
        // The same sum as in the sort key, before the factor of 8, so the line shows where the
        // polygon sorts.
        const std::int32_t y = ClampToInt32(std::int64_t{m_nYSort} + rect.bottom);
        const CColor colour(28, 255, 100, 255);
        frame->DrawLine(rect.left, y, rect.right, y, &colour);
    }
    CFreeRangePoly::DrawDebug(frame);
}
