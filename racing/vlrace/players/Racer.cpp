/*
 * Answers questions about a racer's pose, speed and size from its car's simulation, and keeps the
 * borrowed list of racers. Each query walks from car to simulation to body or bound, and a missing
 * link gives a neutral answer instead of a failure. Reset replays the stored place through
 * SetResetPosition, so without an earlier call the racer goes to the origin. The list hangs on one
 * global pointer and has to be created before GetInstance gives anything but null.
 */
#include "racing/vlrace/players/Racer.h"

#include <utility>

#include "racing/vlcar/Car.h"
#include "racing/vlcar/model/CarModel.h"
#include "racing/vlcar/sim/CarSim.h"
#include "racing/vlrace/players/Player.h"
#include "racing/vlrace/players/PlayerManager.h"
#include "racing/zel/src/memory/New.h"
#include "racing/zel/src/phbound/Bound.h"
#include "racing/zel/src/phcore/bodies/RigidBody.h"

namespace {

vlRacerList* g_racers = nullptr;

// GetMatrix returns a reference, so its fallback needs storage that outlives the call.
const Matrix34& Identity()
{
    static const Matrix34 identity = [] {
        Matrix34 m;
        m.Identity();
        return m;
    }();
    return identity;
}

} // namespace

vlRacer::vlRacer() = default;

// Defined here, where vlCar is complete, because the unique_ptr has to destroy a type the header
// only forward-declares.
vlRacer::~vlRacer() = default;

// Destroys the car held before, so earlier pointers from GetCar end here.
void vlRacer::SetCar(std::unique_ptr<vlCar> car) { m_car = std::move(car); }

const Matrix34& vlRacer::GetMatrix() const
{
    const vlCarSim*    sim = m_car ? m_car->GetCarSim() : nullptr;
    const phRigidBody* body = sim ? sim->GetBody() : nullptr;
    return body ? body->GetMatrix() : Identity();
}

Vector3 vlRacer::GetVelocity() const
{
    const vlCarSim*    sim = m_car ? m_car->GetCarSim() : nullptr;
    const phRigidBody* body = sim ? sim->GetBody() : nullptr;
    return body ? body->GetVelocity() : Vector3{0.0f, 0.0f, 0.0f};
}

float vlRacer::GetExtents(float& halfWidth, float& halfLength) const
{
    const vlCarSim* sim = m_car ? m_car->GetCarSim() : nullptr;
    const phBound*  bound = sim ? sim->GetBound() : nullptr;
    if (!bound) {
        halfWidth = halfLength = 0.0f;
        return 0.0f;
    }
    halfWidth = 0.5f * (bound->GetBoxMax().x - bound->GetBoxMin().x);
    halfLength = 0.5f * (bound->GetBoxMax().z - bound->GetBoxMin().z);
    return bound->GetRadiusAroundOrigin();
}

void vlRacer::SetResetPosition(float x, float y, float z, float heading)
{
    m_reset[0] = x;
    m_reset[1] = y;
    m_reset[2] = z;
    m_reset[3] = heading;
    if (vlCarSim* sim = m_car ? m_car->GetCarSim() : nullptr) {
        sim->SetStartPosition({x, y, z});
        sim->SetStartOrientation({0.0f, heading, 0.0f});
        sim->PlaceOnGround();
    }
}

int vlRacer::GetCarState() const { return m_car && m_car->GetCarSim() ? m_car->GetCarSim()->GetState() : vlCarSim::kDriving; }

void vlRacer::SetCarState(int state)
{
    if (m_car && m_car->GetCarSim())
        m_car->GetCarSim()->SetState(state);
}

void vlRacer::Reset()
{
    if (m_car && m_car->GetCarModel())
        m_car->GetCarModel()->RepairPanels();
    SetResetPosition(m_reset[0], m_reset[1], m_reset[2], m_reset[3]);
    if (m_car)
        m_car->Reset();
    // Comes after the car's own reset, so the racer ends up driving even if it was waiting before.
    SetCarState(vlCarSim::kDriving);
    LeaveGrid();
}

vlRacerList* vlRacerList::CreateInstance()
{
    if (!g_racers)
        g_racers = memNew vlRacerList;
    return g_racers;
}

void vlRacerList::DestroyInstance()
{
    delete g_racers;
    g_racers = nullptr;
}

vlRacerList* vlRacerList::GetInstance() { return g_racers; }

bool vlRacerList::Add(vlRacer* racer)
{
    if (m_count == kMaxRacers)
        return false;
    m_racers[m_count++] = racer;
    return true;
}

void vlRacerList::Build()
{
    // Starts over, so opponents added earlier drop out; add them after this call.
    m_count = 0;
    const vlPlayerManager* players = vlPlayerManager::GetInstance();
    for (int i = 0; players && i < players->PlayerCount(); ++i)
        Add(players->GetPlayer(i));
}

void vlRacerList::Remove(const vlRacer* racer)
{
    for (int i = 0; i < m_count; ++i)
        if (m_racers[i] == racer) {
            // Leaves a hole instead of closing the gap, so the others keep their indices and
            // whoever walks the list must expect null.
            m_racers[i] = nullptr;
            return;
        }
}
