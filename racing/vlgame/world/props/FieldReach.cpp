/*
 * For each active field, asks the level for nearby static objects, keeps the bangers that have a
 * bound and offers them to the simulator's retest list.
 */
#include "racing/vlgame/world/props/FieldReach.h"

#include "racing/vlgame/world/props/Banger.h"
#include "racing/vlrace/powerups/ForceFieldManager.h"
#include "racing/zel/src/phbound/Bound.h"
#include "racing/zel/src/phcore/Archetype.h"
#include "racing/zel/src/phcore/Simulator.h"
#include "racing/zel/src/phcore/level/Level.h"

int vlQueuePropsInFields(const vlForceFieldManager& fields, phLevel& level, phSimulator& simulator)
{
    int queued = 0;
    for (int i = 0; i < vlForceFieldManager::kFields; ++i) {
        const phBoundForceField& field = fields.Field(i).Bound();
        if (!field.IsActive())
            continue;
        const Vector3& centre = field.GetPosition();
        const float    reach = field.GetRadiusAroundCentroid();
        // The level holds the query's settings itself, so they are set again for each field before
        // the iteration begins.
        level.queryCentre = centre;
        level.queryRadius = reach;
        level.queryKinds = phLevel::kStaticBit;
        for (phInst* object = level.BeginBoxIteration(); object; object = level.NextObjectInBox()) {
            const phArchetype* archetype = object->GetArchetype();
            const phBound*     bound = archetype ? archetype->GetBound() : nullptr;
            if (object->GetClassType() != vlBanger::kKind || !bound)
                continue;
            const float apart = (object->OwnMatrix().d - centre).Mag();
            // Both bounds are treated as spheres: a reach of 5 and a radius of 2 queue a prop up
            // to 7 away. Only props the simulator accepts are counted.
            if (apart <= reach + bound->GetRadiusAroundOrigin() && simulator.AddStaticToRetest(object->levelIndex))
                ++queued;
        }
    }
    return queued;
}
