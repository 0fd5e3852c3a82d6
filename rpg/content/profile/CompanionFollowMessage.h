#pragma once
// CCompanionFollowMessage: a character tells the companions around it whether they are to follow
// it. Sent when the character switches following and again every second, so that companions that
// missed a switch learn it; a companion's AI that follows characters answers it.
//
// Main thread only.

#include "rpg/core/shell/messages/Messages.h"

#include <cstdint>

class CLayerPart;

class CCompanionFollowMessage : public CMessage {
public:
    static std::uint32_t TypeId();
    CCompanionFollowMessage(CLayerPart* character, bool follow)
        : CMessage(TypeId()), m_pCharacter(character), m_bFollow(follow ? 1 : 0)
    {
    }

    CLayerPart*  m_pCharacter;  // borrowed: for the message's delivery
    std::uint8_t m_bFollow;
};
