#pragma once
// Where the server browser connects to join a listed game.
//
// A host answers the browser's status query with the DirectPlay address players join it at
// ("DirectPlayAddress_0", a URL such as "x-directplay:/provider=...;hostname=127.0.0.2;port=26784").
// A host that listens on one of its machine's addresses may send its answer from another one, so
// the answer's sender is not always where the game listens. The reported address is taken only
// where it names the machine the answer came from: the sender's own address, or any loopback
// address when the answer came over loopback (all of 127.0.0.0/8 is this machine). Anything else
// (a name, another machine, a URL without a dotted host name and port) is ignored for the sender's
// address, so no answer can send the player to a third machine.
//
// Pure: no socket is opened and no name is looked up.

#include "rpg/core/text/Str.h"

#include <cstdint>

// The address text for the session's join: the reported URL unchanged when it names the sender's
// machine, else the sender's address in dotted form (joined on the game's port).
CStr JoinAddressText(std::uint32_t senderHostOrder, const char* reportedUrl);
