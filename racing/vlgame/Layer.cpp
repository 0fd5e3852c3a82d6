/*
 * Sets the flag that IsLoaded reports; kinds that support reloading override Reload.
 */
#include "racing/vlgame/Layer.h"

#include "racing/zel/src/core/Output.h"

void vlLayer::Load() { m_loaded = true; }
void vlLayer::Unload() { m_loaded = false; }
void vlLayer::Reload() { coreErrorf("vlLayer::Reload() - not implemented"); }
