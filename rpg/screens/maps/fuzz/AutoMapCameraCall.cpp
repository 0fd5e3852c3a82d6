// Feeds arbitrary bytes to the server's half of the automap's camera call
// ("CAutoMapWindow::Server_HandleCameraMoveFromClient") as a peer's payload: the first byte names
// the sender (players 0 to 3; one player plays), the rest is the block. On a 2048 x 1280 map the
// player's view centre must stay a finite number, and a block too short for two coordinates, or
// from a sender who does not play, must leave it where it was.
// Inputs up to 64 bytes: the block is two 32-bit coordinates and whatever follows them.
#include "rpg/graphics2d/Frame.h"
#include "rpg/screens/maps/AutoMapWindow.h"
#include "rpg/session/net/connections/GameSessionCallbacks.h"
#include "rpg/session/net/messages/MessageBlock.h"
#include "rpg/session/tests/PlainCharacterGame.h"
#include "rpg/world/map/Layer.h"

#include "platform/win32/Backend.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {

CPlainCharacterGame* g_pGame = nullptr;  // kept to the end

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SelectBackend("headless");
    g_pGame = new CPlainCharacterGame;
    auto* map = new CLayer(g_pGame->GetBackBuffer());
    map->SetSize(2048, 1280);
    g_pGame->SetPlayerLayer(map, -1);
    g_pGame->CreatePlayers(map, 1, nullptr, 0);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1 || size > 64) return 0;
    SFloatPoint before{}, after{};
    g_pGame->GetPlayerViewCentre(before, 0);
    g_pGame->GetSessionCallbacks().SetCurrentSender(data[0] % 4u);
    CMessageBlock block;
    block.WriteBytes(data + 1, static_cast<std::uint32_t>(size - 1));
    block.SetPeerInput(true);
    CAutoMapWindow::Server_HandleCameraMoveFromClient(block);
    g_pGame->GetPlayerViewCentre(after, 0);
    if (!std::isfinite(after.x) || !std::isfinite(after.y)) std::abort();
    const bool counts = size - 1 >= 8 && data[0] % 4u == 0;
    if (!counts && (after.x != before.x || after.y != before.y)) std::abort();
    return 0;
}
