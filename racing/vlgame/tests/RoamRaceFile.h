#pragma once
// The race file of a roam race without opponents or checkpoints, starting at the origin and
// facing -z: what a test that enters a race, whatever race it is, writes under the race's name
// ("tune/race/<city>/<race>.rac"), since the game refuses a race it cannot load.

constexpr const char* kTestRoamRace = "racetype roam numopponents 0 numcheckpoints 0 PlayerPosDir 0 0 0 0 0 -1 NumShortcut 0\n";
