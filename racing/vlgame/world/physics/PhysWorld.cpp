/*
 * Runs the physics step and the race reset in a fixed order, passing over any manager that does
 * not exist. Step needs a simulator that has a level, while ResetRace needs only the published
 * level.
 */
#include "racing/vlgame/world/physics/PhysWorld.h"

#include "racing/vlgame/world/physics/LevelSimple.h"
#include "racing/vlgame/world/props/BangerManager.h"
#include "racing/vlgame/world/props/FieldReach.h"
#include "racing/vlrace/players/PlayerManager.h"
#include "racing/vlrace/powerups/ForceFieldManager.h"
#include "racing/zel/src/phcore/Simulator.h"

vlLevelSimple* vlPhysWorld::level = nullptr;
phSimulator*   vlPhysWorld::simulator = nullptr;

void vlPhysWorld::Step()
{
    if (!simulator || !simulator->GetLevel())
        return;
    if (vlBangerManager* bangers = vlBangerManager::GetInstance())
        bangers->DeactivateFarProps();
    if (const vlForceFieldManager* fields = vlForceFieldManager::GetInstance(); fields && fields->IsAnyLive())
        vlQueuePropsInFields(*fields, *simulator->GetLevel(), *simulator);
    simulator->Step();
}

void vlPhysWorld::ResetRace()
{
    if (!level)
        return;
    if (vlBangerManager* bangers = vlBangerManager::GetInstance())
        bangers->ResetAll();
    if (vlPlayerManager* players = vlPlayerManager::GetInstance())
        players->ResetAll();
    // The simulator may be missing here; the level still updates, after props and cars have been
    // put back.
    if (simulator)
        simulator->Reset();
    level->Update();
}
