#pragma once
// CMapChangedMessage (least form)
//
// The message a part receives once it stands on another map; AIs reset their map-bound state.
// This least form is only its type, which the attack and point-and-click AIs recognise: it
// carries neither the part nor the sender's second value, and the map change does not send it
// yet (a character calls its AIs' OnMapChanged directly; see rpg/README.md).

#include "rpg/core/shell/messages/Messages.h"

#include <cstdint>

class CMapChangedMessage : public CMessage {
public:
    static std::uint32_t TypeId()
    {
        static const std::uint32_t id = RegisterMessageType("CMapChangedMessage");
        return id;
    }
    CMapChangedMessage() : CMessage(TypeId()) {}
};
