/*
 * Runs a map: parts enter and leave it through the sort list, which also answers the searches by
 * area and radius, while the view position and the screen shake live in m_SaveData. Update counts
 * the shake down and hands the active rectangles to the save data. ApplyShake moves a position the
 * caller gives it, and SetViewPosition clamps and stores one and sets the frame offset. One map at
 * a time is the active one, kept in a file-wide pointer, and Update runs the ambient sounds for
 * that map alone.
 */
#include "rpg/world/map/Layer.h"

#include "rpg/ai/base/categories/CollisionMessages.h"
#include "rpg/core/maths/R250Random.h"
#include "rpg/core/objects/links/ObjectList.h"
#include "rpg/core/shell/settings/DebugToggle.h"
#include "rpg/session/gametypes/GameType.h"
#include "rpg/session/multiplayer/GameNetwork.h"
#include "rpg/world/BoundedInts.h"
#include "rpg/world/map/terrain/PlasmaTileMap.h"
#include "rpg/world/sorting/SortList2D.h"

#include <algorithm>
#include <cmath>

namespace {

// Liang-Barsky clip of the segment against the rectangle (edges included).
bool SegmentCrossesRect(const SFloatPoint& a, const SFloatPoint& b, const RECT& r)
{
    // t0 and t1 bound the part of the segment still inside. From (0,5) to (10,5) against left 4,
    // right 6, top 0, bottom 10, the left edge raises t0 to 0.4 and the right edge lowers t1 to
    // 0.6, so it crosses. With top 6 the result is false, as the segment runs along y 5.
    float t0 = 0.0f, t1 = 1.0f;
    const float dx = b.x - a.x, dy = b.y - a.y;
    const float p[4] = {-dx, dx, -dy, dy};
    const float q[4] = {a.x - r.left, r.right - a.x, a.y - r.top, r.bottom - a.y};
    for (int i = 0; i < 4; ++i) {
        // Parallel to this edge: no division is possible, and only the side on which the segment
        // lies decides. For a segment of no length all four edges come here, which tests the point
        // itself.
        if (p[i] == 0.0f) {
            if (q[i] < 0.0f) return false;
            continue;
        }
        const float t = q[i] / p[i];
        if (p[i] < 0.0f)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1) return false;
    }
    return true;
}

CLayer* g_pActiveMap = nullptr;

// The active rectangles of the map being updated: one program-wide list, reused.
std::vector<RECT>& ActiveRects()
{
    static std::vector<RECT> s_Rects;
    return s_Rects;
}

}  // namespace

IMPLEMENT_CLASS_INFO(CLayer, COffsetClippedProxyFrame, 1.0f)

void CLayer::RegisterProperties(CClassInfo&) {}

CLayer::CLayer(CFrameInterface* target)
{
    if (target) SetTargetFrame(target);
    m_SaveData.SetOwner(this);
    // No map is heard until one is made active again; the loops of the one heard so far stop.
    SetActiveMap(nullptr);
}

CLayer::~CLayer()
{
    // Clears the pointer so that GetActiveMap does not return a destroyed map.
    if (g_pActiveMap == this) g_pActiveMap = nullptr;
    DestroyOwnFields();
}

CLayer* CLayer::GetActiveMap() { return g_pActiveMap; }

void CLayer::SetActiveMap(CLayer* map)
{
    if (map == g_pActiveMap) return;
    if (g_pActiveMap) g_pActiveMap->StopAmbientSounds();
    g_pActiveMap = map;
    if (map) map->StartAmbientSounds();
}

// The :: picks the global function; without it this method would call itself.
bool CLayer::IsNetworkGame() { return ::IsNetworkGame(); }

void CLayer::SetNetworkGame(bool on) { SetGameNetworkState(on, on ? IsGameHost() : true); }

bool CLayer::IsShowAIsEnabled() { return g_ShowAIs.GetValue(); }

void CLayer::SetShowAIs(bool on) { g_ShowAIs.SetValue(on); }

void CLayer::AddLayerPart(CLayerPart* part)
{
    if (CLayer* previous = part->GetMap(); previous && previous != this) previous->RemoveLayerPart(part);
    GetSortList().Insert(part, false);
    OnPartAdded(*part);
    part->AttachPendingAIs();
}

void CLayer::RemoveLayerPart(CLayerPart* part)
{
    if (part->GetMap() != this) return;
    GetSaveData().RemoveMonitor(part);
    GetSortList().Remove(part);
}

void CLayer::DeleteLayerPart(CLayerPart* part)
{
    if (part->GetMap() != this) return;
    GetSortList().RemoveAndDelete(part);
}

void CLayer::FindPartsInArea(CObjectList& result, const RECT& area, int kind)
{
    GetSortList().AreaQuery(result, &area, kind, 0, 0, 0);
}

void CLayer::FindLayerPartsInArea(CObjectList& result, const RECT& area, int kind, std::uint32_t required,
                                  std::uint32_t excluded, std::uint32_t anyOf)
{
    GetSortList().AreaQuery(result, &area, kind, required, excluded, anyOf);
}

bool CLayer::SendMessageToPartsInArea(CMessage* message, const RECT& area, std::uint32_t required,
                                      std::uint32_t excluded, std::uint32_t anyOf)
{
    // The parts are collected before the first one gets the message, so the search is over when
    // handlers run. Every part found gets it, even after one has handled it.
    CObjectList* found = AcquireTempObjectList();
    GetSortList().AreaQuery(*found, &area, RectKind::kPosition, required, excluded, anyOf);
    bool handled = false;
    for (std::uint32_t i = 0; i < found->GetCount(); ++i)
        if (static_cast<CLayerPart*>((*found)[i])->HandleMessage(message)) handled = true;
    found->Clear();
    ReleaseTempObjectList(found);
    return handled;
}

void CLayer::SendMessageToPartsInRadius(CMessage* message, const SFloatPoint& centre, float radius,
                                        std::uint32_t required, std::uint32_t excluded, std::uint32_t anyOf)
{
    GetSortList().RadiusWalk(
        [](CLayerPart* part, float, void* argument) { part->HandleMessage(static_cast<CMessage*>(argument)); },
        message, centre, nullptr, radius, kMapVerticalScale, RectKind::kPosition, required, excluded, anyOf, false,
        nullptr);
}

std::uint32_t CLayer::GetCurrentGameType() const
{
    const std::int32_t chosen = GetChosenGameType();
    // A choice of 0 or more wins over the map's default. With a choice of -1 and default 2, a
    // table of three types gives 2 and a table of two gives kNoIndex.
    const std::uint32_t type = chosen >= 0 ? static_cast<std::uint32_t>(chosen) : m_SaveData.GetDefaultGameType();
    return type < GetGameTypeTable().GetCount() ? type : kNoIndex;
}

void CLayer::RemovePartsNotInGameType()
{
    const std::uint32_t type = GetCurrentGameType();
    // Without a known game type (or one past the 32 bits of "Used In") no part can be judged.
    if (type >= 32) return;
    CObjectList* parts = AcquireTempObjectList();
    GetSortList().AreaQuery(*parts, nullptr, RectKind::kSorting, 0, 0, 0);
    for (std::uint32_t i = 0; i < parts->GetCount(); ++i) {
        auto* part = static_cast<CLayerPart*>((*parts)[i]);
        // Bit n stands for game type n: for type 2 the mask is 4, so a part with the value 3
        // (types 0 and 1) is flagged.
        if (!(part->GetGameTypes() & (1u << type))) part->FlagForDeletion();
    }
    parts->Clear();
    ReleaseTempObjectList(parts);
}

bool CLayer::IsLineBlocked(const SFloatPoint& from, const SFloatPoint& to, CLineCollisionQuery& query,
                           std::uint32_t ignoredCategories)
{
    // One unit wider on each side, so that a level or upright line still gives a box with an area:
    // (10,20) to (50,20) gives 9, 19, 51, 21.
    const RECT box{FloorToBoundedInt(std::min(from.x, to.x)) - 1, FloorToBoundedInt(std::min(from.y, to.y)) - 1,
                   CeilToBoundedInt(std::max(from.x, to.x)) + 1, CeilToBoundedInt(std::max(from.y, to.y)) + 1};
    CObjectList* found = AcquireTempObjectList();
    GetSortList().AreaQuery(*found, &box, RectKind::kBounds, LayerPartFlags::kCollideable,
                            LayerPartFlags::kTemporarilyExcluded | LayerPartFlags::kMarkedForDeletion, 0);
    bool blocked = false;
    for (std::uint32_t i = 0; i < found->GetCount() && !blocked; ++i) {
        auto* part = static_cast<CLayerPart*>((*found)[i]);
        if (part->GetFlags() & ignoredCategories) continue;
        RECT bounds;
        if (!part->GetScreenRect(bounds, RectKind::kBounds, nullptr) || !SegmentCrossesRect(from, to, bounds)) continue;
        // The box and the bounds only narrow the search; the part itself has the last word on
        // whether this query collides with it. The first part that says yes ends the loop.
        CCheckIfShouldCalculateCollision_Message check(nullptr, &query);
        part->HandleMessage(&check);
        blocked = check.ShouldCalculate();
    }
    found->Clear();
    ReleaseTempObjectList(found);
    return blocked;
}

// ---- update and view ------------------------------------------------------------------------------

float CLayer::ViewWidth() const
{
    const std::uint32_t width = GetTargetFrame() ? GetWidth() : 0;
    return width ? static_cast<float>(width) : static_cast<float>(kViewWidth);
}

float CLayer::ViewHeight() const
{
    const std::uint32_t height = GetTargetFrame() ? GetHeight() : 0;
    return height ? static_cast<float>(height) : static_cast<float>(kViewHeight);
}

void CLayer::GetActiveArea(const POINT& view, RECT& out) const
{
    const auto w = static_cast<std::int32_t>(ViewWidth()), h = static_cast<std::int32_t>(ViewHeight());
    // The view grown by its own size plus 600 or 400 on each side. An 800 by 600 view at
    // (1000,1000) gives -400, 0, 3200, 2600; the result is not clipped to the map.
    out = RECT{view.x - w - 600, view.y - h - 400, view.x + 2 * w + 600, view.y + 2 * h + 400};
}

void CLayer::Update(const std::vector<POINT>& viewPositions, float seconds)
{
    CLayerSaveData& data = m_SaveData;
    if (data.m_fShakeTime != 0.0f) {
        // Ends at exactly 0, which ApplyShake takes to mean no shake: with 0.05 left and a step of
        // 0.1 the result is 0, not -0.05.
        data.m_fShakeTime = seconds < data.m_fShakeTime ? data.m_fShakeTime - seconds : 0.0f;
        data.m_PixelsToShake.Update(seconds);
    }
    std::vector<RECT>& rects = ActiveRects();
    rects.clear();
    for (const POINT& view : viewPositions) {
        RECT rect;
        GetActiveArea(view, rect);
        rects.push_back(rect);
    }
    data.Update(rects, seconds);
    if (this == g_pActiveMap) UpdateAmbientSounds();
    m_bUpdatedOnce = true;
}

void CLayer::ShakeScreen(float seconds, const CLengthEnvelope& pixels)
{
    m_SaveData.m_PixelsToShake.Assign(pixels);
    m_SaveData.m_PixelsToShake.Reset();
    m_SaveData.m_fShakeTime = seconds;
}

void CLayer::UpdateSingleView(float seconds)
{
    const POINT view{m_SaveData.m_IntViewPosition.first, m_SaveData.m_IntViewPosition.second};
    Update(std::vector<POINT>{view}, seconds);
}

void CLayer::GetViewRect(float x, float y, RECT& out) const
{
    const auto left = static_cast<std::int32_t>(std::lround(x)), top = static_cast<std::int32_t>(std::lround(y));
    out = RECT{left, top, left + kViewWidth, top + kViewHeight};
}

void CLayer::ClampViewPosition(SFloatPair& position) const
{
    const CPlasmaTileMap* terrain = m_SaveData.GetTerrain();
    if (!terrain) return;
    // The outer max keeps the upper limit from falling below 0, which std::clamp does not allow.
    // On a terrain narrower than the view the position is held at 0; with 2000 against 800 the
    // limit is 1200.
    const float maxX = std::max(0.0f, static_cast<float>(terrain->GetWidth()) - ViewWidth());
    const float maxY = std::max(0.0f, static_cast<float>(terrain->GetHeight()) - ViewHeight());
    position.first = std::clamp(std::max(position.first, 0.0f), 0.0f, maxX);
    position.second = std::clamp(std::max(position.second, 0.0f), 0.0f, maxY);
}

void CLayer::SetViewPosition(float x, float y)
{
    if (!m_SaveData.GetTerrain()) return;
    SFloatPair position{x, y};
    ClampViewPosition(position);
    m_SaveData.m_ViewPosition = position;
    m_SaveData.m_IntViewPosition = {static_cast<std::int32_t>(std::lround(position.first)),
                                    static_cast<std::int32_t>(std::lround(position.second))};
    SetOffset(m_SaveData.m_IntViewPosition.first, m_SaveData.m_IntViewPosition.second);
}

namespace {

float StepOutOfDeadZone(float delta, float halfZone)
{
    if (delta < -halfZone) return delta + halfZone;
    if (delta > halfZone) return delta - halfZone;
    return 0.0f;
}

}  // namespace

void CLayer::ScrollToKeepInView(SFloatPair& position, float pointX, float pointY, float viewWidth, float viewHeight,
                                float deadZoneWidth, float deadZoneHeight) const
{
    // The step brings the point just back to the zone's edge. At position 100 with a view of 800
    // the centre is 500; a point at 700 and a zone of 200 leave 200 - 100, so the position becomes
    // 200.
    position.first += StepOutOfDeadZone(pointX - (position.first + viewWidth * 0.5f), deadZoneWidth * 0.5f);
    position.second += StepOutOfDeadZone(pointY - (position.second + viewHeight * 0.5f), deadZoneHeight * 0.5f);
    // Needed for a map without terrain, where ClampViewPosition changes nothing.
    position.first = std::max(position.first, 0.0f);
    position.second = std::max(position.second, 0.0f);
    ClampViewPosition(position);
}

void CLayer::StartShake(float seconds, const CEnvelope& length)
{
    m_SaveData.m_fShakeTime = m_SaveData.m_fMaxShakeTime = seconds;
    m_SaveData.m_PixelsToShake.Assign(length);
    // Zeroed so that the new shake's first ApplyShake has nothing to take back; the full length is
    // kept beside the time left for the fade.
    m_SaveData.m_LastShakeDelta = {0.0f, 0.0f};
    m_SaveData.m_PixelsToShake.Reset();
}

bool CLayer::ApplyShake(SFloatPair& position)
{
    CLayerSaveData& data = m_SaveData;
    if (data.m_fShakeTime == 0.0f) return false;
    float fade = 1.0f;
    // Fades out over the last quarter: of 2 seconds, 0.25 left gives 4 / 2 * 0.25 = 0.5, and 0.5
    // left still gives 1.
    if (data.m_fMaxShakeTime * 0.25f > data.m_fShakeTime) fade = 4.0f / data.m_fMaxShakeTime * data.m_fShakeTime;
    // The last offset comes off first, so shakes do not add up. This relies on the caller passing
    // a position that still holds it.
    position.first -= data.m_LastShakeDelta.first;
    position.second -= data.m_LastShakeDelta.second;
    const CEnvelope& pixels = data.m_PixelsToShake;
    const float magnitude = (pixels.GetSpeed() != 0.0f ? pixels.GetValue() : pixels.GetStartValue()) * fade;
    const float angle = g_FirstRandom.RandomFloat(0.0f, 6.2831855f);
    const SFloatPair delta{std::cos(angle) * magnitude - 0.25f * data.m_LastShakeDelta.first,
                           std::sin(angle) * magnitude - 0.25f * data.m_LastShakeDelta.second};
    data.m_LastShakeDelta = delta;
    position.first += delta.first;
    position.second += delta.second;
    return true;
}

void CLayer::Draw()
{
    RECT view;
    GetRect(&view);
    // A client between two views draws the parts of the last one again: the server's parts are
    // only ever in a view, so the local draw would leave the heroes off the screen.
    if (IsNetworkGame()) {
        m_SaveData.DrawFromView(GetTargetFrame() ? this : nullptr, nullptr, 0, view);
        return;
    }
    // Without a target frame nothing is drawn, but the view still counts as received.
    if (GetTargetFrame()) m_SaveData.DrawLocal(this, view);
    m_bViewReceived = true;
    m_bViewEverReceived = true;
}
