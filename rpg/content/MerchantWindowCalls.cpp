/*
 * Carries the opening of the merchant window to a player's machine and the end of the session to
 * the server, each as a named remote call. A local record notes whether the window is open and how
 * often it was opened.
 */
#include "rpg/content/MerchantWindowCalls.h"

#include "rpg/content/MerchantSession.h"
#include "rpg/session/net/GameSessionCallbacks.h"
#include "rpg/session/net/RemoteCall.h"
#include "rpg/world/holder/LayerHolder.h"

namespace {

SMerchantWindowRecord g_Record;

void OpenWindow(CMessageBlock&)
{
    ++g_Record.m_nOpenCalls;
    g_Record.m_bOpen = true;
}

void SessionEnded(CMessageBlock&)
{
    // The character is found from the call's sender, not from its contents; without session
    // callbacks nothing is ended.
    const CGameSessionCallbacks* callbacks = CGameSessionCallbacks::GetCurrent();
    if (callbacks) EndMerchantSession(CLayerHolder::GetPlayerCharacter(callbacks->GetCurrentSender()));
}

const CFunctionBlockReader g_OpenWindow("CMerchantWindow::Client_OpenWindow", &OpenWindow, 0);

const CFunctionBlockReader g_SessionEnded("CMerchantWindow::Server_MerchantSessionEnded", &SessionEnded, 0);

}  // namespace

void SendOpenMerchantWindow(std::uint32_t player) { g_OpenWindow.BeginBlockToClient(player); }

void CloseMerchantWindow()
{
    g_Record.m_bOpen = false;
    g_SessionEnded.BeginBlockToServer();
}

bool MerchantWindowHotKey(std::uint32_t code)
{
    constexpr std::uint32_t kEscape = 27, kLoadWindowKey = 2, kSaveWindowKey = 20, kQuickLoadKey = 26;
    if (!g_Record.m_bOpen) return false;
    if (code != kEscape && code != kLoadWindowKey && code != kSaveWindowKey && code != kQuickLoadKey) return false;
    CloseMerchantWindow();
    // Escape counts as used up; the other three keys close the window too but answer false.
    return code == kEscape;
}

const SMerchantWindowRecord& GetMerchantWindowRecord() { return g_Record; }
