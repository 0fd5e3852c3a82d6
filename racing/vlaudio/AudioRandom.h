#pragma once
// The random stream of the game's sound effects (sirens, impact fillers): kept apart from the
// streams that race logic replays, so that sounds never change what a replay draws.

class vlRandom;

vlRandom& vlAudioRandom();
