#pragma once
// CAboutToLeaveMapMessage
//
// The message a layer part sends before it leaves its map, to its own handler and to every
// global handler: the part and the companion it leaves with (may be null). AIs drop what they
// remember of the part's position.

#include "rpg/core/shell/messages/Messages.h"

#include <cstdint>

class CLayerPart;

class CAboutToLeaveMapMessage : public CMessage {
public:
    static std::uint32_t TypeId()
    {
        static const std::uint32_t id = RegisterMessageType("CAboutToLeaveMapMessage");
        return id;
    }
    CAboutToLeaveMapMessage(CLayerPart* part, CLayerPart* companion)
        : CMessage(TypeId()), m_pPart(part), m_pCompanion(companion)
    {
    }

    CLayerPart* m_pPart;  // borrowed: for the message's delivery
    CLayerPart* m_pCompanion;  // borrowed: for the message's delivery
};
