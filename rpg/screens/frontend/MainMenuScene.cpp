/*
 * Animates the main menu's eye, head and fly from the pointer and the elapsed time. Each window's
 * Update reads the pointer and the eye's place for itself, so the windows pass nothing to one
 * another. The eye and the head turn them into a position in their sequence, while the fly keeps
 * its own place and velocity and Draw blits its frame there. The fly's Update settles the state
 * first, then steers, caps the speed and moves, so a change of state already acts on the same
 * step.
 */
#include "rpg/screens/frontend/MainMenuScene.h"

#include "rpg/core/maths/R250Random.h"
#include "rpg/core/sound/SoundList.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/graphics2d/proxies/ProxyFrame.h"
#include "rpg/models/sequences/Sequence.h"
#include "rpg/models/sequences/SequenceList.h"
#include "rpg/session/menus/MainMenuDisplayOptions.h"
#include "rpg/windows/MousePointer.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kTwoPi = 6.28318530718f;
constexpr float kHalfPi = 1.57079632679f;

struct SPoint {
    float x, y;
};

SPoint EyeCentre()
{
    const SIntPair& eye = GetMainMenuDisplayOptions().m_EyePosition;
    return {static_cast<float>(eye.first), static_cast<float>(eye.second)};
}

SPoint MousePosition()
{
    const POINT mouse = CMousePointer::GetInstance().GetPosition();
    return {static_cast<float>(mouse.x), static_cast<float>(mouse.y)};
}

// Brings an angle into the range from 0 up to but not including a full turn, if it starts less
// than one turn outside. The order of the tests matters: a tiny negative angle can round to
// exactly kTwoPi when the turn is added, and the second test then makes it 0.
float WrapAngle(float angle)
{
    if (angle < 0.0f) angle += kTwoPi;
    if (angle >= kTwoPi) angle -= kTwoPi;
    return angle;
}

// Moves value towards wanted by at most step.
float Approach(float value, float wanted, float step)
{
    return value < wanted ? std::min(value + step, wanted) : std::max(value - step, wanted);
}

} // namespace

// ---- eye -------------------------------------------------------------------------------------

CMainMenuEyeWindow::CMainMenuEyeWindow(CJWindow* parent)
    : CJSequenceWindow(parent, GetSequenceByName(GetSequenceList(), "Eye"), "Eye")
{
    // At rate 0 the elapsed time does not move the sequence; the pointer alone picks the frame in
    // Update.
    SetFrameRate(0.0f);
}

// The ring grows with the distance up to 200 pixels, and taking off a quarter turn puts direction
// 0 at straight down. The factors 10.99 and 29.99 keep the truncated values at 10 and 29 at most,
// so the frame stays within 0 to 329. For dx 200 and dy 0 the angle is three quarters of a turn:
// direction 22, ring 10, frame 252.
std::int32_t CMainMenuEyeWindow::FrameLookingAt(float dx, float dy)
{
    const float distance = std::clamp(0.005f * std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
    const float angle = WrapAngle(WrapAngle(std::atan2(dy, dx)) - kHalfPi);
    const auto ring = static_cast<std::int32_t>(10.99f * distance);
    const auto direction = static_cast<std::int32_t>(29.99f * angle / kTwoPi);
    return 11 * direction + ring;
}

void CMainMenuEyeWindow::Update(float elapsed)
{
    CJSequenceWindow::Update(elapsed);
    const SPoint mouse = MousePosition(), eye = EyeCentre();
    SetPosition(static_cast<float>(FrameLookingAt(mouse.x - eye.x, mouse.y - eye.y)));
}

// ---- head ------------------------------------------------------------------------------------

CMainMenuHeadWindow::CMainMenuHeadWindow(CJWindow* parent)
    : CJSequenceWindow(parent, GetSequenceByName(GetSequenceList(), "Menu Head"), "Menu Head")
{
    m_fBaseRate = GetFrameRate();
}

// Steps the position itself and does not call the base Update, so the sequence stops at either
// end.
void CMainMenuHeadWindow::Update(float elapsed)
{
    const CMainMenuDisplayOptions& options = GetMainMenuDisplayOptions();
    const std::int64_t half = static_cast<std::uint32_t>(options.m_nEyeSize) / 2u;
    const std::int64_t ex = options.m_EyePosition.first, ey = options.m_EyePosition.second;
    const POINT mouse = CMousePointer::GetInstance().GetPosition();
    // The upper edges are exclusive: a size of 50 covers ex - 25 to ex + 24.
    const bool overEye = ex - half <= mouse.x && mouse.x < ex + half && ey - half <= mouse.y && mouse.y < ey + half;
    const float rate = overEye ? m_fBaseRate : m_fBaseRate * -0.33333334f;
    const std::uint32_t count = GetSequence() ? GetSequence()->GetFrameCount() : 0;
    float position = GetPosition() + elapsed * rate;
    // Must precede lround, which has no defined result for NaN or infinity.
    if (!std::isfinite(position)) position = 0.0f;
    // With 30 frames, 29.4 stays and 29.5 becomes 29. Without frames this gives -1, which the next
    // test lifts to 0, so the two must keep this order.
    if (std::lround(position) >= static_cast<long>(count)) position = static_cast<float>(count) - 1.0f;
    if (position < 0.0f) position = 0.0f;
    SetPosition(position);
}

// ---- flies -----------------------------------------------------------------------------------

CMainMenuFlyWindow::CMainMenuFlyWindow(CJWindow* parent)
    : CJSequenceWindow(parent, GetSequenceByName(GetSequenceList(), "Fly"), "Fly")
{
    m_pFly = GetSequence();
    m_pFlyReverse = GetSequenceByName(GetSequenceList(), "FlyReverse");
    const SPoint eye = EyeCentre();
    m_fTargetX = eye.x;
    m_fTargetY = eye.y - 70.0f;
    m_fX = m_fTargetX + g_FirstRandom.RandomFloat(-100.0f, 100.0f);
    m_fY = m_fTargetY + g_FirstRandom.RandomFloat(-100.0f, 100.0f);
}

void CMainMenuFlyWindow::FitToParent()
{
    CJWindow* parent = GetParent();
    if (parent && GetWidth() != parent->GetWidth()) SetSize(parent->GetWidth(), parent->GetHeight());
}

void CMainMenuFlyWindow::Enter(EState state)
{
    switch (state) {
    case kHovering: {
        const SPoint eye = EyeCentre();
        m_fRangeX = 180.0f;
        m_fRangeY = 45.0f;
        m_fTargetX = eye.x;
        m_fTargetY = eye.y - 70.0f;
        break;
    }
    case kWandering:
        m_fRangeX = m_fRangeY = 700.0f;
        m_fTargetX = 533.0f + g_FirstRandom.RandomFloat(-200.0f, 200.0f);
        m_fTargetY = 300.0f + g_FirstRandom.RandomFloat(-300.0f, 300.0f);
        break;
    case kSwatted: {
        m_fVelocityX = 0.0f;
        // The speed cap in Update cuts this to 300 within the same step.
        m_fVelocityY = 1200.0f;
        CSoundList& sounds = GetSoundList();
        sounds.PlayByIndex(sounds.FindOrReport("Fly Splat main menu.wav", 0));
        break;
    }
    case kNew: break;
    }
    m_nState = state;
}

void CMainMenuFlyWindow::Update(float elapsed)
{
    FitToParent();
    CJSequenceWindow::Update(elapsed);

    const SPoint mouse = MousePosition(), eye = EyeCentre();
    const bool leftDown = (CMousePointer::GetInstance().GetButtons() & 1u) != 0;
    // Only the press itself counts, so holding the button and sweeping over the fly does not hit
    // it.
    const bool click = leftDown && !m_bLeftWasDown;
    m_bLeftWasDown = leftDown ? 1 : 0;
    const float hitX = m_fX - mouse.x, hitY = m_fY - mouse.y;
    const bool hit = click && hitX * hitX + hitY * hitY <= 36.0f;

    // The state's own rules come after the hit, so a fly that is not wandering may shake it off.
    const float eyeX = mouse.x - eye.x, eyeY = mouse.y - eye.y;
    const bool nearEye = eyeX * eyeX + eyeY * eyeY < 10000.0f;
    EState next = hit ? kSwatted : m_nState;
    switch (m_nState) {
    case kHovering:
        // The roll is made per update, not per second, so a higher frame rate makes the change
        // come sooner.
        if (nearEye || g_FirstRandom.Random(2000) == 7) next = kWandering;
        break;
    case kWandering:
        if (!nearEye && g_FirstRandom.Random(200) == 7) next = kHovering;
        break;
    case kSwatted: break;
    case kNew: next = kHovering; break;
    }
    // Enter runs only on a change, so clicking a swatted fly again does not replay the sound.
    if (next != m_nState) Enter(next);

    if (m_nState != kSwatted) {
        // The target stays fixed for the whole state; fresh random offsets at each update make the
        // flight jitter around it.
        const float aimX = m_fTargetX + g_FirstRandom.RandomFloat(-m_fRangeX, m_fRangeX) - m_fX;
        const float aimY = m_fTargetY + g_FirstRandom.RandomFloat(-m_fRangeY, m_fRangeY) - m_fY;
        const float length = std::sqrt(aimX * aimX + aimY * aimY);
        const float wantedX = length > 0.0f ? 1000.0f * aimX / length : 0.0f;
        const float wantedY = length > 0.0f ? 1000.0f * aimY / length : 0.0f;
        const float step = 3000.0f * elapsed;
        // Each axis changes by at most 3000 per second, which is 48 in a step of 0.016 seconds, so
        // the fly turns in curves.
        m_fVelocityX = Approach(m_fVelocityX, wantedX, step);
        m_fVelocityY = Approach(m_fVelocityY, wantedY, step);
    } else {
        SetPosition(0.0f);
    }
    const float speed = std::sqrt(m_fVelocityX * m_fVelocityX + m_fVelocityY * m_fVelocityY);
    if (speed > 300.0f) {
        m_fVelocityX *= 300.0f / speed;
        m_fVelocityY *= 300.0f / speed;
    }
    m_fX += elapsed * m_fVelocityX;
    m_fY += elapsed * m_fVelocityY;
    // A horizontal velocity of 0, as a swatted fly has, picks m_pFlyReverse.
    SetSequence(m_fVelocityX > 0.0f ? m_pFly : m_pFlyReverse);
}

void CMainMenuFlyWindow::Draw(COffsetClippedProxyFrame& frame)
{
    FitToParent();
    CSequence* sequence = GetSequence();
    const std::int32_t index = GetFrameIndex();
    CFrame* picture = sequence && index >= 0 ? sequence->GetFrame(static_cast<std::uint32_t>(index)) : nullptr;
    if (!picture) return;
    // A fallen fly lies far below the menu; the saturating conversion keeps it there.
    const auto whole = [](float value) {
        return static_cast<std::int32_t>(std::clamp(value, -1.0e9f, 1.0e9f));
    };
    frame.BlitAt(picture, whole(m_fX), whole(m_fY), sequence->GetBlitType());
}
