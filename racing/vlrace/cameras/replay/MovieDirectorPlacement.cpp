// The movie director's placement queries: where a shot's camera, dolly rail or ellipsoid can
// stand near the car, from the city's roads and the level's geometry.

#include "racing/vlrace/cameras/replay/MovieDirector.h"

#include <algorithm>
#include <cmath>

#include "racing/vlcar/Car.h"
#include "racing/vlgame/world/city/CityWorld.h"
#include "racing/vlrace/cameras/replay/CameraSweep.h"
#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/phcore/level/Level.h"

namespace {

constexpr float         kNearestRoadDistance = 5.0f;
constexpr float         kShortestDolly = 0.01f;   // metres; a shorter rail cannot track the car
constexpr float         kMaxEllipsoidRadius = 20.0f;
constexpr float         kMinFreeEllipsoidRadius = 12.0f;   // 20 x 0.6
// MovieDirectorBench.cpp holds its own copy of this value and aborts when its scan and
// FindLargestSphere disagree, so the two change together.
constexpr std::uint32_t kLargestSphereFlags = 0x10009;

} // namespace

// The caller's network comes first, then the city's, and null when there is no city. Rail numbers
// from Router() are looked up in this network, so the two have to describe the same roads.
const aiRailNetwork* vlMovieDirector::Network() const
{
    if (m_network)
        return m_network;
    vlCityLevel* city = vlCityLevel::GetInstance();
    return city ? &city->Roads() : nullptr;
}

const aiRouter* vlMovieDirector::Router() const
{
    if (m_router)
        return m_router;
    const vlCityLevel* city = vlCityLevel::GetInstance();
    return city ? &city->Router() : nullptr;
}

std::uint16_t vlMovieDirector::NearestRoad() const
{
    const aiRailNetwork* network = Network();
    const aiRouter*      router = Router();
    if (!m_car || !network || !router || network->RailCount() == 0 || !router->InBounds(CarPosition()))
        return kNoRoad;
    const aiRail* rail = network->GetRail(router->RunningOnRail(CarPosition(), kNearestRoadDistance));
    return rail && network->GetRoad(rail->road) ? rail->road : kNoRoad;
}

// The first lane's two end nodes stand for the whole road. On false, start and end may be
// untouched or not finite, so callers must drop them.
bool vlMovieDirector::RoadSegment(std::uint16_t road, Vector3& start, Vector3& end) const
{
    const aiRailNetwork* network = Network();
    const aiRoad*        record = network ? network->GetRoad(road) : nullptr;
    if (!record || record->rails.empty())
        return false;
    const aiRail*     rail = network->GetRail(record->rails.front());
    const aiRailNode* from = rail ? network->GetNode(rail->startNode) : nullptr;
    const aiRailNode* to = rail ? network->GetNode(rail->endNode) : nullptr;
    if (!from || !to)
        return false;
    start = from->position;
    end = to->position;
    return start.IsFinite() && end.IsFinite();
}

// Tries the road's rail first and falls back to two rails beside the car, which need no road at
// all. On false, dolly may hold a rejected road rail.
bool vlMovieDirector::ChooseDolly(std::uint16_t road, vlCamDolly& dolly)
{
    const aiRailNetwork* network = Network();
    const aiRoad*        record = network && road != kNoRoad ? network->GetRoad(road) : nullptr;
    if (record) {
        if (record->kind == aiRoad::kOther) {
            coreDisplayf(" Since its a rail road we skip tRoad Based Dolly");
        } else if (FormRoadDolly(road, dolly) && ValidateDollyParam(dolly, CarPosition())) {
            return true;
        }
    }
    vlCamDolly left, right;
    const Vector3 side = CarBody().a;
    FormSideDolly(side, left);
    FormSideDolly(-side, right);
    // FormSideDolly answers true whatever it finds, so the choice rests on these checks. They also
    // shorten the rails, so the lengths compared below are the clear ones; equal lengths take the
    // right one.
    const bool leftOk = ValidateDollyParam(left, CarPosition());
    const bool rightOk = ValidateDollyParam(right, CarPosition());
    if (!leftOk && !rightOk)
        return false;
    if (leftOk && (!rightOk || left.length > right.length)) {
        dolly = left;
        coreDisplayf(" CHOSE LEFT DOLLY ");
    } else {
        dolly = right;
        coreDisplayf(" RIGH DOLLY CHOSEN");
    }
    return true;
}

bool vlMovieDirector::FormRoadDolly(std::uint16_t road, vlCamDolly& dolly)
{
    const aiRailNetwork* network = Network();
    const aiRoad*        record = network ? network->GetRoad(road) : nullptr;
    if (!record)
        return false;
    if (record->kind == aiRoad::kIntersection)
        return FormIntersectionDolly(road, dolly);
    if (record->kind == aiRoad::kFreeway)
        return FormSegmentDolly(road, dolly);
    // Any other road: from the current shot's place to the road's centre, 1 m up.
    Vector3 start, end;
    if (!RoadSegment(road, start, end))
        return false;
    const Vector3 centre(record->centreX, (start.y + end.y) * 0.5f + 1.0f, record->centreZ);
    if (!centre.IsFinite() || (centre - m_shot.position).Mag() < kShortestDolly)
        return false;
    dolly.Set(m_shot.position, centre);
    return true;
}

// Runs a rail between the near ends of two roads that follow one another in the neighbour list. It
// relies on FormRoadDolly having found the network and the record. When no such pair serves, the
// intersection's own first lane does.
bool vlMovieDirector::FormIntersectionDolly(std::uint16_t road, vlCamDolly& dolly)
{
    const aiRailNetwork* network = Network();
    const aiRoad*        record = network->GetRoad(road);
    const int            n = static_cast<int>(record->neighbours.size());
    if (n > 1) {
        const int     i = Random().Next() % n;
        const int     j = (i + 1) % n;
        const aiRoad* first = network->GetRoad(record->neighbours[static_cast<std::size_t>(i)]);
        const aiRoad* second = network->GetRoad(record->neighbours[static_cast<std::size_t>(j)]);
        Vector3       a0, a1, b0, b1;
        if (first && second && network->IsRoadOpen(*first) && network->IsRoadOpen(*second) &&
            RoadSegment(record->neighbours[static_cast<std::size_t>(i)], a0, a1) &&
            RoadSegment(record->neighbours[static_cast<std::size_t>(j)], b0, b1)) {
            // Each road's end nearer the intersection.
            const Vector3 centre(record->centreX, 0.0f, record->centreZ);
            const auto    flat = [&](const Vector3& p) { return (Vector3(p.x, 0.0f, p.z) - centre).Mag2(); };
            const Vector3 p1 = flat(a0) < flat(a1) ? a0 : a1;
            const Vector3 p2 = flat(b0) < flat(b1) ? b0 : b1;
            const Vector3 along = p2 - p1;
            const float   length = along.Mag();
            // A metre comes off both ends, so ends 10 m apart give an 8 m rail; at 2 m nothing
            // would be left.
            if (length > 2.0f + kShortestDolly) {
                const Vector3 unit = along * (1.0f / length);
                dolly.Set(p1 + unit, p2 - unit);
                return true;
            }
        }
    }
    return FormSegmentDolly(road, dolly);
}

bool vlMovieDirector::FormSegmentDolly(std::uint16_t road, vlCamDolly& dolly)
{
    Vector3 start, end;
    if (!RoadSegment(road, start, end) || (end - start).Mag() < kShortestDolly)
        return false;
    start.y += 4.0f;
    end.y += 4.0f;
    dolly.Set(start, end);
    return true;
}

// Three sweeps lay the rail: out to the side of the car, out to the side from a point ahead, then
// from the first place towards the second. With nothing in the way and the default timing, it
// starts 60 m to the side and runs 200 m. ValidateDollyParam decides whether it is usable.
bool vlMovieDirector::FormSideDolly(const Vector3& side, vlCamDolly& dolly)
{
    Vector3 c = CarPosition();
    c.y += 1.0f;
    Vector3 a, b, e;
    vlCameraSweep(m_car, a, c, c + side * m_timing.sideDistance);
    Vector3 ahead = c;
    ahead.AddScaled(CarBody().c, -m_timing.aheadDistance);
    vlCameraSweep(m_car, b, ahead, ahead + side * m_timing.sideDistance);
    vlCameraSweepNarrow(m_car, e, a, b);
    dolly.Set(a, e);
    return true;
}

// Cuts the rail to its clear part, then tests the view from it. The dolly can be rewritten even
// when the answer is false.
bool vlMovieDirector::ValidateDollyParam(vlCamDolly& dolly, const Vector3& carPosition)
{
    // Written as a negated >= so that a NaN length is refused too.
    if (!(dolly.length >= kShortestDolly) || !dolly.start.IsFinite())
        return false;
    const Vector3 end = dolly.PointAt(1.0f);
    const Vector3 middle = dolly.PointAt(0.5f);
    Vector3       s, e;
    // Both sweeps start at the middle, so the kept part surrounds it: a 40 m rail blocked 5 m past
    // the middle keeps 20 + 5 = 25 m. A block at the middle itself can leave nothing, hence the
    // second length check.
    vlCameraSweepNarrow(m_car, s, middle, dolly.start);
    vlCameraSweepNarrow(m_car, e, middle, end);
    dolly.Set(s, e);
    if (!(dolly.length >= kShortestDolly))
        return false;
    // Sight is tested from where the camera would stand for this car position, height included,
    // not from the rail's ends; the clamp keeps that point on the rail.
    dolly.Track(carPosition, 0.0f);
    Vector3 camera = dolly.PointAt(std::clamp(dolly.current, 0.0f, 1.0f));
    camera.y += dolly.Height(std::hypot(camera.x - carPosition.x, camera.z - carPosition.z));
    if (CanSee(camera))
        return true;
    coreWarningf("ValidateDollyParam . the camera cant see the target , so did not select it");
    return false;
}

// The road is not used. The camera stands where a sweep ends that aims 60 m ahead of the car and 5
// m above its origin, so a wall ahead brings it nearer.
bool vlMovieDirector::FormProbedCameraPosition(std::uint16_t, Vector3& position, const Vector3& carPosition)
{
    Vector3 k = carPosition;
    k.y += 1.0f;
    Vector3 t = k;
    t.AddScaled(CarBody().c, -60.0f);
    t.y += 4.0f;
    vlCameraSweep(m_car, position, k, t);
    position.Print(" got a FormProbedCameraPosition", true);
    return true;
}

// verticalAxis is input as well as output: the caller sets the height to probe, and success
// replaces it with the height found. The road attempt writes to the ellipsoid after its last
// check, so a failed one leaves that input intact for the free attempt.
bool vlMovieDirector::FormEllipsoid(std::uint16_t road, vlCamEllipsoid& ellipsoid)
{
    ellipsoid.probed = 0;
    if (road != kNoRoad && FormRoadEllipsoidCamera(road, ellipsoid))
        return true;
    return FormFreeEllipsoid(ellipsoid);
}

bool vlMovieDirector::FormRoadEllipsoidCamera(std::uint16_t road, vlCamEllipsoid& ellipsoid)
{
    const aiRailNetwork* network = Network();
    const aiRouter*      router = Router();
    const aiRoad*        record = network ? network->GetRoad(road) : nullptr;
    Vector3              start, end;
    if (!record || !router || !RoadSegment(road, start, end))
        return false;
    const Vector3 m(record->centreX, (start.y + end.y) * 0.5f, record->centreZ);
    const aiRail* nearest = router->InBounds(m) ? network->GetRail(router->NearestRail(m)) : nullptr;
    if (!nearest) {
        coreWarningf("FormRoadEllipsoidCamera :: cnClosestRail could not be found");
        return false;
    }
    // The road's width: across its two kerb lines where it has them, else its circle.
    const aiRoad* owner = network->GetRoad(nearest->road);
    float         width = owner ? owner->radius : 0.0f;
    if (owner && !owner->edges[0].empty() && !owner->edges[1].empty())
        width = (owner->edges[0].front() - owner->edges[1].back()).Mag();
    // A 14 m width gives radius 14, a 30 m one 20. A rail without a road record gives width 0 and
    // is refused below.
    const float radius = std::min(width, kMaxEllipsoidRadius);
    if (!(radius > 0.0f))
        return false;
    const Vector3 c = m + Vector3(0.0f, 4.0f, 0.0f);
    Vector3       u;
    vlCameraSweep(m_car, u, c, c + Vector3(0.0f, ellipsoid.verticalAxis, 0.0f));
    if (!(u.y > c.y))
        return false;
    ellipsoid.radius = radius;
    ellipsoid.verticalAxis = u.y - c.y;
    ellipsoid.centre = c;
    return true;
}

bool vlMovieDirector::FormFreeEllipsoid(vlCamEllipsoid& ellipsoid)
{
    Vector3 c = CarPosition();
    c.y += 4.0f;
    Vector3 h;
    Vector3 ahead = c;
    ahead.AddScaled(CarBody().c, -40.0f);
    vlCameraSweep(m_car, h, c, ahead);
    const Vector3 m = (c + h) * 0.5f;
    // Half the clear distance is the radius, so the ellipsoid reaches from above the car to where
    // the sweep ended: 30 m clear gives 15 m, and less than 24 m is refused. The 40 m sweep keeps
    // it within 20 m without a cap.
    const float   r = (m - c).Mag();
    if (!(r >= kMinFreeEllipsoidRadius)) {
        coreWarningf(" The Ellipsoid camera is too small - So rejected");
        return false;
    }
    Vector3 u;
    vlCameraSweep(m_car, u, m, m + Vector3(0.0f, ellipsoid.verticalAxis, 0.0f));
    if (!(u.y > m.y))
        return false;
    ellipsoid.radius = r;
    ellipsoid.verticalAxis = u.y - m.y;
    ellipsoid.centre = m;
    return true;
}

bool vlMovieDirector::FindLargestSphere(Vector3& centre, float& radius)
{
    centre = CarPosition();
    centre.y += 1.0f;
    // The revolving camera flies the circle at the centre's height: a sphere of that radius
    // would reach into the ground under the car and never be clear, so the circle is tested.
    float clear = 0.0f;
    // Stops at the first radius that is not clear: with a wall 30 m away, 12, 17, 22 and 27 pass,
    // 32 fails and the answer is 27. On false, centre has already been changed but radius has not.
    for (float r = 12.0f; r <= 47.0f; r += 5.0f) {
        if (!vlCircleClear(m_car, centre, r, kLargestSphereFlags))
            break;
        clear = r;
    }
    if (clear == 0.0f)
        return false;
    radius = clear;
    coreDisplayf("Found Largest Sphere %f", static_cast<double>(clear));
    return true;
}
