#pragma once
// vlPlayerManager: the owner of the running race's players (at most kMaxPlayers, one slot
// each, empty slots null). It builds a player for each slot below the race configuration's
// player count, each with the car the configuration names (in a network race one for each
// member of the session: the local player's car follows its devices, the others' cars the
// states and inputs their machines send); each frame it updates them (only
// their paused updates while the simulation is paused). A killed player leaves its slot and
// the racer list and stays, its car out of the world, until the manager goes. Engine managers
// that the cars' building had to make (no city loaded) are deleted with it.
//
// One global instance while the race (or the car viewer) is loaded: CreateInstance,
// DestroyInstance, GetInstance. Slot numbers outside 0..7 answer no player. Main thread only.

#include <memory>

class vlPlayer;
class vlRaceConfig;

class vlPlayerManager {
public:
    static constexpr int kMaxPlayers = 8;
    static constexpr int kKilled = 2;

    static vlPlayerManager* CreateInstance();
    static void             DestroyInstance();
    static vlPlayerManager* GetInstance();

    ~vlPlayerManager();

    vlPlayer* GetPlayer(int i) const;
    int       PlayerCount() const { return m_count; }
    int       SlotState(int i) const { return i >= 0 && i < kMaxPlayers ? m_slotState[i] : 0; }

    void Update();
    // Draws each player's view (its viewport, camera and projection) with what the players'
    // cars show of themselves so far: their shadows, each from a stand-in street light 10 units
    // above its car until the city's lights come; then every racer's power-up effects and the
    // opponent sign over every car but the viewing player's; then the
    // effects: tyre tracks (in the city's place), debris, engine and software particles,
    // explosions, sparks, the police helicopters' searchlight beams, the queued lamps' cones and
    // spots, the player's hand-of-god flash and last
    // the turbo blur over the view.
    // The world of each view is bracketed by the projection of the player's own headlight.
    void Draw();
    void ResetAll();
    // A HUD for every player with a view.
    void CreateHuds();
    void KillPlayer(int i);
    void SetControlAll(bool mayDrive, bool connectInput);
    int  GetCarState(int i) const;
    // The slot whose view is being drawn (Draw sets it per view; 0 outside Draw).
    int  CurrentPlayer() const { return m_current; }
    void SetCarStateAll(int state);

private:
    vlPlayerManager();
    // In a network race a slot holds a player only for a member of the session; without a
    // session only the local player's slot does.
    static bool IsNetworkSlotValid(int i, const vlRaceConfig& race);

    std::unique_ptr<vlPlayer> m_players[kMaxPlayers];
    std::unique_ptr<vlPlayer> m_killed[kMaxPlayers];
    int                       m_slotState[kMaxPlayers] = {};
    int                       m_count = 0;
    int                       m_current = 0;
    // The physics managers that building the cars made because no city had (the car viewer, a
    // race layer on its own); they go with the cars.
    bool                      m_madeArchetypes = false;
    bool                      m_madeMaterials = false;
};

// The player in slot i of the running race, or none.
vlPlayer* vlGetPlayer(int i);
