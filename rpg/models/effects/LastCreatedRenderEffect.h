#pragma once
// The last created render effect: the slot in which an effect read from a network message waits for
// the entity read from the same message. Parking an effect hands it to the slot; a later park
// replaces (and deletes) one nobody took. Taking it hands it to the caller and empties the slot.
// Main thread only.

class CRenderEffect;

void           SetLastCreatedRenderEffect(CRenderEffect* effect);
CRenderEffect* TakeLastCreatedRenderEffect();  // null when none waits
