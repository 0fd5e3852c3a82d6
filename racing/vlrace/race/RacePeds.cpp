/*
 * Fills the pedestrian list from the race file: the count is read first and sizes the list, then
 * each block overwrites one entry in file order.
 */
#include "racing/vlrace/race/RacePeds.h"

#include "racing/vlrace/race/RaceBase.h"
#include "racing/vlrace/race/RaceFileCount.h"

void vlRacePeds::Read(datAsciiTokenizer& t)
{
    mPeds.resize(static_cast<std::size_t>(vlReadRaceCount(t, vlRaceFileLimits::kBlocks)));
    for (Ped& ped : mPeds) {
        char name[100];
        t.MatchIToken("ControlledPed");
        t.MatchToken("{");
        t.MatchIVector3("PosDir", ped.position);
        t.GetVector3(ped.direction);
        t.MatchIToken("Model");
        t.GetToken(name, sizeof name);
        ped.model = name;
        t.MatchToken("}");
    }
}
