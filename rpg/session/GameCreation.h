#pragma once
// The creation of the game object, which WinMain calls once during start-up.
//
// The game object is the game's session (CQURNLayerHolder), whose new games spawn the party, with
// the game's frame times (1/90 s, 1/30 s, 1/6 s), whose construction starts the engine with the
// intro "Intro" (its picture "Interface/Intro.tga" while no movie can be played). After loading its data the main menu
// opens, and unless the data is a limited set the program folder is recorded as "InstallPath" under
// "SOFTWARE\Marrick\Varnhold". Main thread only.

// Whether the loaded game data is a limited set (a demo's): true when its model list lacks the
// full game's "Dragon_Chaos". Set by CreateGameSession.
extern bool g_LimitedDataSet;

// Makes the global game object (GetGame) and loads its data.
void CreateGameSession();
