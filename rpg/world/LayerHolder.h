#pragma once
// CLayerHolder (least form)
//
// The session that owns the loaded maps belongs to the world subsystem. Scripts need only its
// game clock (the simulation time in seconds, which each update step advances by its time step
// while the game is not paused), the game's default text font, and the players: their number
// and their characters. This least form keeps them and lets the owner of the update, of the
// resources and of the game (and tests) set them. The world subsystem completes this class.

#include <cstdint>
#include <vector>

class CFont;
class CLayerPart;

class CLayerHolder {
public:
    static double GetGameTime();
    static void   SetGameTime(double seconds);
    static CFont* GetDefaultFont();
    static void   SetDefaultFont(CFont* font);  // not owned

    // The number of players of the running game.
    static std::uint32_t GetNumPlayers();
    // The index-th player character; null when the index is out of range.
    static CLayerPart*   GetPlayerCharacter(std::uint32_t index);
    // The player count and the characters of the player list (not owned; they may differ in number).
    static void          SetPlayers(std::uint32_t count, const std::vector<CLayerPart*>& characters);
};
