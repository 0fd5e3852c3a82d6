/*
 * Draws the network game's player list over the HUD and logs what was drawn. DrawPlayerList checks
 * the session, the stat bar and the loaded data, then hands over to DrawPlayerListRows, which asks
 * nothing of the game's state and so can be run without a session. TraceDrawnRows walks the same
 * list afterwards and holds the one thing kept between frames.
 */
#include "rpg/screens/hud/panels/PlayerListDisplay.h"

#include "rpg/core/shell/messages/ShownTextTrace.h"
#include "rpg/graphics2d/blits/ColorMaskBlitType.h"
#include "rpg/graphics2d/fonts/Font.h"
#include "rpg/screens/hud/statbar/QurnStatBar.h"
#include "rpg/session/holder/KivLayerHolder.h"
#include "rpg/session/players/PlayerListClientData.h"
#include "rpg/session/players/PlayerListDisplayOptions.h"

#include <cstdio>
#include <string>

namespace {

constexpr std::int32_t kLeft = 10;
constexpr std::int32_t kTop = 50;

// The drawn rows as one line of shown text, each time they differ from the last line.
void TraceDrawnRows(const CPlayerListClientData& players)
{
    // Starts empty, so a list that is empty from the start traces nothing, while one that empties
    // later traces a single empty line.
    static std::string s_LastLine;
    std::string line;
    for (std::uint32_t i = 0; i < players.GetPlayerCount(); ++i) {
        const CPlayerListClientDataItem* player = players.GetPlayer(i);
        if (!player) continue;
        char place[64];
        // The coordinates are part of the compared text, so a move from 12.0 to 12.1 is enough for
        // a new line. Text past 63 characters is cut.
        std::snprintf(place, sizeof place, " %d at %.1f,%.1f", static_cast<int>(player->GetHealth()),
                      static_cast<double>(player->GetX()), static_cast<double>(player->GetY()));
        line += (line.empty() ? "" : "; ") + std::string(player->GetName().GetCString()) + place;
    }
    if (line == s_LastLine) return;
    s_LastLine = line;
    TraceShownText("player list", line.c_str());
}

}  // namespace

void DrawPlayerList(CFrameInterface& frame)
{
    const CKivLayerHolder* game = CKivLayerHolder::GetKivSession();
    const CQurnStatBar*    bar = CQurnStatBar::GetInstance();
    if (!game || !game->IsNetworkGame() || !bar || !bar->IsQuickStatusShown()) return;
    const CPlayerListClientData*     players = GetPlayerListClientData();
    const CPlayerListDisplayOptions* options = GetPlayerListDisplayOptions();
    CFont*                           font = options ? options->GetFont() : nullptr;
    // A font that is not null implies options that are not null, so both can be dereferenced
    // below.
    if (!players || !font) return;
    DrawPlayerListRows(frame, *font, *players, *options);
    TraceDrawnRows(*players);
}

void DrawPlayerListRows(CFrameInterface& frame, CFont& font, const CPlayerListClientData& players,
                        const CPlayerListDisplayOptions& options)
{
    const std::int32_t line = font.GetPointSize();
    CColorMaskBlitType* colouring = GetColorMaskBlitType();
    CBlitType* const    saved = font.GetDrawBlitType();
    // The font keeps using this one blit type, so a SetColor in the loop colours the text drawn
    // after it. The caller's blit type is put back at the end.
    font.SetDrawBlitType(colouring);
    std::int32_t y = kTop;
    for (std::uint32_t i = 0; i < players.GetPlayerCount(); ++i) {
        const CPlayerListClientDataItem* player = players.GetPlayer(i);
        if (!player) continue;
        // The colour goes by i, which counts empty rows, while y moves for drawn rows: with Anna,
        // an empty row and Cleo at point size 10, Cleo takes colour 2 at y 70.
        colouring->SetColor(options.GetPlayerColor(i));
        font.DrawText(&frame, kLeft, y, player->GetName(), 0, 0);
        font.DrawNumber(&frame, kLeft, y + line, player->GetHealth(), 0);
        y += 2 * line;
    }
    font.SetDrawBlitType(saved);
}
