#pragma once
// Switches
//
// A switch is an animated entity whose state is the sequence it shows: "Idle" and "Switched" at
// rest, "Switching" (or "Switch") while it moves between them. FlipSwitch plays the moving
// sequence once, forwards from "Idle" and backwards from "Switched", ending on the other rest
// sequence, and plays the model's activate sound; a moving switch cannot be flipped.

class CLayerPart;

// True for an animated entity whose model has a "Switch" or "Switching" sequence.
bool IsSwitch(CLayerPart* part);
// True for an animated entity showing "Idle" or "Switched" (any case).
bool IsSwitchAtRest(CLayerPart* part);
// Starts the switch moving to its other rest state; false when it cannot.
bool FlipSwitch(CLayerPart* part);
