/*
 * Turns arrow keys and mouse edges into motion of each player's view. SampleScrollDirection packs
 * the input into direction bits and sends them when they change; Server_SetScrollDirection stores
 * them in the sender's state, where Update reads them, works out a velocity and hands the new
 * centre to the host. Velocity and position live in the host's player states, while mode, target
 * and arrival flags belong to the scroll screen and are shared by the players. SetScrollTarget
 * holds for one round of updates, because the last player's Update returns to following input, so
 * steering needs it again before each round.
 */
#include "rpg/graphics2d/screen/ScrollScreen.h"

#include "rpg/core/shell/input/KeyboardState.h"
#include "rpg/session/net/messages/MessageBlock.h"
#include "rpg/session/net/messages/RemoteCall.h"
#include "rpg/world/parts/LayerPart.h"

#include <cmath>

namespace {

// The host of the scroll screen that serves the remote call; null while there is none.
CScrollScreenHost* g_pHost = nullptr;

CFunctionBlockReader g_setScrollDirection("&CScrollScreen::Server_SetScrollDirection",
                                          &CScrollScreen::Server_SetScrollDirection);

bool Contains(const RECT& r, std::int32_t x, std::int32_t y)
{
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

}  // namespace

CScrollScreen::CScrollScreen(CScrollScreenHost& host) : m_host(host)
{
    g_pHost = &host;
    BuildEdgeRegions();
}

CScrollScreen::~CScrollScreen()
{
    // A newer scroll screen may have put its own host here; that one must keep serving the call.
    if (g_pHost == &m_host)
        g_pHost = nullptr;
}

// The strips are one pixel deep and leave out the corners, so a pixel belongs to one region. The
// result is fixed to the size read here; run it again after the back buffer changes size.
void CScrollScreen::BuildEdgeRegions()
{
    m_regions.clear();
    for (std::int32_t& entry : m_byDirection)
        entry = -1;
    const ScrollExtent size = m_host.GetBackBufferSize();
    const LONG w = size.width, h = size.height;
    const struct {
        RECT                    rect;
        float                   dx, dy;
        std::initializer_list<std::uint32_t> entries;
    } edges[] = {
        {{0, 1, 1, h - 1}, -1, 0, {kLeft, kLeft | kUp | kDown}},
        {{w - 1, 1, w, h - 1}, 1, 0, {kRight, kRight | kUp | kDown}},
        {{1, 0, w - 1, 1}, 0, -1, {kUp, kUp | kLeft | kRight}},
        {{1, h - 1, w - 1, h}, 0, 1, {kDown, kDown | kLeft | kRight}},
        {{0, 0, 1, 1}, -1, -1, {kLeft | kUp}},
        {{w - 1, 0, w, 1}, 1, -1, {kRight | kUp}},
        {{0, h - 1, 1, h}, -1, 1, {kLeft | kDown}},
        {{w - 1, h - 1, w, h}, 1, 1, {kRight | kDown}},
    };
    for (const auto& edge : edges) {
        AddEdgeRegion(edge.rect.left, edge.rect.top, edge.rect.right, edge.rect.bottom, edge.dx, edge.dy);
        // An opposite pair cancels and the third key wins: left + up + down (13) maps to the left
        // strip. Left + right (3), up + down (12), all four (15) and 0 stay at -1.
        for (const std::uint32_t bits : edge.entries)
            m_byDirection[bits] = static_cast<std::int32_t>(m_regions.size() - 1);
    }
}

// The returned pointer holds only until the next region is added, since the vector may move its
// elements; m_byDirection keeps indices instead.
const CScrollRegion* CScrollScreen::AddEdgeRegion(LONG left, LONG top, LONG right, LONG bottom, float directionX,
                                                  float directionY)
{
    m_regions.push_back({{left, top, right, bottom}, directionX, directionY});
    return &m_regions.back();
}

const CScrollRegion* CScrollScreen::GetRegionForDirection(std::uint32_t bits) const
{
    if (bits >= 16 || m_byDirection[bits] < 0)
        return nullptr;
    return &m_regions[static_cast<std::size_t>(m_byDirection[bits])];
}

const CScrollRegion* CScrollScreen::FindRegionAt(std::int32_t x, std::int32_t y) const
{
    for (const CScrollRegion& region : m_regions)
        if (Contains(region.rect, x, y))
            return &region;
    return nullptr;
}

void CScrollScreen::SampleScrollDirection(std::int32_t mouseX, std::int32_t mouseY)
{
    CKeyboardState& keys = CKeyboardState::GetInstance();
    std::uint32_t bits = 0;
    if (keys.WasKeyPressed(kKeyLeft) || mouseX == 0)
        bits |= kLeft;
    if (keys.WasKeyPressed(kKeyRight) || mouseX == kMouseRightEdge)
        bits |= kRight;
    if (keys.WasKeyPressed(kKeyUp) || mouseY == 0)
        bits |= kUp;
    if (keys.WasKeyPressed(kKeyDown) || mouseY == kMouseBottomEdge)
        bits |= kDown;
    ScrollPlayerState* local = m_host.GetPlayerState(0);
    // Releasing the keys counts as a change too: the 0 that goes out then is what ends the
    // scrolling on the server.
    if (local == nullptr || bits == local->sentBits)
        return;
    if (CMessageBlock* block = m_host.BeginBlockToServer(g_setScrollDirection))
        block->WriteU8(static_cast<std::uint8_t>(bits));
    local->sentBits = bits;
}

void CScrollScreen::Server_SetScrollDirection(CMessageBlock& block)
{
    std::uint8_t bits = 0;
    block.ReadU8(bits);  // an empty block means no direction
    if (g_pHost == nullptr)
        return;
    const std::int32_t sender = g_pHost->GetSenderPlayer(block);
    // The sign is tested before the cast, as -1 would turn into a huge player index.
    ScrollPlayerState* state = sender >= 0 ? g_pHost->GetPlayerState(static_cast<std::uint32_t>(sender)) : nullptr;
    if (state != nullptr)
        state->receivedBits = bits < 16 ? bits : 0;
}

void CScrollScreen::Update(float dt, std::uint32_t player)
{
    ScrollPlayerState* state = m_host.GetPlayerState(player);
    if (state == nullptr)
        return;
    const ScrollExtent view = m_host.GetViewSize();
    const float halfX = static_cast<float>(view.width / 2), halfY = static_cast<float>(view.height / 2);
    float& vx = state->velocityX;
    float& vy = state->velocityY;

    bool limit = true;
    if (m_mode == Mode::Follow) {
        // Reported bits come first; the stored mouse position counts only when they name no
        // region.
        const CScrollRegion* region = GetRegionForDirection(state->receivedBits);
        if (region == nullptr)
            region = FindRegionAt(state->mouseX, state->mouseY);
        const bool blocked = m_host.AreControlsDisabledByCutScene() || m_host.IsLoadingSavedGame() ||
                             m_host.IsCameraTracked(player);
        if (region != nullptr && !blocked) {
            // Added per update and not scaled by dt: from rest, one direction reaches the limit of
            // 450 after 30 updates.
            vx += region->directionX * kAcceleration;
            vy += region->directionY * kAcceleration;
        } else {
            vx *= kDamping;
            vy *= kDamping;
            // Damping alone would never reach zero. From 450 the view coasts for 87 updates before
            // this stops it.
            if (std::fabs(vx) <= 0.05f)
                vx = 0.0f;
            if (std::fabs(vy) <= 0.05f)
                vy = 0.0f;
            limit = false;
        }
    } else {
        // The target is a centre and viewX, viewY a top-left corner, hence the half view taken
        // off.
        const float dx = (m_targetX - halfX) - state->viewX, dy = (m_targetY - halfY) - state->viewY;
        const float distance = std::sqrt(dx * dx + dy * dy);
        // Standing exactly on the target gives distance 0; the zero direction avoids dividing by
        // it.
        const float ux = distance > 0.0f ? dx / distance : 0.0f, uy = distance > 0.0f ? dy / distance : 0.0f;
        float factor = 0.0f;
        if (distance > 10.0f) {
            m_moving = true;
            // The push fades over the last 50 units: at distance 25 the factor is 0.5 and adds 15
            // per update. At full push, damping settles the speed near 300, as 300 x 0.9 + 30 =
            // 300.
            factor = distance > 50.0f ? 1.0f : distance / 50.0f;
        }
        vx = vx * kDamping + 2.0f * kAcceleration * factor * ux;
        vy = vy * kDamping + 2.0f * kAcceleration * factor * uy;
    }
    if (limit && vx * vx + vy * vy > kMaxSpeed * kMaxSpeed) {
        // Scaling both parts by the same ratio keeps the direction: 360, 360 has speed 509 and
        // becomes about 318, 318.
        const float speed = std::sqrt(vx * vx + vy * vy);
        vx = vx / speed * kMaxSpeed;
        vy = vy / speed * kMaxSpeed;
    }

    float newX = state->viewX + dt * vx, newY = state->viewY + dt * vy;
    // Skipping a cutscene jumps straight to the target instead of travelling there.
    if (m_mode == Mode::Steer && m_host.IsSkippingCutScene()) {
        newX = m_targetX - halfX;
        newY = m_targetY - halfY;
    }
    m_host.MoveViewTo(newX + halfX, newY + halfY, player);

    // The last player closes the round, so players must be updated in index order. Arrival needs
    // every view updated in the round to have started within 10 units of the target, since one
    // distant view sets m_moving for all.
    if (player + 1 == m_host.GetPlayerCount()) {
        if (m_mode == Mode::Steer && !m_moving)
            m_arrived = true;
        m_mode = Mode::Follow;
        m_moving = false;
    }
}

void CScrollScreen::SetScrollTarget(float x, float y)
{
    m_mode = Mode::Steer;
    m_targetX = x;
    m_targetY = y;
    m_moving = false;
    m_arrived = false;
}

void CScrollScreen::CenterViewOn(float x, float y, std::int32_t player)
{
    if (player < 0) {
        for (std::uint32_t p = 0; p < m_host.GetPlayerCount(); ++p)
            CenterViewOn(x, y, static_cast<std::int32_t>(p));
        return;
    }
    if (ScrollPlayerState* state = m_host.GetPlayerState(static_cast<std::uint32_t>(player))) {
        // Without this the next Update would carry the view on from its new place with the old
        // speed. Mode and target are left alone, so a steer already requested still applies.
        state->velocityX = state->velocityY = 0.0f;
        m_host.MoveViewTo(x, y, static_cast<std::uint32_t>(player));
    }
}

void CScrollScreen::CenterViewOnEntity(const CLayerPart& entity, std::int32_t player)
{
    SFloatPoint position;
    entity.GetPosition(position);
    CenterViewOn(position.x, position.y, player);
}
