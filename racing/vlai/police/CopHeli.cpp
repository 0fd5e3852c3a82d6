/*
 * Flies one police helicopter and points its searchlight, a frame at a time. Frame searches with
 * the aim point the last frame left, then moves the target point, the body and the aim in that
 * order, and passes the result on for drawing. The target point ties it together: the path, the
 * rails or a tracked player's car place it, Fly steers towards it and Aim circles it. A spotted
 * player is called in to the police tables, which also supply the immune areas the flight goes
 * round.
 */
#include "racing/vlai/police/CopHeli.h"

#include "racing/vlai/police/CopMgr.h"
#include "racing/vlgame/services/AudioManager.h"
#include "racing/vlgame/world/roads/GroundPlane.h"
#include "racing/vlgame/world/roads/RailNetwork.h"
#include "racing/vlgame/world/roads/Router.h"
#include "racing/vlrace/race/RaceBase.h"

#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/phcore/level/Level.h"

#include <algorithm>
#include <cmath>

using namespace aiGround;

namespace {

constexpr float kPullIn = 2.1f;
constexpr float kTargetLead = 0.3f;
constexpr float kDrag = 0.995f;
constexpr float kSweepRate = 1.5f;
constexpr float kSearchRadius = 7.0f, kTrackRadius = 4.0f;
// Added to the beam radius, 4.5 m after Reset, this makes a car count as lit within 6 m of the aim
// point.
constexpr float kSpotRadius = 1.5f;
constexpr float kBeamLength = 1.25f;
constexpr float kHeightMatch = 5.0f;
constexpr float kLoseDistance = 20.0f;
constexpr float kTrackLead = 0.025f;
constexpr float kClimbRate = 0.333f;
constexpr float kMphToMetres = 0.44704f;
// The probe towards the helicopter meets everything; the one from it only these kinds.
constexpr std::uint32_t kAllKinds = 0xFFFFFFFFu, kBeamKinds = 0x11u;

} // namespace

aiCopHeli::aiCopHeli(const aiCopHeliWorld& world) : m_world(world)
{
    Reset();
}

aiCopHeli::~aiCopHeli() { aiCopMgr::RemoveHelicopter(this); }

void aiCopHeli::Load(const vlRaceHelicopterDef& def)
{
    // The position serves a helicopter without a path; otherwise the first node replaces it. It
    // and the inactive flag have to be set before Reset, which reads both.
    m_start = def.position;
    m_startInactive = def.values[0] > 0 ? 1 : 0;
    if (m_path.Load(def))
        m_start = m_path.First().position;
    Reset();
}

void aiCopHeli::Reset()
{
    // SetPosition sets the previous height to the start's own, so it has to run before the next
    // line puts in the cruise height.
    SetPosition(m_start);
    m_height = m_previousHeight = kCruiseHeight;
    m_beamRadius = (kSearchRadius + 2.0f) * 0.5f;
    m_tracked = kNoTrack;
    m_reported = 0;
    m_active = m_startInactive != 0 ? 0 : 1;
    m_orbitCounter = 0;
    m_inverseLength = 1.0f;
    m_mode = kRails;
    if (!m_path.Empty()) {
        m_path.Restart();
        MeasureSegment();
        m_mode = kPath;
    }
}

void aiCopHeli::MeasureSegment()
{
    const float length = m_path.Empty() ? 0.0f : (m_path.Current().position - m_segmentStart).Mag();
    m_inverseLength = length < 0.0001f ? 1.0f : 1.0f / length;
}

void aiCopHeli::SetPosition(const Vector3& p)
{
    m_position = p;
    m_previousHeight = p.y;
    m_direction = {0.0f, 0.0f, 1.0f};
    m_speed = 1.0f;
    // The target starts 10 m to the side, on the inner orbit, so that the first offset from it has
    // a direction.
    m_target = {p.x - 10.0f, 0.0f, p.z};
    m_targetVelocity = m_previousTargetVelocity = VEC3_ZERO;
    m_rail = -1;
    m_fraction = 0.0f;
    m_sweepAngle = 0.0f;
    m_segmentStart = m_aim = m_lightHit = m_target;
    m_lightFraction = 1.0f;
    m_lightNormal = {0.0f, 1.0f, 0.0f};
}

// The new segment starts at the present target point, so a change of mode does not make the target
// jump. Without a router the rail is -1, and UpdateTarget asks again in its next frame on the
// rails.
void aiCopHeli::SetMode(int mode)
{
    m_mode = mode;
    m_segmentStart = m_target;
    m_fraction = 0.0f;
    if (mode == kRails) {
        m_rail = m_world.router != nullptr ? m_world.router->NearestRail(m_position) : -1;
    } else {
        m_path.MoveNearest(m_segmentStart);
        MeasureSegment();
    }
}

void aiCopHeli::Frame(float dt)
{
    if (m_active == 0) {
        m_looks.Hide();
        return;
    }
    // Search has to come before Update: UpdateTarget compares the tracked car's height with the
    // light hit found here.
    Search();
    Update(dt);
    m_looks.Show(m_position, m_direction, m_speed, m_beamEnd, {m_lightHit, m_lightNormal, m_lightFraction, m_sweepRadius});
}

void aiCopHeli::DrawBody()
{
    // Reset can make the helicopter inactive while its looks still count as shown, until the next
    // Frame hides them; this test covers that gap.
    if (m_active != 0)
        m_looks.DrawBody();
}

void aiCopHeli::DrawSearchlight()
{
    if (m_active != 0)
        m_looks.DrawSearchlight();
}

void aiCopHeli::Search()
{
    const std::vector<aiBrainObstacle>* players = m_world.players;
    // Players are tried in index order and the first one under the light is taken, even if another
    // is nearer.
    if (m_tracked == kNoTrack && players != nullptr) {
        for (std::size_t i = 0; i < players->size(); ++i) {
            const Vector3& car = (*players)[i].position;
            if (std::fabs(car.y - m_lightHit.y) < kHeightMatch && Distance(car, m_aim) < kSpotRadius + m_beamRadius) {
                m_tracked = static_cast<int>(i);
                m_reported = 0;
                if (vlAudioManager* audio = vlAudioManager::GetInstance())
                    audio->SayForPlayer(m_tracked, vlRaceSpeech::kHelicopter, 1);
                break;
            }
        }
    }
    if (m_tracked != kNoTrack && m_reported == 0) {
        // A player the police know nothing of yet is called in at the lowest offence: a police
        // car takes only a suspect whose offence is above the one it pursues (none: 0).
        const aiOffenceRecord* known = aiCopMgr::FindOffence(m_tracked);
        aiCopMgr::CallBackup(nullptr, known != nullptr ? *known : aiOffenceRecord{m_tracked, 1});
        // Set whatever CallBackup returns, so a call that no police car took is not repeated for
        // this track.
        m_reported = 1;
    }
    // Going past the aim point lets the beam cross the surface there: from 40 m above the aim it
    // ends 10 m below.
    m_beamEnd = m_position + (m_aim - m_position) * kBeamLength;
    ProbeLight();
}

void aiCopHeli::ProbeLight()
{
    m_lightHit = m_target;
    m_lightFraction = 1.0f;
    m_lightNormal = {0.0f, 1.0f, 0.0f};
    phLevel* level = phLevel::GetCurrent();
    if (level == nullptr)
        return;
    phProbe        probe;
    phIntersection hit;
    probe.start = m_beamEnd;
    probe.end = m_position;
    if (level->TestProbe(probe, hit, nullptr, kAllKinds)) {
        m_lightHit = hit.position;
        // This probe starts at the beam's end, so its fraction is turned round: a hit 0.2 of the
        // way up lies 0.8 of the way down from the helicopter.
        m_lightFraction = 1.0f - hit.fraction;
    }
    probe.start = m_position;
    probe.end = m_beamEnd;
    if (level->TestProbe(probe, hit, nullptr, kBeamKinds) && hit.fraction < m_lightFraction) {
        m_lightHit = hit.position;
        m_lightFraction = hit.fraction;
        m_lightNormal = hit.normal;
    }
}

void aiCopHeli::Update(float dt)
{
    // A frame without time moves nothing and would divide by it.
    if (!(dt > 0.0f))
        return;
    UpdateTarget(dt);
    Fly(dt);
    Aim(dt);
}

int aiCopHeli::NextRail() const
{
    const aiRail* rail = m_world.network != nullptr ? m_world.network->GetRail(m_rail) : nullptr;
    if (rail == nullptr)
        return -1;
    const std::uint16_t next = m_world.network->NextRailFromNode(rail->endNode, 0);
    return next == aiRailNetwork::kNone ? -1 : next;
}

void aiCopHeli::UpdateTarget(float dt)
{
    m_previousTargetVelocity = m_targetVelocity;
    if (m_tracked != kNoTrack) {
        const std::vector<aiBrainObstacle>* players = m_world.players;
        const bool present = players != nullptr && m_tracked < static_cast<int>(players->size());
        if (present) {
            const aiBrainObstacle& car = (*players)[static_cast<std::size_t>(m_tracked)];
            if (std::fabs(car.position.y - m_lightHit.y) < kHeightMatch) {
                m_rail = -1;
                // Leads the car by 0.025 s of its travel: at 40 m/s the target lies 1 m ahead.
                m_target = car.position + car.velocity * kTrackLead;
                m_targetVelocity = car.velocity;
                m_sweepRadius = kTrackRadius;
                return;
            }
            // The car is at another height than the light but still near: the track is kept and
            // the target waits where it last was.
            if (Distance(car.position, m_aim) <= kLoseDistance)
                return;
        }
        m_tracked = kNoTrack;
        m_reported = 0;
        SetMode(kRails);
    }

    m_sweepRadius = kSearchRadius;
    if (m_mode == kPath) {
        if (FollowPath(dt))
            return;
        SetMode(kRails);
    }
    // Off the rails (a reset, a lost track): the rail nearest the helicopter.
    if (m_rail < 0)
        SetMode(kRails);
    const aiRail*     rail = m_world.network != nullptr ? m_world.network->GetRail(m_rail) : nullptr;
    const aiRailNode* end = rail != nullptr ? m_world.network->GetNode(rail->endNode) : nullptr;
    if (end == nullptr)
        return;
    // One tenth of a metre of the rail a frame; a rail without length is passed at once.
    m_fraction = rail->length > 0 ? m_fraction + 0.1f / (static_cast<float>(rail->length) * 0.1f) : 1.0f;
    // A rail length of 500 stands for 50 m, so a frame adds 0.002 and the rail takes about 500
    // frames.
    if (m_fraction >= 1.0f) {
        const int next = NextRail();
        if (next >= 0) {
            m_segmentStart = m_target;
            m_rail = next;
            m_fraction = 0.0f;
        } else {
            coreErrorf("aiCopHeli:UpdatePosition - ran to end of rail");
            // Staying above 1 makes the next frame look for a following rail again; meanwhile the
            // target rests a tenth of the segment beyond the end node.
            m_fraction = 1.1f;
        }
    }
    const aiRail*     now = m_world.network->GetRail(m_rail);
    const aiRailNode* towards = now != nullptr ? m_world.network->GetNode(now->endNode) : nullptr;
    if (towards == nullptr)
        towards = end;
    m_target = m_segmentStart + (towards->position - m_segmentStart) * m_fraction;
    m_targetVelocity = VEC3_ZERO;
}

bool aiCopHeli::FollowPath(float dt)
{
    if (m_path.Empty() || m_path.Ended())
        return false;
    // At 50 mph, 0.03 s covers 0.67 m, which on a 50 m segment adds 0.0134.
    m_fraction += m_path.Current().speed * dt * kMphToMetres * m_inverseLength;
    if (m_fraction >= 1.0f) {
        m_segmentStart = m_target;
        m_previousHeight = m_height;
        // Advance has to precede MeasureSegment, which measures to the new node. If it ends the
        // path, this call still returns true and the next one returns false.
        m_path.Advance();
        m_fraction = 0.0f;
        MeasureSegment();
    }
    m_target = m_segmentStart + (m_path.Current().position - m_segmentStart) * m_fraction;
    m_targetVelocity = VEC3_ZERO;
    return true;
}

void aiCopHeli::Fly(float dt)
{
    const Vector3 p = m_position;
    const Vector3 t = m_target;
    // The pull towards the target is 2.1 times its ground offset, which needs no division.
    const Vector3 d = Flat(t - p);
    // Steering adds to last frame's velocity: with the target 100 m away, a frame of 0.03 s adds
    // 6.3 m/s towards it.
    const Vector3 v = m_direction * m_speed + d * (kPullIn * dt) + Flat(m_targetVelocity) * (kTargetLead * dt);
    const Vector3 q = Flat(p + v * dt);

    Vector3 centre = Flat(t);
    float   inner = kInnerOrbit, outer = kOuterOrbit;
    float   areaRadius = 0.0f;
    // Over an immune area, or after a target inside one, the helicopter flies a ring a metre
    // wide round the area's edge: asking only where the flight would go, it would fall back to
    // the target's orbit, inside the area, whenever it drifted past the edge.
    const aiRespawnImmuneArea* area = aiCopMgr::FindImmuneArea(q, areaRadius);
    if (area == nullptr)
        area = aiCopMgr::FindImmuneArea(t, areaRadius);
    if (area != nullptr) {
        centre = Flat(area->centre);
        inner = areaRadius;
        outer = areaRadius + 1.0f;
    }
    Vector3 o = q - centre;
    // Straight above the centre the offset has no direction: the last one stays.
    if (o.Mag2() == 0.0f)
        o = Flat(p) - centre;
    const float r = o.Mag();
    if (r == 0.0f)
        return;
    // The offset is scaled along its own direction onto the nearer edge: on the usual orbit 4 m
    // becomes 10 and 60 m becomes 30.
    if (r < inner) {
        o = o * (inner / r);
        m_orbitCounter = std::max(m_orbitCounter - 1, 0);
    } else if (r > outer) {
        o = o * (outer / r);
        ++m_orbitCounter;
    }
    // On the path a node's height blends in along the segment; elsewhere the flight climbs or
    // sinks towards 40 m above the target.
    const bool    nodeHeight = m_mode == kPath && !m_path.Empty() && !m_path.Ended() &&
                            m_path.Current().height != aiHeliPath::kNoHeight;
    const float   height = nodeHeight ? t.y + m_previousHeight + (m_path.Current().height - m_previousHeight) * m_fraction
                                      : p.y + (t.y + kCruiseHeight - p.y) * dt * kClimbRate;
    const Vector3 next{centre.x + o.x, height, centre.z + o.z};
    const Vector3 step = next - p;
    const float   moved = step.Mag();
    if (moved > 0.0f)
        m_direction = step * (1.0f / moved);
    // Speed comes from the step really made, after the orbit has bent it: 1.2 m in 0.03 s is 40
    // m/s, kept as 39.8. The division relies on Update letting no frame without time through.
    m_speed = std::clamp(moved / dt * kDrag, kMinSpeed, kMaxSpeed);
    m_position = next;
    m_height = height;
}

void aiCopHeli::Aim(float dt)
{
    m_sweepAngle += dt * kSweepRate;
    if (m_sweepAngle > 1000.0f)
        m_sweepAngle = 0.0f;
    const float a = m_sweepAngle, r = m_sweepRadius;
    // A smaller swing at other rates is added to the main circle, so the light weaves instead of
    // tracing a plain ring. It stays within 1.3 times the radius on either axis: 9.1 m searching,
    // 5.2 m tracking.
    m_aim = m_target + Vector3{std::sin(a) * r, 0.0f, std::cos(a) * r} +
            Vector3{std::sin(3.0f * a) * 0.3f * r, 0.0f, std::cos(1.8f * a) * 0.3f * r};
}
