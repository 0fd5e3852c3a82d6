/*
 * Looks up a bone's index by name and asks GetGrannyBonePosition for its place in the current
 * frame.
 */
#include "rpg/models/granny/render/GrannyBoneScreenPosition.h"

#include "rpg/core/arrays/NamedValueArray.h"
#include "rpg/models/granny/GrannyModelFile.h"
#include "rpg/models/granny/render/RotationSequenceGranny.h"

bool GetGrannyBoneScreenPosition(CEntityBase* entity, const char* boneName, const float* offset, float screen[2])
{
    if (!entity || !boneName) return false;
    const std::uint32_t bone = GetGrannyBoneNameList().FindIndexByName(boneName, 0);
    if (bone == kNoIndex) return false;
    // Filled in place of the caller's array, so a failed query cannot leave half a result in
    // screen.
    float found[2] = {};
    if (!GetGrannyBonePosition(entity, bone, found, nullptr, nullptr, kCurrentGrannyFrame, true, offset)) return false;
    screen[0] = found[0];
    screen[1] = found[1];
    return true;
}
