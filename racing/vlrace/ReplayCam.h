#pragma once
// vlReplayCam: the least form of the replay camera controller that each player's camera set
// owns: initialising, resetting and stepping it do nothing until replays film with cameras of
// their own. Main thread only.

class camViewCS;

class vlReplayCam {
public:
    void Init(camViewCS* /*view*/) {}
    void Reset() {}
    void Update() {}
    void PausedUpdate() {}
};
