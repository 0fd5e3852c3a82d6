#pragma once
// The multiplayer player list
//
// The multiplayer player list at the left edge of the screen, drawn with the game's overlays:
// while a network game runs and the HUD's quick status is shown, each row of the local character
// sheet's player list in that player's colour of "Player List Display Options" (white past the
// end of its colours), in its "Font": the name at (10, y), the health as a number one line (the
// point size, rounded up) below; y starts at 50 and moves down two lines a drawn row. An empty row
// draws nothing but keeps its colour for its player, so colours stay with players.
//
// Each time the drawn rows differ from the last drawn, they are traced as shown text
// (ShownTextTrace.h): "player list: <name> <health> at <x>,<y>; ...".
//
// Contract: keeps only the last traced line. Main thread only.

class CFont;
class CFrameInterface;
class CPlayerListClientData;
class CPlayerListDisplayOptions;

// The list, when the game's state asks for it (see above); the session's HUD drawing calls it
// every frame.
void DrawPlayerList(CFrameInterface& frame);
// The rows of the list, whatever the game's state.
void DrawPlayerListRows(CFrameInterface& frame, CFont& font, const CPlayerListClientData& players,
                        const CPlayerListDisplayOptions& options);
