#pragma once
// Chat: a client's line goes to the server ("CChatMessageFromClientBlockReader", a string), which
// sends "<player name>: <line>" to every player as a server notice; the server's lines
// ("CChatMessageFromServerBlockReader", a string and a font of the font list) appear as chat
// lines on each machine, the server's own included.
//
// Peer input: a line without its end drops the message before anything is shown or sent on; a
// longer line than the reader's kMaxLineLength is cut to it, so that no peer sets how much is
// relayed to every player or laid out on every screen. Main thread only.

#include "rpg/session/net/messages/MessageBlock.h"

class CChatMessageFromClientBlockReader : public CBlockReader {
public:
    static constexpr std::uint32_t kMaxLineLength = 200;  // characters, as the chat window's edit takes

    CChatMessageFromClientBlockReader();
    static CChatMessageFromClientBlockReader& Get();

    std::uint32_t GetDeliveryMode() const override { return 3; }
    bool Send(CMessageBlock& block, const char* text);
    void Read(CMessageBlock& block) override;
};

class CChatMessageFromServerBlockReader : public CBlockReader {
public:
    // Characters: room for a player's name, ": " and a chat line, or a notice.
    static constexpr std::uint32_t kMaxLineLength = 1024;

    CChatMessageFromServerBlockReader();
    static CChatMessageFromServerBlockReader& Get();

    std::uint32_t GetDeliveryMode() const override { return 3; }
    bool Send(CMessageBlock& block, const char* text, std::uint32_t font);
    void Read(CMessageBlock& block) override;
};
