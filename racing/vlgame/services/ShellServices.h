#pragma once
// The race editor, still to come, stands here with the least the start-up and the main loop
// call: it is created and destroyed, and its per-pass operations do nothing. It exists only
// while its layer is loaded. Main thread only.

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
