#pragma once
// vlRaceManager: the one owner of the running race. The race layer creates it when a race loads
// (the race object of the configured race type), loads the race definition (race file, the
// city's reset positions and path-finding shortcuts), places the participants, and destroys it
// when the race unloads. A race type outside the fourteen known ones makes no race object and
// cannot load. Main thread only.

#include "racing/vlrace/RaceBase.h"

#include <memory>

class vlRaceManager {
public:
    // Makes the global instance with the race of the configured race type.
    static vlRaceManager* Create();
    static void           Destroy();
    static vlRaceManager* GetInstance();

    virtual ~vlRaceManager();

    // Loads the configured race; false without a race object, without a race name, with the race
    // editor's course (not loadable yet) or when the race file cannot be read.
    bool Load();
    // The participant table: the configuration's players, then the opponents.
    void PlaceParticipants();
    // Restarts the race: every participant's record back to its start.
    void Restart();

    // One frame: a player pressing pause while the race runs pauses the game and opens the
    // pause menu for that player.
    void Update();

    vlRaceBase* GetRace() const { return m_race.get(); }

private:
    vlRaceManager();

    std::unique_ptr<vlRaceBase> m_race;   // null for a race type outside 0..13
};
