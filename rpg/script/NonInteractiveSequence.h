#pragma once
// IsNonInteractiveSequenceRunning (least form)
//
// Whether a non-interactive sequence (a cut scene) is running, during which characters stand
// still unless they act in it. The scripting stage that plays cut scenes completes this; until
// then none runs.

inline bool IsNonInteractiveSequenceRunning() { return false; }
