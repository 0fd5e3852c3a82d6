#pragma once
// The game object's remote calls that keep clients in step when the server's world jumps
//
// "CKivLayerHolder::Client_LoadNewMap" (map name, clear-event-log bit): the client starts a new
// game on the map, clears its event log when asked, and answers
// "CKivLayerHolder::Server_ClientFinishedLoadingMap", on which the server clears the client's
// map-loading flag and sends it the map's full state. "CKivLayerHolder::Client_NISFastForwardBegining"
// shows "Loading" at once; "CKivLayerHolder::Client_ReciveOverlayTextFromServer" (text, seconds as
// float bits, no-shade bit) sets the overlay caption.
//
// Bad input: a message with a block that is short, whose text has no terminator or whose map
// name is longer than kMaxMapNameLength is refused (CMessageBlock::RejectMessage); captions are
// cut to 255 characters; seconds that are NaN or negative count 0.
//
// Contract: senders do nothing unless this machine is the server; main thread only.

#include <cstdint>

// The longest map name: with ".kiv" and a terminator it fills a 256-character path buffer.
constexpr std::uint32_t kMaxMapNameLength = 251;

// The clients' share of the server's moments (players 1 to the last).
void SendFastForwardBeginingToClients();
void SendOverlayTextToClients(const char* text, float seconds, bool noShade);
