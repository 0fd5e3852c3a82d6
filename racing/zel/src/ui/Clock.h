#pragma once
// The time the UI animates and repeats keys by: the engine clock's elapsed seconds.

float uiNow();
