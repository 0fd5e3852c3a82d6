#pragma once
// CPickUpMessage, CPutDownMessage
//
// In-process messages about a character's items: an item's plug-ins hear a pick-up when the item
// is added to an inventory and a put-down when it leaves one without being deleted; the character
// itself hears a put-down without an item after dropping one. The messages borrow the parts and
// items they name.

#include "rpg/core/shell/messages/Messages.h"

#include <cstdint>

class CInventoryItem;
class CLayerPart;

class CPickUpMessage : public CMessage {
public:
    static std::uint32_t TypeId();
    CPickUpMessage(CLayerPart* character, CInventoryItem* item) : CMessage(TypeId()), m_pCharacter(character), m_pItem(item) {}

    CLayerPart*     m_pCharacter;  // borrowed
    CInventoryItem* m_pItem;       // borrowed
};

class CPutDownMessage : public CMessage {
public:
    static std::uint32_t TypeId();
    CPutDownMessage(CLayerPart* character, CInventoryItem* item) : CMessage(TypeId()), m_pCharacter(character), m_pItem(item) {}

    CLayerPart*     m_pCharacter;  // borrowed
    CInventoryItem* m_pItem;       // borrowed; none when told to the character
};
