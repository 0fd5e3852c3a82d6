#pragma once
// CArePlayersReadyToRelocateMessage
//
// Asked before a player character leaves for another place: the game object and the global
// message handlers each may refuse by clearing the low byte of the ready flag (the payload word,
// 1 when the message is made). The mover is the character about to be moved.

#include "rpg/core/shell/messages/Messages.h"

#include <cstdint>

class CLayerPart;

class CArePlayersReadyToRelocateMessage : public CMessage {
public:
    static std::uint32_t TypeId()
    {
        static const std::uint32_t id = RegisterMessageType("ArePlayersReadyToRelocateMessage");
        return id;
    }
    explicit CArePlayersReadyToRelocateMessage(CLayerPart* mover) : CMessage(TypeId()), m_pMover(mover)
    {
        m_nPayload = 1;
    }

    bool IsReady() const { return (m_nPayload & 0xFFu) != 0; }
    void Refuse() { m_nPayload &= ~0xFFu; }

    CLayerPart* m_pMover;  // borrowed: for the message's delivery
};
