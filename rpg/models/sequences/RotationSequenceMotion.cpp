// Rotation choice from a facing angle, frame indexes, and the figure's movement within a cycle.

#include "rpg/models/sequences/RotationSequence.h"

#include "rpg/core/shell/system/HostServices.h"
#include "rpg/session/multiplayer/GameNetwork.h"

#include <cmath>

namespace {

constexpr float kTwoPi = 6.2831855f;

// The angle brought into [low, high): a turn is added or taken off once; what stays outside is
// clamped to the nearer end of the turn's direction.
float WrapAngle(float a, float low, float high)
{
    if (a < low) {
        a += kTwoPi;
        if (a < low || a >= high)
            return low;
    }
    if (a > high) {
        a -= kTwoPi;
        if (a < low || a >= high)
            return high;
    }
    return a;
}

}  // namespace

std::uint32_t CRotationSequence::GetRotationIndex(float angle) const
{
    const float range = m_fRotationalRange;
    // A range of 0 (or not a number) from data covers no sector: everything is rotation 0.
    if (!(range > 0.0f) || m_nRotations <= 1)
        return 0;
    float a = WrapAngle(angle, m_fRotationalOffset, m_fRotationalOffset + range) - m_fRotationalOffset;
    if (a < 0.0f)
        a += kTwoPi;
    if (a >= kTwoPi)
        a -= kTwoPi;
    // Rounding to the nearest centres each sector on its rotation's angle: with 8 rotations over a
    // full turn, rotation 1 answers for about 22.5 to 67.5 degrees past the offset.
    const float         scaled = a * (static_cast<float>(m_nRotations) / range);
    const float         near   = std::nearbyint(scaled);
    // The bounds are tested before the cast because converting a float outside the unsigned range
    // is undefined. A NaN angle fails them and gives rotation 0.
    const std::uint32_t i      = near >= 0.0f && near < 4294967296.0f ? static_cast<std::uint32_t>(near) : 0;
    if (i < m_nRotations)
        return i;
    // On a full turn, rounding past the last rotation leads back to the first: 350 degrees with 8
    // rotations gives 7.78, rounded to 8, then 0. A partial range has no such neighbour, so its
    // last rotation is kept.
    if (std::fabs(range - kTwoPi) < 0.01f)
        return i - m_nRotations < m_nRotations ? i - m_nRotations : 0;
    return m_nRotations - 1;
}

float CRotationSequence::GetRotationAngle(std::uint32_t rotation) const
{
    if (m_nRotations <= 1)
        return m_fRotationalOffset;
    return m_fRotationalOffset + static_cast<float>(rotation) * (m_fRotationalRange / static_cast<float>(m_nRotations));
}

CFrame* CRotationSequence::GetFrameInRotation(std::uint32_t rotation, std::uint32_t frame) const
{
    // The frame is not checked against the rotation's length: with 6 frames per rotation, frame 6
    // of rotation 0 is frame 0 of rotation 1.
    return CSequence::GetFrame(m_nFramesPerRotation * rotation + frame);
}

std::int32_t CRotationSequence::GetFrameIndex(std::uint32_t frameInRotation, float angle, std::uint32_t localPhase,
                                              std::uint32_t networkPhase) const
{
    const std::uint32_t perRotation = m_nFramesPerRotation;
    const std::uint32_t rotation    = GetRotationIndex(angle);
    if (!HasFlag(SequenceAutoAnimate)) {
        // A one-frame rotation shows its frame whatever is asked for; otherwise a frame past the
        // end gives -1 instead of running into the next rotation.
        const std::uint32_t frame = perRotation == 1 ? 0 : frameInRotation;
        if (frame >= perRotation)
            return -1;
        return static_cast<std::int32_t>(rotation * perRotation + frame);
    }
    const std::uint32_t phase = HasFlag(SequenceSyncAutoAnimate) ? 0 : IsNetworkGame() ? networkPhase : localPhase;
    return static_cast<std::int32_t>(rotation * perRotation +
                                     GetAutoAnimationFrame(GetFramesPerSecond(), perRotation, phase));
}

std::uint32_t GetAutoAnimationFrame(float framesPerSecond, std::uint32_t count, std::uint32_t phase)
{
    if (count == 0)
        return 0;
    // Milliseconds times rate times 0.001 gives frames, and the phase adds whole frames. At 2500
    // ms, 10 frames per second, phase 3 and a count of 8, that is 25 + 3 = 28, and 28 % 8 = 4.
    const float frame = static_cast<float>(GetTickCount24()) * framesPerSecond * 0.001f +
                        static_cast<float>(phase & 0x7FFF);
    const float near = std::nearbyint(frame);
    const std::uint32_t index =
        std::isfinite(near) && std::fabs(near) < 9.2e18f ? static_cast<std::uint32_t>(static_cast<std::int64_t>(near)) : 0;
    return index % count;
}

// ---- movement --------------------------------------------------------------------------------

bool CRotationSequence::HasMovement() const
{
    // Rotation 0's cycle pair answers for the whole sequence; the other rotations are not looked
    // at.
    return m_nDeltas > 0 && (m_pDeltas[0].dx != 0 || m_pDeltas[0].dy != 0);
}

void CRotationSequence::GetFrameDelta(float* x, float* y, std::uint32_t rotation, std::uint32_t frame) const
{
    // Frame 0 is the origin of the cycle, while its slot holds the cycle's total, so the slot must
    // not be read as a position here.
    const SDelta delta = frame == 0 ? SDelta{0, 0} : DeltaAt(m_nFramesPerRotation * rotation + frame);
    *x                 = static_cast<float>(delta.dx);
    *y                 = static_cast<float>(delta.dy);
}

void CRotationSequence::GetCycleDelta(float* x, float* y, std::uint32_t rotation) const
{
    const SDelta delta = DeltaAt(m_nFramesPerRotation * rotation);
    *x                 = static_cast<float>(delta.dx);
    *y                 = static_cast<float>(delta.dy);
}

void CRotationSequence::FillPosition(float* x, float* y, std::uint32_t rotation, float position) const
{
    const std::uint32_t perRotation = m_nFramesPerRotation;
    if (perRotation == 0 || !(position >= 0.0f)) {
        *x = *y = 0.0f;
        return;
    }
    const float         floor = std::floor(position);
    const std::uint32_t i     = floor < static_cast<float>(perRotation) ? static_cast<std::uint32_t>(floor) : perRotation - 1;
    const std::uint32_t next  = i + 1 >= perRotation ? i + 1 - perRotation : i + 1;
    const float         t     = position - floor;
    float ax, ay, bx, by;
    GetFrameDelta(&ax, &ay, rotation, i);
    GetFrameDelta(&bx, &by, rotation, next);
    // After the last frame comes frame 0 of the following cycle, so the cycle's travel is added to
    // its zero position. With 4 frames at 0, 10, 20 and 30 and a cycle of 40, position 3.5 gives
    // 35; without this step it would slide back to 15.
    if (i + 1 >= perRotation) {
        float cx, cy;
        GetCycleDelta(&cx, &cy, rotation);
        bx += cx;
        by += cy;
    }
    *x = ax + (bx - ax) * t;
    *y = ay + (by - ay) * t;
}

void CRotationSequence::GetMovementBetween(float* x, float* y, std::uint32_t rotation, float from, float to,
                                           bool forward) const
{
    // A target that lies against the direction means the cycle's end was crossed once. With frames
    // at 0, 10, 20 and 30 and a cycle of 40, forward from 3.5 to 0.5 gives 5 + 40 - 35 = 10, and
    // backward from 0.5 to 3.5 gives 35 - 40 - 5 = -10.
    const float cycles = forward ? (to < from ? 1.0f : 0.0f) : (to > from ? -1.0f : 0.0f);
    const float last   = static_cast<float>(m_nFramesPerRotation) - 1.0f;
    if (from >= static_cast<float>(m_nFramesPerRotation))
        from = last;
    float fx, fy, tx, ty, cx, cy;
    FillPosition(&fx, &fy, rotation, from);
    FillPosition(&tx, &ty, rotation, to);
    GetCycleDelta(&cx, &cy, rotation);
    *x = tx + cycles * cx - fx;
    *y = ty + cycles * cy - fy;
}
