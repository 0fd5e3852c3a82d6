#pragma once
// Chat: a client's line goes to the server ("CChatMessageFromClientBlockReader", a string), which
// sends "<player name>: <line>" to every player as a server notice; the server's lines
// ("CChatMessageFromServerBlockReader", a string and a font of the font list) appear as chat
// lines on each machine, the server's own included.
//
// Peer input: a line without its end drops the message before anything is shown or sent on.
// Main thread only.

#include "rpg/session/net/MessageBlock.h"

class CChatMessageFromClientBlockReader : public CBlockReader {
public:
    CChatMessageFromClientBlockReader();
    static CChatMessageFromClientBlockReader& Get();

    std::uint32_t GetDeliveryMode() const override { return 3; }
    bool Send(CMessageBlock& block, const char* text);
    void Read(CMessageBlock& block) override;
};

class CChatMessageFromServerBlockReader : public CBlockReader {
public:
    CChatMessageFromServerBlockReader();
    static CChatMessageFromServerBlockReader& Get();

    std::uint32_t GetDeliveryMode() const override { return 3; }
    bool Send(CMessageBlock& block, const char* text, std::uint32_t font);
    void Read(CMessageBlock& block) override;
};
