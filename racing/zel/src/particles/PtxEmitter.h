#pragma once
// swPtxEmitter: what the software-particle manager keeps and drives once a frame. Update steps
// the particles by the frame's time step, Draw draws them, KillAll ends every particle at once.
// Main thread only.

class swPtxEmitter {
public:
    virtual ~swPtxEmitter() = default;
    virtual void Draw() = 0;
    virtual void Update() = 0;
    virtual void KillAll() = 0;
};
