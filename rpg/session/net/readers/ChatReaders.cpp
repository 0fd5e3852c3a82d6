/*
 * Carries chat between the machines of a session through two block readers, each one a file-level
 * object that its Get hands out. Send writes a block's fields and the matching Read takes them
 * back in the same order. The server's Read turns a client's line into a server notice; the
 * client's Read puts a line on the screen in the font that came with it.
 */
#include "rpg/session/net/readers/ChatReaders.h"

#include "rpg/graphics2d/fonts/FontList.h"
#include "rpg/session/holder/KivLayerHolder.h"
#include "rpg/session/net/connections/GameSessionCallbacks.h"
#include "rpg/session/net/messages/PeerMessage.h"

namespace {

CChatMessageFromClientBlockReader g_FromClient;
CChatMessageFromServerBlockReader g_FromServer;

}  // namespace

CChatMessageFromClientBlockReader::CChatMessageFromClientBlockReader()
    : CBlockReader("CChatMessageFromClientBlockReader", CFunctionBlockReader::kServerCallKind)
{
}

CChatMessageFromClientBlockReader& CChatMessageFromClientBlockReader::Get() { return g_FromClient; }

bool CChatMessageFromClientBlockReader::Send(CMessageBlock& block, const char* text)
{
    if (!block.BeginBlock(*this, GetDeliveryMode())) return false;
    block.WriteString(text);
    return true;
}

void CChatMessageFromClientBlockReader::Read(CMessageBlock& block)
{
    // Read ahead of the sender and session tests, so the field is consumed even when the line then
    // goes nowhere.
    const CStr text = ReadPeerText(block, kMaxLineLength);
    const CGameSessionCallbacks* callbacks = CGameSessionCallbacks::GetCurrent();
    const CGameConnection* sender = callbacks ? callbacks->GetCurrentSenderConnection() : nullptr;
    CKivLayerHolder* game = CKivLayerHolder::GetKivSession();
    if (!sender || !game) return;
    CStr line;
    // The name comes from the options stored for the sending connection, not from the block: "hi"
    // from a player stored as Ann becomes "Ann: hi".
    line.Format("%s: %s", sender->GetPlayerOptions().m_Name.GetCString(), text.GetCString());
    game->SendServerNotice(line.GetCString(), -1, -1);
}

CChatMessageFromServerBlockReader::CChatMessageFromServerBlockReader()
    : CBlockReader("CChatMessageFromServerBlockReader", CFunctionBlockReader::kClientCallKind)
{
}

CChatMessageFromServerBlockReader& CChatMessageFromServerBlockReader::Get() { return g_FromServer; }

bool CChatMessageFromServerBlockReader::Send(CMessageBlock& block, const char* text, std::uint32_t font)
{
    if (!block.BeginBlock(*this, GetDeliveryMode())) return false;
    block.WriteString(text);
    // The font travels as a reference into the font list, so Read has to resolve it against the
    // same list.
    block.WriteListIndex(font, *GetFontList());
    return true;
}

void CChatMessageFromServerBlockReader::Read(CMessageBlock& block)
{
    const CStr text = ReadPeerText(block, kMaxLineLength);
    const std::uint32_t font = block.ReadListIndex(*GetFontList());
    if (block.WasShortRead()) block.RejectMessage();
    if (CKivLayerHolder* game = CKivLayerHolder::GetKivSession()) game->ShowChatLine(text.GetCString(), font);
}
