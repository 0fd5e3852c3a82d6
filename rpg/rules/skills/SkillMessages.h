#pragma once
// CGetManaUseMessage, CGetSpellDurationMessage
//
// Questions put to a skill definition's plug-ins through its message operation: the mana one
// use costs the named entity, and the spell's duration for a profile. A plug-in that knows
// fills the value; unanswered, it stays 0.
//
// Main thread only.

#include "rpg/core/shell/messages/Messages.h"

#include <cstdint>

class CAICharacterProfile;
class CLayerPart;

class CGetManaUseMessage : public CMessage {
public:
    static std::uint32_t TypeId();
    explicit CGetManaUseMessage(CLayerPart* entity) : CMessage(TypeId()), m_pEntity(entity) {}

    CLayerPart* m_pEntity;        // borrowed
    float       m_fValue = 0.0f;  // the answer
};

class CGetSpellDurationMessage : public CMessage {
public:
    static std::uint32_t TypeId();
    explicit CGetSpellDurationMessage(CAICharacterProfile* profile) : CMessage(TypeId()), m_pProfile(profile) {}

    CAICharacterProfile* m_pProfile;        // borrowed
    float                m_fValue = 0.0f;  // the answer, seconds
};
