/*
 * Answers key queries from the engine's input until SetSource names another vlKeys, which must
 * outlive its use because only its pointer is kept.
 */
#include "racing/vlgame/game/Keys.h"

#include "racing/zel/src/input/Input.h"

namespace {
const vlKeys  g_engineKeys;
const vlKeys* g_source = &g_engineKeys;
}

bool vlKeys::Held(int key) const { return ioKeyDown(key); }
bool vlKeys::WasHeld(int key) const { return ioKeyWasDown(key); }

const vlKeys& vlKeys::Current() { return *g_source; }
void          vlKeys::SetSource(const vlKeys* source) { g_source = source ? source : &g_engineKeys; }
