/*
 * Feeds the brain from a queue of spheres that the route source lays and Update advances.
 * GetSpheres hands over the queue and GetTarget reduces it to one point; each calls Update first
 * and gives nothing once done is set.
 */
#include "racing/vlai/states/StateDrive.h"

#include "racing/vlai/brain/Brain.h"
#include "racing/vlai/routes/GraphSteerSource.h"
#include "racing/vlgame/world/roads/GroundPlane.h"

#include <algorithm>

namespace {

std::unique_ptr<aiSteerSource> RouteSource(const aiBrainWorld& world)
{
    if (world.network == nullptr)
        return nullptr;
    return std::make_unique<aiGraphSteerSource>(*world.network, world.shortcuts, world.route);
}

} // namespace

aiStateDrive::aiStateDrive(aiBrain& brain) : aiStateSteer(brain, RouteSource(brain.World())) {}

// The cast relies on the constructor taking its source from RouteSource alone.
aiGraphSteerSource* aiStateDrive::GraphSource() const { return static_cast<aiGraphSteerSource*>(Source()); }

bool aiStateDrive::GetTarget(aiSteerTarget& target)
{
    Update();
    if (done != 0)
        return false;
    target.position = Sphere(0).Centre();
    // The direction is scaled to length 0.45, so users of this target must not expect a unit
    // vector.
    if (SphereCount() > 1)
        target.direction = aiGround::Unit(Sphere(1).Centre() - Sphere(0).Centre()) * 0.45f;
    else
        target.direction = aiGround::Unit(-m_brain.Car().forward) * 0.45f;
    target.speed = aiSteerTarget::kNoSpeedLimit;
    return true;
}

bool aiStateDrive::GetSpheres(aiSphereBuffer& buffer, float& speed)
{
    Update();
    if (done != 0)
        return false;
    const int n = std::min(SphereCount(), kQueue);
    buffer.hasPrevious = PassedValid() ? 1 : 0;
    buffer.previous = Passed();
    for (int i = 0; i < n; ++i)
        buffer.spheres[i] = Sphere(i);
    buffer.count = static_cast<std::uint16_t>(n);
    speed = aiSteerTarget::kNoSpeedLimit;
    return true;
}

void aiStateDrive::RewindTo(const Vector3& carPosition)
{
    if (GraphSource() == nullptr)
        return;
    // Reseek before refilling, or the new spheres would be laid from the route position held
    // before the move.
    GraphSource()->ReseekFrom(carPosition);
    FillSpheres(false);
}

// Changes only the source's walker; the spheres already queued stay until they are filled again.
void aiStateDrive::SetRoute(aiPathGraph* walker)
{
    if (GraphSource() != nullptr)
        GraphSource()->SetWalker(walker);
}
