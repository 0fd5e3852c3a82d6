/*
 * Turns a game time into one warped texture. GetFrame passes the current game time to GetFrameAt,
 * which asks GetSource for the texture to ripple and hands it to the base-class pass that the
 * render type selects. The result goes into a single frame that is made on the first call and
 * reused, so callers get the same pointer each time and see its pixels change.
 */
#include "rpg/world/textures/WaterWarpEffectFrame.h"

#include "rpg/core/arrays/EnumNameTable.h"
#include "rpg/core/properties/references/ListItemRefProperty.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/graphics2d/lists/FrameList.h"
#include "rpg/models/sequences/Sequence.h"
#include "rpg/models/sequences/SequenceList.h"
#include "rpg/world/holder/LayerHolder.h"
#include "rpg/world/textures/TextureLists.h"

#include <cmath>

namespace {

// The null name ends the table, so a new render type goes above that row.
const SEnumNameRow kRenderTypeRows[] = {
    {WaterRenderType::kHorizontal, "Horizontal", nullptr},
    {WaterRenderType::kVertical, "Vertical", nullptr},
    {WaterRenderType::kHorizontalThenVertical, "Horizontal Then Vertical", nullptr},
    {WaterRenderType::kVerticalThenHorizontal, "Vertical Then Horizontal", nullptr},
    {WaterRenderType::kHorizontalThenVerticalAnimated, "Horizontal Then Vertical Animated", nullptr},
    {0, nullptr, nullptr},
};

CEnumNameTable& RenderTypeNames()
{
    static CEnumNameTable names(kRenderTypeRows);
    return names;
}

}  // namespace

IMPLEMENT_CLASS_INFO(CWaterWarpEffectFrame, CWaterWarpEffect, 1.0f)

void CWaterWarpEffectFrame::RegisterProperties(CClassInfo& info)
{
    using C = CWaterWarpEffectFrame;
    // The default is given as text and has to match a row name; it stands for the same value, 2,
    // as the member's initializer.
    info.AddProperty(new CVirtualArrayItemProperty("Render Type", MemberOffset(&C::m_nRenderType), 4, 1, &RenderTypeNames(),
                                                   "Horizontal Then Vertical", nullptr));
    info.AddProperty(new CVirtualArrayItemProperty("Static Texture", MemberOffset(&C::m_nStaticTexture), 4, 1,
                                                   &GetGroundTextureList(), nullptr, nullptr));
    info.AddProperty(new CVirtualArrayItemProperty("Animated Texture", MemberOffset(&C::m_nAnimatedTexture), 4, 1,
                                                   &GetAnimatedTextureList(), nullptr, nullptr));
}

// Constructor and destructor are defined here because destroying the unique_ptr needs the complete
// CFrame, which the header only declares.
CWaterWarpEffectFrame::CWaterWarpEffectFrame() = default;

CWaterWarpEffectFrame::~CWaterWarpEffectFrame() { DestroyOwnFields(); }

CFrame* CWaterWarpEffectFrame::GetFrame() { return GetFrameAt(CLayerHolder::GetGameTime()); }

const CFrame* CWaterWarpEffectFrame::GetSource(double seconds) const
{
    // Types 0 to 3 read the ground texture; 4 and anything above it read the animated one.
    if (m_nRenderType < WaterRenderType::kHorizontalThenVerticalAnimated) return GetGroundTextureList().GetAt(m_nStaticTexture);
    const CSequence* texture = GetAnimatedTextureList().GetAt(m_nAnimatedTexture);
    const std::uint32_t frames = texture ? texture->GetFrameCount() : 0;
    // Also keeps the modulo below from dividing by zero.
    if (frames == 0) return nullptr;
    // The nearest frame is taken and the sequence loops: at 10 frames per second, 1.26 s gives
    // 12.6, rounded to 13, which in an 8-frame texture is frame 5.
    const float position = static_cast<float>(seconds * texture->GetFramesPerSecond());
    // Converting an infinity or NaN to an integer is undefined, so such a position yields no
    // source.
    if (!std::isfinite(position)) return nullptr;
    const auto index = static_cast<std::uint64_t>(static_cast<std::int64_t>(std::nearbyint(position)));
    return texture->GetFrame(static_cast<std::uint32_t>(index % frames));
}

CFrame* CWaterWarpEffectFrame::GetFrameAt(double seconds)
{
    // The pointer test matters at time 0, which equals the initial m_fLastUpdate although no frame
    // exists yet.
    if (m_pFrame && seconds == static_cast<double>(m_fLastUpdate)) return m_pFrame.get();
    m_fLastUpdate = static_cast<float>(seconds);
    if (!m_pFrame) {
        m_pFrame = std::make_unique<CFrame>();
        // The screen depth is read once, here; the passes accept only a source of that same depth.
        m_pFrame->Create(CWaterWaveFormData::kTableSize, CWaterWaveFormData::kTableSize, GetScreenBitsPerPixel());
    }
    const CFrame* source = GetSource(seconds);
    switch (m_nRenderType) {
    case WaterRenderType::kHorizontal: WarpHorizontal(m_pFrame.get(), source, seconds); break;
    case WaterRenderType::kVertical: WarpVertical(m_pFrame.get(), source, seconds); break;
    case WaterRenderType::kHorizontalThenVertical:
    case WaterRenderType::kHorizontalThenVerticalAnimated: WarpHorizontalThenVertical(m_pFrame.get(), source, seconds); break;
    case WaterRenderType::kVerticalThenHorizontal: WarpVerticalThenHorizontal(m_pFrame.get(), source, seconds); break;
    default: break;
    }
    return m_pFrame.get();
}

CNamedResourceList<CWaterWarpEffectFrame>& GetWaterWarpList()
{
    static CNamedResourceList<CWaterWarpEffectFrame> list("WaterWarpEffectFrame", nullptr);
    return list;
}
