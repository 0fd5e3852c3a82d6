#pragma once
// The creation of the game object, which WinMain calls once during start-up.
//
// The game object is the game's session (CQURNLayerHolder), whose new games spawn the party, with
// the game's frame times (1/90 s, 1/30 s, 1/6 s), whose construction starts the engine with the
// intro "Intro" (its picture "Interface/Intro.tga" while no movie can be played). After loading its data the main menu
// opens, and the program folder is recorded as "InstallPath" under "SOFTWARE\Marrick\Varnhold". Main thread only.

// Makes the global game object (GetGame) and loads its data.
void CreateGameSession();
