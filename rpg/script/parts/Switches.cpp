/*
 * Keeps no state of its own: a switch's state is read from the sequence its entity shows. The
 * functions first narrow the part with AsAnimated, so a null part or one of another class makes
 * them answer false. FlipSwitch then picks the sequences from those the model has and leaves the
 * motion to a behavior on the entity.
 */
#include "rpg/script/parts/Switches.h"

#include "rpg/models/Model.h"
#include "rpg/world/behaviors/EntityBehaviorPlaySequenceOnce.h"
#include "rpg/world/entities/animated/EntityAnimated.h"
#include "rpg/world/map/Layer.h"

namespace {

CEntityAnimated* AsAnimated(CLayerPart* part)
{
    return part && part->IsKindOf(CEntityAnimated::GetStaticClassInfo()) ? static_cast<CEntityAnimated*>(part)
                                                                          : nullptr;
}

bool HasSequence(const CModel* model, const char* name) { return model && model->FindSequenceIndex(name) >= 0; }

}  // namespace

bool IsSwitch(CLayerPart* part)
{
    const CEntityAnimated* entity = AsAnimated(part);
    return entity && (HasSequence(entity->GetModel(), "Switch") || HasSequence(entity->GetModel(), "Switching"));
}

// Looks only at the sequence shown, not at the model: a door showing "Idle" is at rest here
// although IsSwitch denies it.
bool IsSwitchAtRest(CLayerPart* part)
{
    const CEntityAnimated* entity = AsAnimated(part);
    return entity && (entity->IsShowingSequence("Idle") || entity->IsShowingSequence("Switched"));
}

bool FlipSwitch(CLayerPart* part)
{
    CEntityAnimated* entity = AsAnimated(part);
    if (!entity) return false;
    const bool switched = entity->IsShowingSequence("Switched");
    if (!switched && !entity->IsShowingSequence("Idle")) return false;
    CModel* model = entity->GetModel();
    const char* moving = HasSequence(model, "Switching") ? "Switching"
                         : HasSequence(model, "Switch") ? "Switch"
                                                        : nullptr;
    if (!moving) return false;
    const char* rest = switched ? "Idle" : "Switched";
    // A model without "Switched" moves and ends on "Idle" again. Without "Idle" too, the flip is
    // refused before anything has changed.
    if (!HasSequence(model, rest)) rest = "Idle";
    if (!HasSequence(model, rest)) return false;
    const float speed = switched ? -1.0f : 1.0f;
    CEntityBehaviorStack::Replace(entity, CEntityBehaviorPlaySequenceOnce::Create(entity, moving, speed, rest, 0), 1);
    if (CLayer* map = entity->GetMap()) map->BroadcastSoundAtPart(model->GetActivateSound(), *entity);
    return true;
}
