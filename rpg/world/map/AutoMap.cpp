// A map's automap: its picture, prepared offline for the map and loaded with it; where the map
// lies on that picture (the clipped map area fitted into the session's automap area); and the
// transform between map and automap coordinates, computed at first use after each map start.
#include "rpg/core/files/LoadingProgressSink.h"
#include "rpg/core/files/devices/VirtualFileSystem.h"
#include "rpg/core/maths/IntegerConversion.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/graphics2d/files/FrameFiles.h"
#include "rpg/graphics2d/loading/FrameFilter.h"
#include "rpg/world/holder/LayerHolder.h"
#include "rpg/world/map/Layer.h"

#include <algorithm>

namespace {

void AutoMapArea(std::int32_t& width, std::int32_t& height, float& scale)
{
    const CLayerHolder* session = CLayerHolder::GetSession();
    width = height = 1;
    scale = 1.0f;
    if (!session) return;
    session->GetAutoMapSize(width, height);
    scale = session->GetAutoMapScale();
}

}  // namespace

void CLayer::GetAutoMapClipRect(RECT& out) const
{
    const CLayerSaveData& data = m_SaveData;
    out = RECT{data.m_AutoMapClip[0], data.m_AutoMapClip[1], data.GetWidth() - data.m_AutoMapClip[2],
               data.GetHeight() - data.m_AutoMapClip[3]};
}

void CLayer::GetAutoMapPlacement(RECT& out) const
{
    RECT clip;
    GetAutoMapClipRect(clip);
    std::int32_t areaWidth, areaHeight;
    float scale;
    AutoMapArea(areaWidth, areaHeight, scale);
    // Saturating: a tiny zoom limit or a huge map cannot make the sizes undefined.
    const std::int32_t scaledHeight = TruncateToInt32(static_cast<float>(clip.bottom - clip.top) * (1.0f / scale));
    const std::int32_t scaledWidth = TruncateToInt32(static_cast<float>(clip.right - clip.left) * (1.0f / scale));
    float fit = 1.0f;
    if (scaledHeight > areaHeight) fit = static_cast<float>(areaHeight) / static_cast<float>(scaledHeight);
    if (static_cast<float>(scaledWidth) * fit > static_cast<float>(areaWidth))
        fit = static_cast<float>(areaWidth) / static_cast<float>(scaledWidth);
    const std::int32_t width = TruncateToInt32(static_cast<float>(scaledWidth) * fit);
    const std::int32_t height = TruncateToInt32(static_cast<float>(scaledHeight) * fit);
    const std::int32_t left = (areaWidth - width) / 2, top = (areaHeight - height) / 2;
    out = RECT{left, top, left + width, top + height};
}

void CLayer::MapRectToAutoMap(RECT& out, const RECT& mapRect)
{
    CLayerSaveData& data = m_SaveData;
    if (data.m_fAutoMapXScale == 0.0f || data.m_fAutoMapYScale == 0.0f) {
        RECT place;
        GetAutoMapPlacement(place);
        const std::int32_t* clip = data.m_AutoMapClip;
        data.m_fAutoMapXScale = static_cast<float>(place.right - place.left) /
                                static_cast<float>(data.GetWidth() - clip[2] - clip[0]);
        data.m_fAutoMapYScale = static_cast<float>(place.bottom - place.top) /
                                static_cast<float>(data.GetHeight() - clip[3] - clip[1]);
        data.m_fAutoMapXOffset = static_cast<float>(place.left) - static_cast<float>(clip[0]) * data.m_fAutoMapXScale;
        data.m_fAutoMapYOffset = static_cast<float>(place.top) - static_cast<float>(clip[1]) * data.m_fAutoMapYScale;
    }
    // A map with no extent left after its clipping has an infinite or undefined scale; the
    // conversions saturate (NaN gives 0), so any such map draws somewhere, never undefined.
    auto x = [&](LONG value) {
        return static_cast<LONG>(TruncateToInt32(static_cast<float>(value) * data.m_fAutoMapXScale + data.m_fAutoMapXOffset));
    };
    auto y = [&](LONG value) {
        return static_cast<LONG>(TruncateToInt32(static_cast<float>(value) * data.m_fAutoMapYScale + data.m_fAutoMapYOffset));
    };
    out = RECT{x(mapRect.left), y(mapRect.top), x(mapRect.right), y(mapRect.bottom)};
}

void CLayer::AutoMapPointToMap(POINT& out, const POINT& autoMapPoint) const
{
    const CLayerSaveData& data = m_SaveData;
    // A transform not computed yet (scale 0) or of a map without extent saturates.
    out.x = static_cast<LONG>(RoundHalfAwayToInt32((static_cast<float>(autoMapPoint.x) - data.m_fAutoMapXOffset) /
                                                   data.m_fAutoMapXScale));
    out.y = static_cast<LONG>(RoundHalfAwayToInt32((static_cast<float>(autoMapPoint.y) - data.m_fAutoMapYOffset) /
                                                   data.m_fAutoMapYScale));
}

CStr CLayer::GetAutoMapPath() const
{
    const CStr name = GetMapName();
    // The name comes from the map file; it must not lead the read out of the data folder.
    if (name.IsEmpty() || !IsPathInsideRoot(name.GetCString())) return CStr();
    CStr path("IntermediateData/Levels/");
    path.Append(name).Append(".tga");
    return path;
}

void CLayer::LoadAutoMap()
{
    if (m_SaveData.m_bDisableAutoMap) return;
    m_SaveData.SetAutoMapFrame(nullptr);
    const CStr path = GetAutoMapPath();
    if (path.IsEmpty()) return;
    LogLoadingText("Loading AutoMap");
    // The standard chain without trimming: the picture must keep the size the transform expects.
    CFrameFilter chain;
    GetStandardFrameFilter()->CopyStepsTo(&chain);
    chain.RemoveStep(FrameFilterTrim);
    auto* picture = new CFrame;
    picture->ResetToDefaults();
    if (!picture->LoadTga(path.GetCString(), &chain, nullptr, 0)) {
        delete picture;
        return;
    }
    m_SaveData.SetAutoMapFrame(picture);
}

CFrame* CLayerSaveData::GetAutoMapFrame()
{
    if (!m_pAutoMapFrame) {
        std::int32_t width, height;
        float scale;
        AutoMapArea(width, height, scale);
        m_pAutoMapFrame = new CFrame;
        m_pAutoMapFrame->ResetToDefaults();
        m_pAutoMapFrame->Create(static_cast<std::uint32_t>(std::max(width, 1)),
                                static_cast<std::uint32_t>(std::max(height, 1)), GetScreenBitsPerPixel());
    }
    return m_pAutoMapFrame;
}

void CLayerSaveData::SetAutoMapFrame(CFrame* frame)
{
    if (frame == m_pAutoMapFrame) return;
    delete m_pAutoMapFrame;
    m_pAutoMapFrame = frame;
}
