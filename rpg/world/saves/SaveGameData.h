#pragma once
// CSaveGameData, CSavedGameLoadedMessage
//
// CSaveGameData is the one object of a game whose dynamic properties carry the game-wide state
// that other subsystems want saved with it: they add their properties to the class at start-up
// (CProperty::AddAsDynamicProperty). The session makes it on first use and saves and loads it
// with the game. CSavedGameLoadedMessage tells the game's parts that a saved game was loaded.
//
// Contract: the session owns the instance; GetInstance answers null without a session. Main
// thread only.

#include "rpg/core/objects/Object.h"
#include "rpg/core/objects/classes/ClassInfo.h"
#include "rpg/core/shell/messages/Messages.h"

#include <cstdint>

class CSaveGameData : public CObject {
    DECLARE_CLASS_INFO(CSaveGameData)

public:
    ~CSaveGameData() override { DestroyOwnFields(); }

    // Also drops every value that other subsystems keep here: the data of a new game.
    void ResetToDefaults() override;

    static CSaveGameData* GetInstance();
};

class CSavedGameLoadedMessage : public CMessage {
public:
    static std::uint32_t TypeId()
    {
        static const std::uint32_t id = RegisterMessageType("CSavedGameLoadedMessage");
        return id;
    }
    CSavedGameLoadedMessage() : CMessage(TypeId()) {}
};
