#pragma once
// In-process messages: a CMessage carries the id of its type, so that a receiver can test a
// message's kind with one comparison.
//
// Every message class registers its class name once (`RegisterMessageType`, case-insensitive)
// and keeps the id; ids are the order of first registration, starting at 0. The registry is
// made on first use and lives until exit. An unknown name is added, never refused.
// Main thread only.

#include "rpg/core/text/Str.h"

#include <cstdint>

std::uint32_t RegisterMessageType(const char* className);
const char*   GetMessageTypeName(std::uint32_t typeId);  // null for an id never given

class CMessage {
public:
    explicit CMessage(std::uint32_t typeId) : m_nTypeId(typeId) {}
    explicit CMessage(const char* typeName) : m_nTypeId(RegisterMessageType(typeName)) {}
    virtual ~CMessage() = default;

    bool IsType(const char* name) const;  // the registered name, ignoring case

    std::uint32_t m_nTypeId;
    std::uint32_t m_nPayload = 0;  // one word for the message's own use
};

// The engine's own messages, which the game object answers.

// Sent when the program is idle: the music player may start its next piece.
class CDoIdleProcessingMessage : public CMessage {
public:
    static std::uint32_t TypeId();
    CDoIdleProcessingMessage() : CMessage(TypeId()) {}
};

// A character or control code typed by the player.
class CCharacterTypedMessage : public CMessage {
public:
    static std::uint32_t TypeId();
    explicit CCharacterTypedMessage(std::uint32_t code) : CMessage(TypeId()), m_nCharacterCode(code) {}

    std::uint32_t m_nCharacterCode;
};

// Asks for a sound of the global sound list, by name.
class CPlaySoundMessage : public CMessage {
public:
    static std::uint32_t TypeId();
    explicit CPlaySoundMessage(const CStr& soundName) : CMessage(TypeId()), m_SoundName(soundName) {}

    CStr m_SoundName;
};
