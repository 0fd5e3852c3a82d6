#pragma once
// The shell's services that the game object creates and drives but that are still to come:
// the race editor, replays and the car viewer. Each stands here
// with the least the start-up and the main loop call: the services are created and destroyed,
// their per-pass operations do nothing and no replay has ended. The race editor and the car
// viewer exist only while their layers are loaded. Main thread only.

class vlRaceEditor {
public:
    static void          Create();
    static void          Destroy();
    static vlRaceEditor* GetInstance();
    void                 Init() {}

    static void InitRaceSlots() {}
    static void LoadSlotFiles() {}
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

class vlCarViewer {
public:
    static void         Create();
    static void         Destroy();
    static vlCarViewer* GetInstance();
    void                Setup() {}

    static void Update() {}
    static void Draw() {}
};
