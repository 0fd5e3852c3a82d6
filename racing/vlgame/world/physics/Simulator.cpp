/*
 * Adds car and prop rules around the engine's collision steps. Contact normals between a car and
 * another moving body lose upward tilt before the engine handles the list; at notification,
 * deep-water lists are diverted and bangers get their sound. After the pass, PostCollide caps
 * upward speeds, then gathers the player and opponent cars into a local array and tests them pair
 * by pair with PushApart, which measures overlap through Reach and vlEllipsoidSurfacePoint. These
 * rules keep no state of their own between calls.
 */
#include "racing/vlgame/world/physics/Simulator.h"

#include "racing/vlai/Opponent.h"
#include "racing/vlai/OpponentManager.h"
#include "racing/vlcar/Car.h"
#include "racing/vlcar/model/CarModel.h"
#include "racing/vlcar/sim/CarSim.h"
#include "racing/vlgame/world/physics/DeepWater.h"
#include "racing/vlgame/world/props/Banger.h"
#include "racing/vlrace/players/Player.h"
#include "racing/vlrace/players/PlayerManager.h"
#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/phcore/collision/ImpactList.h"
#include "racing/zel/src/phcore/level/Level.h"

#include <cmath>

namespace {

constexpr float   kTiny = 0.000001f;
constexpr int     kMaxSeparated = 8 + 64;
constexpr int     kBikeWheels = 2;

struct SeparatedCar {
    phRigidBody*   body;
    const Vector3* halfSizes;
};

// Adds the car when it takes part: it has a render model out of stealth and a body.
void Gather(const vlCar* car, SeparatedCar* cars, int& count)
{
    // Cars past the 72nd are left out rather than written past the array.
    if (!car || count >= kMaxSeparated)
        return;
    const vlCarModel* model = car->GetCarModel();
    const vlCarSim*   sim = car->GetCarSim();
    phCollider*       collider = sim ? sim->GetCollider() : nullptr;
    if (!model || model->stealth || !collider || !collider->GetRigidBody())
        return;
    cars[count++] = {collider->GetRigidBody(),
                     sim->GetNumWheels() == kBikeWheels ? &vlSimulator::kBikeHalfSizes : &vlSimulator::kCarHalfSizes};
}

bool IsCar(const phCollider& collider)
{
    const phInst* instance = collider.GetInstance();
    return instance && instance->GetClassType() == vlCar::kClassType;
}

// How far the body's ellipsoid reaches along the world direction.
float Reach(const phRigidBody& body, const Vector3& halfSizes, const Vector3& direction)
{
    const Matrix34& m = body.GetMatrix();
    // Dot products turn the world direction into the body's own axes. The ellipsoid is symmetric,
    // so dropping the signs leaves the length unchanged.
    const Vector3   local{std::fabs(direction.Dot(m.a)), std::fabs(direction.Dot(m.b)), std::fabs(direction.Dot(m.c))};
    return vlEllipsoidSurfacePoint(halfSizes, local).Mag();
}

// A banger, or a part broken off one, that hits the unmoving world sounds its impact.
void SoundBangerImpact(phImpactList& list)
{
    phInst* const pair[2] = {list.GetInstance(-1), list.InstanceB()};
    for (int side = 0; side < 2; ++side) {
        phInst* self = pair[side];
        phInst* other = pair[1 - side];
        // A collider in the list means the other side can move. Either side may be the banger, so
        // both orders are tried.
        if (!self || !other || list.GetCollider(other))
            continue;
        if (self->GetClassType() == vlBanger::kKind)
            static_cast<vlBanger*>(self)->PlayImpactSound(list, self);
        else if (self->GetClassType() == vlBangerPart::kKind && static_cast<vlBangerPart*>(self)->owner)
            static_cast<vlBangerPart*>(self)->owner->PlayImpactSound(list, self);
    }
}

} // namespace

const Vector3 vlSimulator::kCarHalfSizes{0.85f, 0.6f, 1.65f};
const Vector3 vlSimulator::kBikeHalfSizes{0.3f, 0.5f, 0.9f};

Vector3 vlEllipsoidSurfacePoint(const Vector3& halfSizes, const Vector3& direction)
{
    const float a = halfSizes.x, b = halfSizes.y, c = halfSizes.z;
    if (std::fabs(direction.x) > kTiny) {
        const float q = direction.y / direction.x, w = direction.z / direction.x;
        // Comes from putting y = qx and z = wx into x²/a² + y²/b² + z²/c² = 1. Direction (0.3,
        // 0.4, 0.5) on the car's half sizes gives q 1.333, w 1.667 and x 0.369, so the point is
        // (0.369, 0.492, 0.615).
        const float x = std::sqrt(1.0f / (1.0f / (a * a) + (q * q) / (b * b) + (w * w) / (c * c)));
        return Vector3{x, x * q, x * w};
    }
    if (std::fabs(direction.y) <= kTiny)
        return Vector3{0.0f, 0.0f, c};
    const float w = direction.z / direction.y;
    const float y = std::sqrt(1.0f / (1.0f / (b * b) + (w * w) / (c * c)));
    return Vector3{0.0f, y, y * w};
}

void vlSimulator::PostCollide()
{
    phSimulator::PostCollide();
    CapCarVelocities();
    SeparateCars();
}

void vlSimulator::ProcessImpacts(phImpactList& list)
{
    if (!list.impulsesGiven)
        FlattenCarContacts(list);
    phSimulator::ProcessImpacts(list);
}

void vlSimulator::NotifyImpacts(phImpactList& list)
{
    if (!vlIsDeepWaterImpact(list)) {
        phSimulator::NotifyImpacts(list);
        SoundBangerImpact(list);
        return;
    }
    // The list is emptied last, because vlDrownCar takes the contact from it.
    vlDrownCar(list);
    list.DropFrom(0);
}

void vlSimulator::FlattenCarContacts(phImpactList& list)
{
    const phCollider* a = list.ColliderA();
    const phCollider* b = list.ColliderB();
    if (!a || !b || !a->GetRigidBody() || !b->GetRigidBody() || !(IsCar(*a) || IsCar(*b)))
        return;
    // Two upright bodies give k = 0 and a horizontal normal; up-axis heights of 0.5 and 0.5 give k
    // = 0.75. The absolute value makes a body on its roof count as upright. At k = 1 an up axis
    // lies flat and the normals stay as they are.
    const float k = 1.0f - std::fabs(a->GetRigidBody()->GetMatrix().b.y * b->GetRigidBody()->GetMatrix().b.y);
    if (k >= 1.0f)
        return;
    for (int i = list.Count() - 1; i >= 0; --i) {
        Vector3&    n = list.Impact(i).normal;
        const float horizontal = 1.0f - n.y * n.y;
        if (horizontal <= 0.0f)
            continue;
        // With k = 0.75, (0.6, 0.8, 0) gets y = 0.6 and scale = sqrt(0.64 / 0.36) = 1.333, giving
        // (0.8, 0.6, 0), still of unit length.
        const float y = k * n.y;
        const float scale = std::sqrt((1.0f - y * y) / horizontal);
        n = Vector3{n.x * scale, y, n.z * scale};
    }
}

void vlSimulator::CapCarVelocities()
{
    phLevel* level = GetLevel();
    if (!level)
        return;
    // NextActiveObject takes no record, so the level holds the position of this walk and the loop
    // must not start another.
    for (std::uint16_t record = level->FirstActiveObject(); record != phLevel::kNone;
         record = level->NextActiveObject()) {
        phCollider*  collider = level->GetActiveCollider(record);
        phInst*      instance = collider ? collider->GetInstance() : nullptr;
        phRigidBody* body = collider ? collider->GetRigidBody() : nullptr;
        if (!instance || !body || instance->GetClassType() != vlCar::kClassType)
            continue;
        const Vector3& v = body->GetVelocity();
        const float    horizontal = std::sqrt(v.x * v.x + v.z * v.z);
        // At horizontal speed 30 the cap is 20 + 0.75 x 10 = 27.5; below 20 the slope would lead
        // under 20, so the base holds.
        const float    cap = std::fmax(kUpwardCapBase + kUpwardCapSlope * (horizontal - kUpwardCapBase), kUpwardCapBase);
        if (v.y <= cap)
            continue;
        coreDisplayf("cap car velocity: h %f, v %f, cap %f", horizontal, v.y, cap);
        // Scaling the whole vector keeps the direction of flight. v.y exceeds a cap of at least 20
        // here, so the divisor is never zero.
        body->SetVelocity(v * (cap / v.y));
    }
}

void vlSimulator::SeparateCars()
{
    SeparatedCar cars[kMaxSeparated];
    int          count = 0;
    if (const vlPlayerManager* players = vlPlayerManager::GetInstance())
        for (int i = 0; i < players->PlayerCount(); ++i)
            if (const vlPlayer* player = players->GetPlayer(i))
                Gather(player->GetCar(), cars, count);
    if (aiOpponentManager* opponents = aiOpponentManager::GetInstance())
        for (int i = 0; i < opponents->Count(); ++i)
            Gather(opponents->Opponent(i).GetCar(), cars, count);

    for (int i = 0; i < count; ++i)
        for (int j = i + 1; j < count; ++j)
            PushApart(*cars[i].body, *cars[i].halfSizes, *cars[j].body, *cars[j].halfSizes);
}

void vlSimulator::PushApart(phRigidBody& a, const Vector3& halfA, phRigidBody& b, const Vector3& halfB)
{
    const Vector3 d = b.GetPosition() - a.GetPosition();
    const float   r = d.Mag();
    // Cars at one point have no direction to part along.
    if (r >= kSeparationRange || r == 0.0f)
        return;
    const Vector3 u = d * (1.0f / r);
    const float   reach = Reach(a, halfA, u) + Reach(b, halfB, u);
    if (r >= reach)
        return;
    // Two cars side by side 1 m apart reach 0.85 + 0.85 = 1.7, so each is pushed 0.35 m.
    const Vector3 push = u * ((reach - r) * 0.5f);
    b.AddPush(push);
    a.AddPush(-push);
}
