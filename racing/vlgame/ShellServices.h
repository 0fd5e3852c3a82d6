#pragma once
// The shell's services that the game object creates and drives but that are still to come:
// save-game storage, the career, the race editor, replays, the movie player, and the car
// viewer. Each stands here with the least the start-up and the main loop call: the services
// are created and destroyed, their per-pass operations do nothing, no replay has ended, and
// no movie player exists, so a movie ends at once. Main thread only.

class vlMemCard {
public:
    static void       Create();
    static void       Destroy();
    static vlMemCard* GetInstance();
    void              UpdateStateMachine() {}
};

class vlProgressManager {
public:
    static void               Create();
    static void               Destroy();
    static vlProgressManager* GetInstance();
    static void               SetupNextCareerRace();
    static void               RequestGameState();
};

class vlRaceEditor {
public:
    static void InitRaceSlots() {}
    static void Update() {}
    static void Draw() {}
};

class vlReplayManager {
public:
    static void PreUpdate() {}
    static void PostUpdate() {}
    static bool HasEnded() { return false; }
    static bool IsPausedByReplay() { return false; }
};

class vlMoviePlayer {
public:
    static vlMoviePlayer* GetInstance() { return nullptr; }
    static void           UpdatePlayer() {}
    bool                  IsFinished() const { return true; }
    void                  Draw() {}
};

class vlCarViewer {
public:
    static void Update() {}
    static void Draw() {}
};
