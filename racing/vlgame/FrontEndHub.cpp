/*
 * Forwards set-up and shutdown to vlWorldCall, passing just the operation's name.
 */
#include "racing/vlgame/FrontEndHub.h"

#include "racing/vlgame/WorldServices.h"

void vlFeHUB::Setup() { vlWorldCall("vlFeHUB::Setup"); }

void vlFeHUB::Shutdown() { vlWorldCall("vlFeHUB::Shutdown"); }
