/*
 * Looks up the single target named by the context and takes the profile from that part, with the
 * current plug-in user as the fallback.
 */
#include "rpg/ai/plugins/CharacterContext.h"

#include "rpg/ai/plugins/PlugInBehavior.h"
#include "rpg/content/profile/AICharacterProfile.h"
#include "rpg/script/Action.h"

CAICharacterProfile* ResolveCharacterContext(CLayer* map, const CStr& context, CLayerPart* triggerPart,
                                             CLayerPart* instigator, CLayerPartAI* triggerAI, CAction* action)
{
    CLayerPart* part =
        CAction::FindSingleTarget(map, context, triggerPart, instigator, triggerAI, action, false, nullptr, nullptr);
    CAICharacterProfile* profile = CAICharacterProfile::GetFromLayerPart(part);
    // A found part whose lookup yields no profile takes the fallback too.
    return profile ? profile : GetCurrentPlugInUser();
}
