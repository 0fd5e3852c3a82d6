/*
 * Fills the race's pickup list from the tokenizer: the count, read first, sizes the vector, then
 * each entry takes its type and position in file order. A type outside 0..14 is fatal before its
 * position is read.
 */
#include "racing/vlrace/powerups/PickUpManager.h"

#include "racing/vlrace/race/RaceBase.h"
#include "racing/vlrace/race/RaceFileCount.h"

void vlPickUpManager::Read(datAsciiTokenizer& t, bool twoPlayerFlagRace, bool abilitiesOrNetwork)
{
    constexpr int kTypes = 15;
    mTwoPlayerFlagRace = twoPlayerFlagRace;
    mAbilitiesOrNetwork = abilitiesOrNetwork;
    mPickUps.resize(static_cast<std::size_t>(vlReadRaceCount(t, vlRaceFileLimits::kBlocks)));
    for (PickUp& pickUp : mPickUps) {
        pickUp.type = t.MatchIInt("PowerUp");
        if (pickUp.type < 0 || pickUp.type >= kTypes)
            coreFatalf("%s(%d): Power-up type %d outside 0..%d.", t.GetName(), t.GetLineNumber(), pickUp.type, kTypes - 1);
        t.GetVector3(pickUp.position);
    }
}
