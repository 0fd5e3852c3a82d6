// Entering the game and the replay states. Loading the race's layers and starting the race
// or its replay are still to come; for now the states are entered with nothing loaded.

#include "racing/vlgame/GameState.h"

void vlGameState::EnterStateGame() {}
void vlGameState::EnterStateReplay() {}
