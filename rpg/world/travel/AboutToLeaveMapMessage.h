#pragma once
// CAboutToLeaveMapMessage (least form)
//
// The map messages belong to the world's map-change work. A layer part needs only the one it
// sends before it leaves its map: the part and the companion it leaves with. The map-message
// work completes the set.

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
