#pragma once
// CCharacterPerksWindow (least form)
//
// The perks window's network side: a player's choice of perk travels to the server as the
// remote call "CCharacterPerksWindow::Server_HandlePerkSelectionFromClient" (the perk as a list
// reference), and the server gives that perk to the sending player's own character, testing the
// rules. The window itself belongs to the character screens, which complete this class.
//
// Bad input: the perk reference is checked by the message block (an entry this side lacks ends
// the session with its error); a perk the character may not choose is not given; the sender can
// only ever choose for its own character. Main thread only.

#include <cstdint>

class CMessageBlock;

class CCharacterPerksWindow {
public:
    // Client: asks the server for the perk.
    static void SendPerkSelection(std::uint32_t perk);
    // Server: the handler of the call.
    static void Server_HandlePerkSelectionFromClient(CMessageBlock& block);
};
