#pragma once
// CFixSelectionMessage
//
// The in-process message, registered as "CFixSelectionMessage", that a character profile sends
// to each of its selected perks when it is given a new entity: whatever the perk attached to the
// old entity is attached again to the part named here.
//
// Main thread only.

#include "rpg/core/shell/messages/Messages.h"

#include <cstdint>

class CLayerPart;

class CFixSelectionMessage : public CMessage {
public:
    static std::uint32_t TypeId();
    explicit CFixSelectionMessage(CLayerPart* part) : CMessage(TypeId()), m_pPart(part) {}

    CLayerPart* m_pPart;  // borrowed: the character's entity
};
