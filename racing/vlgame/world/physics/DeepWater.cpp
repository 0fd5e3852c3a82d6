/*
 * Recognises contact with deep water and drowns the car that made it. vlIsDeepWaterImpact reads
 * the surface side of the impact list and vlDrownCar the car side. vlDrownCar does not look at the
 * depth, so that test has to come first. The car's vehFluid holds whether it is in the water, and
 * a car already in is turned away before any message, damage or feedback.
 */
#include "racing/vlgame/world/physics/DeepWater.h"

#include "racing/vlcar/Car.h"
#include "racing/vlcar/damage/CarDamage.h"
#include "racing/vlcar/sim/CarSim.h"
#include "racing/vlgame/config/Config.h"
#include "racing/vlgame/config/Names.h"
#include "racing/vlgame/game/GameState.h"
#include "racing/vlgame/services/NetManager.h"
#include "racing/vlhud/Hud.h"
#include "racing/vlrace/players/Player.h"
#include "racing/vlrace/players/PlayerManager.h"
#include "racing/vlrace/race/RaceBase.h"
#include "racing/vlrace/race/RaceManager.h"
#include "racing/zel/src/phcore/bodies/Collider.h"
#include "racing/zel/src/phcore/collision/ImpactList.h"
#include "racing/zel/src/phcore/materials/Surface.h"
#include "racing/zel/src/vehicle/driver/Feedback.h"
#include "racing/zel/src/vehicle/sim/Fluid.h"

namespace {

constexpr float         kDrowningDepth = 1.0f;
constexpr int           kSurfaceKind = 2;
constexpr int           kLossLine = 9;
constexpr float         kDrowningDamage = 10000000.0f;
constexpr float         kDrowningBlow = 1.0e8f;
constexpr int           kDrowningPattern = 3;
constexpr std::uint32_t kGroundProbe = 1u;

bool ShowsLoss(const vlCar& car)
{
    const vlRaceConfig& race = VLCONFIG.mRaceConfig;
    if (car.opponent || race.mNumViews >= 2 || race.mRaceType == kRaceCaptureTheFlag || race.mRaceType == kRaceBombTag)
        return false;
    if (const vlNetManagerDerived* net = vlNetManagerDerived::GetInstance(); net && net->InNetworkGame())
        return false;
    const vlRaceManager* races = vlRaceManager::GetInstance();
    const vlRaceBase*    current = races ? races->GetRace() : nullptr;
    // With no current race the player counts as not finished, so the message may still show.
    return !(current && current->IsPlayerFinished(car.playerIndex));
}

bool PausedLocally()
{
    const vlGameStateBase* game = vlGameState::GetBase();
    return game && game->IsLocallyPaused();
}

} // namespace

bool vlIsDeepWaterImpact(const phImpactList& list)
{
    const phMaterialBase* material = list.Count() > 0 ? list.GetMaterialA(0) : nullptr;
    // The kind is tested first because only a material of that kind may be cast to phSurface; a
    // depth of exactly 1 counts as deep.
    return material && material->Kind() == kSurfaceKind &&
           static_cast<const phSurface*>(material)->depth >= kDrowningDepth;
}

void vlDrownCar(const phImpactList& list)
{
    const phCollider* collider = list.ColliderB();
    phInst*           instance = collider ? collider->GetInstance() : nullptr;
    // The class type has to match before the cast below, and an empty list has no contact points
    // to take the water height from.
    if (!instance || instance->GetClassType() != vlCar::kClassType || list.Count() == 0)
        return;
    auto&     car = static_cast<vlCar&>(*instance);
    vlCarSim* sim = car.GetCarSim();
    vehFluid* water = sim ? sim->GetFluid() : nullptr;
    if (!water || water->IsInWater())
        return;
    if (ShowsLoss(car))
        if (vlPlayer* player = vlGetPlayer(car.playerIndex); player && player->GetHud())
            player->GetHud()->ShowMessage(kLossLine, "hud_you_lose");

    // The water stands where the car meets it: the centre of the contact points.
    Vector3 centre;
    list.GetCenter(centre);
    water->waterHeight = centre.y;
    water->EnterWater();
    // EnterWater may leave the car out, so the state is asked again before anything is wrecked.
    if (!water->IsInWater())
        return;
    // Clears bit 0 of the mask and keeps the others: 7 becomes 6.
    sim->SetProbeMask(sim->GetProbeMask() & ~kGroundProbe);
    if (vlCarDamage* damage = car.GetCarDamage()) {
        damage->damageTaken = 1.0f;
        damage->racerTaken = 1.0f;
        damage->AddDamage(kDrowningDamage);
        damage->ApplyImpact(centre, Vector3{0.0f, kDrowningBlow, 0.0f}, instance, true, true);
    }
    // Feedback does not depend on the damage part; a missing game state counts as not paused.
    if (vehFeedback* feedback = car.GetFeedback(); feedback && !PausedLocally())
        feedback->PlayPattern(kDrowningPattern);
}
