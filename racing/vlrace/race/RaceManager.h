#pragma once
// vlRaceManager: the one owner of the running race. The race layer creates it when a race loads
// (the race object of the configured race type), loads the race definition (race file, the
// city's reset positions and path-finding shortcuts), places the participants, and destroys it
// when the race unloads. A race type outside the fourteen known ones makes no race object and
// cannot load. Main thread only.

#include "racing/vlrace/race/RaceBase.h"

#include <memory>

class vlGameStateBase;
class vlPauseMenu;
class vlPlayer;

class vlRaceManager {
public:
    // Makes the global instance with the race of the configured race type.
    static vlRaceManager* Create();
    static void           Destroy();
    static vlRaceManager* GetInstance();

    virtual ~vlRaceManager();

    // Loads the configured race; false without a race object, without a race name, with the race
    // editor's course (not loadable yet) or when the race file cannot be read. A race that did
    // not load is never run: the game refuses it (IsLoaded stays false). The hookman cruise
    // ("find_hook" without a race name) has no race file of its own and always loads.
    bool Load();
    bool IsLoaded() const { return m_loaded; }
    // The race's participant table and start grid, then every record back to its start.
    void PlaceParticipants();
    // Restarts the race (`vlRaceBase::Reset`); the game's race reset runs it before every race
    // and replay.
    void Restart();

    // One frame: the race's housekeeping, the pause key, then (while the simulation runs) the
    // race's rules and, for a race with a clock, its time limits. The pause key (Escape or the
    // player's PAUSE action) of player 0, or of the network-local player, while its car is
    // driving or held at the start: running, before everyone has finished, it pauses the game
    // (in a network race only on this machine) and opens the pause menu; paused, only the player
    // who opened the pause page resumes. On an
    // offline race's results, where the cars no longer drive, the same key goes on to the race-over
    // page (replay, restart, the front end): the results alone lead nowhere. The player's menu
    // keys are heard on any open page, also one that took its car's control.
    void Update();

    vlRaceBase* GetRace() const { return m_race.get(); }

private:
    vlRaceManager();
    static bool PausePressed(int player);
    // The pause key of the player, whatever its car does.
    static bool PauseKeyPressed(vlPlayer& player);
    // On an offline race's results: the pause key requests the race-over state; true when the
    // results were showing (the key is then taken).
    static bool LeaveResults(int player);
    void        UpdatePauseInput();
    // A network race goes on while one machine pauses: the pause key of its own player, unless
    // it is typing or has finished, pauses only this machine's game and opens the pause page
    // before everyone has finished; paused here, the opener's key resumes.
    void UpdateNetworkPauseInput(vlGameStateBase& game, vlPauseMenu& menu, int player);

    std::unique_ptr<vlRaceBase> m_race;   // null for a race type outside 0..13
    bool                        m_loaded = false;
};
