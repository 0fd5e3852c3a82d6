/*
 * Runs a boost as a countdown from 1 to 0: TryFire starts it, Update takes the step's share of the
 * boost time off it and pushes the car by what is left, and Stop ends it. CanFire is the gate, and
 * it reads the locks and state of the car's simulation. The camera effect outlasts the boost,
 * since the field-of-view offset eases back in the steps after it. CheckFields has to follow
 * loading and come before Update, which divides by the three times.
 */
#include "racing/vlcar/sim/Nitro.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "racing/vlcar/Car.h"
#include "racing/vlcar/audio/CarAudio.h"
#include "racing/vlcar/model/CarModel.h"
#include "racing/vlcar/sim/CarSim.h"
#include "racing/vlgame/frontend/options/Cheats.h"
#include "racing/vlrace/cameras/PlayerCamera.h"
#include "racing/vlrace/players/Player.h"
#include "racing/vlrace/players/PlayerManager.h"
#include "racing/zel/src/core/FrameTimer.h"
#include "racing/zel/src/core/NumberCheck.h"
#include "racing/zel/src/math/Scalar.h"
#include "racing/zel/src/parse/Parser.h"
#include "racing/zel/src/phcore/Inst.h"
#include "racing/zel/src/phcore/bodies/RigidBody.h"

namespace {

// Whether the player has a camera set with a current camera, whose field of view the boost
// widens (the chase and point-of-view cameras read it).
bool PlayerHasCamera(int playerIndex)
{
    const vlPlayer* player = vlGetPlayer(playerIndex);
    vlPlayerCamera* cameras = player ? player->GetCamera() : nullptr;
    return cameras && cameras->View().current;
}

} // namespace

void vlNitro::AddFields(datParser& parser)
{
    parser.AddField(parShort, "NitrosMax", &NitrosMax);
    parser.AddField(parFloat, "NitroBoostExp", &NitroBoostExp);
    parser.AddField(parFloat, "NitroBoostAmount", &NitroBoostAmount);
    parser.AddField(parFloat, "NitroBoostTime", &NitroBoostTime);
    parser.AddField(parFloat, "NitroFOV", &NitroFOV);
    parser.AddField(parFloat, "FovOutTime", &FovOutTime);
    parser.AddField(parFloat, "FovInTime", &FovInTime);
    parser.AddField(parFloat, "FlameTime", &FlameTime);
    parser.AddField(parFloat, "FlameSize", &FlameSize);
}

void vlNitro::CheckFields()
{
    // A default-built instance supplies the fallbacks, so the member initialisers are the one
    // place that holds the defaults.
    const vlNitro d;
    const char*   o = "vlNitro";
    // The clamp works on an int; its upper bound of INT16_MAX makes the cast back to 16 bits
    // lossless.
    int           most = NitrosMax;
    coreClampInt(most, 0, INT16_MAX, o, "NitrosMax");
    NitrosMax = static_cast<std::int16_t>(most);
    // The push falls as remaining^exponent over remaining 1 to 0: a negative exponent has no end.
    coreCheckFloat(NitroBoostExp, d.NitroBoostExp, 0.0f, kCoreValueLimit, o, "NitroBoostExp");
    coreCheckFloat(NitroBoostAmount, d.NitroBoostAmount, 0.0f, kCoreValueLimit, o, "NitroBoostAmount");
    coreCheckDivisor(NitroBoostTime, d.NitroBoostTime, o, "NitroBoostTime");
    coreCheckFloat(NitroFOV, d.NitroFOV, o, "NitroFOV");
    coreCheckDivisor(FovOutTime, d.FovOutTime, o, "FovOutTime");
    coreCheckDivisor(FovInTime, d.FovInTime, o, "FovInTime");
    coreCheckFloat(FlameTime, d.FlameTime, o, "FlameTime");
    coreCheckFloat(FlameSize, d.FlameSize, o, "FlameSize");
}

void vlNitro::Init(int index, vlCar* owner)
{
    playerIndex = static_cast<std::int16_t>(index);
    car = owner;
}

void vlNitro::Reset()
{
    capacity = std::max(capacity, NitrosMax);
    charges = NitrosMax;
    remaining = 0.0f;
    firing = 0;
    fovAdd = 0.0f;
}

// Tops up without taking away: with NitrosMax at 10, a stock of 4 becomes 10 and one of 12 stays
// 12.
void vlNitro::Refill() { charges = std::max(charges, NitrosMax); }

void vlNitro::Stop()
{
    firing = 0;
    remaining = 0.0f;
}

bool vlNitro::CanFire() const
{
    const vlCarSim* sim = car ? car->GetCarSim() : nullptr;
    return sim && !(sim->GetAbilityLocks() & vlCarSim::kLockNitro) && !firing && (charges > 0 || vlCheats::UnlimitedNitroSwitch) &&
           sim->GetState() == vlCarSim::kDriving;
}

bool vlNitro::TryFire()
{
    if (!CanFire())
        return false;
    firing = 1;
    remaining = 1.0f;
    if (vlCarModel* model = car->GetCarModel(); model && model->HasFlames())
        model->StartFlames(FlameTime, FlameSize);
    if (vlCarAudio* audio = car->GetCarAudio())
        audio->RequestHud(vlCarAudio::kHudNitro);
    --charges;
    return true;
}

void vlNitro::Update()
{
    const float dt = datFrameTimer::Seconds();
    const bool  camera = playerIndex != -1 && PlayerHasCamera(playerIndex);
    if (!firing) {
        if (camera && fovAdd != restFovAdd)
            Approach(fovAdd, restFovAdd, NitroFOV / FovInTime, dt);
        return;
    }
    // With a boost time of 2.5 s, a step of 0.05 s takes off 0.02, so the boost lasts 50 steps,
    // whether or not the throttle is held.
    remaining -= dt / NitroBoostTime;
    if (remaining <= 0.0f)
        Stop();
    vlCarSim*    sim = car ? car->GetCarSim() : nullptr;
    phRigidBody* body = sim ? sim->GetBody() : nullptr;
    if (body && sim->GetInstance() && sim->GetNumWheels() > 0) {
        const float ground = static_cast<float>(sim->NumWheelsOnGround()) / static_cast<float>(sim->GetNumWheels());
        Vector3 push = sim->GetInstance()->GetMatrix()->c;
        // The minus sign is there because the car faces -z, and the mass factor gives light and
        // heavy cars the same acceleration. With half the boost left, exponent 2 and amount 50,
        // full throttle on all wheels gives 0.25 * 50 = 12.5; two of four wheels in the air halve
        // that.
        push.Scale(-std::pow(std::max(0.0f, remaining), NitroBoostExp) * NitroBoostAmount * sim->throttle * ground *
                   body->GetMass());
        body->AddForce(push);
    }
    if (camera && fovAdd != NitroFOV)
        Approach(fovAdd, NitroFOV, NitroFOV / FovOutTime, dt);
}
