/*
 * Steps and resets the physics through two shared pointers, either of which may be null.
 */
#include "racing/vlgame/world/PhysWorld.h"

#include "racing/vlrace/PlayerManager.h"
#include "racing/vlgame/world/PropManager.h"
#include "racing/vlgame/world/LevelSimple.h"
#include "racing/zel/src/phcore/Simulator.h"

vlLevelSimple* vlPhysWorld::level = nullptr;
phSimulator*   vlPhysWorld::simulator = nullptr;

void vlPhysWorld::Step()
{
    if (simulator && simulator->GetLevel())
        simulator->Step();
}

void vlPhysWorld::ResetRace()
{
    // Without a level nothing is reset, players included.
    if (!level)
        return;
    if (vlPropManager* props = vlPropManager::GetInstance())
        props->Reset();
    if (vlPlayerManager* players = vlPlayerManager::GetInstance())
        players->ResetAll();
    if (simulator)
        simulator->Reset();
    // Last, so that the level updates with props and cars already back in place.
    level->Update();
}
