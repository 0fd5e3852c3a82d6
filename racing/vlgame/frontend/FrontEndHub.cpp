#include "racing/vlgame/frontend/FrontEndHub.h"

#include "racing/vlgame/services/WorldServices.h"

void vlFeHUB::Setup() { vlWorldCall("vlFeHUB::Setup"); }

void vlFeHUB::Shutdown() { vlWorldCall("vlFeHUB::Shutdown"); }
