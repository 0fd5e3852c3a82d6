#pragma once
// Ending SDL with the process.
//
// SDL is shut down by an exit handler, so that the windows and the display mode are given back
// however the program ends. One way it ends is the X server going away: Xlib then reports a
// fatal I/O error and calls exit(), and SDL_Quit, run from the exit handlers, would wait for
// ever for replies on the dead connection, spinning at full speed. So the shutdown watches for
// that error and, once it happened, leaves SDL alone.

// Registers the exit handler; call once, after SDL's video started.
void QuitSdlAtExit();
