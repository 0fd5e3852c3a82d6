#pragma once
// The racing game's entry and game main.
//
// vlProgramMain builds the bootstrap heap and the option set from the program's arguments and
// runs vlGameMain under the engine's fault guard. vlGameMain replaces the options by the fixed
// command line, brings up the engine and the game's services in a fixed order, posts the first
// request, runs the main loop and tears everything down in reverse (with the option runforever
// it starts the game's services again instead of ending). Main thread only.

constexpr const char* kVlCommandLine = "vl2_demo.exe -path=. -archive=assets_d.dat";

int  vlProgramMain(int count, char** arguments);
int  vlGameMain();
// Opens and closes one file so that a shiplist being recorded names it.
void vlLogOneFile();
// The first request of the game-state machine by the options in force (a movie request also
// sets the race configuration's movie).
int  vlChooseFirstRequest();
