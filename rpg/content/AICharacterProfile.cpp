#include "rpg/content/AICharacterProfile.h"

CAICharacterProfile::CAICharacterProfile(CLayerPart* actor) : m_pActor(actor) {}

CLayerPart* CAICharacterProfile::GetActor() const { return m_pActor; }

CAICharacterProfile* CAICharacterProfile::GetFromLayerPart(CLayerPart*) { return nullptr; }

CAICharacterProfile* CAICharacterProfile::GetLocalPlayerProfile() { return nullptr; }
