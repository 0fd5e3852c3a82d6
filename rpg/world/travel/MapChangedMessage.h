#pragma once
// CMapChangedMessage (least form)
//
// The map messages belong to the world's map-change work. The attack AIs need only to recognise
// the one a part receives once it stands on another map; the map-change work sends it.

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
