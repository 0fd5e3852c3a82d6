// Chat in a network game: a client's line goes to the server, which passes it on to every player
// as a notice; each machine shows what arrives in its scrolling messages and its event log.
#include "rpg/content/log/GameEventLog.h"
#include "rpg/core/arrays/VirtualArray.h"
#include "rpg/core/shell/messages/ShownTextTrace.h"
#include "rpg/graphics2d/fonts/FontList.h"
#include "rpg/screens/hud/log/ScrollingMessageList.h"
#include "rpg/session/holder/KivLayerHolder.h"
#include "rpg/session/net/connections/GameSessionCallbacks.h"
#include "rpg/session/net/readers/ChatReaders.h"

void CKivLayerHolder::SendServerNotice(const char* text, std::int32_t font, std::int32_t leaveOut)
{
    const CGameSessionCallbacks* callbacks = CGameSessionCallbacks::GetCurrent();
    if (!callbacks) return;
    std::uint32_t fontIndex = static_cast<std::uint32_t>(font);
    if (font < 0) {
        fontIndex = GetFontList()->FindIndexByName("Gold Editor", 0);
        if (fontIndex == kNoIndex) fontIndex = 0;
    }
    for (std::uint32_t player = 0; player < callbacks->GetPlayerCount(); ++player)
        if (static_cast<std::int32_t>(player) != leaveOut)
            CChatMessageFromServerBlockReader::Get().Send(*callbacks->GetServerToClientBlock(player), text, fontIndex);
}

void CKivLayerHolder::ShowChatLine(const char* text, std::uint32_t font)
{
    TraceShownText("message", text);
    GetScrollingMessages().Add(text, font, static_cast<std::int32_t>(GetScreenWidth()));
    if (CGameCharacterEventLog* log = GetLocalEventLog()) log->AddEventLocal(kEventTypeChat, text, 0, false);
}

void CKivLayerHolder::SendChatToServer(const char* text)
{
    if (CMessageBlock* toServer = GetSessionCallbacks().GetToServerBlock())
        CChatMessageFromClientBlockReader::Get().Send(*toServer, text ? text : "");
}
