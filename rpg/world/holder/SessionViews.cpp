// The players' views: moving them, and the map areas they cover.
#include "rpg/session/players/NetPlayerInfo.h"
#include "rpg/world/holder/LayerHolder.h"
#include "rpg/world/map/Layer.h"
#include "rpg/world/rules/Rules.h"

#include <cmath>

namespace {

// This weighs the squared distance left to go in mode 1: 2 units away moves about 1% of the way,
// 20 units exactly half (1 - 1/2), and 100 units about 96% (1 - 1/26).
constexpr float kEaseFactor = 0.0025f;

// Views are stored as floats and only rounded when read, so slow easing loses no fractions between
// calls. lround takes halves away from zero: 10.5 gives 11 and -10.5 gives -11.
POINT RoundedTopLeft(const CNetPlayerInfo& player)
{
    return POINT{static_cast<LONG>(std::lround(player.m_ViewTopLeft[0])),
                 static_cast<LONG>(std::lround(player.m_ViewTopLeft[1]))};
}

}  // namespace

// A negative player applies the move to every player in turn. Mode 0 centres the view at once and
// clamps it to the map. Mode 1 eases the centre and mode 2 jumps it, and both then scroll the old
// top-left corner. In other modes the centres jump but the corner stays where it was.
void CLayerHolder::MoveViewTo(float x, float y, std::int32_t mode, std::int32_t player)
{
    if (player < 0) {
        for (std::uint32_t i = 0; i < GetNumPlayers(); ++i) MoveViewTo(x, y, mode, static_cast<std::int32_t>(i));
        return;
    }
    CLayer* map = GetCurrentActiveLayer();
    CNetPlayerInfo* record = GetPlayer(static_cast<std::uint32_t>(player));
    if (!map || !record) return;
    float* target = record->m_ViewTargetCentre;
    float* current = record->m_ViewCurrentCentre;
    target[0] = x;
    target[1] = y;
    // While the game is paused, mode 1 takes the branch below and jumps like the others.
    if (mode == 1 && !IsPaused()) {
        // Far moves are nearly complete in one step, near ones gentle.
        const float dx = target[0] - current[0], dy = target[1] - current[1];
        const float share = 1.0f - 1.0f / (1.0f + kEaseFactor * (dx * dx + dy * dy));
        current[0] += dx * share;
        current[1] += dy * share;
    } else {
        current[0] = target[0];
        current[1] = target[1];
    }
    const std::int32_t halfWidth = GetViewWidth() / 2, halfHeight = GetViewHeight() / 2;
    // The scrolling modes start from the stored corner, so it must be read before it is
    // overwritten below.
    SFloatPair topLeft{record->m_ViewTopLeft[0], record->m_ViewTopLeft[1]};
    if (mode == 0) {
        topLeft = SFloatPair{current[0] - static_cast<float>(halfWidth), current[1] - static_cast<float>(halfHeight)};
        map->ClampViewPosition(topLeft);
        // The target is taken back from the clamped corner, so near a map edge it differs from the
        // x and y passed in.
        target[0] = topLeft.first + static_cast<float>(halfWidth);
        target[1] = topLeft.second + static_cast<float>(halfHeight);
    } else if (mode == 1 || mode == 2) {
        // Without rules the view follows the centre exactly.
        const float boundWidth = m_pRules ? m_pRules->GetCameraBoundWidth() : 0.0f;
        const float boundHeight = m_pRules ? m_pRules->GetCameraBoundHeight() : 0.0f;
        map->ScrollToKeepInView(topLeft, current[0], current[1], static_cast<float>(GetViewWidth()),
                                static_cast<float>(GetViewHeight()), boundWidth, boundHeight);
    }
    record->m_ViewTopLeft[0] = topLeft.first;
    record->m_ViewTopLeft[1] = topLeft.second;
    // The map has a single view position of its own, which follows player 0; the others' views
    // live only in their records.
    if (player == 0) map->SetViewPosition(topLeft.first, topLeft.second);
}

void CLayerHolder::GetViewRect(RECT& rect) const
{
    rect = RECT{0, 0, static_cast<LONG>(GetScreenWidth()), static_cast<LONG>(GetScreenHeight())};
}

// Without a current map or such a player, rect is left as the caller passed it.
void CLayerHolder::GetPlayerViewArea(std::uint32_t player, RECT& rect) const
{
    const CLayer* map = GetCurrentActiveLayer();
    const CNetPlayerInfo* record = GetPlayer(player);
    if (!map || !record) return;
    const POINT topLeft = RoundedTopLeft(*record);
    map->GetViewRect(static_cast<float>(topLeft.x), static_cast<float>(topLeft.y), rect);
}

void CLayerHolder::GetPlayerViewRect(std::uint32_t player, RECT& rect) const
{
    const CLayer* map = GetCurrentActiveLayer();
    const CNetPlayerInfo* record = GetPlayer(player);
    if (map && record) map->GetActiveArea(RoundedTopLeft(*record), rect);
}

void CLayerHolder::GetPlayerViewCentre(SFloatPoint& out, std::uint32_t player) const
{
    if (const CNetPlayerInfo* record = GetPlayer(player))
        out = SFloatPoint{record->m_ViewCurrentCentre[0], record->m_ViewCurrentCentre[1]};
}

// The window only has to be non-null; its position is not used. With the view at (100, 50) on
// screen and its corner at map (1000, 2000), screen (300, 200) becomes map (1200, 2150).
void CLayerHolder::ScreenToMap(const CJWindow* window, const POINT& screen, POINT& map, std::uint32_t player) const
{
    const CNetPlayerInfo* record = GetPlayer(player);
    if (!window || !record) {
        map = screen;
        return;
    }
    const POINT topLeft = RoundedTopLeft(*record);
    map = POINT{screen.x - m_ViewRect.left + topLeft.x, screen.y - m_ViewRect.top + topLeft.y};
}

bool CLayerHolder::IsPointInPlayerView(std::uint32_t player, float x, float y) const
{
    // GetPlayerViewRect leaves its rect unset in these same cases, so they must be ruled out
    // before area is read.
    if (!GetCurrentActiveLayer() || !GetPlayer(player)) return false;
    RECT area;
    GetPlayerViewRect(player, area);
    // The casts drop the fraction, so 99.9 is tested as 99. The right and bottom edges lie
    // outside.
    const auto px = static_cast<LONG>(x), py = static_cast<LONG>(y);
    return px >= area.left && px < area.right && py >= area.top && py < area.bottom;
}
