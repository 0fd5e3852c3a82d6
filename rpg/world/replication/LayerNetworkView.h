#pragma once
// CLayerBlockReader and the temporary parts of the map's network view
//
// In a network game the server runs the maps and a client keeps only the parts that every
// machine loads from the map file (client-side data). Every server frame each player gets one
// view block (CLayer::WriteClientView): after the reader reference, a 32-bit length of the rest
// of the block, the player's view rectangle as four 16-bit values (read back as signed) and, on
// a network game, a 16-bit part count followed by that many complete part blocks (each with its
// own reader reference). The client makes a temporary part from every part block, draws the map
// with them (CLayerSaveData::DrawFromView) and deletes them when the next view arrives.
//
// A client checks what a peer sent before using it: a length that runs past the message, a part
// count that the view's bytes cannot hold, a nested block that is not a part block or that reads
// past the view, or a view that ends before its rectangle drop the view (nothing of it is drawn)
// and the rest of the message. A view that arrives while the client has no current map is
// skipped by its length.
//
// Contract: one program-wide reader and one program-wide array of temporary parts, which owns
// them. Main thread only.

#include "rpg/session/net/messages/MessageBlock.h"

#include "platform/win32/Win32Types.h"

#include <cstdint>

class CLayerPart;

class CLayerBlockReader : public CBlockReader {
public:
    static constexpr std::uint32_t kKind = 2;  // read by the clients

    // One program-wide object (Get), made at start-up, so that every player block lists it.
    CLayerBlockReader() : CBlockReader("CLayerBlockReader", kKind) {}
    static CLayerBlockReader& Get();

    // The client's handling of a view block.
    void Read(CMessageBlock& block) override;
};

// Deletes every temporary part of the last view.
void          DeleteViewParts();
std::uint32_t GetViewPartCount();
CLayerPart*   GetViewPart(std::uint32_t index);  // null past the end

// Reads the part count and the part blocks of a view that ends at `viewEnd` (a read position)
// into the temporary parts; false, with none kept, when the view is malformed.
bool ReadViewParts(CMessageBlock& message, std::uint32_t viewEnd);

// The view widened to whole terrain tiles: left and top rounded down to tile multiples, right and
// bottom rounded down and increased by one tile.
RECT SnapViewToTiles(const RECT& view);
