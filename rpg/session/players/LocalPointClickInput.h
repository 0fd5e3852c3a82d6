#pragma once
// The local player's mouse as its character's point-and-click controller reads it, once per
// update: the pointer's map point, the buttons (left: primary, right: secondary) and whether the
// pointer is over the map view rather than over a window. A button pressed over a window is
// reported as "off the map", so that it does nothing on the map. On the machine that runs the
// game (a single-player game, or the host's own player) it goes straight to the controller; a
// network client sends it to the host as the mouse block (MouseDataBlock.h). While the pointer is
// over the map the animated cursor the server chose plays on it (AnimatedCursorManager.h).
// Main thread only.

class CLayerHolder;

void FeedLocalMouseToPointClick(CLayerHolder& session, float seconds);
