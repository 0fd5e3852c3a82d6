/*
 * Measures velocity from successive positions, sorts it into a kind of trouble and counts the
 * confirmed episodes. Update works in a fixed order: velocity, the recovery wait of a confirmed
 * episode, classification, debounce, then the episode history. During the recovery wait it returns
 * before classifying, so an episode adds one history entry however long the wait lasts. Entry 0 is
 * the newest, and the fourth linked entry sets the latch that TakeReallyStuck clears.
 */
#include "racing/vlai/car/StuckDetector.h"

#include "racing/vlgame/world/roads/GroundPlane.h"

using namespace aiGround;

namespace {

constexpr float kCrawl = 1.34112f;   // 3 mph
constexpr float kEpisodeGap = 15.0f, kEpisodeRange = 60.0f;

} // namespace

void aiStuckDetector::Reset()
{
    const Vector3 last = m_lastPosition;
    const bool    have = m_havePosition;
    *this = aiStuckDetector();
    // The car has not moved: its speed stays measurable across the reset.
    m_lastPosition = last;
    m_havePosition = have;
}

bool aiStuckDetector::Update(const aiStuckCar& car, float dt, float raceClock)
{
    if (dt > 0.0f && m_havePosition)
        m_velocity = (car.position - m_lastPosition) * (1.0f / dt);
    m_lastPosition = car.position;
    m_havePosition = true;

    if (m_current != kNone) {
        m_recoveryTime += dt;
        const bool tipped = m_current == kTipped || m_current == kTippedLeft;
        // A blocked episode ends after 2 s whatever the car does. A tipped one lasts until the car
        // is within 60 degrees of upright, well inside the 75 degrees that started it, so it
        // cannot flicker at the limit.
        if (tipped ? car.upY >= 0.5f : m_recoveryTime > 2.0f) {
            m_candidate = m_current = kNone;
            m_candidateTime = 0.0f;
            m_sampled = false;
        } else {
            return false;
        }
    }

    const float along = Dot(m_velocity, car.forward);
    int         kind = kNone;
    if (car.upY < 0.25882f && Length(m_velocity) < kCrawl)
        kind = car.steering < 0.0f ? kTippedLeft : kTipped;
    else if (car.throttle > 0.1f && car.gear > 1 && along < kCrawl)
        kind = kBlockedForwards;
    else if (car.throttle > 0.1f && car.gear < 1 && -along < kCrawl)
        kind = kBlockedReversing;

    if (kind == kNone) {
        m_current = kNone;
        m_candidateTime = 0.0f;
    } else if (kind != m_candidate || kind == m_current) {
        m_candidate = kind;
        m_candidateTime = 0.0f;
    } else {
        m_candidateTime += dt;
        if (m_candidateTime > 1.5f) {
            m_current = m_candidate;
            m_recoveryTime = m_candidateTime = 0.0f;
        }
    }

    if (m_reallyStuck)
        return true;
    if (m_current != kNone && !m_sampled && raceClock > 3.0f) {
        for (int i = 3; i > 0; --i) {
            m_sampleTimes[i] = m_sampleTimes[i - 1];
            m_samplePositions[i] = m_samplePositions[i - 1];
        }
        m_sampleTimes[0] = raceClock;
        m_samplePositions[0] = car.position;
        m_samples = m_samples < 4 ? m_samples + 1 : 4;
        m_sampled = true;
        // Each episode is compared with the one before it, not with the first: stops at 10, 22, 34
        // and 46 s in one place make four, while a gap of 16 s starts the count again at 1.
        if (m_samples > 1 && (raceClock - m_sampleTimes[1] > kEpisodeGap ||
                              (car.position - m_samplePositions[1]).Mag() > kEpisodeRange))
            m_samples = 1;
    }
    if (m_current == kNone && m_samples > 0) {
        if (raceClock - m_sampleTimes[0] > kEpisodeGap || (car.position - m_samplePositions[0]).Mag() > kEpisodeRange)
            m_samples = 0;
        return false;
    }
    if (m_samples < 4)
        return false;
    m_reallyStuck = true;
    return true;
}

bool aiStuckDetector::TakeReallyStuck()
{
    if (!m_reallyStuck)
        return false;
    Reset();
    return true;
}
