/*
 * Keeps each living profile that was made with an actor in one list, maintained by constructor and
 * destructor, and finds a part's profile by searching that list from the front.
 */
#include "rpg/content/AICharacterProfile.h"

#include "rpg/world/holder/LayerHolder.h"
#include "rpg/world/parts/LayerPart.h"

#include <algorithm>
#include <vector>

namespace {

std::vector<CAICharacterProfile*>& Profiles()
{
    static std::vector<CAICharacterProfile*> profiles;
    return profiles;
}

}  // namespace

CAICharacterProfile::CAICharacterProfile(CLayerPart* actor) : m_actor(actor)
{
    if (actor) Profiles().push_back(this);
}

CAICharacterProfile::~CAICharacterProfile()
{
    std::vector<CAICharacterProfile*>& profiles = Profiles();
    // A profile made without an actor was never listed; the erase then removes nothing.
    profiles.erase(std::remove(profiles.begin(), profiles.end(), this), profiles.end());
}

CLayerPart* CAICharacterProfile::GetActor() const { return m_actor.Get(); }

CAICharacterProfile* CAICharacterProfile::GetFromLayerPart(CLayerPart* part)
{
    if (!part) return nullptr;
    // The oldest match wins. A profile whose actor is gone answers null and so cannot match.
    for (CAICharacterProfile* profile : Profiles())
        if (profile->GetActor() == part) return profile;
    return nullptr;
}

CAICharacterProfile* CAICharacterProfile::GetLocalPlayerProfile() { return nullptr; }

CAICharacterProfile* CAICharacterProfile::GetPlayerProfile(std::uint32_t player)
{
    return GetFromLayerPart(CLayerHolder::GetPlayerCharacter(player));
}
